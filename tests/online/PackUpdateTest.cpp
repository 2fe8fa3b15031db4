#include "online/OnlineTestSupport.h"
#include "online/PackUpdate.h"

namespace
{
/** Version 1 of a pack: two lessons, and a preset that copies itself into the presets folder. */
const char* kVersion1 =
    "<item name=\"Demo\" displayName=\"Demo Pack\" version=\"1\">"
    "<installGroup dir=\"library\" path=\"Challenges/Demo\">"
    "<installItem name=\"Lesson1\" url=\"https://x/1.zip\" size=\"1\"/>"
    "<installItem name=\"Lesson2\" url=\"https://x/2.zip\" size=\"1\"/>"
    "</installGroup>"
    "<installGroup dir=\"documents\" path=\"Demo/Sounds\">"
    "<installItem name=\"Warm\" url=\"https://x/w.zip\" size=\"1\" fileExtension=\"syn\" copyTo=\"globalPresets\"/>"
    "</installGroup></item>";

/** Version 2: Lesson2 from a new archive, the preset dropped, Lesson3 added in a group of its own. */
const char* kVersion2 =
    "<item name=\"Demo\" displayName=\"Demo Pack\" version=\"2\">"
    "<installGroup dir=\"library\" path=\"Challenges/Demo\">"
    "<installItem name=\"Lesson1\" url=\"https://x/1.zip\" size=\"1\"/>"
    "<installItem name=\"Lesson2\" url=\"https://x/2b.zip\" size=\"1\"/>"
    "</installGroup>"
    "<installGroup dir=\"library\" path=\"Challenges/Demo/Extra\">"
    "<installItem name=\"Lesson3\" url=\"https://x/3.zip\" size=\"1\"/>"
    "</installGroup></item>";

class PackUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        record.copyPackToRecord (*version1);
        for (const auto& item : itemsOf (*version1))
            install (item, "version 1 of " + item.name);

        // The user's own files beside the pack's stay whatever happens.
        fixture.folders.library.getChildFile ("Challenges/Demo/Notes.txt").replaceWithText ("mine");
        fixture.folders.presets.getChildFile ("Mine.syn").replaceWithText ("mine");
    }

    static juce::Array<InstallItem> itemsOf (const juce::XmlElement& pack)
    {
        return makeInstallItems (pack, [] (auto&, auto&, auto&) { return false; });
    }

    InstallItem itemNamed (const juce::XmlElement& pack, const juce::String& name) const
    {
        for (const auto& item : itemsOf (pack))
            if (item.name == name)
                return item;
        ADD_FAILURE() << "no item " << name;
        return {};
    }

    /** Installs `item` as the download thread does: its folder with one file, its copy, its record. */
    void install (const InstallItem& item, const juce::String& text)
    {
        const auto place = fixture.folders.locateItem (item.dir, item.path, item.makeDir, item.getInstalledName());
        ASSERT_TRUE (place.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (place.replaceWithText (text));

        SecondCopy copy;
        if (item.copyTo.isNotEmpty())
        {
            const auto target = fixture.folders.locateItem (item.copyTo, {}, {}, item.getInstalledName());
            copy.whereNothingStood = ! target.exists();
            copy.made = place.copyFileTo (target);
        }
        record.recordInstalledItem ("Demo", item, copy);
    }

    /** The whole fixture's files with their bytes, but for the record file. */
    juce::StringArray describeFiles() const
    {
        juce::StringArray lines;
        for (const auto& line : describeTree (fixture.root))
            if (! line.startsWith ("Resources/" + juce::String (DownloadRecord::kFileName)))
                lines.add (line);
        return lines;
    }

    juce::String describeRecord() const
    {
        return record.copyTree()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    juce::File lesson (const juce::String& path) const
    {
        return fixture.folders.library.getChildFile ("Challenges/Demo").getChildFile (path);
    }

    PackFixture fixture;
    DownloadRecord record { fixture.getRecordFile() };
    const std::unique_ptr<juce::XmlElement> version1 = juce::parseXML (kVersion1);
    const std::unique_ptr<juce::XmlElement> version2 = juce::parseXML (kVersion2);
};
} // namespace

