#include "online/MachineIdentity.h"
#include "online/ScoreSharing.h"
#include "online/Sha1.h"
#include "users/UserTestSupport.h"

namespace
{
class RecordingBrowserLauncher final : public BrowserLauncher
{
public:
    bool openInBrowser (const juce::URL& url) override
    {
        addresses.add (url.toString (true));
        return true;
    }

    juce::StringArray addresses;
};
} // namespace

TEST_F (UserFileTest, SharingOpensTheSharePageWithTheLessonStarsSiteAndIdentifier)
{
    ASSERT_TRUE (createUser (*profile, "Ann", userFolder().getChildFile ("Ann.syn")));
    gSettingsXml->setAttribute ("email", "Ann@Example.org");
    const auto lesson = profile->getCurrentLesson();
    ASSERT_TRUE (lesson.isNotEmpty());

    RecordingBrowserLauncher browser;
    shareScore (ShareSite::twitter, 3, *profile, browser);
    shareScore (ShareSite::facebook, 1, *profile, browser);

    const auto identifier = sha1HexOfText ("Ann@Example.orgAnn");
    ASSERT_EQ (browser.addresses.size(), 2);
    EXPECT_EQ (browser.addresses[0], "https://vornix.example/scripts/share/share.php?site=twitter&score=3&lessonName="
                                         + juce::URL::addEscapeChars (lesson, true) + "&language=english&identifier="
                                         + identifier);
    EXPECT_TRUE (browser.addresses[1].contains ("?site=facebook&score=1&"));
}

TEST (ScoreSharing, TheShareAddressEscapesItsValues)
{
    EXPECT_EQ (makeShareUrl (ShareSite::twitter, 2, "Saw & Square Waves", "abc").toString (true),
               "https://vornix.example/scripts/share/share.php?site=twitter&score=2&lessonName=Saw%20%26%20Square%20Waves"
               "&language=english&identifier=abc");
}

TEST (ScoreSharing, TheSystemLauncherOnlyHandsWebAddressesToTheBrowser)
{
    EXPECT_FALSE (XdgBrowserLauncher().openInBrowser (juce::URL ("file:///etc/passwd")));
}
