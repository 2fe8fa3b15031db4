#include "shell/ModalDriver.h"
#include "synthpanel/PresetBox.h"
#include "synthpanel/PresetFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** A factory ("global") and a user ("local") preset folder in a temporary home. */
class PresetBoxTest : public testing::Test
{
protected:
    PresetBoxTest()
    {
        global.createDirectory();
        local.createDirectory();
    }

    void touch (const juce::File& folder, const juce::String& relativePath)
    {
        auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<Vornix/>");
    }

    std::unique_ptr<PresetBox> makeBox()
    {
        auto box = std::make_unique<PresetBox> ("presetBox", nullptr, global, local);
        box->setSize (188, 25);
        return box;
    }

    static juce::StringArray names (const PresetBox& box)
    {
        juce::StringArray result;
        for (const auto& entry : box.getPresetList())
            result.add (entry.name);
        return result;
    }

    /** The menu as text: items "id:name", ticked "*", submenus "[name ...]", greyed "-". */
    static juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            juce::String text = item.subMenu != nullptr
                                  ? "[" + item.text + (item.isEnabled ? "" : "-") + " " + describe (*item.subMenu) + "]"
                                  : juce::String (item.itemID) + ":" + item.text;
            if (item.isTicked)
                text << "*";
            parts.add (text);
        }
        return parts.joinIntoString (" ");
    }

    ScopedTemporaryHome home;
    juce::File global = home.getFolder().getChildFile ("factory");
    juce::File local = home.getFolder().getChildFile ("Documents/Zumelo/Presets");
};

TEST_F (PresetBoxTest, RootFilesComeFirstSortedWithoutCaseThenFolders)
{
    touch (global, "C.syn");
    touch (global, "b.syn");
    touch (global, "version.txt");
    touch (global, "Bass/x.syn");
    auto box = makeBox();

    EXPECT_EQ (names (*box), juce::StringArray ({ "b", "C", "x" }));
    const auto menu = describe (box->buildMenu());
    EXPECT_TRUE (menu.startsWith ("1:b 2:C [Bass 3:x] ")) << menu;
    EXPECT_TRUE (menu.contains ("[Favorites- ]")) << menu;
    EXPECT_TRUE (local.getChildFile ("User Presets").isDirectory());
    EXPECT_TRUE (local.getChildFile ("Favorites").isDirectory());
}

// Folders come in name order too, whatever order the file system lists them in.
TEST_F (PresetBoxTest, FoldersAreSortedWithoutCase)
{
    for (const auto* path : { "pluck/p.syn", "Bass/b.syn", "Pad/a.syn", "keys/k.syn", "Effects/e.syn" })
        touch (global, path);
    auto box = makeBox();

    EXPECT_EQ (names (*box), juce::StringArray ({ "b", "e", "k", "a", "p" }));
    EXPECT_TRUE (describe (box->buildMenu()).startsWith ("[Bass 1:b] [Effects 2:e] [keys 3:k] [Pad 4:a] [pluck 5:p]"));
}

// Hidden folders are not the student's presets either: the download manager stages and updates
// packs in them, inside the preset folder.
TEST_F (PresetBoxTest, SkipsOnlyExactBookkeepingNamesAndHiddenFilesAndFolders)
{
    touch (local, "VERSION.TXT");
    touch (local, "readme.txt");
    touch (local, ".hidden.syn");
    touch (local, "Pads/.DS_Store");
    touch (local, "Pads/Warm.syn");
    touch (local, "Pads/.cache/Old.syn");
    touch (global, ".vornix-update/Demo/old/Bass Patches/Deep.syn");
    touch (global, ".vornix-download-staging/item-1/unpacked/Pluck.syn");
    auto box = makeBox();

    EXPECT_EQ (names (*box), juce::StringArray ({ "readme", "VERSION", "Warm" }));
    const auto menu = describe (box->buildMenu());
    EXPECT_FALSE (menu.contains ("[.")) << menu;
}

