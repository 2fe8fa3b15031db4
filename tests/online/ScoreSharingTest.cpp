/*
 * Checks that sharing a lesson score opens one share address in the browser, and that with no web
 * service set up it shows an alert instead. The address is built from the service root, the site,
 * the score, the escaped current lesson, the language and an identifier hashed from the user's
 * email and name. RecordingBrowserLauncher keeps each address rather than opening it.
 * ScopedWebSite sets a service root for one test. ScriptedDialogs collects every alert title and
 * message, so the tests can check that none appeared.
 */
#include "controls/ServiceAddresses.h"
#include "online/MachineIdentity.h"
#include "online/ScoreSharing.h"
#include "online/Sha1.h"
#include "shell/ScriptedDialogs.h"
#include "users/UserTestSupport.h"

namespace
{
class RecordingBrowserLauncher final : public BrowserLauncher
{
public:
    bool openInBrowser (const juce::URL& url) override
    {
        // toString (true) keeps the query parameters, so the whole share address can be compared
        // as text.
        addresses.add (url.toString (true));
        return true;
    }

    juce::StringArray addresses;
};

/** The web service at `root` for the test's lifetime; the placeholder again afterwards. */
struct ScopedWebSite
{
    explicit ScopedWebSite (const juce::String& root)
    {
        ServiceAddresses addresses;
        addresses.webSiteRoot = root;
        useServiceAddresses (addresses);
    }
    // Resetting to empty addresses in the destructor also runs when an ASSERT leaves the test
    // early, so later tests start with no web service.
    ~ScopedWebSite() { useServiceAddresses ({}); }
};
} // namespace

TEST_F (UserFileTest, SharingOpensTheSharePageWithTheLessonStarsSiteAndIdentifier)
{
    ASSERT_TRUE (createUser (*profile, "Ann", userFolder().getChildFile ("Ann.syn")));
    gSettingsXml->setAttribute ("email", "Ann@Example.org");
    const auto lesson = profile->getCurrentLesson();
    ASSERT_TRUE (lesson.isNotEmpty());

    const ScopedWebSite site ("https://vornix.example.org/");
    auto script = std::make_shared<ScriptedDialogs::Script>();
    ScriptedDialogs dialogs (script);
    RecordingBrowserLauncher browser;
    // Both shares use the same launcher, so addresses[0] and addresses[1] hold the two shares in
    // call order.
    shareScore (ShareSite::twitter, 3, *profile, dialogs, browser);
    shareScore (ShareSite::facebook, 1, *profile, dialogs, browser);

    // The identifier is the SHA-1 hex of the email, kept in its typed case, followed directly by
    // the user name with no separator.
    const auto identifier = sha1HexOfText ("Ann@Example.orgAnn");
    ASSERT_EQ (browser.addresses.size(), 2);
    // The root's trailing "/" is joined straight to "scripts/share/...". The lesson name is
    // escaped in parameter style, so characters such as "&" cannot split the query.
    EXPECT_EQ (browser.addresses[0],
               "https://vornix.example.org/scripts/share/share.php?site=twitter&score=3&lessonName="
                   + juce::URL::addEscapeChars (lesson, true) + "&language=english&identifier=" + identifier);
    EXPECT_TRUE (browser.addresses[1].contains ("?site=facebook&score=1&"));
    EXPECT_TRUE (script->alertTitles.isEmpty()) << script->alertTitles.joinIntoString ("|");
}

// With no web service set up, sharing says so plainly, as the lesson-pack downloads do, and
// opens no browser at the placeholder address.
TEST_F (UserFileTest, SharingWithoutAWebServiceSaysThatNoneIsSetUpAndOpensNothing)
{
    ASSERT_TRUE (createUser (*profile, "Ann", userFolder().getChildFile ("Ann.syn")));
    useServiceAddresses ({});

    auto script = std::make_shared<ScriptedDialogs::Script>();
    ScriptedDialogs dialogs (script);
    RecordingBrowserLauncher browser;
    shareScore (ShareSite::facebook, 2, *profile, dialogs, browser);

    EXPECT_TRUE (browser.addresses.isEmpty()) << browser.addresses.joinIntoString ("|");
    EXPECT_EQ (script->alertTitles, juce::StringArray ({ "No sharing service is set up" }));
    ASSERT_EQ (script->alertMessages.size(), 1);
    // The alert must not reveal the placeholder address that is used when no service is set.
    EXPECT_FALSE (script->alertMessages[0].contains (".example")) << script->alertMessages[0];
}

TEST (ScoreSharing, TheShareAddressEscapesItsValues)
{
    // Worked example: "Saw & Square Waves" becomes "Saw%20%26%20Square%20Waves"; each space
    // becomes %20 and the "&" becomes %26.
    EXPECT_EQ (makeShareUrl (ShareSite::twitter, 2, "Saw & Square Waves", "abc").toString (true),
               "https://vornix.example/scripts/share/share.php?site=twitter&score=2&lessonName=Saw%20%26%20Square%20Waves"
               "&language=english&identifier=abc");
}

TEST (ScoreSharing, TheSystemLauncherOnlyHandsWebAddressesToTheBrowser)
{
    // A file: address is refused: openInBrowser answers false rather than handing it to the
    // browser.
    EXPECT_FALSE (XdgBrowserLauncher().openInBrowser (juce::URL ("file:///etc/passwd")));
}
