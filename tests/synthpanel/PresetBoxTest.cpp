#include "platform/TreeRemoval.h"
#include "shell/ModalDriver.h"
#include "synthpanel/PresetBox.h"
#include "synthpanel/PresetFile.h"
#include "support/ForeignNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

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
    bool loadChosenPreset (const DiskPath& presetFile, Refusal) override
    {
        tried.add (presetFile.toFile().getFileNameWithoutExtension());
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

    // One refused file alone is named in the title.
    write ("A.syn", false);
    write ("B.syn", true);
    {
        screen.tried.clear();
        ModalDriver driver;
        juce::String path, name;
        box->getNextPresetPath (path, name);
        EXPECT_EQ (driver.alertTitles, juce::StringArray ({ "A.syn is not a Vornix preset" }));
        EXPECT_EQ (driver.alertMessages, juce::StringArray ({ "The arrows passed over it." }));
        EXPECT_EQ (screen.tried.joinIntoString (" "), "A B");
        EXPECT_EQ (name, "B");
    }

    // Nothing else loads: a step goes round the list as far as the preset on the panel and never
    // loads it again (that would undo the student's changes to it, even where its file no longer
    // reads); the box keeps its preset, and each step says so once.
    write ("B.syn", false);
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

        EXPECT_EQ (screen.tried.joinIntoString (" "), step > 0 ? "C D A" : "A D C") << "once round the list";
        EXPECT_EQ (driver.alertTitles, juce::StringArray ({ "No preset to step to" }));
        EXPECT_EQ (driver.alertMessages,
                   juce::StringArray ({ "No other file in the preset folders is a Vornix preset, so the sound stays as it was." }));
        EXPECT_TRUE (path.isEmpty() && name.isEmpty());
        EXPECT_EQ (box->getLabelText(), "B");
        EXPECT_EQ (box->getCurrentPresetPath(), local.getChildFile ("B.syn").getFullPathName());
    }

    // The only file listed is the preset on the panel: there is no other to step to.
    for (const auto& file : { "A.syn", "C.txt", "D.syn" })
        ASSERT_TRUE (local.getChildFile (file).deleteFile());
    box->refreshPresetList();
    {
        screen.tried.clear();
        ModalDriver driver;
        juce::String path, name;
        box->getNextPresetPath (path, name);
        EXPECT_EQ (screen.tried.size(), 0);
        EXPECT_EQ (driver.alertTitles, juce::StringArray ({ "No preset to step to" }));
        EXPECT_EQ (box->getLabelText(), "B");
    }
}

// A file moved or deleted since the list was read is told as gone, never as a file that is no
// preset, and the list is read again: a step passes over it on to the next preset that loads
// (also one that came meanwhile, when nothing of the list as it was loads), a menu choice of it
// changes nothing, and the box names only what loaded.
TEST_F (PresetBoxTest, AFileGoneSinceTheListWasReadIsToldAsGoneAndTheListReadAgain)
{
    const auto write = [this] (const juce::String& name, bool preset) {
        ASSERT_TRUE (local.getChildFile (name).replaceWithText (preset ? "<Vornix/>" : "shopping list"));
    };
    const auto remove = [this] (const juce::String& name) { ASSERT_TRUE (local.getChildFile (name).deleteFile()); };
    for (const auto& name : { "A.syn", "B.syn", "C.syn", "D.syn", "E.syn" })
        write (name, true);
    write ("Notes.txt", false);
    global.deleteRecursively();
    auto box = makeBox();
    PresetReadingScreen screen;
    screen.addAndMakeVisible (*box);

    struct Step
    {
        std::function<void()> meanwhile;  // what changes in the folder before the step
        int step;                         // 0: the menu's item of `chosen`
        const char* chosen;
        const char* named;                // what the box names after it
        const char* tried;                // the files the screen was given, in order
        juce::StringArray alerts;         // title | message
        const char* listAfter;
    };
    const Step steps[] = {
        { [] {}, 1, nullptr, "A", "A", {}, "A B C D E Notes" },
        { [&] { remove ("B.syn"); }, 1, nullptr, "C", "C",
          { "B.syn is no longer there | It was moved or deleted since the preset list was read. The list has been read "
            "again." },
          "A C D E Notes" },
        { [&] { remove ("E.syn"); }, 0, "E", "C", "",
          { "E.syn is no longer there | It was moved or deleted since the preset list was read. The list has been read "
            "again." },
          "A C D Notes" },
        // Nothing left of the list as it was loads; "Bass" came meanwhile, and the step ends there.
        { [&] { remove ("D.syn"); remove ("A.syn"); write ("Bass.syn", true); }, 1, nullptr, "Bass", "Notes Bass",
          { "Some files were passed over | D.syn, A.syn were moved or deleted since the preset list was read.\n"
            "The list has been read again.\nNotes.txt is not a Vornix preset." },
          "Bass C Notes" },
        { [&] { remove ("C.syn"); }, -1, nullptr, "Bass", "Notes",
          { "No preset to step to | No other file in the preset folders is a Vornix preset, so the sound stays as it "
            "was.\nC.syn was moved or deleted since the preset list was read.\nThe list has been read again." },
          "Bass Notes" },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.step > 0 ? "next to " : s.step < 0 ? "previous to " : "menu, then ") + s.named);
        s.meanwhile();
        screen.tried.clear();
        ModalDriver driver;
        juce::String path, name;
        if (s.step > 0)
            box->getNextPresetPath (path, name);
        else if (s.step < 0)
            box->getPreviousPresetPath (path, name);
        else
            box->handleMenuChoice (names (*box).indexOf (s.chosen) + 1);

        juce::StringArray alerts;
        for (int i = 0; i < driver.alertTitles.size(); ++i)
            alerts.add (driver.alertTitles[i] + " | " + driver.alertMessages[i]);
        EXPECT_EQ (alerts, s.alerts);
        EXPECT_EQ (screen.tried.joinIntoString (" "), s.tried);
        EXPECT_EQ (box->getLabelText(), s.named);
        EXPECT_EQ (box->getCurrentPresetPath(), local.getChildFile (juce::String (s.named) + ".syn").getFullPathName());
        EXPECT_EQ (names (*box).joinIntoString (" "), s.listAfter) << "the list as it is read after the step";
    }
}
} // namespace

