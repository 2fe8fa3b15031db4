target_sources(${VORNIX_TARGET} PRIVATE
)
