/*
 * Tests the settings document that records the last user, recent folders, crash report names,
 * analytics permission and audio device state, and how failed saves reach the user. The fixture
 * builds a temporary home, a SettingsHolder that points the globals gSettingsFile and gSettingsXml
 * at the default settings file, and a SettingsFile that reports problems to a recording host. A
 * holder must exist before anything reads or writes the document, so most tests begin with
 * startFresh or startWithText. Save failures are posted rather than told at once, so told()
 * delivers pending messages before reading the recorded titles. The last tests run the whole shell
 * for a load-user flow and check version texts.
 */
#include "shell/MainWindow.h"
#include "shell/SettingsFile.h"
#include "shell/ShellTestSupport.h"
#include "support/TestSupport.h"
#include "users/RecordingProblemReportHost.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
    /** A temporary home with the settings holder pointed at its usual settings file, and the
        settings object that saves it, telling failures into `problems`. */
    class SettingsFileTest : public ::testing::Test
    {
    protected:
        // Parses the file on disk on each call, so it shows what was really written rather than
        // gSettingsXml; it returns null when the file is missing or unparsable.
        std::unique_ptr<juce::XmlElement> readBack() const
        {
            return juce::parseXML (gSettingsFile);
        }

        /** What the settings told the user so far, once every report posted has been delivered. */
        juce::StringArray told()
        {
            // Reports are posted and only reach the host once the message queue runs, so without
            // this delivery the titles would lag behind the saves that caused them.
            EXPECT_TRUE (deliverMessagesPostedSoFar());
            return problems.titles;
        }

        // The text is written as plain bytes with "\n" line ends and no byte-order mark, so the
        // holder reads exactly the given text.
        void startWithText (const juce::String& text)
        {
            const auto file = getDefaultSettingsFile();
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));
            // The old holder goes first: assigning straight away would destroy it only after the
            // new one is built, and a holder that is destroyed clears gSettingsXml.
            holder.reset();
            holder = std::make_unique<SettingsHolder> (file);
        }

        // No file exists yet, so ensureSettingsDocument creates a bare users root and writes it.
        void startFresh()
        {
            holder = std::make_unique<SettingsHolder> (getDefaultSettingsFile());
            ensureSettingsDocument();
        }

        /** Stands a folder that holds a file where the settings file is written: every save fails. */
        void blockSaves()
        {
            // After this, gSettingsFile names a directory with a file in it, so a write of the
            // settings file fails. ASSERT here only leaves the helper, so callers wrap it in
            // ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE (gSettingsFile.deleteRecursively());
            ASSERT_TRUE (gSettingsFile.getChildFile ("occupied").create());
        }

        void unblockSaves()
        {
            // Removes the directory and its child, so the next save can create the file again.
            ASSERT_TRUE (gSettingsFile.deleteRecursively());
        }

        void TearDown() override
        {
            holder.reset();
            // The analytics flag is global and would carry into later tests.
            gAnalyticsEnabled = false;
        }

        // Declared first so the temporary home outlives the holder and settings.
        ScopedTemporaryHome home;
        std::unique_ptr<SettingsHolder> holder;
        RecordingProblemReportHost problems;
        // Holds a reference to problems; being declared after it, it is built after and destroyed
        // before the host.
        SettingsFile settings { problems };
    };

    /** A device manager that knows no device types: its saved state is exactly what it was
        given, and no test waits on a sound server. */
    class DevicelessManager : public juce::AudioDeviceManager
    {
    public:
        // With no device types, initialise opens nothing and the saved state is just the setup
        // passed in, or null when none was.
        void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>&) override {}
    };
}

TEST_F (SettingsFileTest, FirstStartCreatesEmptyUsersRoot)
{
    holder = std::make_unique<SettingsHolder> (getDefaultSettingsFile());

    // The holder only names the file; no document exists until ensureSettingsDocument.
    EXPECT_EQ (gSettingsFile, home.getFolder().getChildFile (".config/Vornix/UsersMaster.xml"));
    EXPECT_EQ (gSettingsXml, nullptr);

    ensureSettingsDocument();

    auto saved = readBack();
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->hasTagName ("users"));
    EXPECT_EQ (saved->getNumAttributes(), 0);
    EXPECT_EQ (saved->getNumChildElements(), 0);
    EXPECT_TRUE (gSettingsFile.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // A second call keeps the document it has.
    setLastUser ("/somewhere/kept.syn");
    // The document already exists, so it is kept and the in-memory value survives.
    ensureSettingsDocument();
    EXPECT_EQ (getLastUser(), "/somewhere/kept.syn");
}

