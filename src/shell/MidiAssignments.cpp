/*
 * Keeps the global MIDI controller map and the "midiAssignments" settings element in step. Loading
 * replays each stored binding through the same path as a finished learn, without saving. Binding a
 * controller first frees the lowest controller of the parameter that the controller held before.
 * Then the map entry is set and, when asked, the attribute is written and the settings file is
 * saved. Each method reads or writes gSettingsXml directly and does nothing while it is null.
 */
#include "shell/MidiAssignments.h"

#include "engine/ProgramMidiControllerMap.h"
#include "engine/SynthParameters.h"
#include "shell/SettingsFile.h"

namespace
{
    const juce::String kMidiAssignmentsTag ("midiAssignments");

    // Reuses an existing element so that attributes are never split across duplicate elements. It
    // gives null when no settings are loaded.
    juce::XmlElement* getOrCreateAssignmentsElement()
    {
        if (gSettingsXml == nullptr)
            return nullptr;

        if (auto* element = gSettingsXml->getChildByName (kMidiAssignmentsTag))
            return element;

        return gSettingsXml->createNewChildElement (kMidiAssignmentsTag);
    }

    /** A stored controller number: plain decimal digits naming 0..127, else -1. */
    int parseControllerNumber (const juce::String& text)
    {
        // Rejects signs, spaces and long strings before parsing. For example, "-5", "12a" and
        // "0128" all give -1.
        if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
            return -1;

        const int number = text.getIntValue();
        // Numbers at or beyond kControllerCount are rejected as well.
        return number < MidiControllerMap::kControllerCount ? number : -1;
    }

    bool isParameterIndex (int index)
    {
        return index >= 0 && index < kParameterCount;
    }
}

MidiAssignments::MidiAssignments (SettingsFile& settingsToUse)
    : settings (settingsToUse)
{
    // From here on, learns completed by the audio thread arrive in applyLearnedController().
    gMidiControllerMap.setLearnCompletionHandler (this);
}

MidiAssignments::~MidiAssignments()
{
    gMidiControllerMap.removeLearnCompletionHandler (this);
}

void MidiAssignments::loadMidiAssignments()
{
    if (gSettingsXml == nullptr)
        return;

    const auto* element = gSettingsXml->getChildByName (kMidiAssignmentsTag);

    if (element == nullptr)
        return;

    // Attribute names are parameter ids, and unknown names are skipped.
    for (int i = 0; i < element->getNumAttributes(); ++i)
    {
        const auto name = element->getAttributeName (i);
        const int controllerNumber = parseControllerNumber (element->getStringAttribute (name));

        if (controllerNumber < 0 || ! isParameterId (name))
            continue;

        // Makes the stored parameter the learn target, so that the learn path binds it. Each
        // stored binding therefore also ends any pending learn.
        gMidiLearnParameter.store (getParameterIndex (name));
        assignLearnedController (controllerNumber, false);
    }
}

void MidiAssignments::saveMidiAssignment (int parameterIndex, int controllerNumber)
{
    if (! isParameterIndex (parameterIndex))
        return;

    auto* element = getOrCreateAssignmentsElement();

    if (element == nullptr)
        return;

    const juce::String id (kParameterIds[(size_t) parameterIndex]);

    // A negative controller number means "unbound", so the attribute is dropped rather than
    // written.
    if (controllerNumber < 0)
        element->removeAttribute (id);
    else
        element->setAttribute (id, controllerNumber);

    settings.save();
}

void MidiAssignments::removeMidiAssignment (int parameterIndex, bool save)
{
    // Only the lowest-numbered controller is freed. Any higher controllers bound to the same
    // parameter stay in the map.
    const int controllerNumber = gMidiControllerMap.findLowestController (parameterIndex);

    if (controllerNumber < 0)
        return;

    gMidiControllerMap.setParameter (controllerNumber, MidiControllerMap::kUnbound);

    if (save)
        saveMidiAssignment (parameterIndex, -1);
}

void MidiAssignments::assignLearnedController (int controllerNumber, bool save)
{
    // The learn flag is cleared after the binding, whatever the binding changed.
    bindController (controllerNumber, gMidiLearnParameter.load(), save);
    gMidiLearnActive.store (false);
}

void MidiAssignments::applyLearnedController (int controllerNumber, int parameterIndex)
{
    bindController (controllerNumber, parameterIndex, true);
}

void MidiAssignments::bindController (int controllerNumber, int parameterIndex, bool save)
{
    // A negative result means the controller was free, so nothing needs to be released first.
    const int previousParameter = gMidiControllerMap.getParameter (controllerNumber);

    if (previousParameter >= 0)
        removeMidiAssignment (previousParameter, save);

    gMidiControllerMap.setParameter (controllerNumber, parameterIndex);

    if (save)
        saveMidiAssignment (parameterIndex, controllerNumber);
}
