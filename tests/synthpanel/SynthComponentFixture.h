#pragma once

#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/SynthComponent.h"

#include <initializer_list>
#include <utility>

/*  A panel on a recording synth owner and an in-memory controller map, under the
    program's look, shared by the panel's tests. */
class SynthComponentTest : public WithProgramLook
{
protected:
    RecordingSynthOwner owner;
    InMemoryMidiMap midiMap;
    SynthComponent panel { &owner, &midiMap };

    const RecordingSynthOwner::Change* lastChangeOf (int index) const
    {
        for (auto it = owner.changes.rbegin(); it != owner.changes.rend(); ++it)
            if (it->index == index)
                return &*it;

        return nullptr;
    }

    /** A patch of these values, 0 everywhere else. */
    PresetValues patchOf (std::initializer_list<std::pair<int, float>> entries)
    {
        PresetValues values {};

        for (auto [index, value] : entries)
            values[(size_t) index] = value;

        return values;
    }
};
