#include "online/CrashReports.h"

#include "online/CrashReportRecord.h"
#include "platform/PlatformFolders.h"

juce::File getCrashReportsFolder()
{
    return getApplicationDataFolder().getChildFile ("Logs/DiagnosticReports");
}

juce::StringArray findUnsentCrashReports (const juce::File& folder, CrashReportRecord& sent)
{
    juce::StringArray reports;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "Vornix*", juce::File::findFiles))
        reports.add (entry.getFile().getFullPathName());

    if (reports.isEmpty())
        return reports;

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
