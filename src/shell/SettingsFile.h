#pragma once

#include <memory>
#include <juce_audio_devices/juce_audio_devices.h>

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

    The free functions below write silently and answer whether the write
    worked; a caller hands that answer on to the user. The SettingsFile object
    at the end is the one way the program does so.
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

/** Writes the whole document to gSettingsFile as UTF-8 (the program's XML format) through the safe-write helper.
    Returns false (and logs) when there is no document or the write failed. */
[[nodiscard]] bool saveSettingsFile();

juce::String getLastUser();
void setLastUser (const juce::String& path);
/** Names `path` as the last user and saves; writes nothing when the file on disk already holds
    exactly what the save would write. False (and logged) when the save failed. */
[[nodiscard]] bool setLastUserAndSave (const juce::String& path);
/** Makes the file the last user and its folder the last folder loaded from; saves. False when the save failed. */
[[nodiscard]] bool rememberLoadedUserFile (const juce::File& userFile);
/** Makes the file the last user and its folder the last folder saved to; saves. False when the save failed. */
[[nodiscard]] bool rememberSavedUserFile (const juce::File& userFile);
juce::String getLastSavedDirectory();
juce::String getLastLoadDirectory();

/** The first "crashReports" child of the root, or null. */
juce::XmlElement* getCrashReportsElement();

/** Appends one "report" child per path (its name is the file name after the last folder
    separator), creating "crashReports" when missing; then saves once, also for an empty list.
    False when the save failed. */
[[nodiscard]] bool addCrashReportNames (const juce::StringArray& paths);

/** Appends a new empty "crashReports" child and saves. False when the save failed. */
[[nodiscard]] bool createCrashReportsElement();

/** Stores the device manager's state as the root's "DEVICESETUP" child (replaced in place,
    never replaced by an empty element when the manager reports no state) and saves.
    False when the save failed. */
[[nodiscard]] bool saveAudioDeviceState (juce::AudioDeviceManager& manager);

/** Opens the audio devices from the saved "DEVICESETUP" (2 inputs, 2 outputs, the default
    device when the saved one fails); without a saved state opens the defaults, stores their
    state when the manager reports one, and saves. False when that save failed (or there is no
    document); true when the saved state was used, which writes nothing. */
[[nodiscard]] bool initialiseAudioDevices (juce::AudioDeviceManager& manager);

/** The settings' "email" attribute, unchanged; empty when none is stored. */
juce::String getStoredEmail();

void setAnalyticsAllowed();
void setAnalyticsRefused();

/** gAnalyticsEnabled = ("analyticsOK" is exactly "true"). */
void readAnalyticsPermission();

/*  The settings document above as the rest of the program changes it: the user
    profile, the shell's user and device flows, the preferences, MIDI learn and
    "Send Feedback". Every save made through it that fails is told to the user
    through its problem-report host (the program's alert dialog when it was given
    none): "Your settings could not be saved", with the file's path. The change
    stays in the document, and the next save writes it again.

    A run of failed saves is told once, whoever made them, until a write of the
    settings file works again: a read-only folder would otherwise raise an alert
    for every knob a student learns. The object holds nothing of the document,
    so any number of them may stand for the one document. Message thread only.
*/
class SettingsFile final : public UserSettings,
                           public CrashReportRecord
{
public:
    /** Tells failed saves through `host`, which must outlive this object; null tells them in
        the program's alert dialog. */
    explicit SettingsFile (ProblemReportHost* host = nullptr);

    /** Writes the whole document. */
    void save();
    /** Makes the file the last user and its folder the last folder loaded from; saves. */
    void rememberLoadedUserFile (const juce::File& userFile);
    /** As the free function of the same name, saving through this object. */
    void saveAudioDeviceState (juce::AudioDeviceManager& manager);
    /** As the free function of the same name, saving through this object. */
    void initialiseAudioDevices (juce::AudioDeviceManager& manager);

    // UserSettings
    bool isAvailable() const override;
    juce::String getLastUser() const override;
    void setLastUser (const juce::String& path) override;
    void setLastUserAndSave (const juce::String& path) override;
    void rememberSavedUserFile (const juce::File& userFile) override;
    bool isAnalyticsAnswered() const override;
    void storeAnalyticsAnswer (bool allowed) override;
    bool readAnalyticsPermission() override;
    juce::String getStoredEmail() const override;

    // CrashReportRecord ("crashReports" with one "report" per sent file)
    bool isStarted() const override;
    void start() override;
    juce::StringArray getSentNames() const override;
    void addSent (const juce::StringArray& paths) override;

private:
    /** Tells the user that a save failed, unless the run of failures it belongs to was told already. */
    void tellWhenNotSaved (bool saved);

    ProblemReportHost* host;
};
