#pragma once

#include <memory>
#include <juce_audio_devices/juce_audio_devices.h>

#include "online/CrashReportRecord.h"
#include "platform/ProgramVersion.h"
#include "users/ShellState.h"
#include "users/UserSettings.h"

/*  The application-wide settings: one XML document ("UsersMaster.xml", root
    "users") parsed once at start-up and kept in memory for the whole run.
    Every change is made on the document and the whole document is written
    back after it. The document, the file and these functions belong to the
    message thread only; the audio thread never touches them.
*/

/** The parsed settings document's root element; null until loaded and after shut-down. */
extern std::unique_ptr<juce::XmlElement> gSettingsXml;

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
    creates an empty "users" root, creates the folder and saves. Otherwise does nothing. */
void ensureSettingsDocument();

/** Writes the whole document to gSettingsFile as UTF-8 (the program's XML format) through the safe-write helper.
    Returns false (and logs) when there is no document or the write failed. */
bool saveSettingsFile();

juce::String getLastUser();
void setLastUser (const juce::String& path);
/** Names `path` as the last user and saves; writes nothing when the file on disk already holds
    exactly what the save would write. False (and logged) when the save failed. */
bool setLastUserAndSave (const juce::String& path);
/** Makes the file the last user and its folder the last folder loaded from; saves. False when the save failed. */
bool rememberLoadedUserFile (const juce::File& userFile);
/** Makes the file the last user and its folder the last folder saved to; saves. False when the save failed. */
bool rememberSavedUserFile (const juce::File& userFile);
juce::String getLastSavedDirectory();
juce::String getLastLoadDirectory();

/** The first "crashReports" child of the root, or null. */
juce::XmlElement* getCrashReportsElement();

/** Appends one "report" child per path (its name is the file name after the last folder
    separator), creating "crashReports" when missing; then saves once, also for an empty list. */
void addCrashReportNames (const juce::StringArray& paths);

/** Appends a new empty "crashReports" child and saves. */
void createCrashReportsElement();

/** Stores the device manager's state as the root's "DEVICESETUP" child (replaced in place,
    never replaced by an empty element when the manager reports no state) and saves. */
void saveAudioDeviceState (juce::AudioDeviceManager& manager);

/** Opens the audio devices from the saved "DEVICESETUP" (2 inputs, 2 outputs, the default
    device when the saved one fails); without a saved state opens the defaults, stores their
    state when the manager reports one, and saves. */
void initialiseAudioDevices (juce::AudioDeviceManager& manager);

/** The settings' "email" attribute, unchanged; empty when none is stored. */
juce::String getStoredEmail();

void setAnalyticsAllowed();
void setAnalyticsRefused();

/** gAnalyticsEnabled = ("analyticsOK" is exactly "true"). */
void readAnalyticsPermission();

/*  The settings document above as the user profile and "Send Feedback" see it;
    it holds nothing itself, so any number of them may stand for the one document.
*/
class SettingsFile final : public UserSettings,
                           public CrashReportRecord
{
public:
    // UserSettings
    bool isAvailable() const override;
    juce::String getLastUser() const override;
    void setLastUser (const juce::String& path) override;
    bool setLastUserAndSave (const juce::String& path) override;
    bool rememberSavedUserFile (const juce::File& userFile) override;
    bool isAnalyticsAnswered() const override;
    bool storeAnalyticsAnswer (bool allowed) override;
    bool readAnalyticsPermission() override;
    juce::String getStoredEmail() const override;

    // CrashReportRecord ("crashReports" with one "report" per sent file)
    bool isStarted() const override;
    void start() override;
    juce::StringArray getSentNames() const override;
    void addSent (const juce::StringArray& paths) override;
};
