#include "platform/ProcessMemory.h"

#include <malloc.h>

namespace
{
    /** glibc's own starting threshold: fixing it turns its growth off. */
    constexpr int kLargeBlockBytes = 128 * 1024;
}

void releaseFreedMemory()
{
    malloc_trim (0);
}

void keepLargeBlocksInOwnMappings()
{
    mallopt (M_MMAP_THRESHOLD, kLargeBlockBytes);
}
