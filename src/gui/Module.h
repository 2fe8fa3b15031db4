#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  One screen below the main window's header: home, lesson, quiz, task or the
    standalone synthesizer (the kinds of gui/ScreenKind). The shell owns
    exactly one at a time, builds it hidden, polls checkReady() every 60 ms
    until it answers true, then lays it out at 652 x 561 and shows it. The base
    does nothing; each screen overrides what it offers.
*/
class Module : public juce::Component
{
public:
    Module() = default;
    ~Module() override = default;

    virtual void start() {}
    /** Called while a lesson, quiz or task runs, before the shell opens a window or a help video. */
    virtual void pauseMedia() {}
    virtual bool isFinished() { return false; }
    /** Polled until true; a screen with content to start starts it on the call that answers true. */
    virtual bool checkReady() { return false; }
    /** Whether the screen's on-screen keyboard may take the keyboard focus. */
    virtual void setKeyboardFocusAllowed (bool /*allowed*/) {}
    virtual void focusKeyboard() {}
    /** After the audio and MIDI settings window closes. */
    virtual void audioDeviceChanged() {}
    /** -1 for screens without views; a lesson answers 0 (demonstration) or 1 (challenge). */
    virtual int getCurrentView() { return -1; }
    virtual void loadPreset() {}
    /** Outputs keep what the caller put in them unless a lesson has a score to report. */
    virtual void getScoreReport (juce::String& /*patchFile*/, juce::String& /*submittedFile*/, float& /*percent*/) {}
    virtual bool hasProgressToSave() { return false; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Module)
};
