/*
 * Drives the lesson-pack box on the home screen of a started shell, with a user named Ada already
 * set up. The fixture points the global resources path at a Resources folder inside the test's
 * home and puts it back in TearDown. addPack writes Challenges/<name>/Master.xml with the pack's
 * name and minimum version. The tests cover the pack list and its menu, the missing-packs alert,
 * switching packs and remembering the choice, refusing too-new or path-like names, the download
 * entry without a service, and folders whose names are not UTF-8.
 */
#include "synthpanel/LessonPackBox.h"

#include "shared/ResourcePaths.h"
#include "shell/ShellTestSupport.h"
#include "support/ForeignNames.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

namespace
{
/** A returning user on the home screen, with lesson packs in a resources folder of the test's own. */
class LessonPackBoxOnJack : public testing::Test
{
protected:
    void SetUp() override
    {
        shell.writeSettings (shell.writeUserFile ("Ada"), true);
        shell.start();
        ASSERT_TRUE (shell.waitForHome());
        ASSERT_NE (box(), nullptr);

        // The global is shared by every test in the process, so its old value is kept here and put
        // back in TearDown.
        savedResourcesPath = gResourcesPath;
        gResourcesPath = resources.getFullPathName() + gPathSeparator;
        // Makes Challenges, and Resources above it, so addPack only has to add pack folders.
        challenges.createDirectory();
    }

    void TearDown() override { gResourcesPath = savedResourcesPath; }

    // A pack with a higher minimum version than the program's, such as 99999 below, is refused
    // when selected.
    void addPack (const juce::String& name, int minimumVersion = 16600)
    {
        auto folder = challenges.getChildFile (name);
        folder.createDirectory();
        juce::XmlElement master ("master");
        master.setAttribute ("name", name);
        master.setAttribute ("minimumVornixVersion", minimumVersion);
        master.writeTo (folder.getChildFile ("Master.xml"));
    }

    LessonPackBox* box() { return shell.top().getLessonPackBox(); }

    juce::String storedPack()
    {
        // Reads the user file as XML. A missing or unparsable file gives an empty name.
        auto props = juce::parseXML (shell.top().getUserProfile().getFile());
        return props != nullptr ? props->getStringAttribute ("currentSection") : juce::String();
    }

    /** Item ids, "|" for separators. */
    static juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            parts.add (it.getItem().isSeparator ? "|" : juce::String (it.getItem().itemID) + (it.getItem().isTicked ? "*" : ""));
        return parts.joinIntoString (" ");
    }

    ShellFixture shell;
    juce::File resources = shell.home.getFolder().getChildFile ("Resources");
    juce::File challenges = resources.getChildFile ("Challenges");
    juce::String savedResourcesPath;
};

TEST_F (LessonPackBoxOnJack, BuiltInPackFirstDownloadEntryLast)
{
    addPack ("Bass Pack");
    addPack ("Arp Pack");
    box()->refreshAndCheckCurrentPack();

    const auto& names = box()->getPackNames();
    // Two added packs, the built-in pack and the download entry make four. The order of the two
    // added packs is left unchecked.
    ASSERT_EQ (names.size(), 4);
    EXPECT_EQ (names[0], "Brimvale") << "listed first although its folder is absent";
    EXPECT_TRUE (names.contains ("Bass Pack") && names.contains ("Arp Pack"));
    EXPECT_EQ (names[3], "Download Lesson Packs...");
    EXPECT_EQ (box()->getLabelText(), "BRIMVALE");
    EXPECT_EQ (describe (box()->buildMenu()), "1* | 2 3 | 4 99");

    // The pack shown, chosen again: nothing happens.
    shell.script->alertTitles.clear();
    // Menu ids are list positions from 1, so 1 is the built-in pack, which is already shown.
    box()->handleMenuChoice (1);
    EXPECT_TRUE (shell.script->alertTitles.isEmpty());
}

TEST_F (LessonPackBoxOnJack, MissingPacksAreReported)
{
    box()->refreshAndCheckCurrentPack();
    // With no pack folders at all, the alert appears and only the built-in pack and the download
    // entry are listed.
    EXPECT_TRUE (shell.script->alertTitles.contains ("Uh Oh! The Lesson Packs are missing"));
    EXPECT_EQ (box()->getPackNames(), juce::StringArray ({ "Brimvale", "Download Lesson Packs..." }));
    EXPECT_EQ (describe (box()->buildMenu()), "1* | 2 99");
}

