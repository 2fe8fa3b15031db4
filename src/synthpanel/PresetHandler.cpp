/*
 * Loads preset files into the panel and the engine, runs the open and save dialogs, and resets the
 * synthesizer. Every load goes through loadInto: PresetFile::read checks the file, and applyPreset
 * zero-fills the values, lets the panel read the element and sanitises the result. applyValues
 * then puts those values on panel and engine, and the values are recorded as target or current
 * values. The public loaders differ only in that choice and in whether a refusal raises an alert.
 * Relative paths are turned into an empty juce::File, so they fail as "not a preset" instead of
 * resolving against the working folder.
 */
#include "synthpanel/PresetHandler.h"

#include "controls/ModalFileChooser.h"
#include "controls/MyAlertWindow.h"
#include "controls/SupportContact.h"
#include "gui/TranslatedSentence.h"
#include "platform/PlatformFolders.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/SynthComponent.h"

namespace
{
/** The program's alert; the texts come translated, the button words never are. */
bool showAlert (bool twoButtons, const juce::String& title, const juce::String& yesWord,
                const juce::String& message, const juce::String& noWord)
{
    // The answer comes back through the pointer handed to the window; false stands when the window
    // leaves it unset.
    bool yes = false;
    MyAlertWindow alert (twoButtons, title, yesWord, message, &yes, noWord);
    return yes;
}

juce::String getInvalidFileTitle()
{
    return TRANS ("Invalid File Choice");
}

juce::String getNotAPresetMessage()
{
    return TRANS ("The loaded file is not a Vornix preset.") + "\n" + getSupportRequest();
}

// Appended by browseAndSavePreset to any chosen name that lacks it.
const juce::String kPresetExtension (".syn");
} // namespace


// Adds a trailing separator so a caller can append a file name directly, e.g.
// "<Documents>/Zumelo/Presets/" + "x.syn".
juce::String PresetHandler::getCompanionPresetFolder()
{
    const auto documents = getDocumentsFolder();
    const auto folder = documents.getChildFile ("Zumelo").getChildFile ("Presets");
    return folder.getFullPathName() + juce::File::getSeparatorString();
}

PresetHandler::PresetHandler (SynthComponent* panelToUse, SynthOwner* ownerToUse)
    : panel (panelToUse), owner (ownerToUse)
{
    // The same companion folder plus "User Presets"; the open dialog starts here until a file is
    // chosen elsewhere.
    userPresetsFolder = getDocumentsFolder().getChildFile ("Zumelo").getChildFile ("Presets")
                            .getChildFile ("User Presets").getFullPathName();
    browseFolder = userPresetsFolder;
    // An absolute path under the program's resources; setResetFile may replace it.
    resetFile = getProgramResourcesFolder().getChildFile ("Challenges").getChildFile ("Reset").getFullPathName();
}

void PresetHandler::applyPreset (const juce::XmlElement* xml, PresetValues& values)
{
    // Entries the element does not set start at 0, and sanitise then moves them into their
    // catalogue ranges.
    values.fill (0.0f);
    panel->readPresetValues (xml, values.data());
    PresetFile::sanitise (values);
    applyValues (values);
}

void PresetHandler::applyValues (const PresetValues& values)
{
    // Sounding voices are stopped first, then panel, audio device restart and engine get the same
    // values in that order.
    owner->stopAllVoicesQuickly();
    panel->applyValues (values.data());
    owner->restartAudioDevice();
    owner->applyPresetValues (values);
}

void PresetHandler::applyTargetValues()
{
    PresetValues values {};
    // Re-sends the panel's stored target patch through the same path as a loaded preset.
    panel->getTargetValues (values.data());
    applyValues (values);
}

void PresetHandler::reapplyCurrentValues()
{
    PresetValues values {};
    panel->getCurrentValues (values.data());
    applyValues (values);
}

bool PresetHandler::loadInto (const DiskPath& file, bool asTarget, bool asUserValues)
{
    const auto xml = PresetFile::read (file);

    if (xml == nullptr)
        return false;

    PresetValues values {};
    applyPreset (xml.get(), values);

    // asTarget wins over asUserValues; with both false, panel and engine still take the values but
    // neither record is updated.
    if (asTarget)
        panel->setTargetValues (values.data());
    else if (asUserValues)
        panel->setCurrentValues (values.data());

    return true;
}

void PresetHandler::loadPresetFromPath (const juce::String& path)
{
    // A relative path such as "a.syn" becomes an empty file, whose read fails and raises the
    // not-a-preset alert.
    if (! loadInto (DiskPath (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File()), false, true))
        showAlert (false, getInvalidFileTitle(), "close", getNotAPresetMessage(), "stay");
}

