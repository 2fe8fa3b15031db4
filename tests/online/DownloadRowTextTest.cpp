#include "controls/ControlTestSupport.h"
#include "controls/MyAlertComponent.h"
#include "controls/MyImageButton.h"
#include "gui/TranslatedSentence.h"
#include "online/DownloadRowText.h"
#include "online/PlacesAsFound.h"
#include "online/packs/PackList.h"
#include "shell/InterfaceLanguage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Removed = RemovalOutcome::Result;

/** A REMOVE that came to `result`, leaving the student's `places`, for the reason `failure`. */
RemovalOutcome removalOf (Removed result, const juce::Array<juce::File>& places = {}, const juce::String& failure = {})
{
    RemovalOutcome removal;
    removal.result = result;
    removal.studentsPlaces = places;
    removal.failure = failure;
    return removal;
}
} // namespace

TEST (DownloadRowTextTest, EachStateShowsItsButtonsBarAndLabels)
{
    struct Case
    {
        int state;
        float total, installed;
        const char *primary, *secondary, *barText;
        double barValue;
        const char *secondaryLabel, *nameSuffix;
    };
    const Case cases[] = {
        { 0, 13.0f, 0.0f, "download", "", "13 mb", 0.0, "", "" },
        // The bar fills as far as its text says.
        { 1, 13.0f, 10.4f, "continue", "remove", "10 / 13 mb (PAUSED)", 10.4 / 13.0, "", "" },
        // Out of the pack's size as the other states show it: "10 mb" for 10.9 MB.
        { 1, 10.9f, 10.4f, "continue", "remove", "10 / 10 mb (PAUSED)", 10.4 / 10.9, "", "" },
        { 2, 13.0f, 13.0f, "remove", "", "13 mb (INSTALLED)", 0.9999, "", "" },
        // The installed version is whole: a full bar beside its size.
        { 3, 14.0f, 13.0f, "remove", "update", "13 mb", 0.9999, "Update Available", " (INSTALLED)" },
        // Under 10 MB in tenths, with the pack's own total; never 0 for a pack, which has bytes.
        { 0, 9.9f, 0.0f, "download", "", "9.9 mb", 0.0, "", "" },
        { 0, 10.0f, 0.0f, "download", "", "10 mb", 0.0, "", "" },
        { 0, 0.0f, 0.0f, "download", "", "0.1 mb", 0.0, "", "" },
        { 1, 0.8f, 0.3f, "continue", "remove", "0.3 / 0.8 mb (PAUSED)", 0.3 / 0.8, "", "" },
        // What is still to come is what is missing: five of six items in, the sixth less than a
        // tenth, the figures alike; PAUSED and CONTINUE say that something is missing.
        { 1, 1.2f, 1.2f, "continue", "remove", "1.2 / 1.2 mb (PAUSED)", 0.9999, "", "" },
        { 1, 1.2f, 1.1f, "continue", "remove", "1.1 / 1.2 mb (PAUSED)", 1.1 / 1.2, "", "" },
        { 1, 6.7f, 2.5f, "continue", "remove", "2.5 / 6.7 mb (PAUSED)", 2.5 / 6.7, "", "" },
        { 2, 0.0f, 0.0f, "remove", "", "0.1 mb (INSTALLED)", 0.9999, "", "" },
        { 3, 0.9f, 0.8f, "remove", "update", "0.8 mb", 0.9999, "Update Available", " (INSTALLED)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        const auto display = describeRow (c.state, c.total, c.installed);
        EXPECT_EQ (juce::String (c.primary), display.primaryKind);
        EXPECT_EQ (juce::String (c.secondary), display.secondaryKind);
        EXPECT_EQ (juce::String (c.barText), display.barText);
        EXPECT_NEAR (c.barValue, display.barValue, 1.0e-4);
        EXPECT_EQ (juce::String (c.secondaryLabel), display.secondaryLabel);
        EXPECT_EQ (juce::String (c.nameSuffix), display.nameSuffix);
    }
}

// A pack shows one size in its row, whatever its state: the partly installed row counts out of it,
// and so does the bar while the pack is continued, whatever is installed and however little is
// missing.
TEST (DownloadRowTextTest, APartlyInstalledRowCountsOutOfThePacksSizeAsTheWindowShowsItElsewhere)
{
    for (const auto total : { 0.1f, 0.8f, 1.2f, 6.7f, 9.9f, 10.0f, 10.9f, 13.0f, 125.3f })
    {
        const auto packSize = describeRow (notInstalledRow, total, 0.0f).barText;
        ASSERT_TRUE (packSize.endsWith (" mb"));
        EXPECT_EQ (packSize + " (INSTALLED)", describeRow (installedRow, total, total).barText);

        for (const auto share : { 0.0f, 0.1f, 0.5f, 0.8f, 0.99f, 1.0f })
        {
            const auto installed = cutToTenth (total * share);
            SCOPED_TRACE (juce::String (installed) + " of " + juce::String (total));
            const auto paused = describeRow (partlyInstalledRow, total, installed);
            EXPECT_EQ (" / " + packSize + " (PAUSED)", paused.barText.fromFirstOccurrenceOf (" / ", true, false));
            EXPECT_EQ (formatPackSize (installed), paused.barText.upToFirstOccurrenceOf (" / ", false, false));
            EXPECT_LE (paused.barValue, 0.9999);

            EXPECT_NEAR (total - installed, getMissingMB (total, installed), 1.0e-4);
            const auto toFetch = getMissingMB (total, installed);
            const auto continued = describeProgress (toFetch, toFetch * 0.5f, installed, true, 1000);
            // Less than a tenth arrived leaves the row as it is; once the count shows, it is out of
            // the same size.
            if (continued.changed)
            {
                EXPECT_TRUE (continued.barText.fromFirstOccurrenceOf (" / ", true, false).startsWith (" / " + packSize + " ("))
                    << continued.barText;
            }
        }
    }
}

// An update with every item ready, waiting only for its swap: paused, with nothing still to come,
// in tenths and in whole megabytes alike, and the bar full but not animated.
TEST (DownloadRowTextTest, AnUpdateWaitingOnlyForItsSwapCountsNothingStillToCome)
{
    struct Case
    {
        float ready;
        const char* barText;
    };
    const Case cases[] = {
        { 1.3f, "1.3 / 1.3 mb (PAUSED)" },
        { 0.1f, "0.1 / 0.1 mb (PAUSED)" },
        { 13.0f, "13 / 13 mb (PAUSED)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.barText);
        const auto display = describeUpdateAwaitingSwapRow (c.ready);
        EXPECT_EQ (juce::String ("continue"), display.primaryKind);
        EXPECT_EQ (juce::String ("remove"), display.secondaryKind);
        EXPECT_EQ (juce::String (c.barText), display.barText);
        EXPECT_DOUBLE_EQ (0.9999, display.barValue);
        EXPECT_TRUE (display.secondaryLabel.isEmpty());
        EXPECT_TRUE (display.nameSuffix.isEmpty());
    }
}

TEST (DownloadRowTextTest, RemainingTimeAndMegabytes)
{
    EXPECT_EQ (juce::String ("59 Sec"), formatRemainingTime (59));
    EXPECT_EQ (juce::String ("2 Min"), formatRemainingTime (60));
    EXPECT_EQ (juce::String ("3 Min"), formatRemainingTime (125));
    EXPECT_EQ (juce::String ("12.0"), formatMegabytes (12.0f));
    EXPECT_EQ (juce::String ("3.4"), formatMegabytes (3.4f));
}

TEST (DownloadRowTextTest, ProgressShowsDoneOfTotalWithTimeThenFinishing)
{
    // Nothing arrived yet: the bar keeps "PREPARING".
    EXPECT_FALSE (describeProgress (12.0f, 12.0f, 0.0f, false, 1000).changed);

    // 6 of 12 MB in 3 s: 3 s to go.
    auto shown = describeProgress (12.0f, 6.0f, 0.0f, false, 3000);
    EXPECT_EQ (juce::String ("6.0 / 12 mb (3 Sec)"), shown.barText);
    EXPECT_NEAR (0.5, shown.barValue, 1.0e-6);

    // Near the end of a 12.0 MB download.
    shown = describeProgress (12.0f, 0.0f, 0.0f, false, 6000);
    EXPECT_EQ (juce::String ("12.0 / 12 mb (0 Sec)"), shown.barText);

    // Continued from a partly installed pack: counts from what was installed.
    shown = describeProgress (3.0f, 1.0f, 10.4f, true, 2000);
    EXPECT_EQ (juce::String ("12.0 / 13 mb (1 Sec)"), shown.barText);
    EXPECT_NEAR (12.4 / 13.4, shown.barValue, 1.0e-4);

    // A download under 10 MB counts in tenths, from what a continued one had installed.
    shown = describeProgress (0.8f, 0.3f, 0.0f, false, 1000);
    EXPECT_EQ (juce::String ("0.5 / 0.8 mb (0 Sec)"), shown.barText);
    shown = describeProgress (0.5f, 0.2f, 0.3f, true, 1000);
    EXPECT_EQ (juce::String ("0.6 / 0.8 mb (0 Sec)"), shown.barText);
    EXPECT_NEAR (0.6 / 0.8, shown.barValue, 1.0e-4);

    // More arrived than expected: finishing.
    shown = describeProgress (1.0f, -0.5f, 0.0f, false, 2000);
    EXPECT_EQ (juce::String ("FINISHING"), shown.barText);
    EXPECT_DOUBLE_EQ (1.1, shown.barValue);
}

// The bar's units and times are Spanish in the Spanish interface, like its words.
TEST (DownloadRowTextTest, UnitsAndTimesFollowTheInterfaceLanguage)
{
    installInterfaceLanguage ("es_ES.UTF-8");

    EXPECT_EQ (juce::String ("59 s"), formatRemainingTime (59));
    EXPECT_EQ (juce::String ("3 min"), formatRemainingTime (125));
    EXPECT_EQ (juce::String ("6.0 / 12 MB (3 s)"), describeProgress (12.0f, 6.0f, 0.0f, false, 3000).barText);
    EXPECT_EQ (juce::String ("13 MB"), describeRow (0, 13.0f, 0.0f).barText);
    EXPECT_EQ (juce::String ("10 / 13 MB (EN PAUSA)"), describeRow (1, 13.0f, 10.4f).barText);
    EXPECT_EQ (juce::String ("13 MB (INSTALADO)"), describeRow (2, 13.0f, 13.0f).barText);
    EXPECT_EQ (juce::String ("0.8 MB (INSTALADO)"), describeRow (2, 0.8f, 0.8f).barText);
    EXPECT_EQ (juce::String ("0.3 / 0.8 MB (EN PAUSA)"), describeRow (1, 0.8f, 0.3f).barText);
    EXPECT_EQ (juce::String ("0.5 / 0.8 MB (0 s)"), describeProgress (0.8f, 0.3f, 0.0f, false, 1000).barText);
    installInterfaceLanguage ("C");
}

// The add-on pack the service offers lists well under a megabyte: its row shows its size, not "0".
TEST (DownloadRowTextTest, TheShippedAddOnPackShowsItsSizeInTenths)
{
    const auto entry =
        juce::parseXML (getFixturesFolder().getChildFile ("../../resources/AddOnPacks/Low End/pack-list-entry.xml"));
    ASSERT_NE (nullptr, entry);
    const auto total = getTotalSizeMB (*entry);
    EXPECT_EQ (juce::String ("0.8 mb"), describeRow (notInstalledRow, total, 0.0f).barText);
    EXPECT_EQ (juce::String ("0.8 mb (INSTALLED)"), describeRow (installedRow, total, total).barText);
}

// Whatever the reason, the alert of a pack or an update that can never be installed shows its title
// and its message whole, in English and in Spanish, with a long pack name and the places of the
// student's files that stay too: laid out as the labels lay them out, the title and the reason with
// what follows take two lines at most, and each place that stays one line more, none squeezed.
TEST (DownloadRowTextTest, TheAlertOfAPackThatCanNeverInstallFitsItsTextsInBothLanguages)
{
    using Kind = RefusalKind;
    const Kind kinds[] = { Kind::unreadable, Kind::unsupportedMethod, Kind::encrypted, Kind::damaged, Kind::unsafeName,
                           Kind::doubledName, Kind::specialFile, Kind::tooLarge, Kind::itemMissing };
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };

    for (const auto* language : { "C", "es_ES.UTF-8" })
    {
        installInterfaceLanguage (language);
        juce::StringArray reasons;
        const juce::Array<juce::File> copiesThatStay { juce::File ("/home/ada/Documentos/Bass Sounds"),
                                                       juce::File ("/usr/share/vornix/Presets/Warm Bass.syn") };
        for (const auto kind : kinds)
        {
            struct Told
            {
                AlertText text;
                /** The lines of the places: "You find them here:", then one a place. */
                int placesLines;
            };
            const Told texts[] = {
                { describeRefusedPack ("Bass Sounds for Brimvale Complete", kind, {}, {}), 0 },
                { describeRefusedPack ("Bass Sounds for Brimvale Complete", kind, removalOf (Removed::removed, copiesThatStay), {}),
                  1 + copiesThatStay.size() },
                { describeRefusedUpdate ("Bass Sounds for Brimvale Complete", kind), 0 },
            };
            for (const auto& [text, placesLines] : texts)
            {
                SCOPED_TRACE (juce::String (language) + ": " + text.message);
                reasons.addIfNotAlreadyThere (text.message.upToFirstOccurrenceOf ("\n", false, false));

                MyAlertComponent alert (false, text.title, "close", text.message, "stay");
                EXPECT_LE (ControlTestSupport::layOutAsLabelDraws (*alert.titleLabel).lines.size(), 2);
                const auto message = ControlTestSupport::layOutAsLabelDraws (*alert.messageLabel);
                EXPECT_LE (message.lines.size(), 2 + placesLines) << message.lines.joinIntoString (" | ");
                EXPECT_FALSE (message.squeezed);
            }
        }
        EXPECT_EQ (juce::numElementsInArray (kinds), reasons.size()) << "each reason in words of its own";
    }
}

// The alerts of an update this machine could not put in place, and of a removal that took nothing
// or was left to the next start, show whole in both languages: each text in two lines at most, with
// a long pack name and long file names.
TEST (DownloadRowTextTest, TheAlertsOfAnUpdateThatStaysFitInBothLanguages)
{
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };
    const juce::String pack ("Bass Sounds for Brimvale Complete");
    for (const auto* language : { "C", "es_ES.UTF-8" })
    {
        installInterfaceLanguage (language);
        const AlertText texts[] = {
            describeUpdateNotInstalled (pack, TRANS ("Vornix cannot write its download record.")),
            describeUpdateNotInstalled (pack, translateWithName ("Vornix cannot use the folder <folder>.", "folder",
                                                                 "Resources/.vornix-update")),
            describeUpdateNotInstalled (pack, translateWithName ("Vornix cannot move <file>.", "file", "05 Bass Final Challenge")),
            describeUpdateNotInstalled (pack, translateWithName ("<file> of the update is gone.", "file",
                                                                 "05 Bass Final Challenge")),
            describeRemovedPack (pack, removalOf (Removed::nothingRemoved, {}, TRANS ("Vornix cannot write its download record.")), {}),
            describeRemovedPack (pack, removalOf (Removed::nothingRemoved, {}, translateWithName ("Vornix cannot use the folder <folder>.", "folder",
                                                                                                  "Resources/.vornix-update")), {}),
            describeRemovedPack (pack, removalOf (Removed::finishesAtNextStart, {}, TRANS ("Vornix cannot write its download record.")), {}),
        };
        for (const auto& text : texts)
        {
            SCOPED_TRACE (juce::String (language) + ": " + text.title + " / " + text.message);
            MyAlertComponent alert (false, text.title, "close", text.message, "stay");
            for (const juce::Label* label : { alert.titleLabel.get(), static_cast<juce::Label*> (alert.messageLabel.get()) })
                EXPECT_LE (ControlTestSupport::layOutAsLabelDraws (*label).lines.size(), 2) << label->getText();
        }
    }
}

