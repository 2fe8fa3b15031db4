#include "online/CrashReports.h"

#include "platform/PlatformFolders.h"
#include "shell/SettingsFile.h"

juce::File getCrashReportsFolder()
{
    return getApplicationDataFolder().getChildFile ("Logs/DiagnosticReports");
}

juce::StringArray findUnsentCrashReports (const juce::File& folder)
{
    juce::StringArray reports;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "Vornix*", juce::File::findFiles))
        reports.add (entry.getFile().getFullPathName());

    if (reports.isEmpty())
        return reports;

    reports.sort (false);

    if (auto* sent = getCrashReportsElement())
    {
        for (const auto* report : sent->getChildWithTagNameIterator ("report"))
            for (int i = reports.size(); --i >= 0;)
                if (juce::File (reports[i]).getFileName() == report->getStringAttribute ("name"))
                    reports.remove (i);
    }
    else
    {
        createCrashReportsElement();
    }

    return reports;
}
