/*
 * Finds the crash-report files in a folder that the sent record does not yet list. It lists the
 * folder and keeps regular files, following links, whose UTF-8 names start with the fixed prefix.
 * It sorts their full paths and drops those whose file name the record holds.
 */
#include "online/CrashReports.h"

#include "online/CrashReportRecord.h"
#include "platform/FolderListing.h"
#include "platform/PlatformFolders.h"

juce::File getCrashReportsFolder()
{
    return getApplicationDataFolder().getChildFile ("Logs/DiagnosticReports");
}

juce::StringArray findUnsentCrashReports (const juce::File& folder, CrashReportRecord& sent)
{
    juce::StringArray reports;
    // A name that is not UTF-8 is no report of ours: ours are named "Vornix..." in text.
    const DiskPath path (folder);
    for (const auto& entry : listFolder (path).entries)
        if (entry.isUtf8() && entry.getText().startsWith ("Vornix") && findKindFollowingLink (path, entry) == EntryKind::file)
            reports.add (entry.locateIn (folder).getFullPathName());

    if (reports.isEmpty())
        return reports;

    // This is a case-sensitive sort, because the argument is ignoreCase. Every path shares the
    // folder, so this orders the reports by file name.
    reports.sort (false);

    if (sent.isStarted())
    {
        for (const auto& name : sent.getSentNames())
            for (int i = reports.size(); --i >= 0;)
                if (juce::File (reports[i]).getFileName() == name)
                    reports.remove (i);
    }
    else
    {
        sent.start();
    }

    return reports;
}
