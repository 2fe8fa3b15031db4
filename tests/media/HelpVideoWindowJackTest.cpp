#include "media/MediaTestSupport.h"
#include "shell/ShellTestSupport.h"

#include "media/HelpVideoComponent.h"
#include "media/HelpVideoWindow.h"
#include "media/VlcLibrary.h"
#include "platform/PlatformFolders.h"
#include "shared/AnalyticsSwitch.h"
#include "shared/ResourcePaths.h"
#include "shell/InterfaceLanguage.h"
#include "shell/SettingsFile.h"
#include "users/UserProfile.h"

#include "controls/SupportContact.h"

#include <gtest/gtest.h>
#include <juce_analytics/juce_analytics.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <malloc.h>

namespace
{
/** How soon a help video window must be gone after the user closes it or quits: about a tenth
    of a second here, but a loaded machine slows the library's own teardown. Far below the
    watchers' five-second stop, which is what a forgotten thread would wait out. */
constexpr int kClosingBoundMs = 2000;

/** A shell on the JACK server with the help videos taken from a folder of the test's own. */
class HelpVideoShell
{
public:
    HelpVideoShell() : recorder (4 * 48000, 2) {}

    bool start()
    {
        if (! recorder.isReady())
            return false;
        shell.writeSettings (shell.writeUserFile ("Ada"), true, recorder.getClientName());
        shell.start();
        if (! shell.waitForHome())
            return false;

        savedResources = gResourcesPath;
        const auto resources = shell.home.getFolder().getChildFile ("Resources");
        resources.getChildFile ("Help Videos").createDirectory();
        MediaTest::fixture ("countdown-5s.mp4").copyFileTo (resources.getChildFile ("Help Videos").getChildFile ("Intro.mp4"));
        gResourcesPath = resources.getFullPathName() + gPathSeparator;
        return true;
    }

    ~HelpVideoShell()
    {
        if (savedResources.isNotEmpty())
            gResourcesPath = savedResources;
    }

    TopComponent& top() { return shell.top(); }
    HelpVideoWindow* window() { return top().getHelpVideoWindow(); }

    /** Opens a fixture video in the help-video window and waits until it plays. */
    bool openAndPlay (const juce::String& fixtureName)
    {
        top().openHelpVideoWindow (MediaTest::fixture (fixtureName).getFullPathName(), "Help Video", false);
        return waitUntilPlaying();
    }

    bool waitUntilPlaying()
    {
        return pumpMessagesUntil ([this] { return window() != nullptr && window()->getPlayer().getSurface().isPlaying(); }, 5000);
    }

    bool waitUntilClosed()
    {
        return pumpMessagesUntil ([this] { return window() == nullptr; }, kClosingBoundMs);
    }

    ShellFixture shell;
    JackRecorder recorder;
    juce::String savedResources;
};

bool jackAvailable() { return std::getenv ("JACK_DEFAULT_SERVER") != nullptr; }

/** Makes `lesson` a task shown in the help-video player, with its lesson folder and a video of
    the fixtures; returns the video, or a null File when it could not be laid out. */
juce::File makeLessonShownAsVideo (TopComponent& top, const juce::String& lesson)
{
    top.getUserProfile().goToLesson (lesson);
    if (gCurrentLessonElement == nullptr)
        return {};
    gCurrentLessonElement->setAttribute ("type", "task");
    gCurrentLessonElement->setAttribute ("useHelpVideoPlayer", "true");
    const auto indexFile = top.getCurrentLessonIndexFile();
    const auto video = top.getDemonstrationVideo();
    const bool laidOut = indexFile.getParentDirectory().createDirectory() && indexFile.replaceWithText ("<task/>")
                         && video.getParentDirectory().createDirectory()
                         && MediaTest::fixture ("countdown-5s.mp4").copyFileTo (video);
    return laidOut ? video : juce::File();
}

/** Records the help-video player's usage events as "event=videoName". */
struct HelpVideoEvents : juce::AnalyticsDestination
{
    explicit HelpVideoEvents (juce::StringArray& seen) : events (seen) {}
    void logEvent (const AnalyticsEvent& event) override
    {
        if (event.name.startsWith ("helpVideo"))
            events.add (event.name + "=" + event.parameters["videoName"]);
    }
    juce::StringArray& events;
};
} // namespace

