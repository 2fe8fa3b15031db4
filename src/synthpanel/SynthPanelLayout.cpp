// The panel's make-up as data: each control's kind, class, place, pictures, notches or menu items
// and caption, the free labels and titles, and the order of creation. Built once, read only.

#include "synthpanel/SynthPanelLayout.h"

#include "engine/SynthParameters.h"

namespace
{
using L = SynthPanelLayout;
using K = L::Kind;
using C = L::SliderClass;
using S = L::ImageSet;
using I = L::Icon;
using P = SynthParameter;
using R = juce::Rectangle<int>;

// A switch entry always has the fixed class and the switch pictures, with no notches, no items and
// no drag distance. The caption is optional, so osc1On, osc2On and unisonOn have none.
L::Control button (int index, R bounds, const char* caption = nullptr, const char* text = nullptr, R captionBounds = {})
{
    return { index, K::button, C::fixed, S::buttons, bounds, {}, {}, caption, text, captionBounds, 0 };
}

// A menu entry, either an image box or a plain combo box depending on kind. It never has notches
// or a drag distance.
L::Control box (int index, K kind, S images, R bounds, std::vector<L::Item> items,
                const char* caption, const char* text, R captionBounds)
{
    return { index, kind, C::fixed, images, bounds, {}, std::move (items), caption, text, captionBounds, 0 };
}

// A knob or fader entry. A drag of 0 leaves the slider's own sensitivity, because
// applyKnobDragSensitivity only applies positive values.
L::Control knob (int index, C sliderClass, S images, R bounds, std::vector<float> steps,
                 const char* caption, const char* text, R captionBounds, int drag)
{
    return { index, K::slider, sliderClass, images, bounds, std::move (steps), {}, caption, text, captionBounds, drag };
}

// The ids are what the menu reports, and they are not consecutive (1, 2, 4, 5). hasItem tells
// whether an id belongs to a menu.
std::vector<L::Item> waveItems()
{
    return { { "SAW", 1, I::saw }, { "PULSE", 2, I::pulse }, { "TRIANGLE", 4, I::triangle }, { "SINE", 5, I::sine } };
}

// first and last index the text table, so both must lie in 0..24. numberedItems (0, 24, 1) gives
// "0" with id 1 up to "24" with id 25; numberedItems (1, 6, 1) gives "1" to "6" with ids 1 to 6.
std::vector<L::Item> numberedItems (int first, int last, int firstId)
{
    static const char* const texts[] { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                       "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24" };
    std::vector<L::Item> items;

    for (int n = first; n <= last; ++n)
        items.push_back ({ texts[n], firstId + (n - first), I::none });

    return items;
}

// Builds every control entry, with bounds and caption bounds in panel pixels as x, y, width,
// height. Entry order is the order that attachControlLabels and layOut walk, and findControl
// returns the first entry of an index, so each index should appear once.
std::vector<L::Control> makeControls()
{
    std::vector<L::Control> c;

    c.push_back (button (P::osc1On, { 10, 18, 17, 19 }));
    c.push_back (button (P::osc2On, { 10, 109, 17, 19 }));
    // Both oscillator wave menus share the same four items, and createControl also gives these two
    // the pulse icon set.
    c.push_back (box (P::osc1Wave, K::imageBox, S::smallBox, { 73, 14, 52, 21 }, waveItems(), "osc1WaveLabel", "WAVE", { 84, 35, 32, 8 }));
    c.push_back (box (P::osc2Wave, K::imageBox, S::smallBox, { 73, 106, 52, 21 }, waveItems(), "osc2WaveLabel", "WAVE", { 84, 127, 32, 8 }));
    // The sub oscillator menu offers only pulse and triangle, keeping the ids (2 and 4) that the
    // oscillator menus use for them.
    c.push_back (box (P::subWave, K::imageBox, S::smallBox, { 73, 196, 52, 21 },
                      { { "PULSE", 2, I::pulse }, { "TRIANGLE", 4, I::triangle } }, "subWaveLabel", "WAVE", { 84, 217, 32, 8 }));

    // 37 notches, one for each semitone from 0 to 36.
    std::vector<float> semitones;
    for (int n = 0; n <= 36; ++n)
        semitones.push_back ((float) n);

    c.push_back (knob (P::osc2Semi, C::semi, S::smallKnob, { 8, 139, 38, 40 }, semitones, "osc2SemiLabel", "SEMI", { 12, 176, 31, 8 }, 0));
    // The two fine knobs have mirrored notches: osc1 runs from 0 to 30 and osc2 from -30 to 0.
    c.push_back (knob (P::osc1Fine, C::fine, S::smallKnob, { 48, 48, 38, 40 }, { 0, 1, 3, 9, 15, 22, 30 }, "osc1FineLabel", "FINE", { 52, 85, 30, 8 }, 0));
    c.push_back (knob (P::osc2Fine, C::fine, S::smallKnob, { 48, 139, 38, 40 }, { -30, -22, -15, -9, -3, -1, 0 }, "osc2FineLabel", "FINE", { 52, 176, 30, 8 }, 0));
    // The last number of each knob entry is its drag distance, in pixels, for the whole range.
    c.push_back (knob (P::osc1PW, C::pulseWidth, S::smallKnob, { 88, 48, 38, 40 }, { 0.12f, 0.25f, 0.5f }, "osc1PWLabel", "PW", { 94, 85, 24, 8 }, 75));
    c.push_back (knob (P::osc2PW, C::pulseWidth, S::smallKnob, { 88, 139, 38, 40 }, { 0.12f, 0.25f, 0.5f }, "osc2PWLabel", "PW", { 95, 176, 24, 8 }, 75));
    // A full turn of the large mix knob takes 150 pixels of drag. The free labels "1" and "2"
    // stand on either side of it.
    c.push_back (knob (P::oscMix, C::oscMix, S::largeKnob, { 151, 10, 49, 51 }, { 0, 0.3f, 0.5f, 0.7f, 1 }, "oscMixLabel", "MIX", { 161, 56, 30, 8 }, 150));
    c.push_back (knob (P::fm, C::zeroToOne, S::smallKnob, { 153, 183, 38, 40 }, { 0, 170, 340, 560, 850, 1275, 1700 }, "fmLabel", "FM", { 161, 220, 24, 8 }, 150));
    c.push_back (knob (P::subVol, C::decibel, S::mediumKnob, { 132, 66, 40, 44 }, { -82, -8, 0, 6 }, "subVolLabel", "SUB", { 138, 105, 30, 8 }, 150));
    c.push_back (knob (P::noise, C::decibel, S::mediumKnob, { 173, 66, 40, 44 }, { -82, -15, -11, -8, -4, 0, 6 }, "noiseLabel", "NOISE", { 175, 105, 36, 8 }, 150));
    c.push_back (button (P::sync, { 140, 156, 17, 19 }, "oscSyncLabel", "SYNC", { 133, 174, 34, 8 }));
    c.push_back (button (P::ring, { 186, 156, 17, 19 }, "ringModLabel", "RING", { 181, 174, 30, 8 }));
    c.push_back (button (P::start, { 164, 126, 17, 19 }, "oscStartLabel", "START", { 155, 144, 36, 8 }));
    // Filter type ids are 1, 3 and 4. Any other stored id is not an item, which hasItem reports.
    c.push_back (box (P::filterType, K::comboBox, S::wideBox, { 240, 22, 92, 21 },
                      { { "LOW PASS", 1, I::none }, { "HIGH PASS", 3, I::none }, { "BAND PASS", 4, I::none } },
                      "filterTypeLabel", "TYPE", { 270, 40, 32, 10 }));
    // The key caption is centred under its knob when the panel is laid out.
    c.push_back (knob (P::key, C::fixed, S::smallKnob, { 340, 17, 33, 36 }, { 0, 0.25f, 0.5f, 1 }, "keyLabel", "KEY", { 343, 50, 26, 8 }, 125));
    // With drag 0, the cutoff knob keeps the slider's own sensitivity.
    c.push_back (knob (P::cutoff, C::zeroToOne, S::largeKnob, { 233, 52, 49, 51 }, { 0, 0.25f, 0.38f, 0.5f, 0.58f, 0.67f, 0.775f, 0.85f, 0.96f }, "cutoffLabel", "CUTOFF", { 234, 99, 44, 8 }, 0));
    c.push_back (knob (P::res, C::zeroToOne, S::mediumKnob, { 288, 58, 40, 44 }, { 0, 0.369f, 0.633f, 0.951f }, "resLabel", "RES", { 295, 99, 30, 8 }, 100));
    // The fader pictures make createControl give these the LinearVertical style. configureSliders
    // then sets their drag distance to kFaderDragPixels, since their own drag is 0.
    c.push_back (knob (P::aFilEnv, C::time, S::fader, { 250, 116, 20, 67 }, { 0, 75, 1000, 2500, 10000 }, "aFilterLabel", "A", { 252, 184, 18, 8 }, 0));
    c.push_back (knob (P::dFilEnv, C::time, S::fader, { 280, 116, 20, 67 }, { 0, 150, 375, 1890, 5000, 10000 }, "dFilterLabel", "D", { 282, 184, 18, 8 }, 0));
    c.push_back (knob (P::sFilEnv, C::fixed, S::fader, { 310, 116, 20, 67 }, { 0, 1 }, "sFilterLabel", "S", { 312, 184, 18, 8 }, 0));
    c.push_back (knob (P::rFilEnv, C::time, S::fader, { 340, 116, 20, 67 }, { 0, 150, 375, 1890, 5000, 10000 }, "rFilterLabel", "R", { 342, 184, 18, 8 }, 0));
    c.push_back (knob (P::fEnvAmt, C::fixed, S::smallKnob, { 334, 62, 38, 40 }, { 0, 0.25f, 0.5f, 0.74f, 1 }, "filtEnvAmtLabel", "ENV", { 339, 99, 28, 8 }, 150));
    c.push_back (knob (P::aAmpEnv, C::time, S::fader, { 404, 20, 20, 67 }, { 0, 2, 150, 1000, 2500, 10000 }, "aAmpLabel", "A", { 406, 88, 18, 8 }, 0));
    c.push_back (knob (P::dAmpEnv, C::time, S::fader, { 434, 20, 20, 67 }, { 0, 188, 515, 1890, 5000, 10000 }, "dAmpLabel", "D", { 436, 88, 18, 8 }, 0));
    c.push_back (knob (P::sAmpEnv, C::fixed, S::fader, { 464, 20, 20, 67 }, { 0, 0.2f, 1 }, "sAmpLabel", "S", { 466, 88, 18, 8 }, 0));
    c.push_back (knob (P::rAmpEnv, C::time, S::fader, { 494, 20, 20, 67 }, { 0, 15, 188, 515, 1890, 5000, 10000 }, "rAmpLabel", "R", { 496, 88, 18, 8 }, 0));
    c.push_back (knob (P::aModEnv, C::time, S::fader, { 402, 120, 20, 67 }, { 0, 150, 1000, 2500, 10000 }, "aModLabel", "A", { 404, 189, 18, 8 }, 0));
    c.push_back (knob (P::dModEnv, C::time, S::fader, { 432, 120, 20, 67 }, { 0, 150, 375, 1890, 5000, 10000 }, "dModLabel", "D", { 434, 189, 18, 8 }, 0));
    c.push_back (knob (P::mEnvAmt, C::fixed, S::smallKnob, { 470, 152, 38, 40 }, { 0, 0.19f, 0.33f, 0.53f, 0.67f, 0.86f, 1 }, "mEnvAmtLabel", "AMT", { 476, 188, 28, 8 }, 200));
    // As in the other menus, the ids skip values (1, 3, 4, 5), so position and id differ: "PITCH"
    // is the third item but has id 4.
    c.push_back (box (P::mEnvDest, K::comboBox, S::mediumBox, { 455, 118, 70, 21 },
                      { { "OFF", 1, I::none }, { "PITCH OSC 2", 3, I::none }, { "PITCH", 4, I::none }, { "FM", 5, I::none } },
                      "mEnvDestLabel", "DEST", { 474, 137, 34, 8 }));
    // lfoMono and lfoPoly form the LFO radio group in SynthPanelControls.
    c.push_back (button (P::lfoMono, { 540, 24, 17, 19 }, "lfoMonoLabel", "MONO", { 532, 41, 36, 8 }));
    c.push_back (button (P::lfoPoly, { 570, 24, 17, 19 }, "lfoPolyLabel", "POLY", { 562, 41, 32, 8 }));
    c.push_back (button (P::lfoTrig, { 607, 55, 17, 19 }, "lfoTrigLabel", "TRIG", { 601, 72, 36, 8 }));
    // With empty bounds and empty caption bounds, layOut gives lfoSync and its caption zero size,
    // so the switch is created but takes no space on the panel.
    c.push_back (button (P::lfoSync, {}, "lfoSyncLabel", "SYNC", {}));
    c.push_back (box (P::lfoWave, K::imageBox, S::smallBox, { 540, 54, 52, 21 },
                      { { "TRIANGLE", 2, I::triangle }, { "SAW", 3, I::saw }, { "PULSE", 5, I::pulse }, { "S&H", 6, I::sampleHold } },
                      "lfoWaveLabel", "WAVE", { 549, 75, 32, 8 }));
    c.push_back (knob (P::lfoAmt, C::zeroToOne, S::mediumKnob, { 543, 86, 40, 44 }, { 0, 0.3f, 0.5f, 0.75f, 1 }, "lfoDepthLabel", "AMOUNT", { 541, 125, 45, 8 }, 150));
    c.push_back (knob (P::lfoRate, C::rhythm, S::mediumKnob, { 590, 86, 40, 44 }, { 0, 1, 2, 3, 4, 5 }, "lfoRateLabel", "RATE", { 594, 125, 32, 8 }, 150));
    // Seven items with ids up to 10. From "PITCH OSC 2" on, an item's position and its id differ.
    c.push_back (box (P::lfoDest, K::comboBox, S::wideBox, { 540, 146, 92, 21 },
                      { { "OFF", 1, I::none }, { "PITCH", 2, I::none }, { "PITCH OSC 2", 4, I::none }, { "PW", 5, I::none },
                        { "VOLUME", 8, I::none }, { "CUTOFF", 9, I::none }, { "PAN", 10, I::none } },
                      "lfoDestLabel", "DEST", { 570, 166, 34, 8 }));
    // mono, legato and poly form the voice radio group.
    c.push_back (button (P::mono, { 11, 258, 17, 19 }, "monoLabel", "MONO", { 2, 275, 38, 8 }));
    c.push_back (button (P::legato, { 42, 258, 17, 19 }, "legatoLabel", "LEGATO", { 31, 275, 42, 8 }));
    c.push_back (button (P::poly, { 74, 258, 17, 19 }, "polyLabel", "POLY", { 67, 275, 32, 8 }));
    c.push_back (knob (P::porta, C::time, S::smallKnob, { 29, 324, 38, 40 }, { 0, 25, 70, 150, 300 }, "portaLabel", "PORTA", { 30, 362, 38, 8 }, 150));
    c.push_back (box (P::mwDest, K::comboBox, S::mediumBox, { 106, 266, 70, 21 },
                      { { "OFF", 1, I::none }, { "CUTOFF", 2, I::none }, { "RES", 3, I::none }, { "LFO AMT", 4, I::none }, { "LFO RATE", 5, I::none } },
                      "mwDestLabel", "MW DEST", { 117, 284, 48, 8 }));
    // mwAmt and velAmt have no caption, and layOut gives them a fixed 33 by 36 box.
    c.push_back (knob (P::mwAmt, C::fixed, S::smallKnob, { 175, 260, 33, 36 }, { 0, 0.25f, 0.5f, 0.75f, 1 }, nullptr, nullptr, {}, 175));
    c.push_back (box (P::velDest, K::comboBox, S::mediumBox, { 106, 306, 70, 21 },
                      { { "OFF", 1, I::none }, { "VOLUME", 2, I::none }, { "CUTOFF", 3, I::none }, { "FILTER ENV", 4, I::none } },
                      "velDestLabel", "VEL DEST", { 117, 324, 50, 8 }));
    c.push_back (knob (P::velAmt, C::fixed, S::smallKnob, { 175, 300, 33, 36 }, { 0, 0.27f, 0.5f, 0.7f, 1 }, nullptr, nullptr, {}, 175));
    // Pitch bend range items run from "0" to "24" with ids 1 to 25, so each id is one more than
    // the number shown.
    c.push_back (box (P::pbRange, K::comboBox, S::smallBox, { 122, 342, 52, 21 }, numberedItems (0, 24, 1),
                      "pbRangeLabel", "PB RANGE", { 124, 360, 50, 8 }));
    c.push_back (button (P::unisonOn, { 228, 260, 17, 19 }));
    // The item texts are voice counts but the ids are 1 and 2, so "4" voices is id 2.
    c.push_back (box (P::unisonVoice, K::comboBox, S::smallBox, { 240, 288, 52, 21 },
                      { { "2", 1, I::none }, { "4", 2, I::none } }, "unisonVoiceCountLabel", "VOICES", { 246, 307, 42, 8 }));
    c.push_back (knob (P::unisonDetune, C::fixed, S::smallKnob, { 226, 322, 38, 40 }, { 0.001f, 0.03f, 0.09f, 0.17f, 0.26f, 0.36f, 0.5f }, "unisonDetuneLabel", "DETUNE", { 224, 359, 44, 8 }, 200));
    c.push_back (knob (P::unisonSpread, C::fixed, S::smallKnob, { 268, 322, 38, 40 }, { 0, 0.5f, 1 }, "unisonSpreadLabel", "SPREAD", { 265, 359, 44, 8 }, 100));
    c.push_back (knob (P::mainVol, C::decibel, S::largeKnob, { 560, 194, 49, 51 }, { -82, -30, -20, -14, -10, -6, -2, 2, 6 }, "mainVolLabel", "VOLUME", { 563, 241, 45, 8 }, 150));
    // Here the ids equal the voice counts shown, 1 to 6.
    c.push_back (box (P::voiceCount, K::comboBox, S::smallBox, { 22, 289, 52, 21 }, numberedItems (1, 6, 1),
                      "voiceCountLabel", "VOICES", { 28, 308, 42, 8 }));
    c.push_back (knob (P::distAmt, C::zeroToOne, S::mediumKnob, { 322, 296, 40, 44 }, { 0, 10, 50 }, "distAmtLabel", "AMT", { 329, 336, 26, 8 }, 100));
    c.push_back (knob (P::phaserFeed, C::fixed, S::smallKnob, { 381, 274, 38, 40 }, { 0, 0.57f, 0.8f, 0.95f }, "phaserFeedLabel", "FEED", { 384, 312, 32, 8 }, 150));
    c.push_back (knob (P::phaserMix, C::mix, S::smallKnob, { 381, 324, 38, 40 }, { 0, 0.5f, 1 }, "phaserMixLabel", "MIX", { 388, 362, 26, 8 }, 150));
    c.push_back (knob (P::chorusRate, C::fixed, S::smallKnob, { 439, 274, 38, 40 }, { 0, 1, 2, 4, 7 }, "chorusRateLabel", "RATE", { 442, 312, 32, 8 }, 150));
    c.push_back (knob (P::chorusMix, C::mix, S::smallKnob, { 438, 325, 38, 40 }, { 0, 0.3f, 0.5f, 0.75f, 1 }, "chorusMixLabel", "MIX", { 446, 362, 26, 8 }, 150));
    c.push_back (knob (P::delayTime, C::rhythm, S::smallKnob, { 496, 274, 38, 40 }, { 0, 1, 2, 3, 4, 5 }, "delayLTimeLabel", "TIME", { 501, 312, 30, 8 }, 150));
    c.push_back (knob (P::delayFeed, C::fixed, S::smallKnob, { 539, 274, 38, 40 }, { 0, 0.2f, 0.5f, 0.75f, 1 }, "delayFeedbackLabel", "FEED", { 541, 312, 34, 8 }, 150));
    c.push_back (knob (P::delaySpread, C::zeroToOne, S::smallKnob, { 496, 325, 38, 40 }, { 0, 10, 100 }, "delaySpreadLabel", "SPREAD", { 494, 362, 44, 8 }, 75));
    c.push_back (knob (P::delayMix, C::mix, S::smallKnob, { 539, 325, 38, 40 }, { 0, 0.13f, 0.3f, 0.5f, 0.75f, 1 }, "delayMixLabel", "MIX", { 545, 362, 26, 8 }, 150));
    c.push_back (knob (P::reverbSize, C::fixed, S::smallKnob, { 595, 274, 38, 40 }, { 0, 0.5f, 0.7f, 0.85f, 1 }, "reverbSizeLabel", "SIZE", { 600, 312, 28, 8 }, 150));
    c.push_back (knob (P::reverbMix, C::mix, S::smallKnob, { 595, 325, 38, 40 }, { 0, 0.1f, 0.2f, 0.35f, 0.5f, 0.7f, 1 }, "reverbMixLabel", "MIX", { 602, 362, 24, 8 }, 150));

    return c;
}

// Copies an initializer list into the vector that the order tables keep.
std::vector<int> indicesOf (std::initializer_list<int> order) { return order; }
} // namespace

