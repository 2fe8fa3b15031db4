#pragma once

#include <juce_core/juce_core.h>

/*  Where the user profile shows a failure the user must know about (a user file
    or backup that could not be written, a lesson that is not in the outline).
    The program's implementation opens the alert dialog; tests record the reports.
*/
class ProblemReportHost
{
public:
    virtual ~ProblemReportHost() = default;

    /** Shows a one-button message; returns once the user has seen it. */
    virtual void reportProblem (const juce::String& title, const juce::String& message) = 0;
};
