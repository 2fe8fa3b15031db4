/*
 * Plays one file at a time through libvlc and shows its picture in a native child window laid over
 * the surface. openPlayer builds a fresh player for mediaPath on the library instance that the
 * route's arguments select. It applies the route, rate and volume, swaps the player in under
 * playerLock, then stops and releases the old one outside the lock. updatePictureWindow keeps
 * pictureWindow attached, sized and shown, and bindPictureWindow hands its handle to each player
 * once. The calls made from watcher threads take playerLock or read atomics, so a player being
 * replaced is never used from them.
 */
#include "media/VLCComponent.h"

#include "media/VlcLibrary.h"

#include <vlc/vlc.h>

namespace
{
    // How long updatePictureWindow waits before trying again when the native window refuses the
    // attach.
    constexpr int kAttachRetryMs = 20;
}

// A new surface starts with the route the shared library last recorded, so its first player asks
// for that same instance.
VLCComponent::VLCComponent() : route (library->getLastRoute())
{
    setName ("VLCComponent");
    setOpaque (true);
    setSize (646, 456);
}

VLCComponent::~VLCComponent()
{
    // The player draws into the picture window: it goes first, the window after it.
    libvlc_media_player_t* oldPlayer = nullptr;
    {
        // Taking the player out under the lock makes the lock-taking calls from watcher threads
        // find no player; clearing mediaLoaded stops waitForLength from polling.
        const juce::ScopedLock sl (playerLock);
        std::swap (oldPlayer, player);
        mediaLoaded = false;
    }
    // The old player is stopped and released outside the lock, so a watcher asking for the state
    // is not held up while the player shuts down.
    releasePlayer (oldPlayer);
}

//==============================================================================
void VLCComponent::loadMedia (const juce::String& path)
{
    // Kept because later reopenings (a route change, play after the end) build their player from
    // it.
    mediaPath = path;
    openPlayer();
}

void VLCComponent::openPlayer()
{
    auto* instance = library->getInstance (route.instanceArguments);
    libvlc_media_player_t* newPlayer = nullptr;

    if (instance != nullptr)
    {
        if (auto* media = libvlc_media_new_path (instance, mediaPath.toRawUTF8()))
        {
            // The player keeps its own reference to the media, so the one from
            // libvlc_media_new_path is released at once.
            newPlayer = libvlc_media_player_new_from_media (media);
            libvlc_media_release (media);
        }
    }

    if (newPlayer != nullptr)
    {
        // Clicks and keys belong to the screens, whose shortcuts must keep working.
        libvlc_video_set_mouse_input (newPlayer, 0);
        libvlc_video_set_key_input (newPlayer, 0);

        // An empty module leaves the library's own output choice; a device is set only together
        // with a module, and an empty device means the module's default.
        if (route.module.isNotEmpty())
        {
            libvlc_audio_output_set (newPlayer, route.module.toRawUTF8());
            if (route.device.isNotEmpty())
                libvlc_audio_output_device_set (newPlayer, nullptr, route.device.toRawUTF8());
        }

        // Each new player starts at the library's defaults, so the stored rate and the fixed
        // volume are applied again here.
        libvlc_media_player_set_rate (newPlayer, rate);
        libvlc_audio_set_volume (newPlayer, kVolume);
    }

    libvlc_media_player_t* oldPlayer = nullptr;
    {
        const juce::ScopedLock sl (playerLock);
        oldPlayer = player;
        player = newPlayer;
        // Reset so that bindPictureWindow gives the new player the window even when the window's
        // handle has not changed.
        boundWindow = 0;
        // The file that failed to open replaces the old one all the same: nothing is loaded.
        mediaLoaded = newPlayer != nullptr;
    }

    releasePlayer (oldPlayer);
    // Binding here covers a window that is already attached; updatePictureWindow binds again after
    // it attaches one.
    bindPictureWindow();
    updatePictureWindow();
}

// Accepts null, which is what the destructor and a first open pass when there was no player.
void VLCComponent::releasePlayer (libvlc_media_player_t* oldPlayer)
{
    if (oldPlayer == nullptr)
        return;

    libvlc_media_player_stop (oldPlayer);
    libvlc_media_player_release (oldPlayer);
}

void VLCComponent::bindPictureWindow()
{
    // Skipped when there is no player yet, no native window yet, or this player already draws into
    // this handle.
    if (player == nullptr || pictureWindow.getHandle() == 0 || boundWindow == pictureWindow.getHandle())
        return;

    boundWindow = pictureWindow.getHandle();
    // The handle is narrowed to uint32_t for libvlc_media_player_set_xwindow.
    libvlc_media_player_set_xwindow (player, (uint32_t) boundWindow);
}