// An update that can never install, given up after it replaced a lesson and added one: every file
// of the installed version, its copy among them, is back byte for byte, and the record is as it was.
TEST_F (PackUpdateTest, AnUpdateGivenUpPutsTheInstalledVersionBackAsItWas)
{
    const auto filesBefore = describeFiles();
    const auto recordBefore = describeRecord();

    PackUpdate update (record, *version2, fixture.folders);
    update.begin();
    EXPECT_TRUE (update.isPending());
    // What the update replaces or drops is set aside, not deleted; Lesson1 stays where it is.
    EXPECT_FALSE (lesson ("Lesson2").exists());
    EXPECT_FALSE (fixture.folders.documents.getChildFile ("Demo/Sounds/Warm.syn").exists());
    EXPECT_FALSE (fixture.folders.presets.getChildFile ("Warm.syn").exists());
    EXPECT_EQ (juce::String ("version 1 of Lesson1"), lesson ("Lesson1").loadFileAsString());

    // A run brings the new Lesson2 and Lesson3, then an archive it refuses.
    record.copyPackToRecord (*version2);
    install (itemNamed (*version2, "Lesson2"), "version 2 of Lesson2");
    install (itemNamed (*version2, "Lesson3"), "version 2 of Lesson3");

    update.abandon();
    EXPECT_FALSE (update.isPending());
    EXPECT_EQ (filesBefore, describeFiles()) << describeFiles().joinIntoString ("\n");
    EXPECT_EQ (recordBefore, describeRecord());
    EXPECT_EQ (3, record.getRowState (*version2)) << "the update is offered again";

    // Given up again, a second try that finds nothing to undo changes nothing.
    update.abandon();
    EXPECT_EQ (filesBefore, describeFiles());
}

// A run the network cut short: the student keeps every lesson (the replaced ones go back where their
// new version has not arrived), the row offers CONTINUE, and the run that completes the update ends
// it: what the new version dropped goes, with its copy, and nothing is left set aside.
TEST_F (PackUpdateTest, ACutShortUpdateKeepsEveryLessonUntilItIsCompleted)
{
    PackUpdate update (record, *version2, fixture.folders);
    update.begin();
    record.copyPackToRecord (*version2);
    install (itemNamed (*version2, "Lesson3"), "version 2 of Lesson3");
    record.setRecordedVersion (*version2);

    update.putBackWherePlacesAreEmpty();
    EXPECT_EQ (juce::String ("version 1 of Lesson2"), lesson ("Lesson2").loadFileAsString());
    EXPECT_TRUE (fixture.folders.presets.getChildFile ("Warm.syn").existsAsFile());
    EXPECT_EQ (1, record.getRowState (*version2));

    // A window opened now does not take the installed version's Lesson2 for the new one.
    record.checkInstalledState (*version2, fixture.folders);
    EXPECT_FALSE (record.isItemRecorded ("Demo", "library", "Challenges/Demo", "Lesson2"));

    // CONTINUE: set aside again before the run, which brings Lesson2 and completes the pack.
    update.setAsideReplacedItems();
    EXPECT_FALSE (lesson ("Lesson2").exists());
    install (itemNamed (*version2, "Lesson2"), "version 2 of Lesson2");
    ASSERT_EQ (2, record.getRowState (*version2));
    update.complete();

    EXPECT_FALSE (update.isPending());
    EXPECT_EQ (juce::String ("version 2 of Lesson2"), lesson ("Lesson2").loadFileAsString());
    EXPECT_EQ (juce::StringArray ({ "Documents", "Documents/Demo", "Outside", "Presets", "Presets/Mine.syn", "Resources",
                                    "Resources/Challenges",
                                    "Resources/Challenges/Demo", "Resources/Challenges/Demo/Extra",
                                    "Resources/Challenges/Demo/Extra/Lesson3", "Resources/Challenges/Demo/Lesson1",
                                    "Resources/Challenges/Demo/Lesson2", "Resources/Challenges/Demo/Notes.txt",
                                    "Resources/localDownloadRecord.xml" }),
               fixture.listTree()) << fixture.listTree().joinIntoString (", ");
    const auto recordText = describeRecord();
    EXPECT_FALSE (recordText.contains ("ByUpdate")) << recordText;
    EXPECT_FALSE (recordText.contains (kPendingUpdateTag)) << recordText;
}

// A pack removed while its update waits for CONTINUE goes whole: the items set aside too.
TEST_F (PackUpdateTest, RemovingAPackWithAPendingUpdateLeavesOnlyTheUsersFiles)
{
    PackUpdate update (record, *version2, fixture.folders);
    update.begin();
    record.copyPackToRecord (*version2);
    install (itemNamed (*version2, "Lesson3"), "version 2 of Lesson3");

    update.abandon();
    EXPECT_TRUE (record.removePack ("Demo", fixture.folders).isEmpty());
    EXPECT_EQ (juce::StringArray ({ "Documents", "Documents/Demo", "Outside", "Presets", "Presets/Mine.syn", "Resources",
                                    "Resources/Challenges", "Resources/Challenges/Demo",
                                    "Resources/Challenges/Demo/Notes.txt", "Resources/localDownloadRecord.xml" }),
               fixture.listTree()) << fixture.listTree().joinIntoString (", ");
}
