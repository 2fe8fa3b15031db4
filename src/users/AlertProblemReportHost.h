#pragma once

#include "users/ProblemReportHost.h"

/*  Shows the profile's failures in the program's alert dialog, one "close"
    button, translated title and message. The profile uses it unless told
    otherwise; it blocks in the dialog's modal loop until the user closes it.
*/
class AlertProblemReportHost final : public ProblemReportHost
{
public:
    void reportProblem (const juce::String& title, const juce::String& message) override;
    bool askYesNo (const juce::String& title, const juce::String& message, const juce::String& yesWord,
                   const juce::String& noWord) override;
};
