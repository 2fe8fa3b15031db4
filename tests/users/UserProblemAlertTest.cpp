#include "users/UserTestSupport.h"
#include "controls/MyAlertComponent.h"
#include "controls/SupportContact.h"
#include "controls/MyAlertWindow.h"
#include "controls/MyImageButton.h"

TEST_F (UserFileTest, ProblemsAreShownInTheAlertDialog)
{
    // The program's own profile: no recording host.
    UserProfile shown (settingsFile, analyticsSession, getProgramResourcesFolder());
    ASSERT_TRUE (loadFile (shown, copyFixture ("walk.syn")));

    juce::String title, message;
    bool alertSeen = false;

    juce::Timer::callAfterDelay (300, [&]
    {
        auto* alert = dynamic_cast<MyAlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (alert, nullptr);
        auto* content = alert->getAlertComponent();
        title = content->titleLabel->getText();
        message = content->messageLabel->getText();
        alertSeen = true;

        const auto snapshot = alert->createComponentSnapshot (alert->getLocalBounds());
        const auto png = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vornix-user-problem-alert.png");
        png.deleteFile();
        juce::FileOutputStream out (png);
        juce::PNGImageFormat().writeImageToStream (snapshot, out);

        alert->getAlertComponent()->yesButton->triggerClick();
    });

    shown.goToLesson ("Missing Lesson");

    EXPECT_TRUE (alertSeen);
    EXPECT_EQ (title, "Level for Missing Lesson not found");
    EXPECT_EQ (message, getSupportRequest()) << "no placeholder address while none is set";
    EXPECT_EQ (gCurrentLessonElement->getStringAttribute ("name"), "A");
}