std::vector<AudioOutputChoice> VLCComponent::listModuleDevices (const juce::String& module)
{
    std::vector<AudioOutputChoice> choices;
    auto* instance = library->getInstance (route.instanceArguments);

    // With no instance or no module, the result is an empty list, which chooseSoundRoute treats as
    // having nothing to match.
    if (instance == nullptr || module.isEmpty())
        return choices;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    auto* list = libvlc_audio_output_device_list_get (instance, module.toRawUTF8());
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    for (auto* entry = list; entry != nullptr; entry = entry->p_next)
        choices.push_back ({ juce::String::fromUTF8 (entry->psz_device != nullptr ? entry->psz_device : ""),
                             juce::String::fromUTF8 (entry->psz_description != nullptr ? entry->psz_description : "") });

    // The library's linked list has been copied into owned strings, with null entries as empty
    // strings, so it is freed before returning.
    if (list != nullptr)
        libvlc_audio_output_device_list_release (list);

    return choices;
}

void VLCComponent::setAudioOutputDevice (const juce::String& deviceTypeName, const juce::String& deviceName)
{
    const auto module = getSoundModuleFor (deviceTypeName);
    // Only the "alsa" module's device list is read by chooseSoundRoute, so only that module's list
    // is fetched.
    const auto newRoute = chooseSoundRoute (deviceTypeName, deviceName,
                                            module == "alsa" ? listModuleDevices (module)
                                                             : std::vector<AudioOutputChoice>());
    // Compared before route is overwritten. The route is stored in the library even when nothing
    // is loaded, so later surfaces start with it.
    const bool routeChanged = newRoute != route;
    route = newRoute;
    library->setLastRoute (route);

    if (! mediaLoaded)
        return;

    // A player takes its output when it is made: a new route, or one asked for after the video
    // started, gets a new player (back at the start, not playing).
    if (routeChanged || hasPlayed)
        openPlayer();
}

//==============================================================================
void VLCComponent::play()
{
    if (! mediaLoaded || isPlaying())
        return;

    // An ended player does not start again by itself: a fresh one plays from the start.
    if (hasStoppedForGood())
        openPlayer();

    hasPlayed = true;
    // The picture window is updated before binding, so that it is attached and placed before
    // playback starts.
    updatePictureWindow();
    bindPictureWindow();

    const juce::ScopedLock sl (playerLock);
    if (player != nullptr)
        libvlc_media_player_play (player);
}

void VLCComponent::pause()
{
    const juce::ScopedLock sl (playerLock);
    if (player == nullptr)
        return;

    const auto state = libvlc_media_player_get_state (player);
    // Pausing is only asked of a player that is playing or on its way to playing.
    if (state == libvlc_Playing || state == libvlc_Opening || state == libvlc_Buffering)
        libvlc_media_player_set_pause (player, 1);
}

void VLCComponent::stop()
{
    const juce::ScopedLock sl (playerLock);
    if (player != nullptr)
        libvlc_media_player_stop (player);
}

void VLCComponent::setPosition (float fraction)
{
    if (! mediaLoaded)
        return;

    // play reopens an ended or failed file on a fresh player and starts it, so the position below
    // is set on the new player.
    if (hasStoppedForGood())
        play();

    const juce::ScopedLock sl (playerLock);
    if (player == nullptr)
        return;

    if (auto* media = libvlc_media_player_get_media (player))
    {
        // The reference from get_media is released at once; it only tells whether a media is set.
        // The fraction is clamped, so 1.3 becomes 1.0.
        libvlc_media_release (media);
        libvlc_media_player_set_position (player, juce::jlimit (0.0f, 1.0f, fraction));
    }
}

void VLCComponent::seekWithinLength (float fraction)
{
    const auto lengthMs = getLength();
    if (lengthMs <= 0)
        return;

    // With a length of 60000 ms, a fraction of 1.2 gives 72000 ms, which is kept to 59999 ms, so
    // the position becomes 59999 / 60000.
    auto ms = (double) lengthMs * fraction;
    if (ms < 0.0)
        ms = 0.0;
    else if (ms > lengthMs)
        ms = lengthMs - 1;

    setPosition ((float) (ms / lengthMs));
}

float VLCComponent::getPosition() const
{
    const juce::ScopedLock sl (playerLock);
    if (player == nullptr)
        return -1.0f;

    // Without a media the position is meaningless, so -1 is returned; the retained media reference
    // is released right away.
    auto* media = libvlc_media_player_get_media (player);
    if (media == nullptr)
        return -1.0f;

    libvlc_media_release (media);
    return libvlc_media_player_get_position (player);
}

