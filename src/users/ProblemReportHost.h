#pragma once

#include <juce_core/juce_core.h>

/*  Where the user profile shows a failure the user must know about (a user file
    or backup that could not be written, a lesson that is not in the outline)
    and asks its few yes/no questions (may usage information be collected?).
    The program's implementation opens the alert dialog; tests record the reports.
    The host translates the texts it is given. A sender whose message names a file
    translates the sentence itself, with the name put in after; translating that
    again leaves it as it is.
*/
class ProblemReportHost
{
public:
    virtual ~ProblemReportHost() = default;

    /** Shows a one-button message; returns once the user has seen it. */
    virtual void reportProblem (const juce::String& title, const juce::String& message) = 0;

    /** Asks a two-button question; true for the yes word. Closing the question is no. */
    virtual bool askYesNo (const juce::String& title, const juce::String& message, const juce::String& yesWord,
                           const juce::String& noWord) = 0;
};
