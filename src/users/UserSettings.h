#pragma once

#include <juce_core/juce_core.h>

/*  The application settings a user profile reads and writes: the last user,
    the folder a user file was saved to, the stored e-mail address and the
    answer to the usage-analytics question. The shell's settings file
    implements it on its one document. While no settings document is loaded,
    isAvailable() answers false and the profile remembers nothing there.
    A save that fails is told to the user by the settings themselves; the
    change stays in memory and the next save writes it. Message thread only.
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
    /** Changes the last user and saves, unless the settings file already holds exactly that. */
    virtual void setLastUserAndSave (const juce::String& path) = 0;
    /** Makes a just-saved user file the last user and its folder the folder to save into; saves. */
    virtual void rememberSavedUserFile (const juce::File& userFile) = 0;

    /** Whether the usage-analytics question has been answered on this machine. */
    virtual bool isAnalyticsAnswered() const = 0;
    /** Stores the answer to the usage-analytics question and saves. */
    virtual void storeAnalyticsAnswer (bool allowed) = 0;
    /** Reads the stored answer into the program's analytics switch; true when analytics may be sent. */
    virtual bool readAnalyticsPermission() = 0;

    virtual juce::String getStoredEmail() const = 0;
};
