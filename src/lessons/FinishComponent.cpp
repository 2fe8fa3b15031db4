/*
 * Builds the panel shown over a finished lesson and lays it out for the result. setStars arranges
 * the panel either for zero stars (large repeat, no next lesson, no sharing) or for one star or
 * more, and then lets the subclass's showResult fill the comment. Button clicks go to the owning
 * screen host and the user profile. Next lesson advances and launches. Exit returns to module 1,
 * advancing first when passed. Repeat clears `passed` and defers to the subclass. The two share
 * buttons pass the star count to the score-sharing helper. paint draws the dimmed backdrop, the
 * panel and one star image per star.
 */
#include "lessons/FinishComponent.h"

#include "gui/ShellImages.h"
#include "lessons/ScreenLabel.h"
#include "media/ScreenHost.h"
#include "online/ScoreSharing.h"
#include "users/UserProfile.h"

namespace
{
const juce::Colour kTextColour = juce::Colour::fromRGB (67, 67, 67);
// Alpha 204 of 255 covers the lesson behind the panel with about 80 percent black.
const juce::Colour kDimming = juce::Colours::black.withAlpha ((juce::uint8) 204);
constexpr int kXOffset = 25;
constexpr int kPanelY = 107;
constexpr int kStarRowX = 351;
constexpr int kStarsX = 349;
constexpr int kStarsY = 142;
} // namespace

FinishComponent::FinishComponent (ScreenHost* ownerToUse) : owner (ownerToUse)
{
    setName ("FinishComponent");

    panelImage = loadShellImage ("lessons_finish_panel_png");
    emptyStarsImage = loadShellImage ("lessons_star_row_empty_png");
    starImage = loadShellImage ("lessons_star_small_png");
    nextImage = loadShellImage ("lessons_next_lesson_normal_png");
    nextDownImage = loadShellImage ("lessons_next_lesson_down_png");
    exitImage = loadShellImage ("lessons_exit_normal_png");
    exitDownImage = loadShellImage ("lessons_exit_down_png");
    smallRepeatImage = loadShellImage ("lessons_repeat_small_normal_png");
    smallRepeatDownImage = loadShellImage ("lessons_repeat_small_down_png");
    largeRepeatImage = loadShellImage ("lessons_repeat_large_normal_png");
    largeRepeatDownImage = loadShellImage ("lessons_repeat_large_down_png");
    shareAImage = loadShellImage ("lessons_share_a_normal_png");
    shareADownImage = loadShellImage ("lessons_share_a_down_png");
    shareBImage = loadShellImage ("lessons_share_b_normal_png");
    shareBDownImage = loadShellImage ("lessons_share_b_down_png");

    styleScreenLabel (finalScoreLabel, 16.0f, juce::Justification::centredRight, kTextColour);
    finalScoreLabel.setText (TRANS ("FINAL SCORE") + ": ", juce::dontSendNotification);
    addAndMakeVisible (finalScoreLabel);

    styleScreenLabel (commentLabel, 12.0f, juce::Justification::centredTop, kTextColour);
    commentLabel.setText (TRANS ("CONGRATS! YOU CAN NOW MOVE ON TO THE NEXT LESSON!"), juce::dontSendNotification);
    addAndMakeVisible (commentLabel);

    styleScreenLabel (shareLabel, 12.0f, juce::Justification::centredTop, kTextColour);
    shareLabel.setText (TRANS ("SHARE YOUR SUCCESS!").toUpperCase(), juce::dontSendNotification);
    // Added hidden; setStars shows the share label and both share buttons only on the path for one
    // star or more.
    addChildComponent (shareLabel);

    nextLessonButton.setButtonText ("Next Lesson");
    tryAgainButton.setButtonText ("Repeat\nLesson");
    MyImageButton::assignImages (exitButton, exitImage, exitDownImage);
    MyImageButton::assignImages (facebookButton, shareAImage, shareADownImage);
    MyImageButton::assignImages (twitterButton, shareBImage, shareBDownImage);

    // Every button starts hidden, and setStars alone decides which of them appear.
    for (auto* button : { &nextLessonButton, &exitButton, &tryAgainButton, &facebookButton, &twitterButton })
    {
        button->addListener (this);
        addChildComponent (*button);
    }

    setSize (kWidth, kHeight);
}

