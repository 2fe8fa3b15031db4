#include "controls/MyAlertComponent.h"
#include "controls/MyAlertWindow.h"
#include "online/PlacesAsFound.h"
#include "online/packs/DownloadRecord.h"
#include "online/packs/StartNotices.h"
#include "platform/PlatformFolders.h"
#include "shell/InterfaceLanguage.h"
#include "shell/ModalDriver.h"
#include "shell/ModalShellDialogs.h"
#include "shell/ShellTestSupport.h"
#include "support/ProgramResources.h"

#include <gtest/gtest.h>

namespace
{
const juce::String kYourOwn (" (your own)");

/** Where a start that finished Low End's update left the student's files: beside the pack's preset
    folder, its copy in Documents and a lesson folder, each as the record notes it. */
juce::Array<KeptFile> makeStudentsPlaces (const juce::String& yourOwn)
{
    juce::Array<KeptFile> places;
    places.add ({"globalPresets", "Low End Bass" + yourOwn, "Low End Bass"});
    places.add ({"documents", "Vornix/Low End Bass" + yourOwn, "Vornix/Low End Bass"});
    places.add ({"library", "Challenges/Low End/01 First Sounds/05 Bass Final Challenge" + yourOwn,
                 "Challenges/Low End/01 First Sounds/05 Bass Final Challenge"});
    return places;
}

/** Removes what the test put into the program's Resources folder. */
void removeLowEndPlaces (const juce::File& resources)
{
    resources.getChildFile ("Challenges/Low End").deleteRecursively();
    for (const auto& entry : juce::RangedDirectoryIterator (resources.getChildFile ("Presets"), false, "Low End Bass*",
                                                            juce::File::findDirectories))
        entry.getFile().deleteRecursively();
}

/** The record as a start leaves it that finished Low End's update (the pack installed, at its new
    version) and Bass Pack's removal (gone from the record), each with its notice. */
bool writeRecordWithNotices (const juce::File& recordFile, const juce::Array<KeptFile>& places,
                             const InstallFolders& folders)
{
    for (const auto& place : places)
        if (!place.locate (folders).createDirectory().wasOk())
            return false;

    DownloadRecord record (recordFile);
    return record.update (
        [&places] (juce::XmlElement& root)
        {
            auto* item = root.createNewChildElement ("item");
            item->setAttribute ("name", "LowEnd");
            item->setAttribute ("displayName", "Low End");
            item->setAttribute ("version", 101);
            addStartNotice (root, {"LowEnd", StartNotice::Kind::updated, places});
            addStartNotice (root, {"Bass Pack", StartNotice::Kind::removed, {}});
            return true;
        });
}

InstallFolders programFolders (const juce::File& resources)
{
    return {resources, getDocumentsFolder(), resources.getChildFile ("Presets")};
}
} // namespace

// A start that finished a pack's update or removal, which a kill had cut short, tells the student so
// once, when the main window shows: each notice in an alert, with where each file of theirs that the
// update kept beside the pack now is (the preset chooser's folder, Documents, the lesson folder's
// full path). Each notice leaves the record once its alert has been shown, so a kill while the
// second is up tells only that one again; the record keeps all else, and the next start says nothing.
TEST (LessonPackStartNoticeShellOnJack, AStartThatFinishedAnUpdateOrARemovalTellsItOnce)
{
    ScopedProgramResources programResources{getProgramResourcesFolder(), removeLowEndPlaces};
    ShellFixture shell;
    shell.writeSettings (shell.writeUserFile ("Ada"), true);
    const auto folders = programFolders (programResources.resources);
    const auto places = makeStudentsPlaces (kYourOwn);
    ASSERT_TRUE (writeRecordWithNotices (programResources.record, places, folders));

    juce::Array<bool> windowShowing;
    // What the record holds while each alert is up is what a kill then leaves for the next start.
    juce::StringArray noticesWhileShown;
    shell.script->whileAlertShows = [&] {
        windowShowing.add (shell.window != nullptr && shell.window->isShowing());
        juce::StringArray packs;
        for (const auto& notice : readStartNotices (*DownloadRecord (programResources.record).copyTree()))
            packs.add (notice.packName);
        noticesWhileShown.add (packs.joinIntoString (", "));
    };
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.script->alertTitles.size() >= 2; }, 10000))
        << shell.script->alertTitles.joinIntoString (" | ");

    EXPECT_EQ (juce::StringArray ({"The update of Low End is finished", "Bass Pack is removed"}),
               shell.script->alertTitles);
    const auto lesson = programResources.resources.getChildFile (
        "Challenges/Low End/01 First Sounds/05 Bass Final Challenge" + kYourOwn);
    const juce::String updated = "The update was cut short. Vornix finished it as it started.\n"
                                 "Your own files are kept beside the pack.\n"
                                 "You find them here:\n"
                                 "Presets/Low End Bass (your own)\n" +
                                 getDocumentsFolder().getFileName() + "/Vornix/Low End Bass (your own)\n" +
                                 describePlaceAsFound (lesson, folders);
    EXPECT_EQ (juce::StringArray (updated, "Removing it was cut short. Vornix finished it as it started."),
               shell.script->alertMessages);
    EXPECT_EQ (juce::Array<bool> ({true, true}), windowShowing) << "told over the main window";
    EXPECT_EQ (juce::StringArray ({"LowEnd, Bass Pack", "Bass Pack"}), noticesWhileShown)
        << "each notice stays until its own alert has been shown, and goes once it has";

    const auto record = DownloadRecord (programResources.record).copyTree();
    EXPECT_EQ (nullptr, record->getChildByName ("startNotice"));
    EXPECT_NE (nullptr, findRecordItem (*record, "LowEnd")) << "the rest of the record stays";
    for (const auto& place : places)
        EXPECT_TRUE (place.locate (folders).isDirectory()) << place.path;

    // The next start says nothing of it.
    shell.window.reset();
    shell.script->alertTitles.clear();
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    ASSERT_TRUE (waitForTwoTimerPeriods (300));
    EXPECT_FALSE (shell.script->alertTitles.contains ("The update of Low End is finished"))
        << shell.script->alertTitles.joinIntoString (" | ");
    EXPECT_FALSE (shell.script->alertTitles.contains ("Bass Pack is removed"));
}

