#pragma once

#include "controls/MyImageButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ScreenHost;

/*  The panel that covers a finished lesson: it dims the screen, shows the
    final score as 0 to 3 stars with a comment, and offers the next lesson, a
    repeat, the way home and, for a passed lesson, sharing of the score.
    After the last lesson of the course the student is in (the pack's, as the
    profile's next-lesson rule decides) there is no next lesson to offer, and
    the comment says the course is at its end.
    A subclass decides whether the lesson passed and what the comment says
    (showResult), and how the lesson starts again (repeatLesson).
    Message thread only.
*/
class FinishComponent : public juce::Component,
                        public juce::Button::Listener
{
public:
    static constexpr int kWidth = 668;
    static constexpr int kHeight = 530;

    explicit FinishComponent (ScreenHost* owner);
    ~FinishComponent() override;

    /** The only entry point of a finished lesson: arranges the panel for `stars` final stars,
        lets the subclass fill the result and, for one star or more, stores the score (only
        ever rising). The caller makes the panel visible afterwards. */
    void setStars (int stars);

    int getStars() const noexcept { return stars; }
    bool hasPassed() const noexcept { return passed; }
    bool isCourseEndedHere() const noexcept { return courseEndsHere; }

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    /** Sets the comment and, when the lesson counts as passed, `passed` and the next-lesson button. */
    virtual void showResult() {}
    /** Hides the panel and starts the lesson again; `passed` is already cleared. */
    virtual void repeatLesson() {}

    /** Shows the next-lesson button, unless the course ends with this lesson. */
    void offerNextLesson();

    ScreenHost* owner;
    MyImageButton nextLessonButton { "nextLessonButton" };
    MyImageButton exitButton { "exitButton" };
    MyImageButton tryAgainButton { "tryAgainButton" };
    MyImageButton facebookButton { "facebookButton" };
    MyImageButton twitterButton { "twitterButton" };
    juce::Label finalScoreLabel { "finalScoreLabel" };
    juce::Label commentLabel { "commentLabel" };
    juce::Label shareLabel { "shareLabel" };

    bool passed = false;
    int stars = 0;
    /** Whether the course ends with the finished lesson, nothing else of it left to finish
        (UserProfile::isCourseFinishedBesidesCurrentLesson); decided by setStars before showResult. */
    bool courseEndsHere = false;

private:
    void shareScore (const juce::String& site);

    juce::Image panelImage, emptyStarsImage, starImage, nextImage, nextDownImage, exitImage, exitDownImage,
        smallRepeatImage, smallRepeatDownImage, largeRepeatImage, largeRepeatDownImage, shareAImage, shareADownImage,
        shareBImage, shareBDownImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FinishComponent)
};
