/*
 * Builds the task screen and runs it. The constructor fills in the lesson name and the two
 * buttons, decides whether the course ends with this lesson, and checks the demonstration file. It
 * creates the player hidden. The shell polls checkReady(): after kPollsBeforeReady polls it calls
 * start() once. start() either leaves the screen with an error or shows the player and loads the
 * video to play by itself. Both buttons move the user's profile on by one lesson before leaving.
 */
#include "lessons/TaskComponent.h"

#include "lessons/LeaveWithError.h"
#include "lessons/LessonComponent.h"
#include "lessons/ScreenLabel.h"

#include "gui/ScreenKind.h"
#include "gui/ShellImages.h"
#include "media/ScreenHost.h"
#include "users/UserProfile.h"

namespace
{
// The colour of the lesson label's text.
const juce::Colour kTextColour = juce::Colour::fromRGB (216, 216, 216);
} // namespace

TaskComponent::TaskComponent (ScreenHost* ownerToUse) : owner (ownerToUse)
{
    closeImage = loadShellImage ("shell_close_normal_png");
    closeDownImage = loadShellImage ("shell_close_down_png");
    nextImage = loadShellImage ("lessons_next_small_normal_png");
    nextDownImage = loadShellImage ("lessons_next_small_down_png");

    // The profile is read here for the lesson's name and for whether the course ends with it.
    auto& user = owner->getUserProfile();
    styleScreenLabel (lessonLabel, 14.0f, juce::Justification::centredLeft, kTextColour);
    lessonLabel.setText (user.getCurrentLesson().toUpperCase(), juce::dontSendNotification);
    addAndMakeVisible (lessonLabel);

    MyImageButton::assignImages (xButton, closeImage, closeDownImage);
    MyImageButton::assignImages (nextLessonButton, nextImage, nextDownImage);
    // Clicking either button leaves keyboard focus where it was.
    for (auto* button : { &xButton, &nextLessonButton })
    {
        button->setMouseClickGrabsKeyboardFocus (false);
        button->addListener (this);
    }
    addAndMakeVisible (xButton);
    // Added hidden; whether it shows is decided just below.
    addChildComponent (nextLessonButton);

    // The button's own face names it; a caption beside it would only repeat it.
    courseEndsHere = user.isCourseFinishedBesidesCurrentLesson();
    nextLessonButton.setVisible (! courseEndsHere);

    // An empty path counts as no demonstration, as does a path to no existing file. This is
    // checked only once, here, and start() and checkReady() rely on the result.
    videoPath = owner->getDemonstrationVideo().getFullPathName();
    hasDemo = videoPath.isNotEmpty() && juce::File (videoPath).existsAsFile();

    // The player stays hidden until start() shows it.
    player = createDemonstrationPlayer (owner, 1);
    addChildComponent (*player);
}

TaskComponent::~TaskComponent() = default;

juce::Button* TaskComponent::findButton (const juce::String& name)
{
    // Matches on the component name given at construction; an unknown name gives nullptr.
    for (auto* button : { &xButton, &nextLessonButton })
        if (button->getName() == name)
            return button;
    return nullptr;
}

bool TaskComponent::checkReady()
{
    // With 24 polls the first 23 calls return false and only the 24th goes on. Every later call
    // also goes on, since pollCount keeps counting.
    if (++pollCount < kPollsBeforeReady)
        return false;

    // `started` makes start() run once however many polls follow, so the video is not reloaded and
    // the error is not raised twice.
    if (! started)
        start();

    // Without its demonstration the task is never shown (nor marked finished): the shell goes home.
    return hasDemo;
}

void TaskComponent::start()
{
    started = true;

    // Leaving here also makes checkReady() return false from now on, so the screen never shows.
    if (! hasDemo)
    {
        leaveScreenWithError (*owner, *this, "Demonstration is missing");
        return;
    }

    player->setVisible (true);
    juce::Component::setVisible (true);
    player->setVisible (true);
    player->addPlayShortcut();
    // `true` asks the player to start the video by itself.
    player->loadVideoIfExists (videoPath, true);

    // The task is finished as it shows; after the course's last there is nothing to go on to.
    if (courseEndsHere)
        owner->setGuideText (TRANS ("You have reached the end of the course."));
}

void TaskComponent::setVisible (bool shouldBeVisible)
{
    // The player is shown or hidden along with the screen, before the screen itself.
    player->setVisible (shouldBeVisible);
    juce::Component::setVisible (shouldBeVisible);
}

void TaskComponent::audioDeviceChanged()
{
    player->routeAudioToSynthDevice();
}

void TaskComponent::buttonClicked (juce::Button* button)
{
    auto& user = owner->getUserProfile();

    // Closing also advances the user past this lesson. It clears the in-progress flag before going
    // home.
    if (button == &xButton)
    {
        owner->setLessonInProgress (false);
        user.advanceToNextLesson();
        owner->launchModule (ScreenKind::home, true);
    }
    else if (button == &nextLessonButton)
    {
        // After advancing, the "current" lesson is the following one, so that is the one launched.
        user.advanceToNextLesson();
        owner->launchCurrentLesson();
    }
}

void TaskComponent::paint (juce::Graphics& g)
{
    LessonComponent::paintHeaderStrip (g, getWidth());
}

void TaskComponent::resized()
{
    // Fixed pixel layout; the player takes the area below the 37-pixel header.
    player->setBounds (4, 37, 645, 551);
    lessonLabel.setBounds (42, 4, 376, 28);
    xButton.setBounds (5, 2, 30, 31);
    nextLessonButton.setBoundsToImage (523, 4);
}
