#pragma once

#include <array>
#include <map>
#include <juce_gui_basics/juce_gui_basics.h>

#include "FontFaces.h"

/*  The look of the whole program, installed as the default look and feel of every
    window. Draws knobs, wheels, faders, scroll bars, tick boxes and progress bars
    from the embedded pictures and chooses pictures, fonts and placements by the
    component's name (the names are a contract with the screens that create them).
    Resolves the font families the interface names to the embedded faces; the
    framework caches typefaces by family, so install it before any text is drawn.
    Message thread only.
*/
class SynthLookAndFeel : public juce::LookAndFeel_V2
{
public:
    static constexpr int kKnobFrameCount = 48;
    static constexpr int kWheelFrameCount = 32;
    static constexpr int kEnvelopeFaderCount = 10;

    SynthLookAndFeel();
    ~SynthLookAndFeel() override;

    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;

    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height,
                          double progress, const juce::String& textToShow) override;

    /** The framework's file chooser rows, with the file's date in the interface language. */
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;

    /** A date as the framework's file chooser writes it ("13 Dec '26 14:32", the month always
        in English) with the month's abbreviation in the interface language. */
    static juce::String translateMonthNames (const juce::String& date);

    /** "Arial", "Arial Black", the list face and the seven-segment face come from
        the program's embedded fonts, whatever the machine has installed. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** Index of an envelope fader's highlight flag by its component name, -1 for other names. */
    static int envelopeKnobIndex (const juce::String& name);

    void setEnvelopeFlag (const juce::String& name, bool highlighted);

    /** Sets the flag on the default look and feel (when it is a SynthLookAndFeel). */
    static void setEnvelopeHighlight (const juce::String& name, bool highlighted);

    void resetEnvelopeHighlights();

    bool isEnvelopeHighlighted (int index) const;

    juce::Font presetBoxFont;
    juce::Font popupMenuFont;
    juce::Font audioBoxFont;
    juce::Font comboBoxFont;

    juce::Image tickOnImage, tickOffImage;
    juce::Image trackImage, trackFillImage;
    juce::Image scrollTrackImage, thumbTopImage, thumbBottomImage, thumbMiddleImage, plainThumbImage;
    juce::Image faderThumbOnImage, faderThumbOffImage;
    juce::Image knobScaleLargeImage, knobScaleMediumImage, knobScaleSmallImage;
    juce::Array<juce::Image> knobFrames;   // frame i for knob position i / 47
    juce::Array<juce::Image> wheelFrames;  // frame 0 at the top of the travel, 31 at the bottom

    std::array<bool, kEnvelopeFaderCount> envelopeHighlight;

    /** Knobs show a drawn line as their pointer instead of the pointer frames. */
    bool linePointer = false;

private:
    /** Embedded faces read once per look and feel, on first use. */
    std::map<FontFaces::Face, juce::Typeface::Ptr> embeddedFaces;

    static bool isLargeKnob (const juce::String& name);
    static bool isMediumKnob (const juce::String& name);
    static bool isSmallKnob (const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthLookAndFeel)
};