TEST_F (PresetBoxTest, FoldersListDeeperFoldersBeforeTheirOwnFiles)
{
    touch (local, "Keys/Old/a.syn");
    touch (local, "Keys/z.syn");
    local.getChildFile ("Keys/Empty").createDirectory();
    local.getChildFile ("Outer/Inner").createDirectory();
    local.getChildFile ("User Presets").createDirectory();
    local.getChildFile ("Favorites").createDirectory();
    auto box = makeBox();

    EXPECT_EQ (names (*box), juce::StringArray ({ "a", "z" }));

    // An empty folder is greyed; a folder holding only an empty folder is not.
    const auto menu = describe (box->buildMenu());
    EXPECT_TRUE (menu.contains ("[Empty- ]"));
    EXPECT_TRUE (menu.contains ("[Outer [Inner- ]]"));
    EXPECT_TRUE (menu.contains ("1:a]"));
    EXPECT_TRUE (menu.contains ("2:z]"));
}

TEST_F (PresetBoxTest, StepsWrapAndFallBackToTheDefaultPreset)
{
    touch (global, "One.syn");
    touch (local, "Two.syn");
    touch (local, "RUDA Vodevozuz Erer.syn");
    auto box = makeBox();
    ASSERT_EQ (names (*box), juce::StringArray ({ "One", "RUDA Vodevozuz Erer", "Two" }));

    juce::String path, name;
    box->getNextPresetPath (path, name);
    EXPECT_EQ (name, "One");
    box->getPreviousPresetPath (path, name);
    EXPECT_EQ (name, "Two") << "previous from the first wraps to the last";
    box->getNextPresetPath (path, name);
    EXPECT_EQ (name, "One") << "next from the last wraps to the first";
    EXPECT_EQ (box->getLabelText(), "One");

    box->setCurrentPresetPath (home.getFolder().getChildFile ("elsewhere.syn").getFullPathName());
    box->getNextPresetPath (path, name);
    EXPECT_EQ (name, "RUDA Vodevozuz Erer");
    EXPECT_EQ (path, local.getChildFile ("RUDA Vodevozuz Erer.syn").getFullPathName());

    box->setCurrentPresetPath ({});
    box->getPreviousPresetPath (path, name);
    EXPECT_EQ (name, "Two") << "previous without a current preset is the last";
}

TEST_F (PresetBoxTest, ChoiceTicksItemAndItsFolders)
{
    touch (global, "Same.syn");
    touch (local, "Bass/Same.syn");
    touch (local, "Bass/Sub.syn");
    auto box = makeBox();

    EXPECT_EQ (box->findPresetPath ("Same"), global.getChildFile ("Same.syn").getFullPathName())
        << "the first in menu order: global before local";
    EXPECT_EQ (box->findPresetPath ("same"), "");

    box->handleMenuChoice (3);
    EXPECT_EQ (box->getLabelText(), "Sub");
    EXPECT_EQ (box->getCurrentPresetPath(), local.getChildFile ("Bass/Sub.syn").getFullPathName());
    EXPECT_TRUE (describe (box->buildMenu()).contains ("[Bass 2:Same 3:Sub*]*"));

    box->handleMenuChoice (0);
    EXPECT_EQ (box->getLabelText(), "Sub") << "dismissing changes nothing";
}

TEST_F (PresetBoxTest, NoPresetsGiveAnEmptyMenuAndEmptySteps)
{
    global.deleteRecursively();
    auto box = makeBox();
    EXPECT_EQ (box->getPresetList().size(), 0);

    // A preset loaded from elsewhere keeps its name: with nothing to step to, a step changes nothing.
    box->setLabelText ("My Patch");
    box->setCurrentPresetName ("My Patch");
    box->setCurrentPresetPath ("/somewhere/My Patch.syn");

    for (int step : { 1, -1 })
    {
        juce::String path, name;
        if (step > 0)
            box->getNextPresetPath (path, name);
        else
            box->getPreviousPresetPath (path, name);

        EXPECT_TRUE (path.isEmpty());
        EXPECT_TRUE (name.isEmpty());
        EXPECT_EQ (box->getLabelText(), "My Patch");
        EXPECT_EQ (box->getCurrentPresetPath(), "/somewhere/My Patch.syn");
    }
}
namespace
{
/** A screen around the box that, as the synthesizer's screen does, loads only what reads as a preset;
    it keeps the names of the files it was given, in order. */
class PresetReadingScreen : public juce::Component,
                            public PresetLoader
{
public:
    bool loadChosenPreset (const juce::File& presetFile, Refusal) override
    {
        tried.add (presetFile.getFileNameWithoutExtension());
        return PresetFile::read (presetFile) != nullptr;
    }

    juce::StringArray tried;
};
} // namespace

