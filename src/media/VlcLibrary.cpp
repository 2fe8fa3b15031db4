#include "media/VlcLibrary.h"

#include <vlc/libvlc_version.h>
#include <vlc/vlc.h>

#include <vector>

static_assert (LIBVLC_VERSION_MAJOR == 3, "The video surface speaks the libvlc 3 interface");

VlcLibrary::~VlcLibrary()
{
    release();
}

libvlc_instance_t* VlcLibrary::getInstance (const juce::StringArray& routeArguments)
{
    juce::StringArray wanted { "--no-video-title-show", "--quiet" };
    wanted.addArray (routeArguments);
    wanted.addArray (extraArguments);

    if (instance != nullptr && wanted == instanceArguments)
        return instance;

    release();

    std::vector<const char*> argv;
    for (const auto& argument : wanted)
        argv.push_back (argument.toRawUTF8());

    instance = libvlc_new ((int) argv.size(), argv.data());
    instanceArguments = wanted;

    if (instance != nullptr)
        ++instancesMade;

    return instance;
}

void VlcLibrary::release()
{
    if (instance != nullptr)
        libvlc_release (instance);

    instance = nullptr;
    instanceArguments.clear();
}
