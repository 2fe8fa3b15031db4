#pragma once

#include "users/ProblemReportHost.h"

/** Keeps what the profile or the settings would have shown the user. */
class RecordingProblemReportHost final : public ProblemReportHost
{
public:
    void reportProblem (const juce::String& title, const juce::String&) override  { titles.add (title); }

    bool askYesNo (const juce::String& title, const juce::String&, const juce::String&, const juce::String&) override
    {
        questions.add (title);
        return answerYes;
    }

    juce::StringArray titles;
    juce::StringArray questions;
    bool answerYes = false;
};
