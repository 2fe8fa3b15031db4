/*
 * Builds the name and folder of a user file's dated backup copy. The day stamp makes repeated
 * backups on one day land on the same file.
 */
#include "users/UserFileBackup.h"

juce::String makeBackupDateStamp (const juce::Time& localTime)
{
    // juce::Time months count from 0, hence the +1: March gives 2, then "03".
    return juce::String (localTime.getMonth() + 1).paddedLeft ('0', 2)
         + juce::String (localTime.getDayOfMonth()).paddedLeft ('0', 2)
         + juce::String (localTime.getYear()).paddedLeft ('0', 4);
}

juce::File getUserBackupFile (const juce::File& userFile, const juce::File& settingsFile, const juce::Time& localTime)
{
    const bool besideSettings = settingsFile.getFullPathName().isNotEmpty() && settingsFile.existsAsFile();

    // A settings path that is set but names no existing file falls back to the user file's folder.
    const auto folder = besideSettings ? settingsFile.getParentDirectory().getChildFile ("User Backups")
                                       : userFile.getParentDirectory().getChildFile ("Vornix User Backups");

    // The name up to its last dot; a name that is all extension (".syn") or has
    // none is kept whole.
    const auto fileName = userFile.getFileName();
    const auto lastDot = fileName.lastIndexOfChar ('.');
    // "student.syn" gives base "student" and the backup "student_backup_03072019.syn". A lastDot
    // of 0 (".syn") keeps the whole name.
    const auto baseName = lastDot > 0 ? fileName.substring (0, lastDot) : fileName;

    return folder.getChildFile (baseName + "_backup_" + makeBackupDateStamp (localTime) + ".syn");
}
