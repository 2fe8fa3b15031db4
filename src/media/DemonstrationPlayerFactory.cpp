#include "media/DemonstrationPlayer.h"
#include "media/MissingVideoPlayer.h"
#include "media/MyVideoComponent.h"

std::unique_ptr<DemonstrationPlayer> createDemonstrationPlayer (ScreenHost* shell, int vidY)
{
    // The player needs the shell for the user, the status line and the audio device.
    if (shell == nullptr)
        return std::make_unique<MissingVideoPlayer>();

    return std::make_unique<MyVideoComponent> (shell, vidY);
}
