#include "synthpanel/PresetBox.h"

#include "controls/ControlImages.h"
#include "controls/MyAlertWindow.h"
#include "gui/TranslatedSentence.h"
#include "platform/FolderListing.h"
#include "platform/PlatformFolders.h"
#include "synthpanel/PresetHandler.h"

#include <algorithm>

namespace
{
const juce::Colour kLabelColour { 0xff868686 };

int countPresets (const juce::XmlElement& node)
{
    int count = 0;
    for (auto* child : node.getChildIterator())
        count += child->hasTagName ("preset") ? 1 : countPresets (*child);
    return count;
}

/** A visible entry of a preset folder: the place by its bytes, its name as text. */
struct Child
{
    DiskPath place;
    juce::String name;
    juce::String path;
};

/** The folder's visible children that are folders (`folders`) or anything else, links followed as
    the desktop follows them, in name order with letter case ignored (as the desktop lists them).
    Hidden ones are never presets: the download manager stages and updates packs in hidden folders
    here. Names are read through the checked conversion: one that is not UTF-8 shows readably. */
std::vector<Child> findSortedChildren (const DiskPath& folder, bool folders)
{
    std::vector<Child> children;
    const auto folderPath = folder.getText();
    for (const auto& entry : listFolder (folder).entries)
        if (! entry.isHidden() && (findKindFollowingLink (folder, entry) == EntryKind::folder) == folders)
            children.push_back ({ folder.getChild (entry.name), entry.getText(), folderPath + "/" + entry.getText() });
    // Names that read alike (one of them no UTF-8) keep one order: by their bytes.
    std::sort (children.begin(), children.end(), [] (const Child& a, const Child& b) {
        const auto upperA = a.path.toUpperCase(), upperB = b.path.toUpperCase();
        return upperA != upperB ? upperA < upperB : a.place.getBytes() < b.place.getBytes();
    });
    return children;
}

/** A file name without its extension, as juce::File gives it. */
juce::String withoutExtension (const juce::String& name)
{
    const auto lastDot = name.lastIndexOfChar ('.');
    return lastDot > 0 ? name.substring (0, lastDot) : name;
}

bool isSkippedFileName (const juce::String& name)
{
    return name == "version.txt" || name == ".DS_Store";
}

juce::StringArray fileNamesOf (const std::vector<DiskPath>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getNameText());
    return names;
}

bool holds (const std::vector<DiskPath>& files, const DiskPath& file)
{
    return std::find (files.begin(), files.end(), file) != files.end();
}

void addIfNotHeld (std::vector<DiskPath>& files, const DiskPath& file)
{
    if (! holds (files, file))
        files.push_back (file);
}

/** The sentence that names the files moved or deleted since the preset list was read. */
juce::String describeGoneFiles (const juce::StringArray& goneNames)
{
    return goneNames.size() == 1
             ? translateWithName ("<file> was moved or deleted since the preset list was read.", "file", goneNames[0])
             : translateWithName ("<files> were moved or deleted since the preset list was read.", "files",
                                  goneNames.joinIntoString (", "));
}

/** The title and message of an alert. */
struct AlertText
{
    juce::String title, message;
};

/** The alert that tells of one file moved or deleted since the preset list was read. */
AlertText describeGoneFile (const juce::String& goneName)
{
    return { translateWithName ("<file> is no longer there", "file", goneName),
             TRANS ("It was moved or deleted since the preset list was read. The list has been read again.") };
}

/** What the alert of one step says: the files it passed over that the student has not been told of
    (`refusedNames`, not presets) or that are gone (`goneNames`), or, when nothing loaded
    (`stepped` false), that the sound stays as it was. */
