#pragma once

#include <juce_core/juce_core.h>

class CrashReportRecord;

/*  The crash reports that "Send Feedback" attaches: the files named "Vornix*"
    in the diagnostic-reports folder, less those the settings record as sent.
*/

/** The "Logs/DiagnosticReports" folder under the application-data folder. */
juce::File getCrashReportsFolder();

/** The full paths of the reports in `folder` not yet recorded as sent, sorted by name. When the
    folder holds reports and the record has not been started yet, starts it. */
juce::StringArray findUnsentCrashReports (const juce::File& folder, CrashReportRecord& sent);