TEST (HelpVideoWindowOnJack, HelpMenuPlaysGoesFullScreenAndBackAndExitHandsBack)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    HelpVideoShell shell;
    ASSERT_TRUE (shell.start());

    ASSERT_TRUE (shell.shell.window->getCommandManager().invokeDirectly (MainWindow::introVideoCommand, false));
    ASSERT_NE (shell.window(), nullptr);
    ASSERT_TRUE (shell.waitUntilPlaying());
    auto& player = shell.window()->getPlayer();
    auto& surface = player.getSurface();
    EXPECT_EQ (player.getVideoName(), "Intro");
    EXPECT_FALSE (shell.shell.window->isCommandEnabled (MainWindow::introVideoCommand));

    // The countdown (644 x 454) fills the area's height, centred.
    const auto area = juce::Rectangle<int> (0, 0, HelpVideoComponent::kWidth,
                                            HelpVideoComponent::kHeight - HelpVideoComponent::kControlBarHeight);
    const auto fitted = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .appliedTo (juce::Rectangle<int> (644, 454), area);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return surface.getBounds() == fitted; }, 3000))
        << surface.getBounds().toString() << " against " << fitted.toString();
    auto screen = MediaTest::captureWhenPictureShown ([&] { return surface.getPictureScreenBounds().reduced (4); });
    saveScreenshot (screen, "media_help_window");
    EXPECT_GT (MediaTest::videoShare (screen, surface.getPictureScreenBounds().reduced (4)), 0.8);

    // Full screen: the player becomes the display's window, the picture grows with it.
    player.getFullButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.isFullScreen() && player.isOnDesktop(); }, 2000));
    const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    EXPECT_EQ (player.getScreenBounds(), display);
    screen = MediaTest::captureWhenPictureShown ([&] { return surface.getPictureScreenBounds().reduced (8); });
    saveScreenshot (screen, "media_help_full_screen");
    EXPECT_GT (surface.getPictureScreenBounds().getWidth(), HelpVideoComponent::kWidth);
    EXPECT_GT (MediaTest::videoShare (screen, surface.getPictureScreenBounds().reduced (8)), 0.8);
    EXPECT_TRUE (surface.isPlaying()) << "the video goes on while it moves";

    // Escape brings it back into its window.
    EXPECT_FALSE (player.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (player.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! player.isFullScreen(); }, 2000));
    EXPECT_EQ (shell.window()->getContentComponent(), &player);
    screen = MediaTest::captureWhenPictureShown ([&] { return surface.getPictureScreenBounds().reduced (4); });
    saveScreenshot (screen, "media_help_back_in_window");
    EXPECT_GT (MediaTest::videoShare (screen, surface.getPictureScreenBounds().reduced (4)), 0.8)
        << "showing " << surface.isShowing() << ", picture shown " << surface.getPictureWindow().isVisible()
        << ", on the window's native window " << (surface.getPictureWindow().getParentHandle() == shell.window()->getPeer()->getNativeHandle());

    // Exit: the window closes and the shell's commands come back.
    player.getExitButton().triggerClick();
    ASSERT_TRUE (shell.waitUntilClosed());
    EXPECT_FALSE (shell.top().isHelpVideoClosed());
    EXPECT_TRUE (shell.shell.window->isCommandEnabled (MainWindow::introVideoCommand));
}