FinishComponent::~FinishComponent() = default;

void FinishComponent::setStars (int starsToShow)
{
    stars = starsToShow;
    auto& profile = owner->getUserProfile();
    // Set before showResult runs, because offerNextLesson and subclasses read courseEndsHere.
    courseEndsHere = profile.isCourseFinishedBesidesCurrentLesson();
    repaint();

    // Zero or negative stars: the large repeat button takes the next-lesson slot at (273, 273),
    // and the score is never stored.
    if (stars <= 0)
    {
        MyImageButton::assignImages (tryAgainButton, largeRepeatImage, largeRepeatDownImage);
        tryAgainButton.setBounds (273, 273, 107, 71);
        tryAgainButton.setVisible (true);
        nextLessonButton.setVisible (false);
        exitButton.setVisible (true);
        for (juce::Component* share : { (juce::Component*) &shareLabel, (juce::Component*) &facebookButton,
                                        (juce::Component*) &twitterButton })
            share->setVisible (false);
        showResult();
        return;
    }

    MyImageButton::assignImages (nextLessonButton, nextImage, nextDownImage);
    nextLessonButton.setBounds (273, 273, 107, 71);
    // Hidden instead when courseEndsHere; showResult may call offerNextLesson again.
    offerNextLesson();
    exitButton.setVisible (true);
    MyImageButton::assignImages (tryAgainButton, smallRepeatImage, smallRepeatDownImage);
    tryAgainButton.setBounds (115, 285, 85, 44);
    tryAgainButton.setVisible (true);
    for (juce::Component* share : { (juce::Component*) &shareLabel, (juce::Component*) &facebookButton,
                                    (juce::Component*) &twitterButton })
        share->setVisible (true);
    showResult();
    // Stored only on this path, after showResult has run.
    profile.setScore (stars);
}

void FinishComponent::offerNextLesson()
{
    nextLessonButton.setVisible (! courseEndsHere);
}

void FinishComponent::buttonClicked (juce::Button* button)
{
    auto& profile = owner->getUserProfile();

    if (button == &nextLessonButton)
    {
        profile.advanceToNextLesson();
        owner->launchCurrentLesson();
    }
    else if (button == &exitButton)
    {
        // A passed lesson is moved past even when the student leaves by exit instead of the
        // next-lesson button.
        if (passed)
            profile.advanceToNextLesson();
        owner->launchModule (1, true);
    }
    else if (button == &tryAgainButton)
    {
        // Cleared before repeatLesson, as that hook's contract requires.
        passed = false;
        repeatLesson();
    }
    else if (button == &facebookButton)
    {
        shareScore ("facebook");
    }
    else if (button == &twitterButton)
    {
        shareScore ("twitter");
    }
}

void FinishComponent::shareScore (const juce::String& site)
{
    ::shareScore (site == "facebook" ? ShareSite::facebook : ShareSite::twitter, stars, owner->getUserProfile(),
                  owner->getDialogs());
}

void FinishComponent::paint (juce::Graphics& g)
{
    g.fillAll (kDimming);
    g.drawImageAt (panelImage, kXOffset, kPanelY);
    g.drawImageAt (emptyStarsImage, kStarRowX, kStarsY);

    // Stars overlap by one pixel: each is placed one star width minus 1 further right. With a
    // 20-pixel star, the third one lands at 349 + 2 × 19 = 387.
    for (int i = 0; i < stars; ++i)
        g.drawImageAt (starImage, kStarsX + i * (starImage.getWidth() - 1), kStarsY);
}

void FinishComponent::resized()
{
    finalScoreLabel.setBounds (200, 139, 150, 26);
    commentLabel.setBounds (44, 172, 554, 62);
    shareLabel.setBounds (175, 200, 150, 13);
    // The share buttons sit right of the label, raised by half its height. A label at y 200 with
    // height 13 gives y 200 − 6 = 194 (integer division).
    facebookButton.setBounds (shareLabel.getRight(), shareLabel.getY() - shareLabel.getHeight() / 2, 57, 32);
    twitterButton.setBounds (facebookButton.getRight() + 5, facebookButton.getY(), 57, 32);
    exitButton.setBounds (457, 285, 85, 44);
}
