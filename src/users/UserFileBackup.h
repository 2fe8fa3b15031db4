#pragma once

#include <juce_core/juce_core.h>

/*  Where the dated copies of a user file go: "User Backups" beside the settings
    file when there is one, else "Vornix User Backups" beside the user file; one
    copy per user and day, "<name>_backup_<MMDDYYYY>.syn".
*/

/** Month, day (two digits each) and four-digit year of a local time: 7 March 2019 gives "03072019". */
juce::String makeBackupDateStamp (const juce::Time& localTime);

/** The backup file for `userFile` made at `localTime`; `settingsFile` may be a null File. */
juce::File getUserBackupFile (const juce::File& userFile, const juce::File& settingsFile, const juce::Time& localTime);
