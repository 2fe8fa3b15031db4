#include "platform/MessageLoopQuit.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <unistd.h>

/*  The message loop ends when the quit is asked for in the callback that first ran a modal loop,
    as after the YES of the program's quit question. Run in a process of its own, whose message
    loop may end; nothing else happens in it, so the modal loop's last look finds nothing ready,
    which is what once left the framework's loop asleep with the quit flag set.
*/
namespace
{
/** Long enough for any machine; a loop still running then is killed and the test sees the signal. */
constexpr unsigned kWatchdogSeconds = 10;
constexpr int kAnswerDelayMs = 30;

[[noreturn]] void askThenQuit()
{
    ::alarm (kWatchdogSeconds);

    MessageLoopQuit loopQuit;
    juce::MessageManager::callAsync ([&loopQuit] {
        juce::Component question;
        juce::Timer::callAfterDelay (kAnswerDelayMs, [&question] { question.exitModalState (1); });
        question.runModalLoop();
        loopQuit.quit();
    });

    juce::MessageManager::getInstance()->runDispatchLoop();
    std::_Exit (0);
}
} // namespace

TEST (MessageLoopQuit, AQuitAskedAfterAModalLoopEndsTheMessageLoop)
{
    // A fresh process, not a copy of this one: the framework's timer thread must run there too.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (askThenQuit(), testing::ExitedWithCode (0), "");
}
