#pragma once

#include "controls/LockState.h"
#include "controls/MarkState.h"

#include <atomic>
#include <juce_gui_basics/juce_gui_basics.h>

/*  The base of every knob, fader and wheel: a framework slider plus a value
    bubble shown while the mouse is held, a knob face picked by the grading mark,
    an optional overlay picture, the lesson state the panel keeps per control and
    a value hand-over from any thread (MIDI wheels). "pbSlider" and "mwSlider"
    show no bubble and no knob pictures; "responseVolumeKnob" shows no bubble.
*/
class MySlider : public juce::Slider,
                 public juce::AsyncUpdater
{
public:
    /*  The value bubble: a click-through child of the program's window, laid over
        everything in it while the knob is held. */
    class PopupDisplayComponent : public juce::BubbleComponent
    {
    public:
        explicit PopupDisplayComponent (MySlider& owner);
        ~PopupDisplayComponent() override;

        void getContentSize (int& width, int& height) override;
        void paintContent (juce::Graphics&, int width, int height) override;

        /** Shows `text` and places the bubble on the side the owner's name allows. */
        void updatePosition (const juce::String& text);

        /** The sides the bubble may take for a control of this name. */
        static int getPlacementFor (const juce::String& ownerName);

        MySlider& owner;
        juce::Font font;
        juce::String text;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDisplayComponent)
    };

    explicit MySlider (const juce::String& name);
    ~MySlider() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    /** A frozen knob (dragging disabled) ignores the reset and the wheel as it ignores drags. */
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void stoppedDragging() override;
    void valueChanged() override;
    void handleAsyncUpdate() override;

    /** Any thread: the value is applied on the message thread without notifying
        listeners; only the newest value of a burst is applied. */
    void setValueAsync (int value);

    void setParameterIndex (int index);
    void setKnobImages (juce::Image* images);
    void setOverlay (juce::Image* image, int column);

    /** Sets the mark unless the current one is permanent. */
    void setMark (MarkState state);

    void addWrongValue (float value);
    bool containsWrongValue (float value) const;

    /** Bounds at (x, y) sized by the first knob picture (faders are 20 wide). */
    void setTopLeftAtImageSize (int x, int y);

    /** Full opacity and enabled, or faded to 0.2 and disabled; a control the lesson
        hides or locks is not re-enabled. */
    void setUnlockedLook (bool unlocked);

    void hidePopup();

    /** Whether the bubble is on screen. */
    bool isPopupShowing() const;

    std::unique_ptr<PopupDisplayComponent> popup;
    juce::Image* knobImages = nullptr;
    juce::Image* overlayImage = nullptr;
    bool dragEnabled = true;
    bool overlayShown = false;
    std::atomic<bool> asyncValuePending { false };
    bool mouseIsDown = false;
    bool popupEnabled = true;
    MarkState markState = MarkState::none;
    LockState lockState = LockState::free;
    int parameterIndex = 0;
    int overlayColumn = 0;
    std::atomic<int> asyncValue { 0 };
    float alpha = 1.0f;
    float restValue = 0.0f;
    juce::Label* caption = nullptr;
    juce::Array<float> wrongValues;

protected:
    /** The bubble for a mouse press, for this slider and its stepped subclasses. */
    void showPopupIfAllowed();

    /** The framework's mouse-down, with the drag auto-repeat, when dragging is enabled. */
    void startDragFromMouseDown (const juce::MouseEvent&);

private:
    bool isWheel() const;
    /** Where the bubble goes: the content of the slider's window, or the window itself. */
    juce::Component* findPopupLayer() const;
    bool allowsPopup() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MySlider)
};
