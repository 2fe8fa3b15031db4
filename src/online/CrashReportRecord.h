#pragma once

#include <juce_core/juce_core.h>

/*  Which crash reports have been sent already, by file name. The shell's
    settings file keeps the record; "Send Feedback" reads it to leave sent
    reports out and adds to it after a delivered send. Message thread only.
*/
class CrashReportRecord
{
public:
    virtual ~CrashReportRecord() = default;

    /** Whether the record has been started on this machine. */
    virtual bool isStarted() const = 0;
    /** Starts an empty record and saves. */
    virtual void start() = 0;
    /** The file names recorded as sent. */
    virtual juce::StringArray getSentNames() const = 0;
    /** Records the reports at `paths` as sent, by file name, and saves (also for an empty list). */
    virtual void addSent (const juce::StringArray& paths) = 0;
};