void PresetHandler::loadTargetPreset (const juce::String& path)
{
    if (! loadInto (DiskPath (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File()), true, false))
        showAlert (false, getInvalidFileTitle(), "close", getNotAPresetMessage(), "stay");
}

bool PresetHandler::tryLoadPresetFile (const juce::File& file)
{
    return tryLoadPresetFile (DiskPath (file));
}

bool PresetHandler::tryLoadPresetFile (const DiskPath& file)
{
    return loadInto (file, false, false);
}

bool PresetHandler::loadPresetFile (const juce::File& file)
{
    return loadPresetFile (DiskPath (file));
}

bool PresetHandler::loadPresetFile (const DiskPath& file)
{
    if (tryLoadPresetFile (file))
        return true;

    showAlert (false, getInvalidFileTitle(), "close", TRANS ("The file you chose to open is not a Vornix preset"), "stay");
    return false;
}

juce::File PresetHandler::chooseFileToOpen()
{
    const auto startFolder = juce::File::isAbsolutePath (browseFolder) ? juce::File (browseFolder) : juce::File();
    return ModalFileChooser::chooseFileToOpen (TRANS ("Open..."), startFolder);
}

void PresetHandler::browseForPreset()
{
    const auto file = chooseFileToOpen();

    if (file == juce::File())
        return;

    // While the hidden patch is shown, the chosen file becomes the target, not the user's values.
    if (panel->isShowingHiddenPatch())
        loadTargetPreset (file.getFullPathName());
    else
        loadPresetFromPath (file.getFullPathName());
}

juce::File PresetHandler::browseAndLoadPreset()
{
    const auto file = chooseFileToOpen();

    if (file == juce::File())
        return {};

    // The folder is remembered even for a refused file: the user looks there again next time.
    const bool loaded = loadPresetFile (file);
    browseFolder = file.getParentDirectory().getFullPathName();
    return loaded ? file : juce::File();
}

juce::File PresetHandler::browseAndSavePreset()
{
    const auto xml = panel->createPresetXml();
    const auto folder = juce::File::isAbsolutePath (userPresetsFolder) ? juce::File (userPresetsFolder) : juce::File();
    auto file = ModalFileChooser::chooseFileToSave (TRANS ("Save..."), folder);

    if (file == juce::File())
        return {};

    // A preset file is known by its extension, as every other preset of the program.
    if (! file.hasFileExtension (kPresetExtension))
    {
        // "Bass" becomes "Bass.syn" and "Bass.txt" becomes "Bass.txt.syn"; only the extension
        // test, which follows JUCE's matching, decides.
        file = file.getSiblingFile (file.getFileName() + kPresetExtension);

        // The chooser asked before replacing the name as typed, not this one.
        if (file.exists()
            && ! showAlert (true, TRANS ("File already exists"), "yes",
                            translateWithName ("There's already a file called: <file>\n"
                                               "Are you sure you want to overwrite it?",
                                               "file", file.getFileName()),
                            "cancel"))
            return {};
    }

    if (! PresetFile::write (*xml, file))
    {
        showAlert (false, TRANS ("The preset was not saved"), "close",
                   translateWithName ("The file <file> could not be written.", "file", file.getFullPathName()), "stay");
        return {};
    }

    return file;
}

bool PresetHandler::savePresetFile (const juce::XmlElement& xml, const juce::String& path)
{
    // Refuses relative paths, so the write never depends on the current working folder.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;

    const juce::File file (path);

    // Never overwrites: an existing file at the path makes this return false without touching it.
    if (file.exists())
        return false;

    return PresetFile::write (xml, file);
}

bool PresetHandler::resetSynth (bool askFirst)
{
    if (askFirst && ! showAlert (true, TRANS ("Are you sure you'd like to reset?"), "reset", {}, "go back"))
        return false;

    // A relative or empty resetFile yields juce::File(), which fails existsAsFile below and
    // reports the file as missing.
    const juce::File file (juce::File::isAbsolutePath (resetFile) ? juce::File (resetFile) : juce::File());

    if (resetFile.isEmpty() || ! file.existsAsFile())
    {
        showAlert (false, TRANS ("Uh Oh! The reset file is missing"), "close", getSupportRequest(), "stay");
        return false;
    }

    const auto xml = PresetFile::read (file);

    if (xml == nullptr)
    {
        showAlert (false, TRANS ("Cannot reset synth. Reset file is corrupt."), "close", getSupportRequest(), "stay");
        return false;
    }

    PresetValues values {};
    applyPreset (xml.get(), values);
    // The reset patch becomes the user's current values, and the saved voice count is cleared with
    // it.
    panel->setCurrentValues (values.data());
    panel->resetSavedVoiceCount();
    return true;
}
