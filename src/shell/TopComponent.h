#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/SynthLookAndFeel.h"
#include "media/ScreenHost.h"
#include "media/VlcLibrary.h"
#include "online/AnalyticsSession.h"
#include "online/OnlineConnector.h"
#include "online/PackStartNotices.h"
#include "shell/HelpVideoWindowKeeper.h"
#include "shell/MidiAssignments.h"
#include "shell/SettingsDialogOwner.h"
#include "shell/SettingsFile.h"
#include "shell/ShellWindows.h"
#include "synthpanel/LessonPackHost.h"
#include "users/ProblemReportHost.h"

#include <functional>
#include <memory>

class MainWindow;
class Module;
class UserProfile;
class SettingsHolder;
class LessonPackBox;
class HelpVideoWindow;
class InstalledPacks;
class SidebarComponent;
class TopComponent;


/*  Waits 10 ms on its own thread, then triggers the top component's
    asynchronous update once: the sidebar toggle finishes there, after the
    window has been resized.
*/
class Resizer : public juce::Thread
{
public:
    explicit Resizer (TopComponent* owner);
    ~Resizer() override;

    void run() override;

private:
    TopComponent* top;

    JUCE_DECLARE_NON_COPYABLE (Resizer)
};

/*  The main window's content and the owner of everything the shell runs: the
    audio device manager with its player and mixer, the program's look and
    feel, the settings document, the current user's profile, the header
    (status text, guide line, table-of-contents button), the table of contents
    with the lesson-pack box, and the one current screen. It serves the
    start-up requests, every menu command and the switching between screens.
    Message thread only; the audio thread reaches only the player and mixer.
*/
class TopComponent : public juce::Component,
                     public juce::Button::Listener,
                     public juce::AsyncUpdater,
                     public juce::MultiTimer,
                     public SettingsDialogOwner,
                     public OnlineConnectorListener,
                     public LessonPackHost,
                     public ScreenHost
{
public:
    /** Readiness-polling timer ids by screen kind and the shell's other timers. */
    enum TimerIds
    {
        showWindowTimer = 0,
        newUserLoadingTimer = 2,
        packLoadingTimer = 3,
        homeReadyTimer = 4,
        lessonReadyTimer = 5,
        standaloneReadyTimer = 6,
        quizReadyTimer = 7,
        taskReadyTimer = 8
    };

    static constexpr int kScreenWidth = 652;
    static constexpr int kScreenHeight = 561;
    static constexpr int kSidebarShownWidth = 320;
    static constexpr int kSidebarHiddenWidth = -7;
    static constexpr int kMaximumLoadingLength = 23;

    /** `dialogs` answers every modal question; null means the program's real dialogs. */
    TopComponent (MainWindow* owner, std::unique_ptr<ShellWindows> dialogs);
    ~TopComponent() override;

    //==============================================================================
    // Header and layout
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::String getStatusText() const override;
    void setStatusText (const juce::String& text, juce::NotificationType notification, bool temporary) override;
    juce::String getStandingStatus() const { return standingStatus; }
    void setGuideText (const juce::String& text) override;
    juce::String getGuideText() const { return guideLabel.getText(); }
    void setStarRowHidden (bool hidden);
    void showStarRating (int stars) override;
    void clearStarRating() override;
    void setSendScoreEnabled (bool enabled) override;
    void repaintShell() override { repaint(); }

    bool isSidebarVisible() const;
    /** 320 while the table of contents is shown, -7 while it is hidden; every x position of the
        header and of the screen is offset by it. */
    int getSidebarWidth() const { return sidebarWidth; }
    void layoutMainWindow();
    void rebuildSidebar();
    void storeSidebarVisibility();
    void layoutCurrentModule();
    void deleteCurrentModule();
    void setModuleKeyboardFocusAllowed (bool allowed) override;
    /** The current screen's on-screen keyboard takes the keyboard focus when it may. */
    void focusModuleKeyboard();

    //==============================================================================
    // Screens
    void launchModule (int kind, bool allowHelpVideo) override;
    void launchCurrentLesson() override;
    std::unique_ptr<Module> createModuleComponent (int kind);
    bool confirmLeaveModule (const juce::String& question, bool returnHome, bool allowHelpVideo) override;
    void showErrorAndGoHome (const juce::String& message) override;
    void logLessonEvent (const juce::String& eventName, const juce::StringPairArray& extra) override;

    juce::File getCurrentLessonIndexFile() override;
    juce::File getDemonstrationVideo() override;
    juce::String getAudioOutputDeviceName() override;
    juce::String getAudioDeviceTypeName() override;
    bool changeLessonPack (const juce::String& packName, bool showLoading) override;

    // SynthHostOwner (every screen's synthesizer)
    juce::StringArray getMidiInputNames() override;
    void showTemporaryStatusText (const juce::String& text) override;
    void restoreStandingStatus() override;
    std::unique_ptr<MidiControllerAssignments> createMidiAssignments() override;

    // LessonPackHost (the header's lesson-pack chooser; confirmLeaveModule and changeLessonPack
    // above and requestLessonPackInfo below serve it too)
    juce::File getLessonPacksFolder() override;
    juce::String getCurrentLessonPackName() override;
    void showLessonPackNotice (const juce::String& title, const juce::String& message) override;

    // What the shell keeps about the screen it shows
    bool isLessonInProgress() const override { return lessonInProgress; }
    void setLessonInProgress (bool inProgress) override { lessonInProgress = inProgress; }
    bool isScreenLoading() const override { return screenLoading; }
    void setScreenLoading (bool loading) override { screenLoading = loading; }
    void setLessonStartedFromHome (bool fromHome) override { lessonStartedFromHome = fromHome; }
    bool isLessonStartedFromHome() const { return lessonStartedFromHome; }
    /** False from a launch until the launched screen is shown; quit waits for it. */
    bool isScreenShown() const { return screenShown; }
    /** The pack the download window asked to open, from its close until the shell has opened it. */
    juce::String getPendingLessonPackName() const { return pendingLessonPackName; }

    //==============================================================================
    // Help videos
    void launchHelpVideoIfAutomatic (const juce::String& videoName, const juce::String& watchedFlag,
                                     std::function<void()> afterClose = {}) override;
    void helpVideoWindowFinished (bool nextLesson) override;
    /** Plays a help video by name: the screen's media pauses, the video is marked watched and
        `afterClose` runs once its window closes (see launchHelpVideoIfAutomatic). */
    void playHelpVideo (const juce::String& videoName, const juce::String& watchedFlag,
                        std::function<void()> afterClose);
    /** Plays a video file in the help-video window, made when none is open, after making sure an
        output device is chosen. `afterClose` runs once, after the window has closed and been
        deleted, with what the videos it showed before asked for (see HelpVideoWindowKeeper). */
    void openHelpVideoWindow (const juce::String& videoPath, const juce::String& title, bool offerNextLesson,
                              std::function<void()> afterClose = {});
    /** The window of the last video opened, also once it has closed, until the shell deletes it. */
    HelpVideoWindow* getHelpVideoWindow() const { return helpVideos.getWindow(); }
    /** The video library this shell keeps for the whole run. */
    const VlcLibrary& getVideoLibrary() const { return *videoLibrary; }
    /** Whether the window's close, or its request for the next lesson, still waits for the shell. */
    bool isHelpVideoClosed() const { return helpVideos.isClosePending(); }
    bool isHelpVideoNextLessonRequested() const { return helpVideos.isNextLessonRequested(); }

    //==============================================================================
    // Users, start-up and commands
    void handleAsyncUpdate() override;
    void timerCallback (int timerID) override;
    bool handleCommand (int commandId);

    bool createNewUser (bool showWindow, bool fromMenu);
    bool loadUser (bool fromMenu);
    /** Opens the requested user file as the current user; false (after asking what to do next) when that failed. */
    bool loadUserFile (bool fromMenu);
    void requestLessonPackInfo (bool withPack, const juce::String& pack) override;
    void onlineRequestFinished (const juce::String& resultName, const juce::String& reply) override;
    /** Tells a returning user of at most one new or updated lesson pack (blocks for the request). */
    void checkForNewLessonPacks();

    /** Logs "shutdown" for a loaded user whose analytics are on. */
    void logShutdownIfUserLoaded() override;

    void audioSettingsChanged() override;
    void saveAudioDeviceState() override;

    //==============================================================================
    // What the screens and services reach
    juce::AudioDeviceManager& getDeviceManager() override { return deviceManager; }
    juce::MixerAudioSource& getMixer() override           { return *mixer; }
    SynthLookAndFeel& getLookAndFeel()             { return lookAndFeel; }
    UserProfile& getUserProfile() override                { return *userProfile; }
    SettingsFile& getSettings() override                  { return settingsFile; }
    ShellDialogs& getDialogs() override            { return *dialogs; }
    MainWindow* getMainWindow() const              { return mainWindow; }
    Module* getCurrentModule() const               { return currentModule.get(); }
    int getModuleKind() const                      { return moduleKind; }
    LessonPackBox* getLessonPackBox() const        { return lessonPackBox.get(); }
    SidebarComponent* getSidebar() const           { return sidebar.get(); }
    juce::Label& getStatusLabel()                  { return statusLabel; }
    OnlineConnector& getOnlineConnector()          { return *onlineConnector; }
    int getStarCount() const                       { return starCount; }
    bool areStarsShown() const                     { return starsShown; }

private:
    /** Serves the start-up and user requests; false when no user could be made, which ends the pass. */
    bool serveStartupRequests();
    /** Starts the 300 ms timer that rebuilds the table of contents and shows the main window. */
    void showWindowSoon();
    /** No help video plays any more: the menu comes back, and outside a lesson the keyboard. */
    void helpVideosEnded();
    void initialisePaths();
    void loadImages();
    void createHeaderComponents();
    void finishSidebarToggle();
    /** Stops the five screens' readiness timers. */
    void stopReadinessTimers();
    void pollScreenReadiness (int timerID);
    void refuseLaunch (int kind, const juce::String& reason);
    /** The pack whose folders hold the current lesson's files: the lesson's own pack, or the
        pack an add-on pack installs its lessons into. */
    juce::String getCurrentLessonHostPack();
    /** Logs `eventName` with the screen kind, the current screen and lesson, then `extra`. */
    void logModuleEvent (const juce::String& eventName, int kind, const juce::StringPairArray& extra);
    void openDefaultDevices();
    /** Opens the devices the settings saved (the defaults when those no longer open) when a user's
        load left that for later. */
    void restorePendingAudioDevices();
    /** Tells, once the main window shows, what this start finished of packs' updates and removals
        that kills had cut short, then takes it out of the download record; and that the pack the
        student was on is removed, unless a notice said so already. */
    void tellPackStartNotices();
    bool hasPackNewsToTell() const { return packStartNotices != nullptr || removedLessonPack.isNotEmpty(); }
    /** The pack to open for the user just loaded: theirs, or the built-in one when theirs is gone
        (isLessonPackGone), which is then told (removedLessonPack). */
    juce::String choosePackToOpen();

    /** A start-up without a user: asks for a new one, then opens the default devices and the audio
        settings. When the user cancels, asks what to do instead and returns false. */
    bool createUserAndDevices (bool showWindow);
    bool isPackLoaded (const juce::String& packName);
    /** After the download window closed on the same pack: merges what a newer installed version
        of the current pack adds, then counts its course again and shows it as it stands now, for a
        pack installed, updated or removed in the window changes which lessons make it. */
    void followInstalledLessonPacks();
    /** Whether a pack the student was on is gone: the download record knows it but says it is not
        installed (removed, or being removed). A pack the record does not know was never
        downloaded here. */
    bool isLessonPackGone (const juce::String& packName);
    void askForUserAfterCancel();
    void showAboutText();
    void setSidebarImages (bool sidebarShown);

    /** Shows the user profile's failures in the shell's alert. */
    class ProblemReporter : public ProblemReportHost
    {
    public:
        explicit ProblemReporter (TopComponent& owner) : top (owner) {}

        void reportProblem (const juce::String& title, const juce::String& message) override
        {
            ShellDialogs::Alert notice;
            notice.title = title;
            notice.message = message;
            top.getDialogs().showAlert (notice);
        }

        bool askYesNo (const juce::String& title, const juce::String& message, const juce::String& yesWord,
                       const juce::String& noWord) override
        {
            ShellDialogs::Alert question;
            question.title = title;
            question.message = message;
            question.yesWord = yesWord;
            question.noWord = noWord;
            return top.getDialogs().showAlert (question);
        }

    private:
        TopComponent& top;
    };

    /** Keeps the video library's one instance from the first video to the end of the program,
        rather than making it again for every help video. */
    juce::SharedResourcePointer<VlcLibrary> videoLibrary;
    juce::Label statusLabel, guideLabel;
    juce::AudioDeviceManager deviceManager;
    juce::AudioSourcePlayer player;
    std::unique_ptr<juce::MixerAudioSource> mixer;
    SynthLookAndFeel lookAndFeel;
    MainWindow* mainWindow;
    std::unique_ptr<ShellWindows> dialogs;
    ProblemReporter problemHost { *this };

    int moduleKind = 0;
    int previousModuleKind = 0;
    std::unique_ptr<Module> currentModule;

    std::unique_ptr<SidebarComponent> sidebar;
    std::unique_ptr<Resizer> resizer;
    std::unique_ptr<SettingsHolder> settingsHolder;
    /** The program's one settings file: the profile, the dialogs and MIDI learn save through it. */
    SettingsFile settingsFile { problemHost };
    MidiAssignments midiAssignments { settingsFile };
    AnalyticsSession analyticsSession;
    std::unique_ptr<UserProfile> userProfile;
    std::unique_ptr<OnlineConnector> onlineConnector;
    /** What this start finished of packs' updates and removals, until it has been told. */
    std::unique_ptr<PackStartNotices> packStartNotices;
    /** Which packs the download record says are installed: the course lists only their lessons. */
    std::unique_ptr<InstalledPacks> installedPacks;
    /** The pack a user was on when it was loaded, found gone, until the student has been told. */
    juce::String removedLessonPack;

    juce::ImageButton ovButton { "ovButton" };
    juce::Font statusFont;
    std::unique_ptr<LessonPackBox> lessonPackBox;
    /** The help-video window's life: what opens it, what its close leaves to do, and when. */
    HelpVideoWindowKeeper helpVideos { *this, *this };

    juce::Image screenFrameImage, statusBackgroundImage, statusOverlayImage, starRowImage, starImage,
        guideBarImage, sidebarOpenImage, sidebarOpenDownImage, sidebarCloseImage, sidebarCloseDownImage;

    bool lessonInProgress = false;
    bool screenLoading = false;
    bool screenShown = true;
    bool lessonStartedFromHome = true;
    juce::String pendingLessonPackName;

    /** Names of the MIDI inputs: filled when built, only ever extended. */
    juce::StringArray midiInputNames;
    int sidebarWidth = kSidebarHiddenWidth;
    /** The usable size of the main display, stored when built. */
    int screenWidth = 0;
    int screenHeight = 0;

    bool starsShown = false;
    bool layoutReady = false;

    bool firstRunRequested = false;
    bool loadLastUserRequested = false;
    bool newUserRequested = false;
    bool loadUserRequested = false;
    bool sidebarToggled = false;
    bool audioDevicesPending = false;
    bool packCheckRequested = false;

    bool starRowHidden = false;
    int starCount = 0;
    int headerOffset = 0;
    int contentHeight = 650;

    juce::String standingStatus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopComponent)
};