TEST (HelpVideoWindowOnJack, SwitchesVideosFitsWideOnesAndClosesOnMissingOrBrokenFiles)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    HelpVideoShell shell;
    ASSERT_TRUE (shell.start());
    auto& top = shell.top();
    ASSERT_TRUE (shell.openAndPlay ("countdown-5s.mp4"));
    auto* window = shell.window();

    // A second request reuses the window and plays the new video, fitted to the area's width.
    top.openHelpVideoWindow (MediaTest::fixture ("wide-3s.mp4").getFullPathName(), "Help Video", false);
    EXPECT_EQ (shell.window(), window);
    auto& player = window->getPlayer();
    EXPECT_EQ (player.getVideoName(), "wide-3s");
    ASSERT_TRUE (shell.waitUntilPlaying());
    const auto wideFitted = juce::Rectangle<int> (0, 28, 912, 513);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return player.getSurface().getBounds() == wideFitted; }, 5000))
        << player.getSurface().getBounds().toString();

    // Once the library has ended the file, a play click starts it again.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! player.getSurface().isPlaying(); }, 5000));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.getSurface().hasStoppedForGood(); }, 5000))
        << "state " << player.getSurface().getState();
    player.getPlayButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return player.getSurface().isPlaying(); }, 3000)) << "replay after the end";

    // Cut-short and unreadable files hang nothing and close at once, once the library has given
    // up on them.
    for (auto* name : { "truncated.mp4", "not-a-video.mp4" })
    {
        SCOPED_TRACE (name);
        top.openHelpVideoWindow (MediaTest::fixture (name).getFullPathName(), "Help Video", false);
        ASSERT_NE (shell.window(), nullptr);
        auto& surface = shell.window()->getPlayer().getSurface();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return surface.hasPlayedOnce() && surface.hasStoppedForGood(); }, 10000))
            << "state " << surface.getState();
        ASSERT_NE (shell.window(), nullptr);
        const auto closing = juce::Time::getMillisecondCounterHiRes();
        shell.window()->closeButtonPressed();
        ASSERT_TRUE (shell.waitUntilClosed());
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - closing, kClosingBoundMs);
    }

    // A missing file says so and closes the window as if the user had.
    const int alertsBefore = shell.shell.script->alertTitles.size();
    top.openHelpVideoWindow (shell.shell.home.getFolder().getChildFile ("absent.mp4").getFullPathName(), "Help Video", false);
    ASSERT_EQ (shell.shell.script->alertTitles.size(), alertsBefore + 1);
    EXPECT_EQ (shell.shell.script->alertTitles[alertsBefore], "Video is missing");
    EXPECT_EQ (shell.shell.script->alertMessages[alertsBefore], getSupportRequest());
    EXPECT_TRUE (shell.waitUntilClosed());
}

namespace
{
/** How much later than the countdown's a shipped help video's first picture may come. Both are
    measured in the help-video window in the same run, so a loaded machine slows both alike, and
    the countdown, opened first, also carries the library's start. Here the shipped video's first
    picture has come no later than the countdown's (0.1 to 0.5 s after Play); one that must wait
    for a slow start of its own (a larger picture, a decoder or output of its own) fails. */
constexpr double kFirstPictureAgainstCountdown = 3.0;

/** Opens `video` in the help-video window and returns the milliseconds from Play until its
    first picture is on the display; -1 when the window does not start it or no picture comes
    within 20 s. */
double openAndTimeFirstPicture (HelpVideoShell& shell, const juce::File& video)
{
    shell.top().openHelpVideoWindow (video.getFullPathName(), "Help Video", false);
    if (shell.window() == nullptr)
        return -1.0;
    auto& surface = shell.window()->getPlayer().getSurface();
    if (! pumpMessagesUntil ([&] { return surface.hasPlayedOnce(); }, 5000))
        return -1.0;
    return MediaTest::millisecondsUntilPictureShown ([&surface] { return surface.getPictureScreenBounds().reduced (4); },
                                                     20000);
}
} // namespace

/*  The shipped help video of the standalone synthesizer, started by its window as the standalone
    screen does: its first picture is on the display about as soon after Play as the countdown's,
    and the picture is there again after the user moves to later parts of it. */