namespace
{
/** Folders as the program has them: its preset folder inside its own, Documents in the home folder. */
InstallFolders makeProgramLikeFolders()
{
    InstallFolders folders;
    folders.library = juce::File ("/opt/vornix/Resources");
    folders.presets = folders.library.getChildFile ("Presets");
    folders.documents = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Documents");
    return folders;
}

/** What an update of Low End kept of the student's beside the pack, in each kind of place. */
juce::Array<juce::File> makeKeptPlaces (const InstallFolders& folders)
{
    const auto yourOwn = " (" + TRANS ("your own") + ")";
    return { folders.presets.getChildFile ("Low End Bass" + yourOwn),
             folders.documents.getChildFile ("Vornix/Low End Bass" + yourOwn),
             folders.library.getChildFile ("Challenges/Low End/01 First Sounds/05 Bass Final Challenge" + yourOwn),
             folders.library.getChildFile ("Challenges/Low End/01 First Sounds/05 Bass Waves" + yourOwn) };
}

/** The text without its spaces and line breaks: what is left of it whichever way it was broken. */
juce::String withoutBreaks (const juce::String& text)
{
    return text.removeCharacters (" \n");
}
} // namespace

// Every alert that keeps or leaves the student's files (a download's or update's kept files,
// REMOVE's what stays, a refused pack's files that stay, and what a start finished) says where the
// student finds each of them, one place a line: "Presets/..." for the preset chooser's folder,
// "Documents/..." for Documents, the full path for the program's lesson folders.
TEST (DownloadRowTextTest, EveryAlertThatKeepsOrLeavesTheStudentsFilesListsEachPlace)
{
    const auto folders = makeProgramLikeFolders();
    const auto places = makeKeptPlaces (folders);
    const juce::String where ("You find them here:\n"
                              "Presets/Low End Bass (your own)\n"
                              "Documents/Vornix/Low End Bass (your own)\n"
                              "/opt/vornix/Resources/Challenges/Low End/01 First Sounds/05 Bass Final Challenge (your own)\n"
                              "/opt/vornix/Resources/Challenges/Low End/01 First Sounds/05 Bass Waves (your own)");

    struct Case
    {
        AlertText told;
        const char *title, *lead;
    };
    const Case cases[] = {
        { describeKeptUserFiles ("Low End", places, folders), "Your own files are kept beside Low End",
          "They stood where the pack installs its own." },
        { describeRemovedPack ("Low End", removalOf (Removed::removed, places), folders), "Low End is removed",
          "Your own files and changes stay." },
        { describeRemovedPack ("Low End", removalOf (Removed::partlyRemoved, places), folders), "Low End is not wholly removed",
          "Vornix could not remove all of it, and what it could not stays installed. Press Remove to try again.\n"
          "Your own files and changes stay." },
        { describeRefusedPack ("Low End", RefusalKind::encrypted, removalOf (Removed::removed, places), folders),
          "Low End cannot be installed",
          "Its archive is encrypted.\nThe pack's maker must make it again. Your own files stay." },
        { describeRemovedPack ("Low End", removalOf (Removed::finishesAtNextStart, places,
                                                     "Vornix cannot write its download record."), folders),
          "Removing Low End is not finished",
          "Vornix cannot write its download record.\nVornix finishes removing it when it starts next.\n"
          "Your own files and changes stay." },
        { describeFinishedAtStart ("Low End", StartNotice::Kind::updated, places, folders),
          "The update of Low End is finished",
          "The update was cut short. Vornix finished it as it started.\nYour own files are kept beside the pack." },
        { describeFinishedAtStart ("Low End", StartNotice::Kind::removed, places, folders), "Low End is removed",
          "Removing it was cut short. Vornix finished it as it started.\nYour own files and changes stay." },
        // Finished by the run before, which ended while its own alert was up: nothing was cut short
        // but the telling, which the start tells as that alert did.
        { describeFinishedAtStart ("Low End", StartNotice::Kind::updated, places, folders, true),
          "The update of Low End is finished", "Your own files are kept beside the pack." },
        { describeFinishedAtStart ("Low End", StartNotice::Kind::removed, places, folders, true), "Low End is removed",
          "Your own files and changes stay." },
        // A removal that could not take every item never says the pack is removed.
        { describeFinishedAtStart ("Low End", StartNotice::Kind::removed, places, folders, false, true),
          "Low End is not wholly removed",
          "Removing it was cut short. Vornix finished it as it started.\nVornix could not remove all of it, and what it "
          "could not stays installed. Press Remove to try again.\nYour own files and changes stay." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        EXPECT_EQ (juce::String (c.title), c.told.title);
        EXPECT_EQ (juce::String (c.lead) + "\n" + where, c.told.message);
    }

    // A start that finished without keeping anything of the student's says only that.
    EXPECT_EQ (juce::String ("The update was cut short. Vornix finished it as it started."),
               describeFinishedAtStart ("Low End", StartNotice::Kind::updated, {}, folders).message);
    EXPECT_EQ (juce::String(), describeFinishedAtStart ("Low End", StartNotice::Kind::removed, {}, folders, true).message);
    EXPECT_EQ (juce::String ("Its archive is encrypted.\nThe pack's maker must make it again. Nothing of it was kept."),
               describeRefusedPack ("Low End", RefusalKind::encrypted, {}, folders).message);
    EXPECT_EQ (juce::String ("Vornix could not remove all of it, and what it could not stays installed. Press Remove to try again."),
               describeRemovedPack ("Low End", removalOf (Removed::partlyRemoved), folders).message);
    // A removal that took nothing says so and why, and promises nothing of pressing Remove again.
    const auto tookNothing = describeRemovedPack (
        "Low End", removalOf (Removed::nothingRemoved, {}, "Vornix cannot write its download record."), folders);
    EXPECT_EQ (juce::String ("Low End is not removed"), tookNothing.title);
    EXPECT_EQ (juce::String ("Vornix cannot write its download record.\nNothing of it was removed."), tookNothing.message);
    EXPECT_EQ (juce::String ("Its archive is encrypted.\nThe pack's maker must make it again.\n"
                             "Vornix cannot write its download record.\nVornix finishes removing it when it starts next."),
               describeRefusedPack ("Low End", RefusalKind::encrypted,
                                    removalOf (Removed::finishesAtNextStart, {}, "Vornix cannot write its download record."),
                                    folders)
                   .message);
    EXPECT_EQ (juce::String ("Its archive is encrypted.\nThe pack's maker must make it again. Vornix could not remove all of what "
                             "arrived, and what it could not stays. Press Remove to try again.\nYour own files and changes stay.\n")
                   + where,
               describeRefusedPack ("Low End", RefusalKind::encrypted, removalOf (Removed::partlyRemoved, places), folders).message);
}

// The alerts that list the student's places show every line whole in both languages: each place on
// lines of its own, none squeezed, nothing of the text left out, the alert grown to hold them all
// above its button.
TEST (DownloadRowTextTest, TheAlertsThatListPlacesShowEveryLineWholeInBothLanguages)
{
    const ControlTestSupport::ScopedSynthLookAndFeel programLook;
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };
    const auto folders = makeProgramLikeFolders();
    for (const auto* language : { "C", "es_ES.UTF-8" })
    {
        installInterfaceLanguage (language);
        const auto places = makeKeptPlaces (folders);
        const auto shortName = juce::String (language) == "C" ? "en" : "es";
        struct Shown
        {
            AlertText told;
            juce::String screenshot;
        };
        const Shown alerts[] = {
            { describeKeptUserFiles ("Low End", places, folders), juce::String ("alert_kept_files_") + shortName },
            { describeRemovedPack ("Bass Sounds for Brimvale Complete", removalOf (Removed::removed, places), folders),
              juce::String ("alert_removed_pack_") + shortName },
            { describeRemovedPack ("Bass Sounds for Brimvale Complete", removalOf (Removed::partlyRemoved, places), folders),
              juce::String ("alert_pack_not_wholly_removed_") + shortName },
            { describeRefusedPack ("Low End", RefusalKind::unsafeName, removalOf (Removed::removed, places), folders),
              juce::String ("alert_refused_pack_") + shortName },
            { describeRemovedPack ("Bass Sounds for Brimvale Complete",
                                   removalOf (Removed::finishesAtNextStart, places, TRANS ("Vornix cannot write its download record.")),
                                   folders),
              juce::String ("alert_removal_left_for_next_start_") + shortName },
            { describeRefusedPack ("Low End", RefusalKind::unsafeName, removalOf (Removed::partlyRemoved, places), folders),
              juce::String ("alert_refused_pack_not_wholly_removed_") + shortName },
            { describeFinishedAtStart ("Low End", StartNotice::Kind::updated, places, folders),
              juce::String ("alert_update_finished_at_start_") + shortName },
        };
        for (const auto& alert : alerts)
        {
            SCOPED_TRACE (juce::String (language) + ": " + alert.told.title);
            MyAlertComponent shown (false, alert.told.title, "close", alert.told.message, "stay");
            const auto message = ControlTestSupport::layOutAsLabelDraws (*shown.messageLabel);
            EXPECT_FALSE (message.squeezed);
            EXPECT_EQ (withoutBreaks (alert.told.message), withoutBreaks (message.lines.joinIntoString ("\n")));
            for (const auto& place : places)
                EXPECT_TRUE (message.lines.contains (describePlaceAsFound (place, folders)))
                    << "each place on a line of its own: " << describePlaceAsFound (place, folders);

            // Every line shows, above the button, in an alert grown to hold them.
            EXPECT_GE (shown.messageView->getHeight(), shown.messageLabel->getHeight());
            EXPECT_GT (shown.getHeight(), MyAlertComponent::kHeight);
            EXPECT_GE (shown.yesButton->getY(), shown.messageView->getBottom());
            EXPECT_LE (shown.yesButton->getBottom(), shown.getHeight());
            const auto title = ControlTestSupport::layOutAsLabelDraws (*shown.titleLabel);
            EXPECT_LE (title.lines.size(), 2);
            saveScreenshot (shown, alert.screenshot);
        }
    }
}
