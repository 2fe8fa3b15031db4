#pragma once

#include "controls/MyImageButton.h"
#include "gui/Module.h"

class ScreenHost;

/*  The home screen: how far the user has come in the current lesson pack (a
    progress bar with "passed/total") and the next lesson with its start
    button, or, once every lesson of the pack's course is finished, that the
    course is finished (no start button). It sets the header's guide line to
    match. It reads the user document only when built and painted; it is
    ready at once. Message thread only.
*/
class HomeComponent : public Module,
                      public juce::Button::Listener
{
public:
    explicit HomeComponent (ScreenHost* owner);
    ~HomeComponent() override;

    bool checkReady() override { return true; }

    void updateProgressText();
    bool isLessonOffered() const { return lessonOffered; }

    /** Width in pixels of the drawn part of the progress fill for passed of total lessons. */
    static int getFillWidth (int lessonsPassed, int totalLessons, int fillImageWidth);

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    int getSectionInt (const char* attribute) const;

    ScreenHost* owner;
    juce::Label lessonsComLabel, nextLessonLabel, lessonNameLabel, lessonCountLabel;
    MyImageButton startButton { "startLessonButton" };

    juce::Image startImage, startDownImage, trackImage, fillImage, frameImage, counterBackgroundImage,
        counterOverlayImage, bannerImage, nextLessonImage;

    int horizontalOffset = 0;
    float scale = 1.0f;
    bool lessonOffered = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HomeComponent)
};
