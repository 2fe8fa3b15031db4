/*
 * Validates lesson JSON into preset values and note clips, and renders a clip as MIDI file bytes.
 * applyChanges and readClips add one message per problem to the caller's error list but still
 * return what they could read. isOfferedValue judges a value against the panel layout, and
 * makeMidiFile takes a clip that readClips produced.
 */
#include "CourseSource.h"

#include "synthpanel/SynthPanelLayout.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace CourseSource
{
bool isOfferedValue (int parameterIndex, float value)
{
    // A parameter with no panel control offers no value at all.
    const auto* control = SynthPanelLayout::findControl (parameterIndex);

    if (control == nullptr)
        return false;

    using Kind = SynthPanelLayout::Kind;

    if (control->kind == Kind::button)
        return value == 0.0f || value == 1.0f;

    // Choice controls need a whole number that names one of the control's items.
    if (control->kind == Kind::comboBox || control->kind == Kind::imageBox)
        return value == std::round (value) && SynthPanelLayout::hasItem (parameterIndex, (int) value);

    const auto& range = kParameterRanges[(size_t) parameterIndex];

    // Without steps any value in the inclusive range is offered; with steps only an exact float
    // match with one of them is.
    if (control->steps.empty())
        return value >= range.minimum && value <= range.maximum;

    for (auto step : control->steps)
        if (step == value)
            return true;

    return false;
}

PresetValues applyChanges (const PresetValues& base, const juce::var& changes, const juce::String& where,
                           juce::StringArray& errors)
{
    auto values = base;

    // A missing changes value is not an error and leaves the base values as they are.
    if (changes.isVoid())
        return values;

    auto* object = changes.getDynamicObject();

    if (object == nullptr)
    {
        errors.add (where + ": the changes are not an object");
        return values;
    }

    for (const auto& property : object->getProperties())
    {
        const auto id = property.name.toString();

        if (! isParameterId (id))
        {
            errors.add (where + ": \"" + id + "\" is no parameter id");
            continue;
        }

        const auto index = getParameterIndex (id);
        const auto value = (float) (double) property.value;

        if (! isOfferedValue (index, value))
            errors.add (where + ": " + id + " = " + property.value.toString() + " is not a value the panel offers");

        // The value is stored even when it is not offered, so the error is reported but the result
        // still holds what the source asked for.
        values[(size_t) index] = value;
    }

    return values;
}

juce::Array<Clip> readClips (const juce::var& clips, double defaultTempo, const juce::String& where,
                             juce::StringArray& errors)
{
    juce::Array<Clip> result;
    auto* object = clips.getDynamicObject();

    if (object == nullptr)
    {
        errors.add (where + ": no \"clips\" object");
        return result;
    }

    for (const auto& property : object->getProperties())
    {
        Clip clip;
        clip.name = property.name.toString();
        clip.tempo = property.value.getProperty ("tempo", defaultTempo);
        const auto* notes = property.value.getProperty ("notes", {}).getArray();

        // A clip without notes is reported and dropped from the result.
        if (notes == nullptr || notes->isEmpty())
        {
            errors.add (where + ": clip \"" + clip.name + "\" has no notes");
            continue;
        }

        for (const auto& entry : *notes)
        {
            const auto* fields = entry.getArray();

            // A note needs at least beat, length and note number; a shorter one is reported and
            // skipped, and a missing velocity becomes 100.
            if (fields == nullptr || fields->size() < 3)
            {
                errors.add (where + ": clip \"" + clip.name + "\": a note is [beat, beats, note, velocity]");
                continue;
            }

            Note note;
            note.startBeat = (*fields)[0];
            note.lengthBeats = (*fields)[1];
            note.noteNumber = (*fields)[2];
            note.velocity = fields->size() > 3 ? (int) (*fields)[3] : 100;

            // Out-of-range notes are reported but still kept in the clip.
            if (note.startBeat < 0.0 || note.lengthBeats <= 0.0 || note.noteNumber < 0 || note.noteNumber > 127
                || note.velocity < 1 || note.velocity > 127)
                errors.add (where + ": clip \"" + clip.name + "\" has a note out of range");

            clip.notes.add (note);
        }

        result.add (clip);
    }

    return result;
}

juce::MemoryBlock makeMidiFile (const Clip& clip)
{
    constexpr int ticksPerBeat = 960;
    const auto ticks = [] (double beats) { return std::round (beats * ticksPerBeat); };

    juce::MidiMessageSequence track;
    // The tempo event takes microseconds per beat: 120 beats per minute gives 60000000 / 120 =
    // 500000.
    track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::round (60000000.0 / clip.tempo)), 0.0);
    track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0.0);

    double end = 0.0;

    for (const auto& note : clip.notes)
    {
        const auto velocity = (juce::uint8) note.velocity;
        track.addEvent (juce::MidiMessage::noteOn (1, note.noteNumber, velocity), ticks (note.startBeat));
        track.addEvent (juce::MidiMessage::noteOff (1, note.noteNumber), ticks (note.startBeat + note.lengthBeats));
        end = juce::jmax (end, note.startBeat + note.lengthBeats);
    }

    // The clip ends on the next whole bar, so a looping clip keeps its metre.
    const auto bars = std::ceil (end / 4.0 - 1.0e-9);
    // The epsilon stops an end that lies exactly on a bar from rounding up: an end at 8 beats
    // gives 2 bars and tick 7680, while 8.5 beats gives 3 bars and tick 11520.
    track.addEvent (juce::MidiMessage::endOfTrack(), ticks (bars * 4.0));
    track.sort();
    // After sorting by time, each note-on is paired with its note-off.
    track.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerBeat);
    file.addTrack (track);

    juce::MemoryOutputStream stream;
    // Type 0 writes the one track as a single-track MIDI file.
    file.writeTo (stream, 0);
    return stream.getMemoryBlock();
}
} // namespace CourseSource