TEST (HelpVideoWindowOnJack, ShippedVideoShowsItsPictureSoonAfterPlayAndAfterEverySeek)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    HelpVideoShell shell;
    ASSERT_TRUE (shell.start());
    const auto video = getProgramResourcesFolder().getChildFile ("Help Videos").getChildFile ("Standalone.mp4");
    ASSERT_TRUE (video.existsAsFile()) << video.getFullPathName();

    // The baseline: the countdown's first picture in a window of its own, closed again so that
    // no picture of it is left where the shipped video's will be looked for.
    const auto countdownPictureMs = openAndTimeFirstPicture (shell, MediaTest::fixture ("countdown-5s.mp4"));
    ASSERT_GE (countdownPictureMs, 0.0) << "the countdown showed no picture";
    shell.window()->closeButtonPressed();
    ASSERT_TRUE (shell.waitUntilClosed());

    const auto firstPictureMs = openAndTimeFirstPicture (shell, video);
    saveScreenshot (captureDisplay(), "media_help_first_picture");
    std::cout << "first picture " << juce::roundToInt (firstPictureMs) << " ms after Play, the countdown's "
              << juce::roundToInt (countdownPictureMs) << " ms" << std::endl;
    RecordProperty ("firstPictureMs", juce::roundToInt (firstPictureMs));
    RecordProperty ("countdownFirstPictureMs", juce::roundToInt (countdownPictureMs));
    ASSERT_GE (firstPictureMs, 0.0) << "no picture within 20 s";
    EXPECT_LT (firstPictureMs, kFirstPictureAgainstCountdown * countdownPictureMs);

    ASSERT_NE (shell.window(), nullptr);
    auto& player = shell.window()->getPlayer();
    auto& surface = player.getSurface();
    const auto pictureArea = [&surface] { return surface.getPictureScreenBounds().reduced (4); };

    for (const auto progress : { 0.07, 0.57, 0.93 })
    {
        SCOPED_TRACE (progress);
        player.getTimeSlider().setValue (progress, juce::sendNotificationSync);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return std::abs (surface.getPosition() - progress) < 0.03; }, 5000))
            << "at " << surface.getPosition();
        EXPECT_GE (MediaTest::millisecondsUntilPictureShown (pictureArea, 5000), 0.0);
        EXPECT_TRUE (surface.isPlayingOrStarting());
    }
}

/*  A video the library cannot open replaces the one that played: nothing is left to play, seek
    or show, and the controls say so until a video opens again. */
TEST (HelpVideoWindowOnJack, AVideoThatFailsToOpenLeavesNothingLoaded)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    HelpVideoShell shell;
    ASSERT_TRUE (shell.start() && shell.openAndPlay ("countdown-5s.mp4"));
    auto& player = shell.window()->getPlayer();
    auto& surface = player.getSurface();

    // An argument the library refuses keeps it from starting, so the next file cannot open.
    juce::SharedResourcePointer<VlcLibrary> library;
    library->setExtraArguments ({ "--no-such-option-anywhere" });
    shell.top().openHelpVideoWindow (MediaTest::fixture ("wide-3s.mp4").getFullPathName(), "Help Video", false);
    library->setExtraArguments ({});

    ASSERT_NE (shell.window(), nullptr);
    ASSERT_EQ (&shell.window()->getPlayer(), &player);
    EXPECT_FALSE (surface.isMediaLoaded());
    EXPECT_EQ (surface.getPosition(), -1.0f);
    EXPECT_EQ (surface.getLength(), 0);
    EXPECT_FALSE (surface.getPictureWindow().isVisible()) << "the old picture stays over the surface";
    for (auto* control : std::initializer_list<juce::Component*> { &player.getPlayButton(), &player.getStartOverButton(),
                                                                  &player.getTimeSlider(), &player.getSpeedBox() })
        EXPECT_FALSE (control->isEnabled()) << control->getName();
    surface.play();
    EXPECT_EQ (surface.getState(), VLCComponent::stateNothing);

    // The next video that opens plays as before.
    EXPECT_TRUE (shell.openAndPlay ("countdown-5s.mp4"));
    EXPECT_TRUE (surface.isMediaLoaded());
    EXPECT_TRUE (player.getPlayButton().isEnabled());
}

namespace
{
int readStatusField (const char* field)
{
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/self/status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith (field))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getIntValue();
    return -1;
}

/** The heap the process holds in live blocks, in KB. Unlike the resident size, it does not
    grow when a loaded machine makes the library's threads open new allocator arenas. */
int heapInUseKb()
{
    const auto info = mallinfo2();
    return (int) ((info.uordblks + info.hblkhd) / 1024);
}
} // namespace

