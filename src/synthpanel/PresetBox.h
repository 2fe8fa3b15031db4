#pragma once

#include "controls/CustomBox.h"
#include "controls/CustomBoxLabel.h"
#include "controls/MyComboBox.h"
#include "platform/FolderListing.h"
#include "synthpanel/PresetLoader.h"

#include <memory>
#include <vector>
#include <optional>

/*  The preset chooser of the standalone synthesizer screen. It looks like a
    combo box but shows a menu built from a tree of preset files that it scans
    from two folders: the companion plug-in's factory folder ("global", usually
    absent here) and the user's preset folder under Documents ("local"). Every
    file is an item, every subfolder a submenu. A choice shows the preset's
    name once the screen's preset handler has loaded it; previous and next
    step through the same list with wrap-around, passing over files that do
    not load (at most once round the list, never reloading the preset on the
    panel) and telling of each such file once while the box lives. A file gone
    since the list was read is told as gone, and the list read again. Message
    thread only.
*/
class PresetBox : public MyComboBox,
                  public CustomBox
{
public:
    /** The preset the screen starts with and the one stepping falls back to. */
    static constexpr const char* kDefaultPresetName = "RUDA Vodevozuz Erer";

    /** A preset file as the scan found it. A name that is not UTF-8 (a file from a disk that met
        an older system) is listed under its readable text and opened by its bytes. */
    struct PresetEntry
    {
        /** The file's name without extension, as text. */
        juce::String name;
        /** The file's full path as text, by which the screen names the current preset. */
        juce::String path;
        /** The file itself, by the bytes of its path. */
        DiskPath file;
    };

    /** The factory library, shipped beside the program with the other resources; packs install their presets here. */
    static juce::File getFactoryPresetFolder();

    /** The user's favourite patches, a folder of the user's preset folder: the box makes it, so
        its submenu is there from the start, and the lessons save favourites into it. */
    static juce::File getFavoritesFolder (const juce::File& presetFolder);

    PresetBox (const juce::String& name, const juce::Image* backgroundImages);

    /** Builds the box on other folders than the program's own (used by tests). */
    PresetBox (const juce::String& name, const juce::Image* backgroundImages, const juce::File& globalFolder,
               const juce::File& localFolder);
    ~PresetBox() override;

    juce::String findPresetPath (const juce::String& name) const;
    /** Steps to the neighbouring preset and loads it, passing over files the screen refuses and
        files gone since the list was read, on to the next one that loads, never as far as the
        preset on the panel: once one has loaded, the box names it and `path` and `name` are its
        own. One alert names the gone files and the refused ones passed over that it has not told
        of before, and a step that met a gone file reads the list again; when none loads, the box
        and the panel stay as they were, both are empty, and one alert says so. */
    void getNextPresetPath (juce::String& path, juce::String& name);
    void getPreviousPresetPath (juce::String& path, juce::String& name);
    void refreshPresetList();

    void setLabelText (const juce::String& text);
    juce::String getLabelText() const { return presetLabel->getText(); }
    void setCurrentPresetPath (const juce::String& path);
    void setCurrentPresetName (const juce::String& name) { currentPresetName = name; }
    juce::String getCurrentPresetPath() const { return currentPresetPath; }
    juce::String getCurrentPresetName() const { return currentPresetName; }

    const juce::Array<PresetEntry>& getPresetList() const { return presetList; }
    const juce::XmlElement& getHierarchy() const { return *hierarchy; }

    /** The menu exactly as a click shows it. */
    juce::PopupMenu buildMenu();

    /** Loads item `itemId` and makes it current once it has loaded (0: dismissed, nothing happens);
        a file gone since the list was read is told as gone, and the list read again. */
    void handleMenuChoice (int itemId);

    void showPopup() override;
    void mouseDown (const juce::MouseEvent&) override;
    void labelMouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    void initialise();
    void scanRootFolder (const DiskPath& folder, juce::XmlElement* node);
    void scanFolder (const DiskPath& folder, juce::XmlElement* parent);
    void addPresetFiles (const DiskPath& folder, juce::XmlElement* node);
    bool addPresetItems (juce::XmlElement* node, juce::PopupMenu& menu);
    bool addFolderSubmenus (juce::XmlElement* node, juce::PopupMenu& menu);
    /** What became of a file the box tried to load. */
    enum class ChoiceOutcome
    {
        loaded,
        refused,
        gone
    };

    /** Loads the preset through the enclosing screen, then makes it current and names it; the box
        stays unchanged when the screen refused the file or the file is gone. */
    ChoiceOutcome choosePreset (const PresetEntry& entry, PresetLoader::Refusal refusal);

    /** The files one step passed over, by the bytes of their paths: names that read alike stay apart. */
    struct PassedOverFiles
    {
        std::vector<DiskPath> refused, gone;
    };

    /** Moves `step` (1 or -1) through the list with wrap-around to the next preset that loads. */
    void stepPreset (int step, juce::String& path, juce::String& name);
    /** Tries the entries from `start` on, `step` apart, up to the preset on the panel, each file
        once a step: the first one that loads, made current. */
    std::optional<PresetEntry> tryRound (int start, int step, PassedOverFiles& passedOver);
    /** Where a step starts: from no preset the first or last entry, from a listed one its
        neighbour, from one the list does not hold the default preset; -1 when there is none. */
    int findStepStart (int step) const;
    int indexOfFile (const DiskPath& file) const;
    /** One alert for a step: the refused files it passed over (those not told of before) and the
        gone ones, or that no file loaded (`stepped` false; no other file, `fromListedPreset`). */
    void tellOfPassedOverFiles (const PassedOverFiles& passedOver, bool stepped, bool fromListedPreset);

    juce::File globalFolder, localFolder;
    std::unique_ptr<juce::XmlElement> hierarchy;
    juce::Array<PresetEntry> presetList;
    int itemCounter = 0;
    juce::String currentPresetPath, currentPresetName;
    /** The current preset's file, by the bytes of its path: names that read alike stay apart. */
    DiskPath currentPresetFile;
    /** The refused files the student has been told of: a step passes over them quietly. */
    std::vector<DiskPath> refusedFilesTold;
    std::unique_ptr<CustomBoxLabel> presetLabel;
    juce::Image arrowImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
};