// The notice as the student sees it, in the program's real alert over its main window, in English
// and in Spanish; in English with a long list, which scrolls inside an alert as tall as the screen.
TEST (LessonPackStartNoticeShellOnJack, TheNoticeShowsOverTheMainWindowInBothLanguages)
{
    const juce::ScopeGuard backToEnglish{[] { installInterfaceLanguage ("C"); }};
    for (const auto* language : {"C", "es_ES.UTF-8"})
    {
        SCOPED_TRACE (language);
        installInterfaceLanguage (language);
        const bool english = juce::String (language) == "C";
        ScopedProgramResources programResources{getProgramResourcesFolder(), removeLowEndPlaces};
        ShellFixture shell;
        shell.writeSettings (shell.writeUserFile ("Ada"), true);
        const auto folders = programFolders (programResources.resources);
        auto places = makeStudentsPlaces (" (" + TRANS ("your own") + ")");
        for (int i = 2; english && i <= 60; ++i)
            places.add (
                {"globalPresets", "Low End Bass " + juce::String (i) + kYourOwn, "Low End Bass " + juce::String (i)});
        ASSERT_TRUE (writeRecordWithNotices (programResources.record, places, folders));

        ModalDriver driver;
        bool scrolls = false, withinScreen = false;
        const auto screenshot = juce::String ("start_notice_") + (english ? "long_list_en" : "es");
        bool pictured = false;
        driver.then<MyAlertWindow> (
            [&] (MyAlertWindow& alert)
            {
                juce::Component::SafePointer<MyAlertComponent> shown (alert.getAlertComponent());
                scrolls = shown->messageView->getVerticalScrollBar().isVisible();
                const auto screen =
                    juce::Desktop::getInstance().getDisplays().getDisplayForRect (alert.getScreenBounds())->userArea;
                withinScreen = screen.contains (alert.getScreenBounds());
                // Without a window manager the main window may still be raised over the alert.
                juce::Timer::callAfterDelay (300,
                                             [shown]
                                             {
                                                 if (shown != nullptr)
                                                     shown->getTopLevelComponent()->toFront (false);
                                             });
                juce::Timer::callAfterDelay (700,
                                             [shown, screenshot, &pictured]
                                             {
                                                 saveScreenshot (captureDisplay(), screenshot);
                                                 pictured = true;
                                                 if (shown != nullptr)
                                                     shown->yesButton->triggerClick();
                                             });
            });
        shell.start (std::make_unique<ModalShellDialogs>());
        ASSERT_TRUE (shell.waitForHome());
        ASSERT_TRUE (pumpMessagesUntil ([&] { return pictured && driver.alertTitles.size() >= 2; }, 15000))
            << driver.alertTitles.joinIntoString (" | ");

        EXPECT_EQ (english ? juce::String ("The update of Low End is finished")
                           : juce::String::fromUTF8 ("La actualización de Low End ha terminado"),
                   driver.alertTitles[0]);
        EXPECT_TRUE (driver.alertMessages[0].contains (english ? "Presets/Low End Bass 60 (your own)"
                                                               : "Presets/Low End Bass (propio)"))
            << driver.alertMessages[0];
        EXPECT_EQ (english, scrolls);
        EXPECT_TRUE (withinScreen);
        shell.window.reset();
    }
}