TEST (HelpVideoWindowOnJack, TwentyVideosAndDeviceChangesLeaveNoThreadsOrMemoryBehind)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    HelpVideoShell shell;
    ASSERT_TRUE (shell.start());
    auto& top = shell.top();
    const auto video = MediaTest::fixture ("countdown-5s.mp4").getFullPathName();

    auto openPlayClose = [&] {
        top.openHelpVideoWindow (video, "Help Video", false);
        pumpMessagesUntil ([&] { return shell.window() != nullptr && shell.window()->getPlayer().getSurface().isPlaying(); }, 3000);
        ASSERT_NE (shell.window(), nullptr);
        shell.window()->closeButtonPressed();
        ASSERT_TRUE (shell.waitUntilClosed());
    };

    openPlayClose();    // the first use loads the library's plugins
    pumpMessagesFor (300);
    const int threadsBefore = readStatusField ("Threads:");
    const int heapKbBefore = heapInUseKb();

    for (int i = 0; i < 20; ++i)
        openPlayClose();

    pumpMessagesFor (300);
    const int heapKbAfterVideos = heapInUseKb();
    std::printf ("after 20 help videos: heap in use %d -> %d KB, resident %d KB\n", heapKbBefore, heapKbAfterVideos, readStatusField ("VmRSS:"));

    // Device changes while a video plays: the sound moves between the recorder and the server's own ports.
    top.openHelpVideoWindow (video, "Help Video", false);
    ASSERT_TRUE (shell.waitUntilPlaying());
    auto& devices = top.getDeviceManager();
    for (int i = 0; i < 20; ++i)
    {
        auto setup = devices.getAudioDeviceSetup();
        setup.outputDeviceName = (i % 2 == 0) ? "system" : shell.recorder.getClientName();
        ASSERT_TRUE (devices.setAudioDeviceSetup (setup, true).isEmpty());
        top.audioSettingsChanged();
        EXPECT_EQ (shell.window()->getPlayer().getSurface().getSoundRoute().instanceArguments[0],
                   "--jack-connect-regex=^" + setup.outputDeviceName + ":");
        pumpMessagesFor (50);
    }
    shell.window()->closeButtonPressed();
    ASSERT_TRUE (shell.waitUntilClosed());
    // The library ends its threads after the window has gone.
    pumpMessagesUntil ([&] { return readStatusField ("Threads:") <= threadsBefore; }, 5000);

    const int threadsAfter = readStatusField ("Threads:");
    const int heapKbAfter = heapInUseKb();
    std::printf ("after 20 help videos and 20 device changes: threads %d -> %d, heap in use %d -> %d KB, resident %d KB\n",
                 threadsBefore, threadsAfter, heapKbBefore, heapKbAfter, readStatusField ("VmRSS:"));
    EXPECT_LE (threadsAfter, threadsBefore);
    EXPECT_LT (heapKbAfter - heapKbBefore, 20 * 1024);
}

/*  A student who opens a help video from the menu and closes it again, fifty
    times: the program keeps its one video library instance, its threads come
    back each time, and its resident memory settles after the first videos
    instead of growing with each one (as it did by megabytes a video while the
    allocator kept the decoders' freed picture buffers).
*/
TEST (HelpVideoWindowOnJack, FiftyHelpVideosFromTheMenuLeaveResidentMemorySettled)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    constexpr int kCycles = 50;
    constexpr int kWarmUpCycles = 10;
    constexpr int kSettledGrowthKb = 8 * 1024;

    HelpVideoShell shell;
    ASSERT_TRUE (shell.start());
    auto& commands = shell.shell.window->getCommandManager();
    // Counted through the shell's own reference: one of the test's would keep the library alive
    // even if the shell let go of it.
    const auto& library = shell.top().getVideoLibrary();
    std::vector<int> residentKb, threads;
    int instancesAfterFirstVideo = 0;

    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        ASSERT_TRUE (commands.invokeDirectly (MainWindow::introVideoCommand, false));
        ASSERT_TRUE (shell.waitUntilPlaying()) << "video " << cycle + 1;
        shell.window()->getPlayer().getExitButton().triggerClick();
        ASSERT_TRUE (shell.waitUntilClosed()) << "video " << cycle + 1;

        if (cycle == 0)
            instancesAfterFirstVideo = library.getInstancesMade();
        residentKb.push_back (readStatusField ("VmRSS:"));
        threads.push_back (readStatusField ("Threads:"));
    }

    // The warm-up's largest against the last videos' smallest: a steady climb shows, the ups
    // and downs of one video do not.
    const auto warmedUp = *std::max_element (residentKb.begin() + kWarmUpCycles / 2, residentKb.begin() + kWarmUpCycles);
    const auto settled = *std::min_element (residentKb.end() - kWarmUpCycles / 2, residentKb.end());
    std::printf ("%d help videos from the menu: resident %d KB after the first, %d KB after %d, %d KB at the end; "
                 "heap in use %d KB; %d library instances\n",
                 kCycles, residentKb.front(), warmedUp, kWarmUpCycles, residentKb.back(), heapInUseKb(),
                 library.getInstancesMade());
    RecordProperty ("residentGrowthKb", settled - warmedUp);

    EXPECT_LT (settled - warmedUp, kSettledGrowthKb) << "resident memory grew over the last "
                                                     << kCycles - kWarmUpCycles << " videos";
    EXPECT_EQ (library.getInstancesMade(), instancesAfterFirstVideo) << "the library was started again";
    EXPECT_LE (*std::max_element (threads.begin(), threads.end()), threads.front());
}

