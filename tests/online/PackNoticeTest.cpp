#include "controls/ControlTestSupport.h"
#include "controls/MyAlertComponent.h"
#include "online/OnlineTestSupport.h"
#include "online/PackListRequest.h"
#include "shell/InterfaceLanguage.h"
#include "support/TestSupport.h"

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

    EXPECT_EQ (juce::String ("A new Lesson Pack is available!|Bass Pack is available for download.\n"
                             "Download it in Options > \"Download Lesson Packs...\"."),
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
    EXPECT_EQ (juce::String ("There's a Lesson Pack update available|Bass Pack has been updated.\n"
                             "Update it in Options > \"Download Lesson Packs...\"."),
               noticeAtStart (file, packText ("Bass", 4)));
    EXPECT_EQ (juce::String(), noticeAtStart (file, packText ("Bass", 4)));
    EXPECT_TRUE (noticeAtStart (file, packText ("Bass", 5)).contains ("Bass Pack has been updated"));

    DownloadRecord record (file);
    EXPECT_EQ (juce::String ("5"), record.copyTree()->getChildByName ("item")->getStringAttribute ("lastNotifiedVersion"));
}

// The notice of a new pack and of an updated one, in English and in Spanish, with a short and a
// long pack name: the alert shows its message in two whole lines, the pack's news with its name
// and then the way to get it, neither squeezed to fit; the title takes one line, unsqueezed too.
TEST (PackNoticeTest, TheAlertTellsTheNewsAndTheWayToItInTwoWholeLines)
{
    const ControlTestSupport::ScopedSynthLookAndFeel programLook;
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };

    for (const auto* language : { "C", "es_ES.UTF-8" })
    {
        installInterfaceLanguage (language);
        for (const bool isUpdate : { false, true })
        {
            for (const auto* name : { "Low End", "Bass Sounds for Brimvale Complete" })
            {
                const PackNotice notice { isUpdate, name };
                MyAlertComponent alert (false, notice.getTitle(), "close", notice.getMessage(), "stay");
                const auto title = ControlTestSupport::layOutAsLabelDraws (*alert.titleLabel);
                const auto message = ControlTestSupport::layOutAsLabelDraws (*alert.messageLabel);
                SCOPED_TRACE (juce::String (language) + ": " + message.lines.joinIntoString (" | "));

                EXPECT_EQ (message.lines.size(), 2);
                EXPECT_TRUE (message.lines[0].contains (name) && message.lines[0].endsWithChar ('.'));
                EXPECT_TRUE (message.lines[1].endsWithChar ('.'));
                EXPECT_FALSE (message.squeezed);
                EXPECT_EQ (title.lines.size(), 1) << title.lines.joinIntoString (" | ");
                EXPECT_FALSE (title.squeezed) << title.lines.joinIntoString (" | ");

                if (juce::String (name) == "Low End")
                    saveScreenshot (alert, juce::String ("pack_notice_") + (isUpdate ? "update_" : "new_")
                                               + (juce::String (language) == "C" ? "en" : "es"));
            }
        }
    }
}
