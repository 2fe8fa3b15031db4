#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The house style of all generated pictures: one palette and the drawing
    primitives every piece is built from (anthracite panels, brushed-metal caps,
    amber indicator light, green and red grading rings; the synthesizer panel's
    light metal; the shell's slate and cyan). Change the look here.
*/
namespace ArtworkStyle
{
    namespace Palette
    {
        const juce::Colour panelDark { 0xff2b2d31 };
        const juce::Colour panelMid { 0xff3b3e44 };
        const juce::Colour bezel { 0xff17181b };
        const juce::Colour groove { 0xff121315 };
        const juce::Colour metalLight { 0xffe4e6e9 };
        const juce::Colour metalMid { 0xffaeb3ba };
        const juce::Colour metalDark { 0xff6a6f77 };
        const juce::Colour capTop { 0xff5d616a };
        const juce::Colour capBottom { 0xff25272b };
        const juce::Colour accent { 0xffff9a2e };
        const juce::Colour accentDark { 0xffa85a10 };
        const juce::Colour lightFace { 0xfff1f1f1 };
        const juce::Colour lightFaceShade { 0xffdcdcdc };
        const juce::Colour lightEdge { 0xffb9bcc1 };
        const juce::Colour correct { 0xff39b75a };
        const juce::Colour wrong { 0xffe0463a };
        const juce::Colour textOnDark { 0xfff3f3f3 };
        const juce::Colour textOnLight { 0xff202226 };
        const juce::Colour tickMark { 0xff202226 };

        // The synthesizer panel behind the controls: light brushed metal, dark ink.
        const juce::Colour panelMetalLight { 0xffdcdcd8 };
        const juce::Colour panelMetalDark { 0xffc3c3bf };
        const juce::Colour stripMetalDark { 0xffb2b2ae };
        const juce::Colour sectionFill { 0xffe8e8e4 };
        const juce::Colour sectionEdge { 0xff8e8e8a };
        const juce::Colour panelInk { 0xff2b2b2b };

        // The shell's header, home and standalone screens: dark slate, cyan light.
        const juce::Colour shellDark { 0xff1b1e22 };
        const juce::Colour shellMid { 0xff2a2f35 };
        const juce::Colour shellPressed { 0xff14171a };
        const juce::Colour shellEdge { 0xff4a525c };
        const juce::Colour shellAccent { 0xff5db6d4 };
        const juce::Colour shellAccentBright { 0xff6dd4f8 };
        const juce::Colour shellAccentDeep { 0xff2b6f88 };
        const juce::Colour shellText { 0xffd8d8d8 };
        const juce::Colour shellDisplayTop { 0xff0b1a22 };
        const juce::Colour shellDisplayBottom { 0xff05090c };
    }

    /** The colour of a grading mark: none for 0, green for 1, red for 2. */
    juce::Colour markColour (int mark);

    /** A vertical two-colour gradient over an area. */
    juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area);

    /** A raised key cap (dark, with a light top edge); pressed caps sit lower and darker. */
    void drawKeyCap (juce::Graphics&, juce::Rectangle<float> area, float corner, bool pressed);

    /** A recessed groove (slots of sliders, scroll bars and wheels). */
    void drawGroove (juce::Graphics&, juce::Rectangle<float> area, float corner);

    /** A brushed-metal capsule (scroll thumbs, fader caps). */
    void drawMetal (juce::Graphics&, juce::Rectangle<float> area, float corner);

    /** A caption may be made this much smaller than asked for to fit its key (a long
        translation); one that does not fit even then is listed in unfittedCaptions. */
    constexpr float kSmallestCaptionScale = 0.7f;

    /** A caption may also be drawn this much narrower than its font (a long single word). */
    constexpr float kNarrowestCaption = 0.8f;

    /** How far the words on a key stay from its sides: a long one is fitted into the room between. */
    constexpr float kKeyCaptionSideMargin = 6.0f;

    /** Captions that did not fit their pictures; the generator fails while any is listed. */
    juce::StringArray& unfittedCaptions();

    /** The font, made smaller as far as kSmallestCaptionScale allows, for the text to be at most `width` wide. */
    juce::Font fitCaptionFont (juce::Font font, const juce::String& text, float width);

    /** Text in the program's bold face, fitted into the area on one line. */
    void drawCaption (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area, float height,
                      juce::Colour colour, bool heavy = false);

    /** A key with its word centred, clear of its sides by kKeyCaptionSideMargin: the cap drawn `inset`
        inside `bounds` with rounded corners, the word in the light text (the accent while pressed). */
    void drawWordedKey (juce::Graphics&, juce::Rectangle<float> bounds, const juce::String& word, float textHeight,
                        bool pressed, float inset, float corner);

    /** A small indicator light, lit (amber glow) or dark. */
    void drawLed (juce::Graphics&, juce::Point<float> centre, float radius, bool lit);

    /** A light panel with a dark bezel, the face of dialogs and fields. */
    void drawLightPanel (juce::Graphics&, juce::Rectangle<float> area, float corner);

    /** Knob geometry shared by knob faces, scales and pointer frames. */
    struct KnobGeometry
    {
        juce::Point<float> centre;  // in the knob face's own picture
        float capRadius;
        float tickInner;
        float tickOuter;
    };

    enum class KnobSize { large, medium, small };

    KnobGeometry knobGeometry (KnobSize);

    /** How far the aluminium top of a knob lies inside its skirt. */
    float knobTopInset (KnobSize);

    /** Where the scale picture's knob centre lies (the scales are placed differently). */
    juce::Point<float> scaleCentre (KnobSize);

    /** Knob travel: position 0..1 to the angle (radians, clockwise from straight up). */
    float knobAngle (float position);

    constexpr float kKnobSweep = juce::MathConstants<float>::pi * 1.5f;  // 270 degrees
    constexpr int kScaleTicks = 11;
}
