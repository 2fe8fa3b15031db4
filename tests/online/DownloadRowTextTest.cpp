#include "controls/ControlTestSupport.h"
#include "controls/MyAlertComponent.h"
#include "gui/TranslatedSentence.h"
#include "online/DownloadRowText.h"
#include "online/packs/PackList.h"
#include "shell/InterfaceLanguage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
        { 1, 10.9f, 10.4f, "continue", "remove", "10 / 11 mb (PAUSED)", 10.4 / 11.4, "", "" },
        { 2, 13.0f, 13.0f, "remove", "", "13 mb (INSTALLED)", 0.9999, "", "" },
        // The installed version is whole: a full bar beside its size.
        { 3, 14.0f, 13.0f, "remove", "update", "13 mb", 0.9999, "Update Available", " (INSTALLED)" },
        // Under 10 MB in tenths, with the pack's own total; never 0 for a pack, which has bytes.
        { 0, 9.9f, 0.0f, "download", "", "9.9 mb", 0.0, "", "" },
        { 0, 10.0f, 0.0f, "download", "", "10 mb", 0.0, "", "" },
        { 0, 0.0f, 0.0f, "download", "", "0.1 mb", 0.0, "", "" },
        { 1, 0.8f, 0.3f, "continue", "remove", "0.3 / 0.8 mb (PAUSED)", 0.3 / 0.8, "", "" },
        // An item of less than a tenth missing still shows as missing, in text and bar alike.
        { 1, 1.15f, 1.1f, "continue", "remove", "1.1 / 1.2 mb (PAUSED)", 1.1 / 1.2, "", "" },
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
// and its message whole, in English and in Spanish, with a long pack name and the folders that keep
// its copies too: laid out as the labels lay them out, each takes two lines at most (a third line of
// the message is cut at the bottom).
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
            const AlertText texts[] = { describeRefusedPack ("Bass Sounds for Brimvale Complete", kind),
                                        describeRefusedPack ("Bass Sounds for Brimvale Complete", kind, copiesThatStay),
                                        describeRefusedUpdate ("Bass Sounds for Brimvale Complete", kind) };
            for (const auto& text : texts)
            {
                SCOPED_TRACE (juce::String (language) + ": " + text.message);
                reasons.addIfNotAlreadyThere (text.message.upToFirstOccurrenceOf ("\n", false, false));

                MyAlertComponent alert (false, text.title, "close", text.message, "stay");
                for (auto* label : { alert.titleLabel.get(), alert.messageLabel.get() })
                    EXPECT_LE (ControlTestSupport::layOutAsLabelDraws (*label).lines.size(), 2) << label->getText();
            }
        }
        EXPECT_EQ (juce::numElementsInArray (kinds), reasons.size()) << "each reason in words of its own";
    }
}

// The alerts of an update this machine could not put in place, of the student's files kept beside
// a pack's, and of copies a removal leaves show whole in both languages: each text in two lines at
// most, with a long pack name and long file names.
TEST (DownloadRowTextTest, TheAlertsOfAnUpdateThatStaysAndOfKeptFilesFitInBothLanguages)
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
            describeKeptUserFiles (pack, { "Bass Patches for the Final Challenge (" + TRANS ("your own") + ")",
                                           "Warm Bass (" + TRANS ("your own") + ").syn" }),
            describeRemovedPack (pack, { juce::File ("/home/ada/Documentos/Bass Sounds"),
                                         juce::File ("/usr/share/vornix/Presets/Warm Bass.syn") }),
        };
        for (const auto& text : texts)
        {
            SCOPED_TRACE (juce::String (language) + ": " + text.title + " / " + text.message);
            MyAlertComponent alert (false, text.title, "close", text.message, "stay");
            for (auto* label : { alert.titleLabel.get(), alert.messageLabel.get() })
                EXPECT_LE (ControlTestSupport::layOutAsLabelDraws (*label).lines.size(), 2) << label->getText();
        }
    }
}