// Built on the first call as a function-local static and never changed afterwards, so pointers
// from findControl stay valid for the rest of the program.
const std::vector<SynthPanelLayout::Control>& SynthPanelLayout::getControls()
{
    static const auto controls = makeControls();
    return controls;
}

// Linear search that returns the first entry with the index, or nullptr when the parameter has no
// entry.
const SynthPanelLayout::Control* SynthPanelLayout::findControl (int parameterIndex)
{
    for (const auto& control : getControls())
        if (control.index == parameterIndex)
            return &control;

    return nullptr;
}

// The section titles come first, followed by the plain labels (the two marks beside the mix knob).
// isSectionTitle and collectControls treat only the leading sectionTitleCount entries as titles,
// so a new title must go before the plain labels.
const std::vector<SynthPanelLayout::Label>& SynthPanelLayout::getFreeLabels()
{
    static const std::vector<Label> labels {
        { "osc1Label", "OSC 1", { 22, 21, 48, 12 } },
        { "osc2Label", "OSC 2", { 22, 112, 48, 12 } },
        { "subLabel", "SUB", { 34, 202, 36, 12 } },
        { "filterLabel", "FILTER", { 282, 3, 54, 12 } },
        { "aEnvLabel", "AMP ENVELOPE", { 408, 2, 106, 12 } },
        { "mEnvLabel", "MOD ENVELOPE", { 406, 104, 106, 12 } },
        { "lfoLabel", "LFO", { 568, 2, 34, 12 } },
        { "voicesLabel", "VOICES", { 22, 241, 56, 12 } },
        { "perfLabel", "PERFORMANCE", { 109, 241, 104, 12 } },
        { "distLabel", "DIST", { 322, 257, 40, 12 } },
        { "unisonLabel", "UNISON", { 242, 263, 58, 12 } },
        { "chorusLabel", "CHORUS", { 428, 257, 60, 12 } },
        { "phaserLabel", "PHASER", { 370, 257, 60, 12 } },
        { "delayLabel", "DELAY", { 510, 257, 50, 12 } },
        { "reverbLabel", "REVERB", { 585, 257, 54, 12 } },   // inside its section (583..641)
        { "oscMix1Label", "1", { 141, 45, 15, 8 } },
        { "oscMix2Label", "2", { 191, 45, 15, 8 } },
    };
    return labels;
}