TEST_F (SettingsFileTest, ExistingFileIsParsedAndHolderFreesIt)
{
    startWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<users lastUser=\"/home/a/Ann.syn\" lastSavedDirectory=\"/home/a\" analyticsOK=\"true\"/>");

    ASSERT_NE (gSettingsXml, nullptr);
    EXPECT_EQ (getLastUser(), "/home/a/Ann.syn");
    EXPECT_EQ (getLastSavedDirectory(), "/home/a");
    EXPECT_EQ (getLastLoadDirectory(), "");

    // Destroying the holder releases the document and nulls the global.
    holder.reset();
    EXPECT_EQ (gSettingsXml, nullptr);
}

TEST_F (SettingsFileTest, UnreadableFileIsSetAsideAndReplaced)
{
    struct Case { const char* what; juce::String text; };
    // Each case must be refused. The cap case is over the limit because the repeated text alone is
    // kMaximumSettingsFileBytes long before the tag is added.
    const Case cases[] = {
        { "not XML", "this is not xml <<<" },
        { "document type declaration",
          "<?xml version=\"1.0\"?>\n<!DOCTYPE users [<!ENTITY a \"aaaaaaaaaa\">]>\n<users lastUser=\"&a;\"/>" },
        { "larger than the cap", "<users lastUser=\"" + juce::String::repeatedString ("x", (int) kMaximumSettingsFileBytes) + "\"/>" },
        { "another root", "<props username=\"Ann\"><master/></props>" },
        { "cut inside the root's start tag", "<users lastUser=\"/home/a/Ann.syn\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Removing the folder keeps an earlier case's set-aside copy from passing for this case's.
        getDefaultSettingsFile().getParentDirectory().deleteRecursively();
        startWithText (c.text);

        // Set aside and replaced as soon as it is read, so this run's changes are kept.
        ASSERT_NE (gSettingsXml, nullptr);
        auto saved = readBack();
        ASSERT_NE (saved, nullptr);
        EXPECT_TRUE (saved->hasTagName ("users"));
        EXPECT_EQ (saved->getNumAttributes(), 0);

        // The unreadable file keeps its exact text under its own name with ".unreadable" appended.
        const auto setAside = gSettingsFile.getSiblingFile ("UsersMaster.xml.unreadable");
        ASSERT_TRUE (setAside.existsAsFile());
        EXPECT_EQ (setAside.loadFileAsString(), c.text);
    }
}

TEST_F (SettingsFileTest, UserFileMemoryIsWrittenAtOnce)
{
    startFresh();

    const auto userFile = home.getFolder().getChildFile ("Documents/Vornix/Ann.syn");
    // Sets lastUser and lastSavedDirectory and writes at once, leaving lastLoadDirectory unset.
    settings.rememberSavedUserFile (userFile);

    auto saved = readBack();
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("lastUser"), userFile.getFullPathName());
    EXPECT_EQ (saved->getStringAttribute ("lastSavedDirectory"), userFile.getParentDirectory().getFullPathName());
    EXPECT_FALSE (saved->hasAttribute ("lastLoadDirectory"));

    const auto loaded = home.getFolder().getChildFile ("elsewhere/Bob.syn");
    settings.rememberLoadedUserFile (loaded);
    saved = readBack();
    EXPECT_EQ (saved->getStringAttribute ("lastUser"), loaded.getFullPathName());
    EXPECT_EQ (saved->getStringAttribute ("lastLoadDirectory"), loaded.getParentDirectory().getFullPathName());
    EXPECT_EQ (getLastLoadDirectory(), loaded.getParentDirectory().getFullPathName());

    // setLastUser changes only the document; setLastUserAndSave writes it.
    settings.setLastUser ("/not/yet/saved.syn");
    EXPECT_EQ (readBack()->getStringAttribute ("lastUser"), loaded.getFullPathName());
    settings.setLastUserAndSave ("/now/saved.syn");
    EXPECT_EQ (readBack()->getStringAttribute ("lastUser"), "/now/saved.syn");
    EXPECT_TRUE (told().isEmpty());
}

