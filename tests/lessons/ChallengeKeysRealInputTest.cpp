#include "lessons/LessonTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** Presses keys on the X display the test runs on, as a person at the computer keyboard would. */
bool typeOnDisplay (const juce::String& window, const juce::String& keys)
{
    juce::ChildProcess xdotool;
    return xdotool.start (juce::StringArray { "xdotool", "key", "--window", window, "--delay", "80", keys }, 0)
           && xdotool.waitForProcessToFinish (5000) && xdotool.getExitCode() == 0;
}
} // namespace

// Real key events in the main window, with the on-screen keyboard holding the
// focus: x swaps the two patches (shift+x does not), space plays the clip,
// c switches looping and the right arrow submits.
TEST (ChallengeKeysRealInput, KeysDriveTheChallengeFromTheKeyboardFocus)
{
    LessonShell shell;
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.showChallengeView());
    ASSERT_TRUE (shell.clickNextAndWait());

    auto& challenge = shell.challenge();
    auto* panel = challenge.getSynthHost().getSynthComponent();
    auto* source = challenge.getSynthHost().getSynthAudioSource();
    auto* keyboard = challenge.getSynthHost().getControllerComponent()->getKeyboard();
    shell.shell.window->toFront (true);
    const auto window = juce::String ((juce::pointer_sized_int) shell.shell.window->getWindowHandle());

    const auto press = [&] (const juce::String& keys, const std::function<bool()>& done, int attempts = 5) {
        for (int attempt = 0; attempt < attempts; ++attempt)
        {
            if (! pumpMessagesUntil ([&] { shell.lesson()->focusKeyboard(); return keyboard->hasKeyboardFocus (false); }, 2000))
                continue;
            EXPECT_TRUE (typeOnDisplay (window, keys));
            if (pumpMessagesUntil (done, 1500))
                return true;
        }
        return false;
    };

    ASSERT_TRUE (panel->isShowingHiddenPatch());
    EXPECT_TRUE (press ("x", [&] { return ! panel->isShowingHiddenPatch() && ! challenge.isSwitchPending(); }));
    EXPECT_FALSE (press ("shift+x", [&] { return panel->isShowingHiddenPatch(); }, 1)) << "not with a modifier";
    EXPECT_TRUE (press ("x", [&] { return panel->isShowingHiddenPatch() && ! challenge.isSwitchPending(); }));

    const bool looping = source->loopPlayback.load();
    EXPECT_TRUE (press ("c", [&] { return source->loopPlayback.load() != looping; }));
    EXPECT_TRUE (press ("space", [&] { return source->playing.load(); }));
    EXPECT_TRUE (press ("space", [&] { return ! source->playing.load(); }));

    EXPECT_TRUE (press ("Right", [&] { return challenge.getNextMode() == ChallengeComponent::nextOrFinishMode; }))
        << "the right arrow submits";
}
