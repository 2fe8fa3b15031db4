#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/*  A challenge lesson's Index.xml, read and checked before anything of it is
    used. Lesson packs come from downloads, so every file name in it must be a
    single name inside the lesson's "Presets" or "Midi" folder, and the lists
    must fit together (a clip and, with custom resets, a reset patch for every
    patch); anything else makes the file corrupt. Plain data, no display.
*/
class ChallengeDefinition
{
public:
    /** Index.xml is a few kilobytes; a larger file is no challenge. */
    static constexpr juce::int64 kMaxIndexFileBytes = 1024 * 1024;

    /** Reads the lesson's Index.xml; nullptr when it is missing, unreadable or corrupt. */
    static std::unique_ptr<ChallengeDefinition> read (const juce::File& indexFile);

    /** Checks an already parsed document; nullptr when it is corrupt. */
    static std::unique_ptr<ChallengeDefinition> fromXml (std::unique_ptr<juce::XmlElement> root,
                                                         const juce::File& lessonFolder);

    /** Reads only the document element (the lesson screen wants "noVid" and "vidY" of it). */
    static std::unique_ptr<juce::XmlElement> readRoot (const juce::File& indexFile);

    int getPatchCount() const noexcept { return patchFiles.size(); }

    juce::File getPatchFile (int fileIndex) const;
    juce::File getMidiFile (int fileIndex) const;
    /** The reset patch for a file index: its own with "resets", else the lesson's "Reset". */
    juce::File getResetFile (int fileIndex) const;

    const juce::XmlElement& getControlSheet() const noexcept { return *controlSheet; }
    const juce::XmlElement& getRoot() const noexcept { return *root; }

    bool customReset = false;
    bool metronomeOn = false;
    bool sameNames = false;
    bool isGroup = false;
    bool disableControls = false;
    int modWheel = 0;
    int pitchWheel = 0;
    int velocityColours = 0;

    juce::StringArray patchFiles;
    juce::StringArray midiFiles;
    juce::StringArray resetFiles;
    /** Primary parameter ids that name a parameter, in document order. */
    juce::StringArray primaryIds;

    juce::File lessonFolder;

private:
    ChallengeDefinition() = default;

    std::unique_ptr<juce::XmlElement> root;
    const juce::XmlElement* controlSheet = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChallengeDefinition)
};
