#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "media/SoundRoute.h"
#include "platform/NativeChildWindow.h"

#include <atomic>

struct libvlc_media_player_t;
class VlcLibrary;

/*  The video surface: plays one video file at a time through the video library
    and shows its picture in a native child window ("VisorVLC") of the window the
    surface sits in, placed over the surface. The surface itself paints black.
    Every opened file gets a player of its own; the one it replaces is stopped and
    released. The sound goes where the synthesizer's goes (chooseSoundRoute).

    Calls come from the message thread, except getLength, getPosition, getState,
    isMediaLoaded and setVolume, which the players' watcher threads make: those
    and the replacement of the player share one lock.
*/
class VLCComponent : public juce::Component
{
public:
    /** The video library's player states. */
    enum MediaState
    {
        stateNothing = 0,
        stateOpening = 1,
        stateBuffering = 2,
        statePlaying = 3,
        statePaused = 4,
        stateStopped = 5,
        stateEnded = 6,
        stateError = 7
    };

    /** The one volume the program sets: 100, the library's unity gain, so a video plays at its
        file's level (the library scales by the cube of volume / 100: 150 added 10.6 dB). A mono
        sound track plays at full level on both channels, as the synthesizer does; a lesson's
        demonstration is made as loud as its patches, so any gain here would put it above them. */
    static constexpr int kVolume = 100;

    VLCComponent();
    /** Stops and releases the player, then removes the picture window. */
    ~VLCComponent() override;

    /** Opens a file on a new player (not played); the previous player is stopped and released.
        When the library cannot open it, nothing is loaded afterwards (isMediaLoaded is false). */
    void loadMedia (const juce::String& path);

    /** Routes the sound to the synthesizer's device. After the first play the file is opened
        again (stopped at its start), as is any file whose route needs a new library instance. */
    void setAudioOutputDevice (const juce::String& deviceTypeName, const juce::String& deviceName);

    void play();
    void pause();
    void stop();
    /** A fraction 0..1; a file that has ended (or failed) is opened again and played first. */
    void setPosition (float fraction);

    /** Seeks to a fraction of the known length, kept to [0, length - 1 ms]; ignored while the
        length is unknown. */
    void seekWithinLength (float fraction);

    /** 0..1, or -1 while nothing is open. */
    float getPosition() const;
    /** Milliseconds, 0 while unknown or nothing is open; refreshes getLengthSeconds. */
    int getLength();
    int getState() const;
    bool isPlaying() const { return getState() == statePlaying; }
    /** Playing, or opening or buffering on the way to it (as right after play or a seek): what
        the play buttons treat as playing, so a quick second click stops rather than plays again. */
    bool isPlayingOrStarting() const;
    /** Whether the file ended or could not be played any further. */
    bool hasStoppedForGood() const;

    void setVolume();
    /** Applies to this and every later player of the surface. */
    void setRate (float rate);
    float getRate() const { return rate; }

    /** Bounds: the video's size placed into `area`, or the area while the size is unknown. */
    void setBoundsToFitVideo (juce::Rectangle<int> area, juce::RectanglePlacement placement);
    /** The video's picture size, empty while unknown. */
    juce::Rectangle<int> getVideoSize() const;

    void setVisible (bool shouldBeVisible) override;
    /** While false the picture window stays hidden (a screen shows something else there). */
    void setVideoWindowAllowed (bool allowed);
    bool isVideoWindowAllowed() const { return videoWindowAllowed; }

    bool isMediaLoaded() const { return mediaLoaded.load(); }
    bool hasPlayedOnce() const { return hasPlayed; }
    float getLengthSeconds() const { return lengthSeconds.load(); }
    juce::String getMediaPath() const { return mediaPath; }
    const SoundRoute& getSoundRoute() const { return route; }

    /** The picture window (tests find it on the screen by its bounds). */
    const NativeChildWindow& getPictureWindow() const { return pictureWindow; }
    /** Moves the picture window out of the current native window, which is about to go. */
    void parkPictureWindow() { pictureWindow.detach(); }

    /** Bounds of the picture window on the screen. */
    juce::Rectangle<int> getPictureScreenBounds() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void visibilityChanged() override;

private:
    /** Keeps the picture window on the current peer, over the surface, shown while the surface is. */
    void updatePictureWindow();
    /** A new player for mediaPath with the route, rate and volume; replaces the current one. */
    void openPlayer();
    void releasePlayer (libvlc_media_player_t* oldPlayer);
    void bindPictureWindow();
    std::vector<AudioOutputChoice> listModuleDevices (const juce::String& module);

    /** Follows moves of the surface and its parents and changes of the native window. */
    class Placement : public juce::ComponentMovementWatcher
    {
    public:
        explicit Placement (VLCComponent& s) : juce::ComponentMovementWatcher (&s), surface (s) {}
        void componentMovedOrResized (bool, bool) override { surface.updatePictureWindow(); }
        void componentPeerChanged() override               { surface.updatePictureWindow(); }
        void componentVisibilityChanged() override         { surface.updatePictureWindow(); }
        using juce::ComponentMovementWatcher::componentVisibilityChanged;
        using juce::ComponentMovementWatcher::componentMovedOrResized;

    private:
        VLCComponent& surface;
    };

    juce::SharedResourcePointer<VlcLibrary> library;
    NativeChildWindow pictureWindow { "VisorVLC" };
    Placement placement { *this };

    mutable juce::CriticalSection playerLock;
    libvlc_media_player_t* player = nullptr;
    unsigned long boundWindow = 0;

    std::atomic<bool> mediaLoaded { false };
    std::atomic<float> lengthSeconds { 0.0f };
    juce::String mediaPath;
    SoundRoute route;
    float rate = 1.0f;
    bool videoWindowAllowed = true;
    bool hasPlayed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLCComponent)
};
