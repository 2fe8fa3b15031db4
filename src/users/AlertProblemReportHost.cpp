/*
 * Shows a problem, or asks a yes/no question, in a MyAlertWindow built on the stack, passing the
 * translated title and message.
 */
#include "users/AlertProblemReportHost.h"

#include "controls/MyAlertWindow.h"

void AlertProblemReportHost::reportProblem (const juce::String& title, const juce::String& message)
{
    MyAlertWindow alert (false, juce::translate (title), "close", juce::translate (message), nullptr, "stay");
}

bool AlertProblemReportHost::askYesNo (const juce::String& title, const juce::String& message,
                                       const juce::String& yesWord, const juce::String& noWord)
{
    // Starts false and is returned as the window leaves it, so it reads as no unless the window
    // sets it through the pointer.
    bool answer = false;
    MyAlertWindow alert (true, juce::translate (title), yesWord, juce::translate (message), &answer, noWord);
    return answer;
}
