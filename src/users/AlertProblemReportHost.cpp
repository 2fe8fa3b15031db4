#include "users/AlertProblemReportHost.h"

#include "controls/MyAlertWindow.h"

void AlertProblemReportHost::reportProblem (const juce::String& title, const juce::String& message)
{
    MyAlertWindow alert (false, juce::translate (title), "close", juce::translate (message), nullptr, "stay");
}
