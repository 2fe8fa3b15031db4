#include "media/VlcLibrary.h"

#include <vlc/libvlc_version.h>
#include <vlc/vlc.h>

#include <vector>

static_assert (LIBVLC_VERSION_MAJOR == 3, "The video surface speaks the libvlc 3 interface");

namespace
{
    /*  The picture is drawn by the plain X11 outputs (Xvideo where the server has it, else
        shared-memory images), never through OpenGL. Binding a player to our window resets its
        choice of output and decoder to "any", so the OpenGL providers are the lever left: with
        them allowed, the decoder first tries each hardware format and every try opens an OpenGL
        output of its own. Where OpenGL is a software renderer (no GPU driver, a virtual or
        remote display) each of those compiles shaders for up to a second or more, so the first
        picture came seconds after Play and later still under load. Our videos are small enough
        for the plain outputs. They carry no subtitles and the surface shows no on-screen text,
        so the text renderer (which builds a font database first) is not started either. */
    const juce::StringArray kPictureArguments { "--gl=none", "--gles2=none", "--no-spu", "--no-osd" };
}

VlcLibrary::~VlcLibrary()
{
    release();
}

libvlc_instance_t* VlcLibrary::getInstance (const juce::StringArray& routeArguments)
{
    juce::StringArray wanted { "--no-video-title-show", "--quiet" };
    wanted.addArray (kPictureArguments);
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