// Stepping passes over the files that do not load, once round the list at most: the box names only
// what loaded, and one alert names the files passed over that the student has not been told of; a
// step where nothing loads leaves the box as it was and says so, once for the step.
TEST_F (PresetBoxTest, StepsPassOverFilesThatDoNotLoadAndTellOfThemOnce)
{
    const auto write = [this] (const juce::String& name, bool preset) {
        ASSERT_TRUE (local.getChildFile (name).replaceWithText (preset ? "<Vornix/>" : "shopping list"));
    };
    write ("A.syn", true);
    write ("B.syn", false);
    write ("C.txt", false);
    write ("D.syn", true);
    global.deleteRecursively();
    auto box = makeBox();
    PresetReadingScreen screen;
    screen.addAndMakeVisible (*box);
    ASSERT_EQ (names (*box), juce::StringArray ({ "A", "B", "C", "D" }));

    struct Step
    {
        int step;
        const char* named;          // what the box names after it, and answers
        const char* tried;          // the files the screen was given, in order
        juce::StringArray alerts;   // title | message
    };
    const Step steps[] = {
        { 1, "A", "A", {} },
        { 1, "D", "B C D", { "Some files are not Vornix presets | The arrows passed over B.syn, C.txt." } },
        { 1, "A", "A", {} },
        { -1, "D", "D", {} },
        { -1, "A", "C B A", {} },
        { -1, "D", "D", {} },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.step > 0 ? "next to " : "previous to ") + s.named);
        screen.tried.clear();
        ModalDriver driver;
        juce::String path, name;
        if (s.step > 0)
            box->getNextPresetPath (path, name);
        else
            box->getPreviousPresetPath (path, name);

        juce::StringArray alerts;
        for (int i = 0; i < driver.alertTitles.size(); ++i)
            alerts.add (driver.alertTitles[i] + " | " + driver.alertMessages[i]);
        EXPECT_EQ (alerts, s.alerts);
        EXPECT_EQ (screen.tried.joinIntoString (" "), s.tried);
        EXPECT_EQ (name, s.named);
        EXPECT_EQ (box->getLabelText(), s.named);
        EXPECT_EQ (path, local.getChildFile (juce::String (s.named) + ".syn").getFullPathName());
    }

    // One refused file alone is named in the title; round the list, the preset the box names is the
    // last one tried.
    write ("A.syn", false);
    {
        screen.tried.clear();
        ModalDriver driver;
        juce::String path, name;
        box->getNextPresetPath (path, name);
        EXPECT_EQ (driver.alertTitles, juce::StringArray ({ "A.syn is not a Vornix preset" }));
        EXPECT_EQ (driver.alertMessages, juce::StringArray ({ "The arrows passed over it." }));
        EXPECT_EQ (screen.tried.joinIntoString (" "), "A B C D");
        EXPECT_EQ (name, "D");
    }

    // Nothing loads: the box keeps its preset, and each step says so once.
    write ("D.syn", false);
    for (int step : { 1, -1 })
    {
        SCOPED_TRACE (step);
        screen.tried.clear();
        ModalDriver driver;
        juce::String path, name;
        if (step > 0)
            box->getNextPresetPath (path, name);
        else
            box->getPreviousPresetPath (path, name);

        EXPECT_EQ (screen.tried.size(), 4) << "once round the list";
        EXPECT_EQ (driver.alertTitles, juce::StringArray ({ "No preset to step to" }));
        EXPECT_TRUE (path.isEmpty() && name.isEmpty());
        EXPECT_EQ (box->getLabelText(), "D");
        EXPECT_EQ (box->getCurrentPresetPath(), local.getChildFile ("D.syn").getFullPathName());
    }
}
} // namespace