int VLCComponent::getLength()
{
    const juce::ScopedLock sl (playerLock);
    if (player == nullptr)
        return 0;

    // The library reports -1 while the length is unknown, which becomes 0. A length of 83500 ms
    // stores 83.5 seconds for readers on other threads.
    const auto milliseconds = (int) juce::jmax ((libvlc_time_t) 0, libvlc_media_player_get_length (player));
    lengthSeconds = (float) milliseconds * 0.001f;
    return milliseconds;
}

int VLCComponent::getState() const
{
    const juce::ScopedLock sl (playerLock);
    // The cast relies on MediaState using the same numbers as libvlc's player states.
    return player != nullptr ? (int) libvlc_media_player_get_state (player) : stateNothing;
}

bool VLCComponent::isPlayingOrStarting() const
{
    const auto state = getState();
    return state == statePlaying || state == stateOpening || state == stateBuffering;
}

bool VLCComponent::hasStoppedForGood() const
{
    const auto state = getState();
    return state == stateEnded || state == stateError;
}

void VLCComponent::setVolume()
{
    const juce::ScopedLock sl (playerLock);
    if (player != nullptr)
        libvlc_audio_set_volume (player, kVolume);
}

void VLCComponent::setRate (float newRate)
{
    // Stored first, so that a later openPlayer applies the rate even when no player exists now.
    rate = newRate;

    const juce::ScopedLock sl (playerLock);
    if (player != nullptr)
        libvlc_media_player_set_rate (player, rate);
}

//==============================================================================
juce::Rectangle<int> VLCComponent::getVideoSize() const
{
    const juce::ScopedLock sl (playerLock);
    unsigned int width = 0, height = 0;

    // Track 0 is queried; a nonzero return means no video size is known yet, which gives an empty
    // rectangle.
    if (player == nullptr || libvlc_video_get_size (player, 0, &width, &height) != 0)
        return {};

    return { (int) width, (int) height };
}

void VLCComponent::setBoundsToFitVideo (juce::Rectangle<int> area, juce::RectanglePlacement placementToUse)
{
    const auto video = getVideoSize();

    // With an aspect-keeping, centred placement, a 1280x720 video in a 646x456 area becomes about
    // 646x363, centred vertically.
    if (area.getWidth() > 0 && area.getHeight() > 0 && ! video.isEmpty())
        setBounds (placementToUse.appliedTo (video, area));
    else
        setBounds (area);
}

void VLCComponent::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);
    // The picture window is a native window placed by hand, so every change of visibility, size or
    // position is passed on to it.
    updatePictureWindow();
}

void VLCComponent::setVideoWindowAllowed (bool allowed)
{
    videoWindowAllowed = allowed;
    updatePictureWindow();
}

void VLCComponent::paint (juce::Graphics& g)
{
    // Black shows wherever the picture window is hidden or not yet placed.
    g.fillAll (juce::Colours::black);
}

void VLCComponent::resized()           { updatePictureWindow(); }
void VLCComponent::moved()             { updatePictureWindow(); }
void VLCComponent::visibilityChanged() { updatePictureWindow(); }

juce::Rectangle<int> VLCComponent::getPictureScreenBounds() const
{
    if (! pictureWindow.isVisible())
        return {};

    // These are the surface's own bounds on the screen, used as the picture window's, and they are
    // empty while the picture window is hidden.
    return localAreaToGlobal (getLocalBounds());
}

void VLCComponent::updatePictureWindow()
{
    auto* peer = getPeer();

    // This check comes before the mediaLoaded check, so the window is parked even when no file is
    // open.
    if (peer == nullptr)
    {
        // The native window may go away now: park ours where it survives that.
        pictureWindow.detach();
        return;
    }

    if (! mediaLoaded)
    {
        // Nothing to show: the old picture must not stay over the surface.
        pictureWindow.setVisible (false);
        return;
    }

    if (! pictureWindow.attachTo (peer->getNativeHandle()))
    {
        // A native window made a moment ago may not have reached the X server yet.
        juce::Timer::callAfterDelay (kAttachRetryMs, [safeThis = juce::Component::SafePointer<VLCComponent> (this)] {
            if (safeThis != nullptr)
                safeThis->updatePictureWindow();
        });
        return;
    }

    const auto scale = peer->getPlatformScaleFactor();
    // The area is taken in the peer component's coordinates and scaled to physical pixels: at
    // scale 2, a 646x456 surface becomes 1292x912.
    const auto inPeer = peer->getComponent().getLocalArea (this, getLocalBounds()).toDouble() * scale;
    pictureWindow.setBounds (inPeer.toNearestInt());
    // The window is shown only while the surface is on screen, a screen allows it and the area is
    // not empty.
    pictureWindow.setVisible (isShowing() && videoWindowAllowed && ! getLocalBounds().isEmpty());
    bindPictureWindow();
}