// Finds a title's controls by its label name. Controls standing outside every frame, such as
// oscMix, fm, sync, ring and mainVol, appear in no list.
const std::vector<int>& SynthPanelLayout::getSectionControls (const juce::String& titleName)
{
    struct Section
    {
        const char* title;
        std::vector<int> controls;
    };

    // By where each control stands, inside which frame of the background: the key follows the
    // filter it scales, the glide knob stands with the voice modes.
    static const std::vector<Section> sections {
        { "osc1Label", { P::osc1On, P::osc1Wave, P::osc1Fine, P::osc1PW } },
        { "osc2Label", { P::osc2On, P::osc2Wave, P::osc2Semi, P::osc2Fine, P::osc2PW } },
        { "subLabel", { P::subWave } },
        { "filterLabel", { P::filterType, P::key, P::cutoff, P::res, P::fEnvAmt,
                           P::aFilEnv, P::dFilEnv, P::sFilEnv, P::rFilEnv } },
        { "aEnvLabel", { P::aAmpEnv, P::dAmpEnv, P::sAmpEnv, P::rAmpEnv } },
        { "mEnvLabel", { P::aModEnv, P::dModEnv, P::mEnvAmt, P::mEnvDest } },
        { "lfoLabel", { P::lfoMono, P::lfoPoly, P::lfoTrig, P::lfoSync, P::lfoWave, P::lfoAmt, P::lfoRate, P::lfoDest } },
        { "voicesLabel", { P::mono, P::legato, P::poly, P::voiceCount, P::porta } },
        { "perfLabel", { P::mwDest, P::mwAmt, P::velDest, P::velAmt, P::pbRange } },
        { "distLabel", { P::distAmt } },
        { "unisonLabel", { P::unisonOn, P::unisonVoice, P::unisonDetune, P::unisonSpread } },
        { "chorusLabel", { P::chorusRate, P::chorusMix } },
        { "phaserLabel", { P::phaserFeed, P::phaserMix } },
        { "delayLabel", { P::delayTime, P::delayFeed, P::delaySpread, P::delayMix } },
        { "reverbLabel", { P::reverbSize, P::reverbMix } },
    };
    // Returned by reference for an unknown title name, so the caller always gets a list it can
    // loop over.
    static const std::vector<int> none;

    for (const auto& section : sections)
        if (titleName == section.title)
            return section.controls;

    return none;
}

