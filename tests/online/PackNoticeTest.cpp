#include "online/OnlineTestSupport.h"
#include "online/PackListRequest.h"

namespace
{
juce::String packText (const juce::String& name, int version, bool withItem = true)
{
    return "<item name=\"" + name + "\" displayName=\"" + name + " Pack\" version=\"" + juce::String (version) + "\">"
           + "<installGroup dir=\"library\" path=\"Challenges/" + name + "\">"
           + (withItem ? "<installItem name=\"L1\" url=\"https://x/1.zip\" size=\"1\"/>" : "")
           + "</installGroup></item>";
}

/** One start-up: a fresh record object over the same file, as at each start of the program. */
juce::String noticeAtStart (const juce::File& recordFile, const juce::String& packs)
{
    const auto list = juce::parseXML ("<download>" + packs + "</download>");
    DownloadRecord record (recordFile);
    const auto notice = chooseNewPackNotice (*list, record);
    return notice ? notice->getTitle() + "|" + notice->getMessage() : juce::String();
}
} // namespace

TEST (PackNoticeTest, NewPacksAreAnnouncedOnceEachOnlyAfterTheWindowHasBeenOpened)
{
    PackFixture fixture;
    const auto file = fixture.getRecordFile();
    const auto packs = packText ("Brimvale", 9) + packText ("Bass", 1) + packText ("Keys", 1) + packText ("..", 1);

    // No tracker yet: nothing is announced as new.
    EXPECT_EQ (juce::String(), noticeAtStart (file, packs));

    // The first download window creates the tracker.
    {
        DownloadRecord record (file);
        record.update ([] (juce::XmlElement& root) { root.createNewChildElement ("NewPackTracker"); return true; });
    }

    EXPECT_EQ (juce::String ("A new Lesson Pack is available!|Bass Pack is available for download. Select "
                             "\"Download Lesson Packs...\" from the Options menu to download."),
               noticeAtStart (file, packs));
    EXPECT_TRUE (noticeAtStart (file, packs).contains ("Keys Pack is available"));
    // The built-in pack and a pack with an unsafe name are never announced.
    EXPECT_EQ (juce::String(), noticeAtStart (file, packs));
}

TEST (PackNoticeTest, AnInstalledPacksUpdateIsAnnouncedOncePerServerVersion)
{
    PackFixture fixture;
    const auto file = fixture.getRecordFile();
    {
        DownloadRecord record (file);
        const auto pack = juce::parseXML (packText ("Bass", 3));
        record.copyPackToRecord (*pack);
        record.recordInstalledItem ("Bass", makeInstallItems (*pack, [] (auto&, auto&, auto&) { return false; })[0]);
        // Recorded but nothing installed: never "updated".
        const auto empty = juce::parseXML (packText ("Keys", 3, false));
        record.copyPackToRecord (*empty);
    }

    EXPECT_EQ (juce::String(), noticeAtStart (file, packText ("Bass", 3) + packText ("Keys", 4)));
    EXPECT_EQ (juce::String ("There's a Lesson Pack update available|Bass Pack has been updated. Select "
                             "\"Download Lesson Packs...\" from the Options menu to update."),
               noticeAtStart (file, packText ("Bass", 4)));
    EXPECT_EQ (juce::String(), noticeAtStart (file, packText ("Bass", 4)));
    EXPECT_TRUE (noticeAtStart (file, packText ("Bass", 5)).contains ("Bass Pack has been updated"));

    DownloadRecord record (file);
    EXPECT_EQ (juce::String ("5"), record.copyTree()->getChildByName ("item")->getStringAttribute ("lastNotifiedVersion"));
}