TEST (HelpVideoWindowOnJack, LessonShownAsVideoOffersTheNextLessonAndAdvances)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    HelpVideoShell shell;
    ASSERT_TRUE (shell.start());
    auto& top = shell.top();
    auto& profile = top.getUserProfile();

    const auto video = makeLessonShownAsVideo (top, "Saw Waves");
    ASSERT_NE (video, juce::File());

    top.launchCurrentLesson();
    ASSERT_NE (shell.window(), nullptr);
    EXPECT_EQ (shell.window()->getName(), "Saw Waves");
    ASSERT_TRUE (shell.waitUntilPlaying());
    auto& player = shell.window()->getPlayer();
    EXPECT_TRUE (player.getNextLessonButton().isVisible());
    pumpMessagesFor (500);
    saveScreenshot (captureDisplay(), "media_help_next_lesson");

    player.getNextLessonButton().triggerClick();
    ASSERT_TRUE (shell.waitUntilClosed());
    EXPECT_FALSE (shell.top().isHelpVideoNextLessonRequested());
    EXPECT_EQ (profile.getCurrentLesson(), "Square Waves") << "moved on to the next lesson";

    // The last lesson of its section offers no next lesson.
    top.openHelpVideoWindow (video.getFullPathName(), "Square Waves", true);
    ASSERT_NE (shell.window(), nullptr);
    EXPECT_FALSE (shell.window()->getPlayer().getNextLessonButton().isVisible());
    shell.window()->closeButtonPressed();
    EXPECT_TRUE (shell.waitUntilClosed());
}

// A help video opened from the Help menu over a lesson's video titles the window after itself
// while it plays, as the desktop's title bar shows it, and its keys report its own file; the
// lesson's video, opened again, takes its title back.
TEST (HelpVideoWindowOnJack, TheWindowIsTitledAfterTheVideoItShows)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    HelpVideoShell shell;
    ASSERT_TRUE (shell.start());
    auto& top = shell.top();
    const auto lessonVideo = makeLessonShownAsVideo (top, "Saw Waves").getFileNameWithoutExtension();
    ASSERT_NE (lessonVideo, juce::String());
    juce::StringArray events;
    juce::Analytics::getInstance()->addDestination (new HelpVideoEvents (events));
    const juce::ScopeGuard noRecorder { [] { juce::Analytics::getInstance()->getDestinations().clear(); } };
    const juce::ScopedValueSetter<bool> analytics (gAnalyticsEnabled, true);

    top.launchCurrentLesson();
    ASSERT_TRUE (shell.waitUntilPlaying());
    auto* window = shell.window();
    const auto showsVideoTitled = [&] (const juce::String& video, const juce::String& title) {
        return pumpMessagesUntil ([&] {
            return window->getPlayer().getVideoName() == video && readDisplayedTitle (*window) == title;
        });
    };
    EXPECT_TRUE (showsVideoTitled (lessonVideo, "Saw Waves")) << readDisplayedTitle (*window);

    ASSERT_TRUE (shell.shell.window->getCommandManager().invokeDirectly (MainWindow::introVideoCommand, false));
    ASSERT_EQ (shell.window(), window) << "the help video plays in the window that is open";
    EXPECT_TRUE (showsVideoTitled ("Intro", TRANS ("Help Video"))) << readDisplayedTitle (*window);
    ASSERT_TRUE (shell.waitUntilPlaying());
    saveScreenshot (captureDisplay(), "media_help_video_over_lesson");
    events.clear();
    window->getPlayer().getStartOverButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! events.isEmpty(); }));
    EXPECT_EQ (events.joinIntoString (", "), juce::String ("helpVideoRestart=Intro"));

    top.getUserProfile().goToLesson ("Saw Waves");
    top.launchCurrentLesson();
    ASSERT_EQ (shell.window(), window);
    EXPECT_TRUE (showsVideoTitled (lessonVideo, "Saw Waves")) << readDisplayedTitle (*window);

    window->closeButtonPressed();
    EXPECT_TRUE (shell.waitUntilClosed());
}

