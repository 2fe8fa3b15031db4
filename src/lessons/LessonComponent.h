#pragma once

#include "controls/MyImageButton.h"
#include "gui/Module.h"
#include "lessons/ChallengeComponent.h"
#include "lessons/LessonFinishComponent.h"
#include "media/DemonstrationPlayer.h"

class ScreenHost;

/*  The screen of a challenge lesson: two views in the same place, the
    lesson's demonstration video and the challenge, switched by two header
    buttons; a close button leaves the lesson, and when the challenge ends the
    finish panel covers the screen. It keeps the guide texts of both views and
    puts the matching one in the shell's guide line, saves the challenge's
    status while the demonstration shows, and starts the first-time help
    videos "Demo" and "Chal1". Message thread only.
*/
class LessonComponent : public Module,
                        public juce::Button::Listener
{
public:
    enum View
    {
        demonstrationView = 0,
        challengeView = 1
    };

    explicit LessonComponent (ScreenHost* owner);
    ~LessonComponent() override;

    // Module
    void start() override;
    void pauseMedia() override;
    bool isFinished() override;
    bool checkReady() override;
    void setKeyboardFocusAllowed (bool allowed) override;
    void focusKeyboard() override;
    void audioDeviceChanged() override;
    int getCurrentView() override { return currentView; }
    void loadPreset() override;
    void getScoreReport (juce::String& patchFile, juce::String& submittedFile, float& percent) override;
    bool hasProgressToSave() override;

    void switchView();

    // Offered to the challenge and the finish panel.
    void setDemonstrationGuide (const juce::String& text);
    void setChallengeGuide (const juce::String& text);
    void showFinishPanel (int stars);
    ChallengeComponent& getChallenge() noexcept { return *challenge; }
    LessonFinishComponent* getFinishPanel() const noexcept { return finishPanel.get(); }
    DemonstrationPlayer& getDemonstrationPlayer() noexcept { return *player; }
    bool hasDemonstration() const noexcept { return hasDemo; }
    juce::Button* findButton (const juce::String& name);

    /** The dark strip behind the lesson's name and the header keys (lesson and task screens). */
    static void paintHeaderStrip (juce::Graphics& g, int width);

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void setViewButtonImages();
    /** Shows the challenge view's challenge and asks whether to resume a saved one. */
    void showChallenge();

    ScreenHost* owner;
    std::unique_ptr<DemonstrationPlayer> player;
    std::unique_ptr<ChallengeComponent> challenge;
    std::unique_ptr<LessonFinishComponent> finishPanel;
    juce::Label lessonLabel { "lessonLabel" };
    MyImageButton vidButton { "vidButton" }, chalButton { "chalButton" }, xButton { "xButton" };
    juce::Label noVidLabel { "noVidLabel" };

    juce::Image vidImage, vidDownImage, vidSelectedImage, vidSelectedDownImage, chalImage, chalDownImage,
        chalSelectedImage, chalSelectedDownImage, closeImage, closeDownImage;

    bool hasDemo = true;
    bool loaded = true;
    bool started = false;
    juce::String savedChallengeStatus;
    juce::String demonstrationGuide;
    juce::String challengeGuide;
    juce::String videoPath;
    juce::String errorText;
    int currentView = demonstrationView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LessonComponent)
};