TEST_F (SettingsFileTest, NamingTheLastUserSkipsOnlyWhatTheFileAlreadyHolds)
{
    const juce::String path ("/home/a/Ann.syn");
    // A changed inode is taken as a sign the file was written anew; -1 means stat failed, as for a
    // missing file.
    const auto inodeOf = [] (const juce::File& file) {
        struct stat status {};
        return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 ? (long long) status.st_ino : -1LL;
    };

    struct Case
    {
        const char* what;
        std::function<void()> before;
        bool written;
    };
    // Only a file that already names the path skips the write; a change held in memory only, a
    // file changed since the last save, and a missing file all write.
    const Case cases[] = {
        { "named in memory only", [&] { setLastUser (path); }, true },
        { "the file changed since it was saved",
          [&] {
              setLastUser (path);
              settings.save();
              // Changing the file behind the settings shows that the skip compares against the
              // file on disk, not against what was last saved.
              ASSERT_TRUE (gSettingsFile.replaceWithText ("<users lastUser=\"/elsewhere/Bob.syn\"/>"));
          },
          true },
        { "the file is gone", [&] { setLastUser (path); ASSERT_TRUE (gSettingsFile.deleteFile()); }, true },
        { "the file holds it already", [&] { setLastUser (path); settings.save(); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        getDefaultSettingsFile().getParentDirectory().deleteRecursively();
        startFresh();
        c.before();
        const auto inodeBefore = inodeOf (gSettingsFile);

        settings.setLastUserAndSave (path);

        ASSERT_NE (readBack(), nullptr);
        EXPECT_EQ (readBack()->getStringAttribute ("lastUser"), path);
        EXPECT_EQ (inodeOf (gSettingsFile) != inodeBefore, c.written);
    }

    EXPECT_TRUE (told().isEmpty());
}

TEST_F (SettingsFileTest, FailedWritesAreToldOnceAfterTheCallerReturnsAndKeepTheChange)
{
    startFresh();
    ASSERT_NO_FATAL_FAILURE (blockSaves());

    settings.setLastUserAndSave ("/kept/in/memory.syn");
    EXPECT_EQ (getLastUser(), "/kept/in/memory.syn");
    // Titles are read here without delivering messages, so an empty list proves the report was
    // posted rather than told from inside the save.
    EXPECT_TRUE (problems.titles.isEmpty()) << "nothing is told from inside the caller";
    EXPECT_EQ (told(), juce::StringArray ("Your settings could not be saved"));

    // Each later failure of the run comes after the report was delivered, where a second
    // report could not merge into the first.
    settings.rememberSavedUserFile (juce::File ("/kept/in/memory.syn"));
    // The report for this run has been delivered already, so these failures add nothing.
    EXPECT_EQ (told().size(), 1) << "one report for a run of failures";
    settings.save();
    EXPECT_EQ (told().size(), 1) << "one report for a run of failures";

    // A working write saves what failed before and ends the run.
    ASSERT_NO_FATAL_FAILURE (unblockSaves());
    // The in-memory lastUser from the failed saves is written now, ending the run.
    settings.save();
    ASSERT_NE (readBack(), nullptr);
    EXPECT_EQ (readBack()->getStringAttribute ("lastUser"), "/kept/in/memory.syn");
    EXPECT_EQ (told().size(), 1);

    // A failure that a working write makes good before the report is due is not told.
    ASSERT_NO_FATAL_FAILURE (blockSaves());
    settings.save();
    ASSERT_NO_FATAL_FAILURE (unblockSaves());
    // No messages were delivered between the two saves, so the pending report is dropped when the
    // save succeeds.
    settings.save();
    EXPECT_EQ (told().size(), 1) << "a failure made good is not told";

    ASSERT_NO_FATAL_FAILURE (blockSaves());
    settings.save();
    // A new run of failures gets a report of its own.
    EXPECT_EQ (told().size(), 2) << "the next failure is told again";
}

TEST_F (SettingsFileTest, AFileGoneWithItsReportPendingLeavesTheNextFailureToBeTold)
{
    startFresh();
    ASSERT_NO_FATAL_FAILURE (blockSaves());

    RecordingProblemReportHost othersProblems;
    {
        SettingsFile other { othersProblems };
        // The other SettingsFile fails on the same blocked file and is destroyed with its report
        // pending; that report goes nowhere and does not hold back the fixture's own.
        other.save();
    }

    settings.save();
    EXPECT_EQ (told(), juce::StringArray ("Your settings could not be saved"));
    EXPECT_TRUE (othersProblems.titles.isEmpty()) << "a report goes with its file";
}

TEST_F (SettingsFileTest, CrashReportNames)
{
    startFresh();

    ASSERT_TRUE (gSettingsFile.deleteFile());
    // An empty list still writes the file but creates no crashReports element, so the settings do
    // not count as started.
    settings.addSent ({});
    EXPECT_TRUE (gSettingsFile.existsAsFile()) << "saved also for an empty list";
    EXPECT_FALSE (settings.isStarted());
    EXPECT_EQ (readBack()->getChildByName ("crashReports"), nullptr);

    // Windows and POSIX folder prefixes are stripped to the file name; order and duplicates are
    // kept.
    settings.addSent ({ "C:\\Users\\a\\Logs\\Vornix_1.crash", "/home/a/Logs/Vornix_2.crash", "Vornix_3.crash",
                        "Vornix_3.crash" });

    auto saved = readBack();
    auto* reports = saved->getChildByName ("crashReports");
    ASSERT_NE (reports, nullptr);
    juce::StringArray names;
    for (auto* report : reports->getChildIterator())
        names.add (report->getStringAttribute ("name"));
    EXPECT_EQ (names, juce::StringArray ({ "Vornix_1.crash", "Vornix_2.crash", "Vornix_3.crash", "Vornix_3.crash" }));
    EXPECT_EQ (settings.getSentNames(), names);
    EXPECT_TRUE (told().isEmpty());
}

TEST_F (SettingsFileTest, CreateCrashReportsElementAppendsAndSaves)
{
    startFresh();
    setLastUser ("/a.syn");

    // Appends crashReports and saves, keeping attributes already set in memory.
    settings.start();

    auto saved = readBack();
    ASSERT_NE (saved->getChildByName ("crashReports"), nullptr);
    EXPECT_EQ (saved->getStringAttribute ("lastUser"), "/a.syn");
    EXPECT_TRUE (settings.isStarted());
    EXPECT_TRUE (told().isEmpty());
}

TEST_F (SettingsFileTest, AnalyticsPermissionNeedsExactTrue)
{
    startFresh();

    struct Case { const char* stored; bool enabled; };
    // Only the exact lowercase "true" enables analytics.
    const Case cases[] = { { "true", true }, { "True", false }, { "TRUE", false }, { "false", false }, { "", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        gSettingsXml->setAttribute ("analyticsOK", c.stored);
        readAnalyticsPermission();
        EXPECT_EQ (isAnalyticsEnabled(), c.enabled);
    }

    gSettingsXml->removeAttribute ("analyticsOK");
    readAnalyticsPermission();
    EXPECT_FALSE (isAnalyticsEnabled());

    // Allowing changes only the document in memory: the flag waits for readAnalyticsPermission,
    // and nothing is saved.
    setAnalyticsAllowed();
    EXPECT_FALSE (isAnalyticsEnabled()) << "the flag changes only when the permission is read";
    EXPECT_FALSE (readBack()->hasAttribute ("analyticsOK")) << "allowing does not save";
    readAnalyticsPermission();
    EXPECT_TRUE (isAnalyticsEnabled());

    setAnalyticsRefused();
    readAnalyticsPermission();
    EXPECT_FALSE (isAnalyticsEnabled());
    EXPECT_EQ (gSettingsXml->getStringAttribute ("analyticsOK"), "false");
}

TEST_F (SettingsFileTest, AudioDeviceStateIsReplacedInPlace)
{
    startFresh();
    settings.start();

    DevicelessManager manager;
    juce::XmlElement chosen ("DEVICESETUP");
    chosen.setAttribute ("deviceType", "JACK");
    // Starts the manager from the chosen state with no inputs and two outputs, without picking
    // default devices.
    manager.initialise (0, 2, &chosen, false);
    ASSERT_NE (manager.createStateXml(), nullptr);

    settings.saveAudioDeviceState (manager);
    gSettingsXml->createNewChildElement ("midiAssignments");
    // Saving again after midiAssignments was added shows the element is replaced in place:
    // removing and appending would move DEVICESETUP after midiAssignments.
    settings.saveAudioDeviceState (manager);

    auto saved = readBack();
    // crashReports from start, then the device state, then midiAssignments.
    ASSERT_EQ (saved->getNumChildElements(), 3);
    EXPECT_EQ (saved->getChildElement (0)->getTagName(), "crashReports");
    EXPECT_EQ (saved->getChildElement (1)->getTagName(), "DEVICESETUP");
    EXPECT_EQ (saved->getChildElement (1)->getStringAttribute ("deviceType"), "JACK");
    EXPECT_EQ (saved->getChildElement (2)->getTagName(), "midiAssignments");
    EXPECT_TRUE (told().isEmpty());
    manager.closeAudioDevice();
}

TEST_F (SettingsFileTest, AudioDeviceStateIsNeverStoredEmpty)
{
    // Only default devices: the manager reports no state of its own.
    DevicelessManager manager;
    // No state and default devices asked for: with no device types there is no device, so no
    // state.
    manager.initialise (0, 2, nullptr, true);
    ASSERT_EQ (manager.createStateXml(), nullptr);

    startFresh();
    settings.saveAudioDeviceState (manager);
    EXPECT_EQ (readBack()->getChildByName ("DEVICESETUP"), nullptr) << "no empty element";

    // A saved state stays as it was.
    auto* saved = gSettingsXml->createNewChildElement ("DEVICESETUP");
    saved->setAttribute ("deviceType", "JACK");
    saved->setAttribute ("audioOutputDeviceName", "system");
    // A null state from the manager leaves the stored element as it was.
    settings.saveAudioDeviceState (manager);

    auto back = readBack();
    ASSERT_NE (back->getChildByName ("DEVICESETUP"), nullptr);
    EXPECT_EQ (back->getChildByName ("DEVICESETUP")->getStringAttribute ("audioOutputDeviceName"), "system");
    EXPECT_TRUE (told().isEmpty());
    manager.closeAudioDevice();
}

TEST_F (SettingsFileTest, AudioDevicesStartFromTheSavedState)
{
    startFresh();
    auto* saved = gSettingsXml->createNewChildElement ("DEVICESETUP");
    saved->setAttribute ("deviceType", "JACK");
    settings.save();
    // Snapshot of the file, to prove that starting the devices does not rewrite it.
    const auto before = gSettingsFile.loadFileAsString();

    DevicelessManager manager;
    settings.initialiseAudioDevices (manager);

    auto state = manager.createStateXml();
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getStringAttribute ("deviceType"), "JACK") << "the manager started from the saved state";
    EXPECT_EQ (gSettingsFile.loadFileAsString(), before) << "a saved state is used, not rewritten";
    EXPECT_TRUE (told().isEmpty());
    manager.closeAudioDevice();
}

TEST_F (SettingsFileTest, AudioDevicesWithoutSavedStateStillSave)
{
    startFresh();
    // No file and no DEVICESETUP, so the manager starts without a saved state.
    ASSERT_TRUE (gSettingsFile.deleteFile());

    DevicelessManager manager;
    settings.initialiseAudioDevices (manager);

    auto saved = readBack();
    ASSERT_NE (saved, nullptr) << "the file is written although there was no state";
    EXPECT_EQ (manager.createStateXml(), nullptr);
    EXPECT_EQ (saved->getChildByName ("DEVICESETUP"), nullptr);

    // A state chosen later (the settings dialog) is stored when the dialog closes.
    juce::XmlElement chosen ("DEVICESETUP");
    chosen.setAttribute ("deviceType", "JACK");
    // A state chosen later is stored by the same saveAudioDeviceState call as any other.
    manager.initialise (0, 2, &chosen, false);
    settings.saveAudioDeviceState (manager);
    ASSERT_NE (readBack()->getChildByName ("DEVICESETUP"), nullptr);
    EXPECT_EQ (readBack()->getChildByName ("DEVICESETUP")->getStringAttribute ("deviceType"), "JACK");
    EXPECT_TRUE (told().isEmpty());
    manager.closeAudioDevice();
}

// A user loaded from the menu is remembered in the settings. With the settings folder unwritable the
// student is told once per load, whichever of its saves fails first, through the shell's dialogs,
// and the settings keep it in memory.
TEST (SettingsFileOnJack, ALoadedUserThatCannotBeRememberedIsToldOnce)
{
    ShellFixture shell;
    const auto ada = shell.writeUserFile ("Ada");
    const auto bo = shell.writeUserFile ("Bo");
    shell.writeSettings (ada, true);
    shell.start();
    ASSERT_TRUE (shell.waitForHome());

    struct Case
    {
        const char* what;
        juce::File chosen;
    };
    // The settings name Ada already, so for her only remembering the folder she came from writes;
    // for Bo naming him the last user fails first.
    for (const auto& c : { Case { "the user the settings name", ada }, Case { "another user", bo } })
    {
        SCOPED_TRACE (c.what);
        shell.script->alertTitles.clear();
        shell.script->alertMessages.clear();
        {
            // The settings folder stays unwritable for this scope only, so every save inside it
            // fails.
            ScopedUnwritableFolder unwritable (shell.getSettingsFile().getParentDirectory());
            ASSERT_TRUE (unwritable.isUnwritable());

            // The load command takes the next file from openedFiles as the chooser's answer.
            shell.script->openedFiles.push_back (c.chosen);
            EXPECT_TRUE (shell.top().handleCommand (MainWindow::loadUserCommand));
            ASSERT_TRUE (shell.waitForHome());
            // Settings reports are posted, so they reach the scripted dialogs only after delivery.
            ASSERT_TRUE (deliverMessagesPostedSoFar());

            EXPECT_EQ (shell.top().getUserProfile().getFile(), c.chosen);
            EXPECT_EQ (shell.script->alertTitles, juce::StringArray ("Your settings could not be saved"));
            // The message names the settings file on a line of its own.
            EXPECT_TRUE (shell.script->alertMessages[0].contains ("\n" + shell.getSettingsFile().getFullPathName() + "\n"))
                << shell.script->alertMessages[0];
            EXPECT_EQ (getLastLoadDirectory(), c.chosen.getParentDirectory().getFullPathName()) << "kept in memory";
        }

        // Writable again, the next save writes what was kept and ends the run of failures.
        shell.top().getSettings().save();
        const auto onDisk = juce::parseXML (shell.getSettingsFile());
        ASSERT_NE (onDisk, nullptr);
        EXPECT_EQ (onDisk->getStringAttribute ("lastUser"), c.chosen.getFullPathName());
        EXPECT_EQ (onDisk->getStringAttribute ("lastLoadDirectory"), c.chosen.getParentDirectory().getFullPathName());
    }
}

TEST (ProgramVersion, NumbersAndTexts)
{
    EXPECT_EQ (getVersionString(), "1.6.600");
    EXPECT_EQ (getVersionNumber(), 16600);

    struct Case { int number; const char* text; };
    // The cases split the number into its first digit, second digit and the rest: 1310 gives
    // "1.3.10"; with fewer than three digits the missing parts stay empty, so 7 gives "7..".
    const Case cases[] = { { 16600, "1.6.600" }, { 131, "1.3.1" }, { 100, "1.0.0" }, { 1310, "1.3.10" }, { 0, "0.." },
                           { 7, "7.." } };

    for (const auto& c : cases)
        EXPECT_EQ (versionNumberToString (c.number), c.text) << c.number;
}