AlertText describePassedOverFiles (const juce::StringArray& refusedNames, const juce::StringArray& goneNames,
                                   bool stepped, bool fromListedPreset)
{
    const auto listReadAgain = TRANS ("The list has been read again.");

    if (! stepped)
    {
        // From a listed preset, the other files were tried; from another (or none), all of them.
        juce::StringArray lines;
        if (fromListedPreset)
            lines.add (TRANS ("No other file in the preset folders is a Vornix preset, so the sound stays as it was."));
        else
            lines.add (TRANS ("None of the files in the preset folders is a Vornix preset, so the sound stays as it was."));
        if (! goneNames.isEmpty())
            lines.addArray ({ describeGoneFiles (goneNames), listReadAgain });
        return { TRANS ("No preset to step to"), lines.joinIntoString ("\n") };
    }

    if (goneNames.isEmpty())
    {
        if (refusedNames.size() == 1)
            return { translateWithName ("<file> is not a Vornix preset", "file", refusedNames[0]),
                     TRANS ("The arrows passed over it.") };

        return { TRANS ("Some files are not Vornix presets"),
                 translateWithName ("The arrows passed over <files>.", "files", refusedNames.joinIntoString (", ")) };
    }

    if (goneNames.size() == 1 && refusedNames.isEmpty())
        return describeGoneFile (goneNames[0]);

    juce::StringArray lines { describeGoneFiles (goneNames), listReadAgain };
    if (refusedNames.size() == 1)
        lines.add (translateWithName ("<file> is not a Vornix preset.", "file", refusedNames[0]));
    else if (! refusedNames.isEmpty())
        lines.add (translateWithName ("<files> are not Vornix presets.", "files", refusedNames.joinIntoString (", ")));
    return { TRANS ("Some files were passed over"), lines.joinIntoString ("\n") };
}

/** The program's one-button alert. Its modal loop runs other events meanwhile, so callers show it
    last and touch nothing of theirs after it. */
void showAlert (const AlertText& text)
{
    bool answer = false;
    MyAlertWindow alert (false, text.title, "close", text.message, &answer, "stay");
}
} // namespace

juce::File PresetBox::getFactoryPresetFolder()
{
    return getProgramResourcesFolder().getChildFile ("Presets");
}

juce::File PresetBox::getFavoritesFolder (const juce::File& presetFolder)
{
    return presetFolder.getChildFile ("Favorites");
}

PresetBox::PresetBox (const juce::String& name, const juce::Image* backgroundImages)
    : PresetBox (name, backgroundImages, getFactoryPresetFolder(),
                 juce::File (PresetHandler::getCompanionPresetFolder()))
{
}

PresetBox::PresetBox (const juce::String& name, const juce::Image* backgroundImages, const juce::File& global,
                      const juce::File& local)
    : MyComboBox (name, backgroundImages, "dark"), globalFolder (global), localFolder (local)
{
    presetLabel = std::make_unique<CustomBoxLabel> ("presetLabel", juce::String(), this);
    addAndMakeVisible (*presetLabel);
    presetLabel->setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    presetLabel->setColour (juce::Label::textColourId, kLabelColour);
    presetLabel->setMouseClickGrabsKeyboardFocus (false);

    arrowImage = ControlImages::load ("shell_chooser_arrow.png");
    initialise();
}

PresetBox::~PresetBox() = default;

void PresetBox::initialise()
{
    if (localFolder != juce::File())
    {
        localFolder.createDirectory();
        localFolder.getChildFile ("User Presets").createDirectory();
        getFavoritesFolder (localFolder).createDirectory();
    }

    hierarchy = std::make_unique<juce::XmlElement> ("presetHeirarchy");
    refreshPresetList();
}

void PresetBox::refreshPresetList()
{
    hierarchy->deleteAllChildElements();
    presetList.clear();

    if (globalFolder.getFullPathName().isNotEmpty() && globalFolder.isDirectory())
    {
        auto* node = new juce::XmlElement ("global");
        scanRootFolder (DiskPath (globalFolder), node);
        hierarchy->addChildElement (node);
    }

    if (localFolder.getFullPathName().isNotEmpty() && localFolder.isDirectory())
    {
        auto* node = new juce::XmlElement ("local");
        scanRootFolder (DiskPath (localFolder), node);
        hierarchy->addChildElement (node);
    }
}

void PresetBox::scanRootFolder (const DiskPath& folder, juce::XmlElement* node)
{
    addPresetFiles (folder, node);
    scanFolder (folder, node);
}

void PresetBox::addPresetFiles (const DiskPath& folder, juce::XmlElement* node)
{
    for (const auto& file : findSortedChildren (folder, false))
    {
        if (isSkippedFileName (file.name))
            continue;

        const auto name = withoutExtension (file.name);
        auto* preset = node->createNewChildElement ("preset");
        preset->setAttribute ("name", name);
        preset->setAttribute ("path", file.path);
        presetList.add ({ name, file.path, file.place });
    }
}

