#include "synthpanel/PresetBox.h"

#include "controls/ControlImages.h"
#include "controls/MyAlertWindow.h"
#include "gui/TranslatedSentence.h"
#include "platform/PlatformFolders.h"
#include "synthpanel/PresetHandler.h"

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

/** The folder's visible children of one kind in name order, letter case ignored (as the desktop
    lists them). Hidden ones are never presets: the download manager stages and updates packs in
    hidden folders here. */
juce::Array<juce::File> findSortedChildren (const juce::File& folder, int whatToFind)
{
    auto children = folder.findChildFiles (whatToFind | juce::File::ignoreHiddenFiles, false, "*");
    std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().toUpperCase() < b.getFullPathName().toUpperCase();
    });
    return children;
}

bool isSkippedFileName (const juce::String& name)
{
    return name == "version.txt" || name == ".DS_Store";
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
        scanRootFolder (globalFolder, node);
        hierarchy->addChildElement (node);
    }

    if (localFolder.getFullPathName().isNotEmpty() && localFolder.isDirectory())
    {
        auto* node = new juce::XmlElement ("local");
        scanRootFolder (localFolder, node);
        hierarchy->addChildElement (node);
    }
}

void PresetBox::scanRootFolder (const juce::File& folder, juce::XmlElement* node)
{
    addPresetFiles (folder, node);
    scanFolder (folder, node);
}

void PresetBox::addPresetFiles (const juce::File& folder, juce::XmlElement* node)
{
    for (const auto& file : findSortedChildren (folder, juce::File::findFiles))
    {
        if (isSkippedFileName (file.getFileName()))
            continue;

        auto* preset = node->createNewChildElement ("preset");
        preset->setAttribute ("name", file.getFileNameWithoutExtension());
        preset->setAttribute ("path", file.getFullPathName());
        presetList.add ({ file.getFileNameWithoutExtension(), file.getFullPathName() });
    }
}

void PresetBox::scanFolder (const juce::File& folder, juce::XmlElement* parent)
{
    for (const auto& subfolder : findSortedChildren (folder, juce::File::findDirectories))
    {
        auto* dir = new juce::XmlElement ("dir");
        dir->setAttribute ("name", subfolder.getFileName());
        dir->setAttribute ("path", subfolder.getFullPathName());

        if (! findSortedChildren (subfolder, juce::File::findDirectories).isEmpty())
            scanFolder (subfolder, dir);

        addPresetFiles (subfolder, dir);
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

bool PresetBox::choosePreset (const PresetEntry& entry, PresetLoader::Refusal refusal)
{
    // A refused file leaves the box naming the preset that is still on the panel.
    if (auto* loader = findParentComponentOfClass<PresetLoader>())
    {
        if (! loader->loadChosenPreset (juce::File (entry.path), refusal))
        {
            if (refusal == PresetLoader::Refusal::told)
                refusedFilesTold.addIfNotAlreadyThere (entry.path);
            return false;
        }
    }

    currentPresetPath = entry.path;
    currentPresetName = entry.name;
    setLabelText (currentPresetName);
    return true;
}

void PresetBox::getNextPresetPath (juce::String& path, juce::String& name)
{
    stepPreset (1, path, name);
}

void PresetBox::getPreviousPresetPath (juce::String& path, juce::String& name)
{
    stepPreset (-1, path, name);
}

int PresetBox::indexOfPath (const juce::String& path) const
{
    for (int i = 0; i < presetList.size(); ++i)
        if (presetList.getReference (i).path == path)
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

    if (const int index = indexOfPath (currentPresetPath); index >= 0)
        return (index + step + count) % count;

    // Without the default preset there is no file to step to either.
    const auto defaultPath = findPresetPath (kDefaultPresetName);
    return defaultPath.isNotEmpty() ? indexOfPath (defaultPath) : -1;
}

void PresetBox::stepPreset (int step, juce::String& path, juce::String& name)
{
    path = {};
    name = {};

    const int start = findStepStart (step);

    // Nothing to step to: the current preset and its name stay as they are.
    if (start < 0)
        return;

    // A file that is not a preset (notes, a preset of another program) is passed over, so the
    // presets beyond it stay in reach; once round the list, the current preset is the last tried.
    const int count = presetList.size();
    juce::StringArray refusedPaths;

    for (int tried = 0; tried < count; ++tried)
    {
        const auto entry = presetList[((start + tried * step) % count + count) % count];

        if (choosePreset (entry, PresetLoader::Refusal::leftToChooser))
        {
            path = entry.path;
            name = entry.name;
            break;
        }

        refusedPaths.add (entry.path);
    }

    tellOfRefusedFiles (refusedPaths, path.isNotEmpty());
}

void PresetBox::tellOfRefusedFiles (const juce::StringArray& refusedPaths, bool stepped)
{
    juce::String title, message;

    if (! stepped)
    {
        title = TRANS ("No preset to step to");
        message = TRANS ("None of the files in the preset folders is a Vornix preset, so the sound stays as it was.");
    }
    else
    {
        juce::StringArray names;
        for (const auto& refused : refusedPaths)
            if (! refusedFilesTold.contains (refused))
                names.add (juce::File (refused).getFileName());

        if (names.isEmpty())
            return;

        if (names.size() == 1)
        {
            title = translateWithName ("<file> is not a Vornix preset", "file", names[0]);
            message = TRANS ("The arrows passed over it.");
        }
        else
        {
            title = TRANS ("Some files are not Vornix presets");
            message = translateWithName ("The arrows passed over <files>.", "files", names.joinIntoString (", "));
        }
    }

    for (const auto& refused : refusedPaths)
        refusedFilesTold.addIfNotAlreadyThere (refused);

    // Last: the alert runs a modal loop, and nothing of the box is touched after it.
    bool answer = false;
    MyAlertWindow alert (false, title, "close", message, &answer, "stay");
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
        const bool ticked = child->getStringAttribute ("path") == currentPresetPath;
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

    choosePreset (presetList[itemId - 1], PresetLoader::Refusal::told);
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
