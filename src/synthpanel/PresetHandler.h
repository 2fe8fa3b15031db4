#pragma once

#include "engine/SynthOwner.h"
#include "engine/SynthParameters.h"
#include "platform/FolderListing.h"

#include <juce_gui_basics/juce_gui_basics.h>


class SynthComponent;

/*  Reads preset files into the panel and the engine, writes the panel's patch to
    files, runs the open and save dialogs, and resets the synthesizer to the reset
    patch. One per synth host; message thread only. Every failure is shown to the
    user in the program's alert and leaves panel and engine unchanged.
*/
class PresetHandler
{
public:
    PresetHandler (SynthComponent* panel, SynthOwner* owner);

    /** Reads the panel values of a preset element, makes them safe and puts them on panel and engine. */
    void applyPreset (const juce::XmlElement* xml, PresetValues& values);
    void applyValues (const PresetValues& values);
    void applyTargetValues();
    void reapplyCurrentValues();

    void loadPresetFromPath (const juce::String& path);
    void loadTargetPreset (const juce::String& path);
    bool loadPresetFile (const juce::File& file);
    /** loadPresetFile without its alert: false, with panel and engine unchanged, for a file that
        is not a preset, for callers that tell the user themselves. */
    bool tryLoadPresetFile (const juce::File& file);
    /** The two for a file a folder listing found, by the bytes of its path (its name may be no
        UTF-8, which no juce::File names). */
    bool loadPresetFile (const DiskPath& file);
    bool tryLoadPresetFile (const DiskPath& file);

    void browseForPreset();
    /** Asks for a preset and loads it: the file once loaded, empty when cancelled or refused. */
    juce::File browseAndLoadPreset();
    juce::File browseAndSavePreset();

    /** Writes a new preset file; false (and nothing written) when the path is empty, a file
        already exists there, or the write fails. */
    bool savePresetFile (const juce::XmlElement& xml, const juce::String& path);

    /** True when the reset patch is on panel and engine; false when the user went back or the
        reset file is missing or unreadable (after its alert). */
    bool resetSynth (bool askFirst);

    void setResetFile (const juce::String& path) { resetFile = path; }
    const juce::String& getResetFile() const noexcept { return resetFile; }
    const juce::String& getBrowseFolder() const noexcept { return browseFolder; }
    const juce::String& getUserPresetsFolder() const noexcept { return userPresetsFolder; }

    /** The companion presets folder in the documents folder, with a trailing separator. */
    static juce::String getCompanionPresetFolder();


private:
    bool loadInto (const DiskPath& file, bool asTarget, bool asUserValues);
    juce::File chooseFileToOpen();

    SynthComponent* panel;
    SynthOwner* owner;
    juce::String browseFolder;
    juce::String userPresetsFolder;
    juce::String resetFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetHandler)
};