void PresetBox::scanFolder (const DiskPath& folder, juce::XmlElement* parent)
{
    for (const auto& subfolder : findSortedChildren (folder, true))
    {
        auto* dir = new juce::XmlElement ("dir");
        dir->setAttribute ("name", subfolder.name);
        dir->setAttribute ("path", subfolder.path);

        if (! findSortedChildren (subfolder.place, true).empty())
            scanFolder (subfolder.place, dir);

        addPresetFiles (subfolder.place, dir);
        parent->addChildElement (dir);
    }
}

juce::String PresetBox::findPresetPath (const juce::String& name) const
{
    for (const auto& entry : presetList)
        if (entry.name == name)
            return entry.path;

    return {};
}

PresetBox::ChoiceOutcome PresetBox::choosePreset (const PresetEntry& entry, PresetLoader::Refusal refusal)
{
    // A file moved or deleted since the list was read is gone, which is not the same as a file
    // that is no preset: the student is told so, not that it is something else.
    if (! entry.file.existsAsFile())
        return ChoiceOutcome::gone;

    // A refused file leaves the box naming the preset that is still on the panel.
    if (auto* loader = findParentComponentOfClass<PresetLoader>())
    {
        if (! loader->loadChosenPreset (entry.file, refusal))
        {
            if (refusal == PresetLoader::Refusal::told)
                addIfNotHeld (refusedFilesTold, entry.file);
            return ChoiceOutcome::refused;
        }
    }

    currentPresetPath = entry.path;
    currentPresetFile = entry.file;
    currentPresetName = entry.name;
    setLabelText (currentPresetName);
    return ChoiceOutcome::loaded;
}

void PresetBox::getNextPresetPath (juce::String& path, juce::String& name)
{
    stepPreset (1, path, name);
}

void PresetBox::getPreviousPresetPath (juce::String& path, juce::String& name)
{
    stepPreset (-1, path, name);
}

void PresetBox::setCurrentPresetPath (const juce::String& path)
{
    currentPresetPath = path;
    currentPresetFile = DiskPath::fromBytes (path.toStdString());
}

int PresetBox::indexOfFile (const DiskPath& file) const
{
    for (int i = 0; i < presetList.size(); ++i)
        if (presetList.getReference (i).file == file)
            return i;

    return -1;
}

int PresetBox::findStepStart (int step) const
{
    const int count = presetList.size();

    if (count == 0)
        return -1;

    if (currentPresetPath.isEmpty())
        return step > 0 ? 0 : count - 1;

    if (const int index = indexOfFile (currentPresetFile); index >= 0)
        return (index + step + count) % count;

    // Without the default preset there is no file to step to either.
    for (int i = 0; i < count; ++i)
        if (presetList.getReference (i).name == kDefaultPresetName)
            return i;
    return -1;
}

std::optional<PresetBox::PresetEntry> PresetBox::tryRound (int start, int step, PassedOverFiles& passedOver)
{
    // Back at the preset on the panel a round ends: loading it again would throw away the changes
    // the student made to it.
    const int count = presetList.size();
    const int current = currentPresetPath.isEmpty() ? -1 : indexOfFile (currentPresetFile);

    for (int tried = 0; tried < count; ++tried)
    {
        const int index = ((start + tried * step) % count + count) % count;
        if (index == current)
            break;

        const auto entry = presetList[index];
        if (holds (passedOver.refused, entry.file) || holds (passedOver.gone, entry.file))
            continue;

        switch (choosePreset (entry, PresetLoader::Refusal::leftToChooser))
        {
            case ChoiceOutcome::loaded: return entry;
            case ChoiceOutcome::refused: passedOver.refused.push_back (entry.file); break;
            case ChoiceOutcome::gone: passedOver.gone.push_back (entry.file); break;
        }
    }

    return std::nullopt;
}

void PresetBox::stepPreset (int step, juce::String& path, juce::String& name)
{
    path = {};
    name = {};

    const int start = findStepStart (step);

    // Nothing to step to: the current preset and its name stay as they are.
    if (start < 0)
        return;

    // A file that is not a preset (notes, a preset of another program), or one moved or deleted
    // since the list was read, is passed over, so the presets beyond it stay in reach.
    const bool fromListedPreset = currentPresetPath.isNotEmpty() && indexOfFile (currentPresetFile) >= 0;
    PassedOverFiles passedOver;
    auto chosen = tryRound (start, step, passedOver);

    // A gone file shows that the folders changed since the list was read: it is read again, and
    // when nothing loaded, what came meanwhile is tried too, from the same place.
    if (! passedOver.gone.empty())
    {
        refreshPresetList();

        if (! chosen.has_value() && ! presetList.isEmpty())
        {
            const int count = presetList.size();
            const int current = indexOfFile (currentPresetFile);
            chosen = tryRound (current >= 0 ? (current + step + count) % count : (step > 0 ? 0 : count - 1), step,
                               passedOver);
        }
    }

    if (chosen.has_value())
    {
        path = chosen->path;
        name = chosen->name;
    }

    tellOfPassedOverFiles (passedOver, chosen.has_value(), fromListedPreset);
}

