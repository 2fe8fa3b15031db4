#pragma once

#include "media/SoundRoute.h"

#include <juce_core/juce_core.h>

struct libvlc_instance_t;

/*  The program's one instance of the video library, shared by every video
    surface through a juce::SharedResourcePointer: made on first use, released
    when the last surface goes. Its arguments are fixed when it is made, so a
    different sound route makes a new one; the library counts references, so
    players of the old instance keep it alive until they are released.
    Message thread only.
*/
class VlcLibrary
{
public:
    VlcLibrary() = default;
    ~VlcLibrary();

    /** The instance made with `routeArguments` (and the fixed ones), made now when the current
        one was made with others; null when the library cannot start. The library keeps the
        reference: callers retain it for as long as they need it beyond the next call. */
    libvlc_instance_t* getInstance (const juce::StringArray& routeArguments);

    /** The sound route a surface chose last: a new surface opens its first file on it, so the
        instance made for that route serves it and no second one is made when the surface is
        then routed to the same device. */
    const SoundRoute& getLastRoute() const { return lastRoute; }
    void setLastRoute (const SoundRoute& route) { lastRoute = route; }

    /** Arguments added to every instance made from now on, for tests (an audio file output). */
    void setExtraArguments (const juce::StringArray& arguments) { extraArguments = arguments; }

    /** How many instances were made so far. */
    int getInstancesMade() const { return instancesMade; }

private:
    void release();

    libvlc_instance_t* instance = nullptr;
    juce::StringArray instanceArguments;
    juce::StringArray extraArguments;
    SoundRoute lastRoute;
    int instancesMade = 0;

    JUCE_DECLARE_NON_COPYABLE (VlcLibrary)
};
