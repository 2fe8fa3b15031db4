#pragma once

#include <memory>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include "online/CrashReportRecord.h"
#include "platform/ProgramVersion.h"
#include "shared/AnalyticsSwitch.h"
#include "shared/SettingsDocument.h"
#include "users/UserSettings.h"

class ProblemReportHost;

/*  The application-wide settings: one XML document ("UsersMaster.xml", root
    "users") parsed once at start-up and kept in memory for the whole run.
    Every change is made on the document and the whole document is written
    back after it. The document, the file and these functions belong to the
    message thread only; the audio thread never touches them.

    The free functions below read the document or change it in memory; none of
    them writes the file, except for the one first write of a fresh document.
    Every other write goes through the SettingsFile object at the end, which
    tells the user when it failed.
*/

/** Largest settings file that is read; a bigger file is treated as unreadable. */
constexpr juce::int64 kMaximumSettingsFileBytes = 4 * 1024 * 1024;

/*  Owns the settings document for the lifetime of the top component: its
    constructor points gSettingsFile at the given path and reads the file when
    it exists. A file that cannot be read, or whose root is not "users", is set
    aside and replaced by a fresh document at once (ensureSettingsDocument).
    The destructor frees the document without writing it.
*/
class SettingsHolder
{
public:
    explicit SettingsHolder (const juce::File& settingsFile);
    ~SettingsHolder();

private:
    JUCE_DECLARE_NON_COPYABLE (SettingsHolder)
};

/** Frees the settings document (gSettingsXml becomes null) without writing it. */
void freeSettings();

/** When there is no document: sets an unreadable settings file aside (renamed beside itself),
    creates an empty "users" root, creates the folder and saves. Otherwise does nothing.
    What matters is the document in memory: when the write fails, the first change that is
    saved through a SettingsFile writes it again and tells the user. */
void ensureSettingsDocument();

juce::String getLastUser();
/** Names the last user in memory only. */
void setLastUser (const juce::String& path);
juce::String getLastSavedDirectory();
juce::String getLastLoadDirectory();

/** The first "crashReports" child of the root, or null. */
juce::XmlElement* getCrashReportsElement();

/** The settings' "email" attribute, unchanged; empty when none is stored. */
juce::String getStoredEmail();

/** Set "analyticsOK" to "true" / "false" in memory only. */
void setAnalyticsAllowed();
void setAnalyticsRefused();

/** gAnalyticsEnabled = ("analyticsOK" is exactly "true"). */
void readAnalyticsPermission();

/*  The settings document above as the rest of the program changes and saves it:
    the user profile, the shell's user and device flows, the preferences, MIDI
    learn and "Send Feedback". Every save made through it that fails is told to
    the user through its problem-report host: "Your settings could not be saved",
    with the file's path. The change stays in the document, and the next save
    writes it again.

    A failure is told after the callback that saved has returned (posted to the
    message thread), never from inside it: a save may come from a timer, such as
    the one that serves MIDI learns, and a dialog's modal loop would run that
    timer again underneath. A run of failed saves is told once, until a save
    through this object works again: a read-only folder would otherwise raise
    an alert for every knob a student learns. A failure that a working save has
    made good before the report is due is not told. The object holds nothing of
    the document; each object tells its own failures, and the program has one,
    which the shell owns. Message thread only.
*/
class SettingsFile final : public UserSettings,
                           public CrashReportRecord,
                           private juce::AsyncUpdater
{
public:
    /** Tells failed saves through `host`, which must outlive this object. */
    explicit SettingsFile (ProblemReportHost& host);

    /** Writes the whole document. */
    void save();
    /** Makes the file the last user and its folder the last folder loaded from; saves. */
    void rememberLoadedUserFile (const juce::File& userFile);
    /** Stores the device manager's state as the root's "DEVICESETUP" child (replaced in place,
        never replaced by an empty element when the manager reports no state) and saves. */
    void saveAudioDeviceState (juce::AudioDeviceManager& manager);
    /** Opens the audio devices from the saved "DEVICESETUP" (2 inputs, 2 outputs, the default
        device when the saved one fails), which writes nothing; without a saved state opens the
        defaults, stores their state when the manager reports one, and saves. */
    void initialiseAudioDevices (juce::AudioDeviceManager& manager);

    // UserSettings
    bool isAvailable() const override;
    juce::String getLastUser() const override;
    void setLastUser (const juce::String& path) override;
    /** Writes nothing when the file on disk already holds exactly what the save would write. */
    void setLastUserAndSave (const juce::String& path) override;
    void rememberSavedUserFile (const juce::File& userFile) override;
    bool isAnalyticsAnswered() const override;
    void storeAnalyticsAnswer (bool allowed) override;
    bool readAnalyticsPermission() override;
    juce::String getStoredEmail() const override;

    // CrashReportRecord ("crashReports" with one "report" per sent file; a file's name is
    // recorded after its last folder separator, "\" or "/")
    bool isStarted() const override;
    void start() override;
    juce::StringArray getSentNames() const override;
    void addSent (const juce::StringArray& paths) override;

private:
    /** Posts the report of a failed save, unless the run of failures it belongs to was told already;
        a save that worked ends the run and withdraws a report still pending. */
    void tellWhenNotSaved (bool saved);
    /** Tells the failed save, on the message thread once the saving callback has returned. */
    void handleAsyncUpdate() override;

    ProblemReportHost& host;
    /** Whether the run of failed saves the last save belongs to has been told, or is about to be. */
    bool failureTold = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