// Names are split on single spaces with no quoting. Each is either a parameter id, which becomes a
// control, or a label name, which becomes a SynthLabel. Later names are added later and so drawn
// above earlier ones, and the controls are destroyed in the reverse order. A label name must match
// a free label or a caption name to get any text.
const juce::StringArray& SynthPanelLayout::getCreationOrder()
{
    static const auto order = juce::StringArray::fromTokens (
        "osc1Label osc1WaveLabel osc1FineLabel osc1PWLabel osc1On osc1Wave osc1Fine osc1PW "
        "osc2Label osc2WaveLabel osc2SemiLabel osc2FineLabel osc2PWLabel osc2On osc2Wave osc2Semi osc2Fine osc2PW "
        "subLabel subWaveLabel subWave "
        "oscMixLabel oscMix1Label oscMix2Label fmLabel subVolLabel noiseLabel oscSyncLabel ringModLabel oscStartLabel "
        "sync ring start oscMix fm subVol noise "
        "filterLabel filterTypeLabel cutoffLabel resLabel filtEnvAmtLabel filterType cutoff res fEnvAmt "
        "aFilterLabel dFilterLabel sFilterLabel rFilterLabel aFilEnv dFilEnv sFilEnv rFilEnv "
        "aAmpEnv dAmpEnv sAmpEnv rAmpEnv aEnvLabel aAmpLabel dAmpLabel sAmpLabel rAmpLabel "
        "mEnvLabel aModLabel dModLabel mEnvDestLabel mEnvAmtLabel aModEnv dModEnv mEnvDest mEnvAmt "
        "lfoLabel lfoMonoLabel lfoPolyLabel lfoTrigLabel lfoSyncLabel lfoWaveLabel lfoDepthLabel lfoRateLabel lfoDestLabel "
        "lfoMono lfoPoly lfoTrig lfoSync lfoWave lfoAmt lfoRate lfoDest "
        "mainVol mainVolLabel "
        "voicesLabel monoLabel legatoLabel polyLabel voiceCountLabel mono legato poly voiceCount "
        "perfLabel keyLabel pbRangeLabel portaLabel mwDestLabel velDestLabel key pbRange porta mwDest mwAmt velDest velAmt "
        "unisonLabel unisonVoiceCountLabel unisonDetuneLabel unisonSpreadLabel unisonOn unisonVoice unisonDetune unisonSpread "
        "distLabel distAmtLabel distAmt "
        "phaserLabel phaserFeedLabel phaserMixLabel phaserFeed phaserMix "
        "chorusLabel chorusRateLabel chorusMixLabel chorusRate chorusMix "
        "delayLabel delayLTimeLabel delayFeedbackLabel delaySpreadLabel delayMixLabel delayTime delayFeed delaySpread delayMix "
        "reverbLabel reverbSizeLabel reverbMixLabel reverbSize reverbMix",
        " ", "");
    return order;
}

