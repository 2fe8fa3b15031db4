#pragma once

#include "controls/MyImageButton.h"
#include "gui/Module.h"
#include "media/DemonstrationPlayer.h"

class ScreenHost;

/*  The screen of a task lesson: the lesson's demonstration video, which starts
    by itself, with the lesson's name, a close button and, unless the lesson is
    the last of the course (of its pack), a "Next Lesson" button; the last one
    says in the header's guide line that the course is at its end. A task has
    no score: the shell marks it finished once the screen is ready. The screen
    waits about 1.4 seconds (24 polls) before it shows. Message thread only.
*/
class TaskComponent : public Module,
                      public juce::Button::Listener
{
public:
    static constexpr int kPollsBeforeReady = 24;

    explicit TaskComponent (ScreenHost* owner);
    ~TaskComponent() override;

    bool checkReady() override;
    void start() override;
    void audioDeviceChanged() override;
    void setVisible (bool shouldBeVisible) override;

    DemonstrationPlayer& getDemonstrationPlayer() noexcept { return *player; }
    juce::Button* findButton (const juce::String& name);
    bool hasDemonstration() const noexcept { return hasDemo; }

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    ScreenHost* owner;
    std::unique_ptr<DemonstrationPlayer> player;
    juce::Label lessonLabel { "lessonLabel" };
    MyImageButton xButton { "xButton" }, nextLessonButton { "nextLessonButton" };
    bool courseEndsHere = false;
    bool hasDemo = true;
    bool started = false;
    int pollCount = 0;
    juce::String videoPath;
    juce::Image closeImage, closeDownImage, nextImage, nextDownImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaskComponent)
};
