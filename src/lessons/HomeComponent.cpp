/*
 * Builds the home screen from the user profile and the current section element. The constructor
 * sets up four labels: the title, the next lesson or a course-finished message, the lesson name,
 * and a passed/total counter. It adds a start button that shows only when a lesson is offered, and
 * it sets the shell's guide line. paint layers the banner, the progress track, a fill cropped to
 * the passed share, the frame and the counter art, reading the counts from gCurrentSectionElement
 * at each paint. Clicking start marks the lesson as started from home, then launches it.
 */
#include "lessons/HomeComponent.h"

#include "gui/ShellImages.h"
#include "gui/TranslatedSentence.h"
#include "lessons/ScreenLabel.h"
#include "media/ScreenHost.h"
#include "users/UserProfile.h"

namespace
{
const juce::Colour kTitleColour = juce::Colour::fromRGB (93, 182, 212);
const juce::Colour kLessonNameColour = juce::Colour::fromRGB (216, 216, 216);
const juce::Colour kCountColour = juce::Colour::fromRGB (227, 227, 227);
// Smallest fill width in pixels once at least one lesson has passed, so a little progress still
// shows.
constexpr int kMinimumVisibleFill = 5;

void styleLabel (juce::Label& label, const char* name, float height, juce::Colour colour)
{
    label.setName (name);
    styleScreenLabel (label, height, juce::Justification::centred, colour);
}
} // namespace

HomeComponent::HomeComponent (ScreenHost* ownerToUse) : owner (ownerToUse)
{
    startImage = loadShellImage ("shell_start_lesson_png");
    startDownImage = loadShellImage ("shell_start_lesson_down_png");
    trackImage = loadShellImage ("shell_progress_track_png");
    fillImage = loadShellImage ("shell_progress_fill_png");
    frameImage = loadShellImage ("shell_progress_frame_png");
    counterBackgroundImage = loadShellImage ("shell_counter_background_png");
    counterOverlayImage = loadShellImage ("shell_counter_overlay_png");
    bannerImage = loadShellImage ("shell_lessons_banner_png");
    nextLessonImage = loadShellImage ("shell_next_lesson_panel_png");

    styleLabel (lessonsComLabel, "lessonsComLabel", 20.0f * scale, kTitleColour);
    lessonsComLabel.setText (TRANS ("LESSONS COMPLETED").toUpperCase(), juce::dontSendNotification);
    addAndMakeVisible (lessonsComLabel);

    // At the end of the course there is no lesson to offer: the screen says the course is done.
    auto& profile = owner->getUserProfile();
    // Decided once, here; it picks the label texts, the guide line and whether the start button
    // shows, and is not updated later.
    lessonOffered = ! profile.isCourseFinished();

    styleLabel (nextLessonLabel, "nextLessonLabel", 12.0f, kTitleColour);
    nextLessonLabel.setText (lessonOffered ? TRANS ("NEXT LESSON:") : TRANS ("COURSE FINISHED"),
                             juce::dontSendNotification);
    addAndMakeVisible (nextLessonLabel);

    styleLabel (lessonNameLabel, "lessonNameLabel", 15.7f, kLessonNameColour);
    lessonNameLabel.setText (lessonOffered ? profile.getCurrentLesson()
                                           : TRANS ("Congrats! You've finished. Now go forth and program..."),
                             juce::dontSendNotification);
    addAndMakeVisible (lessonNameLabel);

    if (lessonOffered)
        owner->setGuideText (TRANS ("Click the \"Start Lesson\" button to begin."));
    else
        owner->setGuideText (
            translateWithName ("You have finished every lesson of <pack>. Any of them can be played again.", "pack",
                               profile.getCurrentLessonPack()));

    styleLabel (lessonCountLabel, "lessonCountLabel", 15.7f, kCountColour);
    addAndMakeVisible (lessonCountLabel);

    MyImageButton::assignImages (startButton, startImage, startDownImage);
    startButton.addListener (this);
    // Added hidden, then shown only when a lesson is offered, so a finished course has no start
    // button to press.
    addChildComponent (startButton);
    startButton.setVisible (lessonOffered);

    // Fills the counter at once; its text changes later only when updateProgressText is called
    // again.
    updateProgressText();
}

HomeComponent::~HomeComponent() = default;

int HomeComponent::getSectionInt (const char* attribute) const
{
    // A missing section element or attribute reads as 0, so the counter then shows 0/0 and the bar
    // stays empty.
    return gCurrentSectionElement != nullptr ? gCurrentSectionElement->getIntAttribute (attribute, 0) : 0;
}

void HomeComponent::updateProgressText()
{
    lessonCountLabel.setText (juce::String (getSectionInt ("lessonsPassed")) + "/"
                                  + juce::String (getSectionInt ("totalLessons")),
                              juce::dontSendNotification);
}

int HomeComponent::getFillWidth (int lessonsPassed, int totalLessons, int fillImageWidth)
{
    // A zero total returns here, which also keeps the division below from dividing by zero;
    // nothing passed draws no fill.
    if (totalLessons == 0 || lessonsPassed == 0)
        return 0;

    auto width = (double) lessonsPassed / (double) totalLessons * (double) fillImageWidth;
    // For example, 1 of 200 lessons on a 516-pixel-wide fill gives 2.58 pixels, raised to 5 so it
    // can be seen; 10 of 40 gives 129.
    if (width > 0.0 && width < kMinimumVisibleFill)
        width = kMinimumVisibleFill;

    // The cap keeps a passed count above the total from drawing past the image's width.
    return juce::jmin ((int) width, fillImageWidth);
}

void HomeComponent::buttonClicked (juce::Button* button)
{
    if (button != &startButton)
        return;

    // Set before the launch, so the flag is already in place while the lesson starts.
    owner->setLessonStartedFromHome (true);
    owner->launchCurrentLesson();
}

void HomeComponent::resized()
{
    const int width = getWidth();
    lessonsComLabel.setBounds (horizontalOffset, 138, width, 26);
    nextLessonLabel.setBounds (horizontalOffset, 263, width, 16);
    lessonNameLabel.setBounds (horizontalOffset, 286, width, 22);
    lessonCountLabel.setBounds (horizontalOffset + 552, 176, 64, 26);
    startButton.setBounds (horizontalOffset + 249, 362, 147, 64);
}

void HomeComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    g.drawImage (bannerImage, { 27.0f, 164.0f, 598.0f, 50.0f }, juce::RectanglePlacement::stretchToFit);
    g.drawImage (trackImage, { 31.0f, 172.0f, 516.0f, 34.0f }, juce::RectanglePlacement::stretchToFit);

    const int fill = getFillWidth (getSectionInt ("lessonsPassed"), getSectionInt ("totalLessons"),
                                   fillImage.getWidth());
    if (fill > 0)
        g.drawImage (fillImage, 31, 172, fill, 34, 0, 0, fill, 34);

    // Drawn after the fill, so the frame lies over the fill's edge.
    g.drawImage (frameImage, { 31.0f, 172.0f, 516.0f, 34.0f }, juce::RectanglePlacement::stretchToFit);
    g.drawImage (counterBackgroundImage, { 549.0f, 172.0f, 70.0f, 34.0f }, juce::RectanglePlacement::stretchToFit);
    g.drawImage (counterOverlayImage, { 549.0f, 172.0f, 70.0f, 34.0f }, juce::RectanglePlacement::stretchToFit);
    g.drawImage (nextLessonImage, { 95.0f, 258.0f, 461.0f, 55.0f }, juce::RectanglePlacement::stretchToFit);
}
