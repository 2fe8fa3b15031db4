/*
 * Builds a ChallengeDefinition from a challenge's Index.xml. readRoot loads the document with a
 * byte limit, and read hands it to fromXml together with the file's folder. fromXml copies the
 * flags and the file lists, and refuses the whole definition when a list is missing, too short or
 * holds a name that is not a plain file name. The definition keeps the parsed root, and
 * controlSheet points into it, so the sheet lives exactly as long as the definition. The
 * get...File methods turn a file index into a path under the lesson folder.
 */
#include "lessons/ChallengeDefinition.h"

#include "engine/SynthParameters.h"
#include "lessons/PlainFileName.h"
#include "platform/XmlReader.h"

namespace
{
// Attribute values in document order; the attribute names are ignored, so a list reads the same
// whatever its items are called.
juce::StringArray attributeValues (const juce::XmlElement& element)
{
    juce::StringArray values;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        values.add (element.getAttributeValue (i));
    return values;
}

/** The first element named `tag` among the siblings that follow `element`. */
const juce::XmlElement* findFollowingSibling (const juce::XmlElement& element, const juce::String& tag)
{
    // Only later siblings are scanned, so "presets" must come after the control sheet and
    // "midiseqs" after "presets"; an earlier element with the tag is not found.
    for (auto* sibling = element.getNextElement(); sibling != nullptr; sibling = sibling->getNextElement())
        if (sibling->hasTagName (tag))
            return sibling;
    return nullptr;
}

// An empty list passes, so callers check its size themselves; a name that is blank after trimming
// fails even if isPlainFileName accepts it.
bool allPlainFileNames (const juce::StringArray& names)
{
    for (const auto& name : names)
        if (! isPlainFileName (name) || name.trim().isEmpty())
            return false;
    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> ChallengeDefinition::readRoot (const juce::File& indexFile)
{
    return readXmlFileLoggingErrors (indexFile, kMaxIndexFileBytes);
}

std::unique_ptr<ChallengeDefinition> ChallengeDefinition::read (const juce::File& indexFile)
{
    return fromXml (readRoot (indexFile), indexFile.getParentDirectory());
}

std::unique_ptr<ChallengeDefinition> ChallengeDefinition::fromXml (std::unique_ptr<juce::XmlElement> rootToUse,
                                                                   const juce::File& folder)
{
    // The first child element is taken as the control sheet, so a root without children is refused
    // before anything is set.
    if (rootToUse == nullptr || rootToUse->getFirstChildElement() == nullptr)
        return nullptr;

    std::unique_ptr<ChallengeDefinition> definition (new ChallengeDefinition());
    auto& d = *definition;
    d.root = std::move (rootToUse);
    d.lessonFolder = folder;
    d.controlSheet = d.root->getFirstChildElement();

    d.customReset = d.root->getBoolAttribute ("customReset");
    d.metronomeOn = d.root->getBoolAttribute ("metroOn");
    d.sameNames = d.root->getBoolAttribute ("sameNames");
    d.isGroup = d.root->getBoolAttribute ("isGroup");
    d.disableControls = d.root->getBoolAttribute ("disable");
    d.modWheel = d.controlSheet->getIntAttribute ("modWheel");
    d.pitchWheel = d.controlSheet->getIntAttribute ("pitchWheel");
    d.velocityColours = d.controlSheet->getIntAttribute ("velColor");

    const auto* presets = findFollowingSibling (*d.controlSheet, "presets");
    if (presets == nullptr)
        return nullptr;

    d.patchFiles = attributeValues (*presets);
    const int patchCount = d.patchFiles.size();
    if (patchCount == 0 || ! allPlainFileNames (d.patchFiles))
        return nullptr;

    // With sameNames each clip shares its patch's name and "midiseqs" is not read at all;
    // getMidiFile adds ".mid" to it.
    if (d.sameNames)
    {
        d.midiFiles = d.patchFiles;
    }
    else
    {
        const auto* clips = findFollowingSibling (*presets, "midiseqs");
        if (clips == nullptr)
            return nullptr;
        d.midiFiles = attributeValues (*clips);
    }

    // More clips than patches is allowed; only fewer is refused.
    if (d.midiFiles.size() < patchCount || ! allPlainFileNames (d.midiFiles))
        return nullptr;

    // With customReset but no "resets" element, resetFiles stays empty and getResetFile falls back
    // to the shared "Reset" patch.
    if (d.customReset)
    {
        if (const auto* resets = d.root->getChildByName ("resets"))
        {
            d.resetFiles = attributeValues (*resets);
            if (d.resetFiles.size() < patchCount || ! allPlainFileNames (d.resetFiles))
                return nullptr;
        }
    }

    // Ids that isParameterId rejects are dropped silently instead of making the file corrupt.
    if (const auto* primary = d.root->getChildByName ("primary"))
        for (const auto& id : attributeValues (*primary))
            if (isParameterId (id))
                d.primaryIds.add (id);

    return definition;
}

juce::File ChallengeDefinition::getPatchFile (int fileIndex) const
{
    return lessonFolder.getChildFile ("Presets").getChildFile (patchFiles[fileIndex]);
}

juce::File ChallengeDefinition::getMidiFile (int fileIndex) const
{
    return lessonFolder.getChildFile ("Midi").getChildFile (midiFiles[fileIndex] + ".mid");
}

juce::File ChallengeDefinition::getResetFile (int fileIndex) const
{
    const auto presets = lessonFolder.getChildFile ("Presets");
    // With reset files the index is clamped, so with 3 reset files index 5 gives resetFiles[2].
    if (resetFiles.isEmpty())
        return presets.getChildFile ("Reset");
    return presets.getChildFile (resetFiles[juce::jlimit (0, resetFiles.size() - 1, fileIndex)]);
}