namespace
{
int countThreadsNamed (const juce::String& name)
{
    int count = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name.substring (0, 15))
            ++count;
    return count;
}
} // namespace

TEST (HelpVideoWindowOnJack, QuitWhilePlayingStopsPlayerAndWatcherFirst)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    HelpVideoShell shell;
    ASSERT_TRUE (shell.start());
    shell.top().openHelpVideoWindow (MediaTest::fixture ("countdown-5s.mp4").getFullPathName(), "Help Video", false);
    ASSERT_TRUE (shell.waitUntilPlaying());
    // A second into the countdown the watcher has the length and watches.
    auto& surface = shell.window()->getPlayer().getSurface();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return surface.getPosition() > 0.2f; }, 5000)) << surface.getPosition();
    EXPECT_EQ (countThreadsNamed ("Time Updater"), 1);

    // What the application's shutdown does: the main window goes, with everything it owns.
    const auto quitting = juce::Time::getMillisecondCounterHiRes();
    shell.shell.window.reset();
    const auto quitMs = juce::Time::getMillisecondCounterHiRes() - quitting;
    std::printf ("quit while a help video plays: %.0f ms\n", quitMs);
    EXPECT_LT (quitMs, kClosingBoundMs);
    EXPECT_EQ (countThreadsNamed ("Time Updater"), 0);
    pumpMessagesFor (200);
}

// Every usage event of a help video names its video file, in the Spanish interface as in the
// English one (its window's translated title is no name of a video).
TEST (HelpVideoWindowOnJack, UsageEventsNameTheVideoInEveryLanguage)
{
    if (! jackAvailable())
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";

    for (const auto* locale : { "C", "es_ES.UTF-8" })
    {
        installInterfaceLanguage (locale);
        HelpVideoShell shell;
        ASSERT_TRUE (shell.start());

        juce::StringArray events;
        juce::Analytics::getInstance()->addDestination (new HelpVideoEvents (events));
        const juce::ScopedValueSetter<bool> analytics (gAnalyticsEnabled, true);

        ASSERT_TRUE (shell.shell.window->getCommandManager().invokeDirectly (MainWindow::introVideoCommand, false));
        ASSERT_TRUE (shell.waitUntilPlaying());
        auto& player = shell.window()->getPlayer();
        player.getPlayButton().triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return events.joinIntoString (" ").contains ("helpVideoStop="); }, 3000));
        player.getExitButton().triggerClick();
        ASSERT_TRUE (shell.waitUntilClosed());
        juce::Analytics::getInstance()->getDestinations().clear();

        for (const auto& name : { "helpVideoStart", "helpVideoStop", "helpVideoExit" })
            EXPECT_TRUE (events.contains (juce::String (name) + "=Intro")) << locale << ": " << events.joinIntoString (", ");
        for (const auto& event : events)
            EXPECT_TRUE (event.endsWith ("=Intro")) << locale << ": " << event;
    }
    installInterfaceLanguage ("C");
}
