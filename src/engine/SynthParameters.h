#pragma once

#include <array>
#include <juce_core/juce_core.h>

/*  The one catalogue of the synthesizer's 69 parameters. An index names the
    same setting everywhere: the engine takes changes by index, the panel names
    each control by the parameter's id, presets and the MIDI controller map
    store ids, and the grader compares patches index by index.

    Ids are stored in user files and presets: never rename one.
*/

/** Parameter indices: `SynthParameter::cutoff` is 20. Wrapped in a struct because
    some ids ("sync") are also names of C library functions. */
struct SynthParameter
{
    enum Index : int
    {
        osc1On, osc2On, osc1Wave, osc2Wave, subWave, osc1Semi, osc2Semi, osc1Fine, osc2Fine,
        osc1PW, osc2PW, oscMix, fm, subVol, noise, sync, ring, start, filterType, key, cutoff,
        res, aFilEnv, dFilEnv, sFilEnv, rFilEnv, fEnvAmt, aAmpEnv, dAmpEnv, sAmpEnv, rAmpEnv,
        aModEnv, dModEnv, mEnvAmt, mEnvDest, lfoMono, lfoPoly, lfoTrig, lfoSync, lfoWave,
        lfoAmt, lfoRate, lfoDest, mono, legato, poly, porta, mwDest, mwAmt, velDest, velAmt,
        pbRange, unisonOn, unisonVoice, unisonDetune, unisonSpread, mainVol, voiceCount,
        distAmt, phaserFeed, phaserMix, chorusRate, chorusMix, delayTime, delayFeed,
        delaySpread, delayMix, reverbSize, reverbMix
    };
};

constexpr int kParameterCount = 69;

/** A whole patch: one value per parameter, in index order, in the panel's units. */
using PresetValues = std::array<float, kParameterCount>;

/** Minimum, maximum, slider step and default of a parameter, in panel units. */
struct ParameterRange
{
    float minimum;
    float maximum;
    float interval;
    float defaultValue;
};

/** A slider's skew, or the centre value it is derived from; -1 where a row gives neither. */
struct ParameterSkew
{
    double skew;
    double centre;
};

extern const std::array<const char*, kParameterCount> kParameterIds;
extern const std::array<const char*, kParameterCount> kParameterDisplayNames;
extern const std::array<ParameterRange, kParameterCount> kParameterRanges;
extern const std::array<ParameterSkew, kParameterCount> kParameterSkews;

/** Parameter groups and sound categories: catalogue data that no operation consults. */
extern const std::array<const char*, 13> kParameterGroupNames;
extern const std::array<const char*, 8> kParameterCategoryNames;

/** The 15 parameters whose changes may ramp while keys are held. */
bool isSmoothableParameter (int index);

/** The index whose id equals `id` exactly; 0 (osc1On) when nothing matches. */
int getParameterIndex (const juce::String& id);

/** True when `id` is exactly one of the parameter ids (tells a stray id from osc1On). */
bool isParameterId (const juce::String& id);

/** "button", "comboBox" or "slider"; empty outside 0..68. */
juce::String getParameterControlKind (int index);

/** The row's centre value, -1 when the row gives none. */
double getParameterCentre (int index);

/** The slider skew: the stored skew, or the one derived from the centre; 1 for rows with neither. */
double getParameterSkew (int index);

/** Makes a value finite and brings it into the parameter's range (NaN becomes the minimum). */
float clampToParameterRange (int index, float value);

/** Every parameter at its default (non-sliders at their minimum, osc1Semi at 0). */
PresetValues makeDefaultPresetValues();
