#include "controls/SupportContact.h"
#include "shared/ServiceAddresses.h"
#include "shell/MainWindow.h"
#include "shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Until a support address is set, no message offers the placeholder; once one is, they name it.
TEST (ServicePlaceholder, SupportTextsNameOnlyAnAddressThatWasSet)
{
    useServiceAddresses ({});
    for (const auto& text : { getSupportRequest(), getRetryRequest() })
    {
        EXPECT_FALSE (text.contains (".example")) << text;
        EXPECT_FALSE (text.contains ("@")) << text;
    }
    EXPECT_FALSE (getServiceAddresses().isWebSiteSet());

    ServiceAddresses set;
    set.supportAddress = "help@example.org";
    set.webSiteRoot = "https://packs.example.org/vornix/";
    useServiceAddresses (set);
    EXPECT_TRUE (getSupportRequest().contains ("help@example.org"));
    EXPECT_TRUE (getRetryRequest().contains ("help@example.org"));
    EXPECT_TRUE (getServiceAddresses().isWebSiteSet());
    useServiceAddresses ({});
}

// "Download Lesson Packs..." with no lesson-pack service set says so plainly: no request
// that cannot succeed, no "try again", no placeholder address, no download window.
TEST (ServicePlaceholderOnJack, DownloadLessonPacksWithoutAServiceSaysThatNoneIsSetUp)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";

    ShellFixture shell;
    shell.writeSettings (shell.writeUserFile ("Ada"), true);
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    useServiceAddresses ({});

    ASSERT_TRUE (shell.window->getCommandManager().invokeDirectly (MainWindow::downloadPacksCommand, false));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! shell.script->alertTitles.isEmpty(); }, 5000));
    pumpMessagesFor (300);

    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "No lesson-pack service is set up" }));
    for (const auto& message : shell.script->alertMessages)
    {
        EXPECT_FALSE (message.contains ("try again")) << message;
        EXPECT_FALSE (message.contains (".example")) << message;
    }
    EXPECT_EQ (shell.script->downloadWindows, 0);
    EXPECT_FALSE (shell.top().getStatusText().startsWith ("Connecting"));
}
