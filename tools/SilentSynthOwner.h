#pragma once

#include "engine/SynthOwner.h"

/*  The owner of a panel that only writes files (presets, lesson content): it
    talks to no engine, so every request is dropped.
*/
class SilentSynthOwner : public SynthOwner
{
public:
    void setParameter (int, float) override {}
    void applyPendingParameters() override {}
    double getTempo() override { return 120.0; }
    void stopAllVoicesQuickly() override {}
    void restartAudioDevice() override {}
    void applyPresetValues (const PresetValues&) override {}
};
