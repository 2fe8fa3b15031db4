#include "media/DemonstrationPlayer.h"
#include "media/MissingVideoPlayer.h"

std::unique_ptr<DemonstrationPlayer> createDemonstrationPlayer (TopComponent* shell, int /*vidY*/)
{
    return std::make_unique<MissingVideoPlayer> (shell);
}