TEST_F (LessonPackBoxOnJack, SwitchesToAnAddOnPackAndBackAndRemembersIt)
{
    addPack ("Brimvale");
    addPack ("Bass Pack");
    box()->refreshAndCheckCurrentPack();
    // +1 turns the list index into its menu id.
    const int bassItem = box()->getPackNames().indexOf ("Bass Pack") + 1;

    shell.script->alertTitles.clear();
    box()->handleMenuChoice (bassItem);
    EXPECT_EQ (box()->getLabelText(), "BASS PACK");
    EXPECT_EQ (shell.top().getStatusText().substring (0, 7), "Loading");
    EXPECT_EQ (storedPack(), "Bass Pack");
    // The test's resources hold no videos, so the launch video of the new pack shows up as a
    // "Video is missing" alert.
    EXPECT_TRUE (shell.script->alertTitles.contains ("Video is missing")) << "a newly added pack shows its launch video";
    // Switching reloads the home screen, which must be back before the next choice is made.
    ASSERT_TRUE (shell.waitForHome (5000));

    box()->handleMenuChoice (1);
    EXPECT_EQ (box()->getLabelText(), "BRIMVALE");
    ASSERT_TRUE (shell.waitForHome (5000));
    EXPECT_EQ (storedPack(), "Brimvale");
}

TEST_F (LessonPackBoxOnJack, RefusedOrUnknownPackFallsBackToTheBuiltInPack)
{
    addPack ("Brimvale");
    addPack ("Future Pack", 99999);
    box()->refreshAndCheckCurrentPack();

    shell.script->alertTitles.clear();
    // The pack asks for version 99999, so selecting it is refused and the built-in pack stays
    // current, in the header and in the profile.
    box()->selectLessonPack ("Future Pack", false);
    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "Please update Vornix" }));
    EXPECT_EQ (box()->getLabelText(), "BRIMVALE") << "the header names the pack actually shown";
    EXPECT_EQ (shell.top().getUserProfile().getCurrentLessonPack(), "Brimvale");

    // Names from outside must be an installed folder's own name.
    shell.script->alertTitles.clear();
    // A path-like name matches no installed folder's own name, so it is reported as not downloaded
    // and the stored pack stays the same.
    box()->selectLessonPack ("../Challenges/Brimvale", false);
    EXPECT_EQ (shell.script->alertTitles,
               juce::StringArray ({ "../Challenges/Brimvale has not been downloaded yet" }));
    EXPECT_FALSE (shell.top().changeLessonPack ("../Brimvale", false));
    EXPECT_EQ (storedPack(), "Brimvale");
}

TEST_F (LessonPackBoxOnJack, DownloadEntryAsksTheLessonPackService)
{
    box()->refreshAndCheckCurrentPack();
    shell.script->alertTitles.clear();
    // The last list position is the download entry.
    box()->handleMenuChoice (box()->getPackNames().size());

    // No lesson-pack service is set here: the shell says so instead of asking a placeholder.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! shell.script->alertTitles.isEmpty(); }, 15000));
    EXPECT_EQ (shell.script->alertTitles, juce::StringArray ({ "No lesson-pack service is set up" }));
}
} // namespace

// A folder among the packs whose name is no UTF-8 cannot be a pack: the user file and the download
// record name packs in text. It is listed nowhere, and the packs beside it as before.
TEST_F (LessonPackBoxOnJack, AFolderWhoseNameIsNoUtf8IsNoPackAndTheOthersAreListed)
{
    addPack ("Brimvale");
    // Each folder is made from raw bytes, so its name reaches the disk unchanged, without going
    // through juce::String.
    for (const auto& name : getForeignNames())
        ASSERT_TRUE (makeFolderNamed (DiskPath (challenges), name.bytes)) << name.what;
    addPack ("Bass Pack");

    box()->refreshAndCheckCurrentPack();
    EXPECT_EQ (box()->getPackNames(), juce::StringArray ({ "Brimvale", "Bass Pack", "Download Lesson Packs..." }));
    // Here the added pack and the download entry each have their own group: "1* | 2 | 3 99".
    EXPECT_EQ (describe (box()->buildMenu()), "1* | 2 | 3 99");

    // Only such folders: no pack is there.
    challenges.getChildFile ("Brimvale").deleteRecursively();
    challenges.getChildFile ("Bass Pack").deleteRecursively();
    shell.script->alertTitles.clear();
    box()->refreshAndCheckCurrentPack();
    EXPECT_TRUE (shell.script->alertTitles.contains ("Uh Oh! The Lesson Packs are missing"));
    // Once only the non-UTF-8 folders are left, the box acts as if there were no packs at all.
    EXPECT_EQ (box()->getPackNames(), juce::StringArray ({ "Brimvale", "Download Lesson Packs..." }));
}