namespace
{
/** A screen that loads what reads as a preset, and keeps the bytes of the paths it was given. */
class BytesRecordingScreen : public juce::Component,
                             public PresetLoader
{
public:
    bool loadChosenPreset (const DiskPath& presetFile, Refusal) override
    {
        given.push_back (presetFile.getBytes());
        return PresetFile::read (presetFile) != nullptr;
    }

    std::vector<std::string> given;
};
} // namespace

// A preset whose name is no UTF-8 (from a disk that met an older system) is listed under its
// readable name (code page 850), in a folder named so too, and opens by its bytes: never the file
// whose UTF-8 name reads alike, which is an entry of its own, told apart in ticks and steps.
TEST_F (PresetBoxTest, ANameThatIsNoUtf8IsListedReadablyAndOpensByItsBytes)
{
    global.deleteRecursively();
    const DiskPath folder (local);
    for (const auto& name : getForeignNames())
        ASSERT_TRUE (makeFileNamed (folder, name.bytes, "<Vornix/>")) << name.what;
    ASSERT_TRUE (makeFolderNamed (folder, "Bass \xe9t\xe9"));
    ASSERT_TRUE (makeFileNamed (folder.getChild ("Bass \xe9t\xe9"), "Sub.syn", "<Vornix/>"));
    // The file whose UTF-8 name reads as the first one's does, and is no preset.
    ASSERT_TRUE (local.getChildFile (juce::String::fromUTF8 ("\xc3\x87" "cole.syn")).replaceWithText ("shopping list"));

    auto box = makeBox();
    BytesRecordingScreen screen;
    screen.addAndMakeVisible (*box);
    const auto text = [] (const char* utf8) { return juce::String::fromUTF8 (utf8); };
    juce::StringArray listed;
    for (const auto* name : { "a\xe2\x94\x94\xc2\xbb" "b", "Caf\xc3\x9a", "Notes \xe2\x94\x9c", "\xc3\x87" "cole",
                              "\xc3\x87" "cole", "Sub" })
        listed.add (text (name));
    EXPECT_EQ (names (*box), listed);
    EXPECT_TRUE (describe (box->buildMenu()).contains (text ("[Bass \xc3\x9at\xc3\x9a 6:Sub]")))
        << describe (box->buildMenu());

    const auto foreignEcole = folder.getChild ("\x80" "cole.syn").getBytes();
    box->handleMenuChoice (4);
    EXPECT_EQ (screen.given, std::vector<std::string> { foreignEcole });
    EXPECT_EQ (box->getLabelText(), text ("\xc3\x87" "cole"));
    EXPECT_TRUE (describe (box->buildMenu()).contains (text ("4:\xc3\x87" "cole* 5:\xc3\x87" "cole [")));

    // The twin is another file: refused, and the box keeps the one that loaded.
    box->handleMenuChoice (5);
    EXPECT_EQ (screen.given.back(), folder.getChild ("\xc3\x87" "cole.syn").getBytes());
    EXPECT_TRUE (describe (box->buildMenu()).contains (text ("4:\xc3\x87" "cole* 5:\xc3\x87" "cole [")));

    box->handleMenuChoice (6);
    EXPECT_EQ (screen.given.back(), folder.getChild ("Bass \xe9t\xe9").getChild ("Sub.syn").getBytes());
    EXPECT_TRUE (describe (box->buildMenu()).contains (text ("[Bass \xc3\x9at\xc3\x9a 6:Sub*]*")));

    // Stepping goes from the file itself: back from "Sub" passes the twin, which is no preset.
    screen.given.clear();
    juce::String path, name;
    box->getPreviousPresetPath (path, name);
    EXPECT_EQ (screen.given, (std::vector<std::string> { folder.getChild ("\xc3\x87" "cole.syn").getBytes(), foreignEcole }));
    EXPECT_EQ (name, text ("\xc3\x87" "cole"));
    deleteTree (local);
}
