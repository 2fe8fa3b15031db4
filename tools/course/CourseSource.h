#pragma once

#include "engine/SynthParameters.h"

#include <juce_core/juce_core.h>

/*  What a lesson source file in content/ says, checked. A source is JSON:

        { "type": "challenge" | "quiz" | "task",
          "folder": lesson folder, relative to the project,
          "reset": { parameter id: value, ... }    changes from the program's reset patch
          ...the type's own members (see content/README.md) }

    Patches are written as changes from the lesson's reset, by parameter id; every value
    must be one the panel offers (a knob's step, a menu item, 0 or 1 for a switch), so a
    hidden patch is always reachable by the user. Problems are collected, not thrown.
*/
namespace CourseSource
{
/** One note of a clip: start and length in beats. */
struct Note
{
    double startBeat = 0.0;
    double lengthBeats = 0.0;
    int noteNumber = 60;
    int velocity = 100;
};

struct Clip
{
    juce::String name;
    double tempo = 100.0;
    juce::Array<Note> notes;
};

/** A patch: the lesson's reset with `changes` applied. */
PresetValues applyChanges (const PresetValues& base, const juce::var& changes, const juce::String& where,
                           juce::StringArray& errors);

/** Whether the panel offers this value for the parameter. */
bool isOfferedValue (int parameterIndex, float value);

/** The clips of a lesson's "clips" object. */
juce::Array<Clip> readClips (const juce::var& clips, double defaultTempo, const juce::String& where,
                             juce::StringArray& errors);

/** A type-0 MIDI file with the tempo and the notes (on and off paired), 960 ticks a beat. */
juce::MemoryBlock makeMidiFile (const Clip& clip);
} // namespace CourseSource
