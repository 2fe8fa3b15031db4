#pragma once

#include "controls/ControlStatePrinting.h"
#include "controls/MyAlertWindow.h"
#include "controls/MyAlertComponent.h"
#include "controls/MyImageButton.h"
#include "controls/SynthLookAndFeel.h"
#include "engine/SynthOwner.h"
#include "synthpanel/MidiControllerAssignments.h"
#include "synthpanel/SynthComponent.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/*  A synth owner that records what the panel and the preset code send. */
class RecordingSynthOwner : public SynthOwner
{
public:
    struct Change { int index; float value; };

    void setParameter (int index, float value) override { changes.push_back ({ index, value }); }
    void applyPendingParameters() override {}
    double getTempo() override { return 120.0; }
    void stopAllVoicesQuickly() override { ++quickStops; }
    void restartAudioDevice() override { ++deviceRestarts; }
    void applyPresetValues (const PresetValues& values) override { appliedPatches.push_back (values); }
    void setKeyboardVelocityColours (bool on) override { velocityColours = on; }

    std::vector<Change> changes;
    std::vector<PresetValues> appliedPatches;
    int quickStops = 0;
    int deviceRestarts = 0;
    bool velocityColours = false;
};

/*  The controller map held in memory (the stored assignments are the engine's). */
class InMemoryMidiMap : public MidiControllerAssignments
{
public:
    InMemoryMidiMap() { map.fill (-1); }

    void loadAssignments() override { ++loads; }
    int getParameterForController (int c) const override { return c >= 0 && c < 128 ? map[(size_t) c] : -1; }
    int getLearnParameter() const override { return learnParameter; }

    void completeLearn (int controller, int parameter) override
    {
        removeAssignment (map[(size_t) controller]);
        map[(size_t) controller] = parameter;
        learnParameter = -1;
    }

    bool isParameterAssigned (int parameter) const override
    {
        return std::find (map.begin(), map.end(), parameter) != map.end();
    }

    void removeAssignment (int parameter) override
    {
        for (auto& entry : map)
            if (entry == parameter && parameter >= 0)
            {
                entry = -1;
                return;
            }
    }

    void startLearn (int parameter) override { learnParameter = parameter; }

    std::array<int, 128> map;
    int learnParameter = -1;
    int loads = 0;
};

/** One value of the user's patch as the panel reports it (getCurrentValues). */
inline float currentValueOf (const SynthComponent& panel, int index)
{
    PresetValues values {};
    panel.getCurrentValues (values.data());
    return values[(size_t) index];
}

/** One value of the panel's hidden patch. */
inline float targetValueOf (const SynthComponent& panel, int index)
{
    PresetValues values {};
    panel.getTargetValues (values.data());
    return values[(size_t) index];
}

/*  Installs the program's look and feel as the default, as the shell does before any panel exists. */
class WithProgramLook : public ::testing::Test
{
protected:
    WithProgramLook() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~WithProgramLook() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    SynthLookAndFeel lookAndFeel;
};

/*  Answers the next program alerts as a user would: records title and message and
    presses the yes or the no button. */
class AlertResponder : private juce::Timer
{
public:
    explicit AlertResponder (bool pressYes = true) : yes (pressYes) { startTimer (20); }
    ~AlertResponder() override { stopTimer(); }

    juce::StringArray titles, messages;

private:
    void timerCallback() override
    {
        auto* alert = dynamic_cast<MyAlertWindow*> (juce::Component::getCurrentlyModalComponent());

        if (alert == nullptr || alert->getAlertComponent() == nullptr)
            return;

        auto* content = alert->getAlertComponent();
        titles.add (content->titleLabel->getText());
        messages.add (content->messageLabel->getText());
        auto* button = yes || content->noButton == nullptr ? content->yesButton.get() : content->noButton.get();
        content->buttonClicked (button);
    }

    bool yes;
};