// Sets the order of getSliders and of configureSliders' passes. collectControls casts each index
// to FixedSlider, so only slider entries belong here.
const std::vector<int>& SynthPanelLayout::getSliderOrder()
{
    static const auto order = indicesOf ({
        P::osc1Fine, P::osc1PW, P::osc2Fine, P::osc2Semi, P::osc2PW, P::oscMix, P::subVol, P::noise, P::fm, P::key,
        P::cutoff, P::res, P::fEnvAmt, P::aFilEnv, P::dFilEnv, P::sFilEnv, P::rFilEnv, P::aAmpEnv, P::dAmpEnv,
        P::sAmpEnv, P::rAmpEnv, P::aModEnv, P::dModEnv, P::mEnvAmt, P::lfoRate, P::lfoAmt, P::mainVol, P::porta,
        P::velAmt, P::mwAmt, P::unisonSpread, P::unisonDetune, P::distAmt, P::chorusMix, P::chorusRate, P::phaserMix,
        P::phaserFeed, P::delayMix, P::delayTime, P::delayFeed, P::delaySpread, P::reverbMix, P::reverbSize });
    return order;
}

// Sets the menu order for getComboBoxes. The image boxes are listed too and are collected through
// the same MyComboBox cast.
const std::vector<int>& SynthPanelLayout::getComboBoxOrder()
{
    static const auto order = indicesOf ({
        P::osc1Wave, P::osc2Wave, P::subWave, P::filterType, P::mEnvDest, P::lfoWave, P::lfoDest, P::voiceCount,
        P::unisonVoice, P::mwDest, P::velDest, P::pbRange });
    return order;
}

// Sets the switch order for getButtons, including lfoSync even though it has no bounds.
const std::vector<int>& SynthPanelLayout::getButtonOrder()
{
    static const auto order = indicesOf ({
        P::osc1On, P::osc2On, P::ring, P::sync, P::start, P::lfoMono, P::lfoPoly, P::lfoTrig, P::lfoSync,
        P::unisonOn, P::mono, P::legato, P::poly });
    return order;
}

// Gives false when the parameter has no entry or its entry has no items, as with knobs and
// switches. hasItem (P::osc1Wave, 3) is false because the wave ids are 1, 2, 4 and 5, while id 4
// gives true.
bool SynthPanelLayout::hasItem (int parameterIndex, int itemId)
{
    if (const auto* control = findControl (parameterIndex))
        for (const auto& item : control->items)
            if (item.id == itemId)
                return true;

    return false;
}
