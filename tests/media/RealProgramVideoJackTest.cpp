#include "media/MediaTestSupport.h"
#include "shell/ShellTestSupport.h"

#include "support/RealProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>

/*  The real program with a user whose automatic help videos are on: the home
    screen plays the "Details" help video in its window; quitting while it plays
    ends the program normally.
*/
TEST (RealProgramVideoOnJack, QuitWhileAHelpVideoPlaysExitsNormally)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server and display that scripts/test starts";
    if (! canIsolateInstanceLock() && ! waitUntilNoOtherInstanceRuns())
        GTEST_SKIP() << "another Vornix kept running on this machine";

    ShellFixture files;
    const auto userFile = files.writeUserFileAwaitingDetailsVideo ("Ada");
    ASSERT_TRUE (userFile.existsAsFile());
    files.writeSettings (userFile, true);

    // The program reads its help videos from the Resources folder beside it.
    const auto video = juce::File (VORNIX_PROGRAM_PATH).getSiblingFile ("Resources").getChildFile ("Help Videos").getChildFile ("Details.mp4");
    ASSERT_TRUE (video.getParentDirectory().createDirectory());
    ASSERT_TRUE (MediaTest::fixture ("countdown-5s.mp4").copyFileTo (video));
    const auto removeVideo = [&video] { video.deleteFile(); };
    struct Cleanup { std::function<void()> run; ~Cleanup() { run(); } } cleanup { removeVideo };

    RealProgram program (files.home.getFolder());
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    bool helpShown = false;
    while (! helpShown && program.isRunning() && juce::Time::getMillisecondCounter() < deadline)
    {
        helpShown = program.hasVisibleWindowNamed ("Help Video");
        juce::Thread::sleep (100);
    }
    ASSERT_TRUE (helpShown) << program.getLog().loadFileAsString();

    // The video plays in front of the main window, which the start-up shows after it.
    const auto displayCentre = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea.getCentre();
    const auto middle = juce::Rectangle<int> (200, 150).withCentre (displayCentre);
    const auto screen = MediaTest::captureWhenPictureShown ([middle] { return middle; });
    saveScreenshot (screen, "media_real_program_help_video");
    EXPECT_GT (MediaTest::videoShare (screen, middle), 0.8) << program.getLog().loadFileAsString();

    program.interrupt();
    EXPECT_EQ (program.waitForExit (5000), 0) << program.getLog().loadFileAsString();
}
