#pragma once

#include <juce_core/juce_core.h>

/*  The application settings a user profile reads and writes: the last user,
    the folder a user file was saved to, the stored e-mail address and the
    answer to the usage-analytics question. The shell's settings file
    implements it on its one document. While no settings document is loaded,
    isAvailable() answers false and the profile remembers nothing there.
    Message thread only.
*/
class UserSettings
{
public:
    virtual ~UserSettings() = default;

    /** Whether a settings document is loaded. */
    virtual bool isAvailable() const = 0;

    /** The path of the user file opened last. */
    virtual juce::String getLastUser() const = 0;
    /** Changes the last user in memory only. */
    virtual void setLastUser (const juce::String& path) = 0;
    /** Changes the last user and saves, unless the settings file already holds exactly that;
        false when the save failed (the change stays in memory). */
    virtual bool setLastUserAndSave (const juce::String& path) = 0;
    /** Makes a just-saved user file the last user and its folder the folder to save into; saves.
        False when the save failed. */
    virtual bool rememberSavedUserFile (const juce::File& userFile) = 0;

    /** Whether the usage-analytics question has been answered on this machine. */
    virtual bool isAnalyticsAnswered() const = 0;
    /** Stores the answer to the usage-analytics question and saves; false when the save failed. */
    virtual bool storeAnalyticsAnswer (bool allowed) = 0;
    /** Reads the stored answer into the program's analytics switch; true when analytics may be sent. */
    virtual bool readAnalyticsPermission() = 0;

    virtual juce::String getStoredEmail() const = 0;
};
