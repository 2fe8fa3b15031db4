#pragma once

#include "controls/CustomBox.h"
#include "controls/CustomBoxLabel.h"
#include "controls/MyComboBox.h"

#include <memory>

/*  The preset chooser of the standalone synthesizer screen. It looks like a
    combo box but shows a menu built from a tree of preset files that it scans
    from two folders: the companion plug-in's factory folder ("global", usually
    absent here) and the user's preset folder under Documents ("local"). Every
    file is an item, every subfolder a submenu. A choice shows the preset's
    name once the screen's preset handler has loaded it; previous and next
    step through the same list with wrap-around. Message thread only.
*/
class PresetBox : public MyComboBox,
                  public CustomBox
{
public:
    /** The preset the screen starts with and the one stepping falls back to. */
    static constexpr const char* kDefaultPresetName = "RUDA Vodevozuz Erer";

    struct PresetEntry
    {
        juce::String name;
        juce::String path;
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
    /** Steps to the neighbouring preset and loads it: once it has loaded, the box names it and
        `path` and `name` are its own; a refused one leaves the box as it was and both empty. */
    void getNextPresetPath (juce::String& path, juce::String& name);
    void getPreviousPresetPath (juce::String& path, juce::String& name);
    void refreshPresetList();

    void setLabelText (const juce::String& text);
    juce::String getLabelText() const { return presetLabel->getText(); }
    void setCurrentPresetPath (const juce::String& path) { currentPresetPath = path; }
    void setCurrentPresetName (const juce::String& name) { currentPresetName = name; }
    juce::String getCurrentPresetPath() const { return currentPresetPath; }
    juce::String getCurrentPresetName() const { return currentPresetName; }

    const juce::Array<PresetEntry>& getPresetList() const { return presetList; }
    const juce::XmlElement& getHierarchy() const { return *hierarchy; }

    /** The menu exactly as a click shows it. */
    juce::PopupMenu buildMenu();

    /** Loads item `itemId` and makes it current once it has loaded (0: dismissed, nothing happens). */
    void handleMenuChoice (int itemId);

    void showPopup() override;
    void mouseDown (const juce::MouseEvent&) override;
    void labelMouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    void initialise();
    void scanRootFolder (const juce::File& folder, juce::XmlElement* node);
    void scanFolder (const juce::File& folder, juce::XmlElement* parent);
    void addPresetFiles (const juce::File& folder, juce::XmlElement* node);
    bool addPresetItems (juce::XmlElement* node, juce::PopupMenu& menu);
    bool addFolderSubmenus (juce::XmlElement* node, juce::PopupMenu& menu);
    /** Loads the preset through the enclosing screen, then makes it current and names it;
        answers false, the box unchanged, when the screen refused it. */
    bool choosePreset (const PresetEntry& entry);

    /** Moves `step` (1 or -1) through the list with wrap-around: from no preset to the first or last,
        from one that is not in the list to the default preset. */
    void stepPreset (int step, juce::String& path, juce::String& name);

    juce::File globalFolder, localFolder;
    std::unique_ptr<juce::XmlElement> hierarchy;
    juce::Array<PresetEntry> presetList;
    int itemCounter = 0;
    juce::String currentPresetPath, currentPresetName;
    std::unique_ptr<CustomBoxLabel> presetLabel;
    juce::Image arrowImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
};