void PresetBox::tellOfPassedOverFiles (const PassedOverFiles& passedOver, bool stepped, bool fromListedPreset)
{
    std::vector<DiskPath> untold;
    for (const auto& refused : passedOver.refused)
        if (! holds (refusedFilesTold, refused))
            untold.push_back (refused);

    for (const auto& refused : passedOver.refused)
        addIfNotHeld (refusedFilesTold, refused);

    if (stepped && untold.empty() && passedOver.gone.empty())
        return;

    // Last: the alert runs a modal loop, and nothing of the box is touched after it.
    showAlert (describePassedOverFiles (fileNamesOf (untold), fileNamesOf (passedOver.gone), stepped,
                                        fromListedPreset));
}

void PresetBox::setLabelText (const juce::String& text)
{
    presetLabel->setText (text, juce::dontSendNotification);
}

bool PresetBox::addPresetItems (juce::XmlElement* node, juce::PopupMenu& menu)
{
    bool anyTicked = false;

    for (auto* child : node->getChildWithTagNameIterator ("preset"))
    {
        ++itemCounter;
        // Item k shows entry k - 1 of the list, whose file tells it from one that reads alike.
        const bool ticked = itemCounter <= presetList.size() && presetList.getReference (itemCounter - 1).file == currentPresetFile;
        menu.addItem (itemCounter, child->getStringAttribute ("name"), true, ticked);
        anyTicked = anyTicked || ticked;
    }

    return anyTicked;
}

bool PresetBox::addFolderSubmenus (juce::XmlElement* node, juce::PopupMenu& menu)
{
    bool anyTicked = false;

    for (auto* child : node->getChildWithTagNameIterator ("dir"))
    {
        juce::PopupMenu submenu;
        bool ticked = addFolderSubmenus (child, submenu);
        ticked = addPresetItems (child, submenu) || ticked;

        menu.addSubMenu (TRANS (child->getStringAttribute ("name")), submenu, submenu.getNumItems() > 0,
                         nullptr, ticked, 0);
        anyTicked = anyTicked || ticked;
    }

    return anyTicked;
}

juce::PopupMenu PresetBox::buildMenu()
{
    juce::PopupMenu menu;
    itemCounter = 0;

    auto addPart = [&] (const juce::File& folder, const char* tag) {
        auto* node = hierarchy->getChildByName (tag);
        if (node == nullptr)
            return;

        if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
        {
            addPresetItems (node, menu);
            addFolderSubmenus (node, menu);
        }
        else
        {
            // Keep the ids of the other part pointing at their own entries.
            itemCounter += countPresets (*node);
        }
    };

    addPart (globalFolder, "global");
    addPart (localFolder, "local");
    return menu;
}

void PresetBox::handleMenuChoice (int itemId)
{
    if (itemId < 1 || itemId > presetList.size())
        return;

    const auto entry = presetList[itemId - 1];
    if (choosePreset (entry, PresetLoader::Refusal::told) != ChoiceOutcome::gone)
        return;

    refreshPresetList();
    // Last: the alert runs a modal loop, and nothing of the box is touched after it.
    showAlert (describeGoneFile (juce::File (entry.path).getFileName()));
}

void PresetBox::showPopup()
{
    auto menu = buildMenu();
    if (menu.getNumItems() == 0)
        return;

    showMenuFor (*this, menu, [this] (int itemId) { handleMenuChoice (itemId); });
}

void PresetBox::mouseDown (const juce::MouseEvent&)
{
    pressBox (*this);
}

void PresetBox::labelMouseDown (const juce::MouseEvent& event)
{
    mouseDown (event);
}

void PresetBox::resized()
{
    presetLabel->setBounds (0, 0, getWidth() - 10, getHeight());
}

void PresetBox::paint (juce::Graphics& g)
{
    MyComboBox::paint (g);
    g.drawImageAt (arrowImage, juce::roundToInt (getWidth() * 0.92f), juce::roundToInt (getHeight() * 0.3f));
}
