#pragma once

#include "shell/ShellWindows.h"

#include <deque>
#include <functional>

/*  Answers the shell's modal questions from a script and records what was
    asked, so the shell's flows run in tests without anyone clicking.
    Unscripted alerts take their preset answer; unscripted forms and choosers
    are cancelled.
*/
class ScriptedDialogs : public ShellWindows
{
public:
    struct NewUser
    {
        bool confirmed = true;
        juce::String name;
        bool autoLaunchHelpVideos = false;
    };

    /** Everything the test scripted and saw; outlives the dialogs object. */
    struct Script
    {
        std::deque<bool> alertAnswers;
        std::deque<NewUser> newUsers;
        std::deque<juce::File> savedFiles;
        std::deque<juce::File> openedFiles;
        std::function<void (SettingsDialogOwner&)> onAudioSettings;
        /** Runs while an alert is asked, e.g. to put a real window in front as the program's alert would. */
        std::function<void()> whileAlertShows;
        /** Stands in for the download window: gets the list text, the auto-start flag and the pack;
            returns the pack the window asks to open when it closes. */
        std::function<juce::String (const juce::String&, bool, const juce::String&)> onDownloadWindow;

        juce::StringArray alertTitles;
        juce::StringArray alertMessages;
        juce::StringArray fileTitles;
        juce::Array<juce::File> proposedFiles;
        int audioSettingsShown = 0;
        int preferencesShown = 0;
        int quitRequests = 0;
        int downloadWindows = 0;
        int newUserForms = 0;

        juce::Array<juce::StringArray> feedbackForms;
        juce::Array<juce::StringArray> scoreForms;
        juce::StringArray scoreLessons;
        juce::Array<float> scores;
        juce::StringArray aboutTexts;
    };

    explicit ScriptedDialogs (std::shared_ptr<Script> scriptToUse) : script (std::move (scriptToUse)) {}

    bool showAlert (const Alert& alert) override
    {
        script->alertTitles.add (alert.title);
        script->alertMessages.add (alert.message);

        if (script->whileAlertShows)
            script->whileAlertShows();

        if (alert.noWord.isEmpty())
            return true;

        if (script->alertAnswers.empty())
            return alert.presetYes;

        const bool answer = script->alertAnswers.front();
        script->alertAnswers.pop_front();
        return answer;
    }

    bool showNewUserForm (bool, juce::String& userName, bool& autoLaunchHelpVideos) override
    {
        ++script->newUserForms;
        if (script->newUsers.empty())
            return false;

        const auto answer = script->newUsers.front();
        script->newUsers.pop_front();
        if (! answer.confirmed)
            return false;

        userName = answer.name;
        autoLaunchHelpVideos = answer.autoLaunchHelpVideos;
        return true;
    }

    juce::String showDownloadWindow (juce::Component*, const juce::String& listText, bool autoStart,
                                     const juce::String& packName) override
    {
        ++script->downloadWindows;
        if (script->onDownloadWindow)
            return script->onDownloadWindow (listText, autoStart, packName);
        return {};
    }

    juce::File chooseFileToSave (const juce::String& title, const juce::File& proposed) override
    {
        script->fileTitles.add (title);
        script->proposedFiles.add (proposed);
        return next (script->savedFiles);
    }

    juce::File chooseFileToOpen (const juce::String& title, const juce::File& startFolder) override
    {
        script->fileTitles.add (title);
        script->proposedFiles.add (startFolder);
        return next (script->openedFiles);
    }

    juce::File chooseUserFileToOpen (const juce::String& title, const juce::File& startFolder) override
    {
        return chooseFileToOpen (title, startFolder);
    }

    void showAudioSettings (SettingsDialogOwner& owner, juce::Component*) override
    {
        ++script->audioSettingsShown;
        if (script->onAudioSettings)
            script->onAudioSettings (owner);
    }

    void showPreferences (SettingsDialogOwner&, juce::Component*) override { ++script->preferencesShown; }

    void showFeedbackForm (juce::Component*, const juce::StringArray& crashReports, CrashReportRecord&) override
    {
        script->feedbackForms.add (crashReports);
    }

    void showScoreForm (juce::Component*, const juce::StringArray& reportFiles, const juce::String& levelLesson,
                        float score) override
    {
        script->scoreForms.add (reportFiles);
        script->scoreLessons.add (levelLesson);
        script->scores.add (score);
    }

    void showAbout (juce::Component*, const juce::String& text) override { script->aboutTexts.add (text); }

    void quitApplication() override { ++script->quitRequests; }

private:
    static juce::File next (std::deque<juce::File>& files)
    {
        if (files.empty())
            return {};

        auto file = files.front();
        files.pop_front();
        return file;
    }

    std::shared_ptr<Script> script;
};
