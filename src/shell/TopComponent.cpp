// The top component itself: building and tearing down what the shell owns,
// the header (status text, guide line, stars), the layout of the window, the
// table of contents and the screen, the table of contents' toggle, the
// asynchronous update that serves the shell's requests in their fixed order,
// and following a change of the audio and MIDI devices. Message thread only.

#include "shell/TopComponent.h"

#include "controls/FontFaces.h"
#include "gui/Module.h"
#include "gui/ScreenKind.h"
#include "gui/ShellImages.h"
#include "lessons/SidebarComponent.h"
#include "online/DownloadEnvironment.h"
#include "online/PackListRequest.h"
#include "online/packs/DownloadRecord.h"
#include "online/packs/InstalledPacks.h"
#include "online/packs/PackUpdate.h"
#include "platform/PlatformFolders.h"
#include "platform/SafeFileWriter.h"
#include "shared/ResourcePaths.h"
#include "shared/SettingsDocument.h"
#include "shell/MainWindow.h"
#include "shell/ModalShellDialogs.h"
#include "shell/SettingsFile.h"
#include "synthpanel/LessonPackBox.h"
#include "synthpanel/PresetHandler.h"
#include "users/UserFileBackup.h"
#include "users/UserProfile.h"


namespace
{
// Subtracted as d from every y position of the header and the screen, so the layout sits 8 pixels
// higher; the guide line, for one, lands at 622 - 8 = 614.
constexpr int kHeaderOffset = 8;
// Height of the content component; initialisePaths puts it in place of the member's default of
// 650.
constexpr int kContentHeight = 662;
// The window's width beside the table of contents: 320 + 672 = 992 while it is shown, -7 + 672 =
// 665 while it is hidden.
constexpr int kWindowBaseWidth = 672;
// How far left of centre layoutMainWindow moves the main window when it opens with the table of
// contents hidden.
constexpr int kHiddenSidebarWindowShift = 200;
// The Resizer's pause before it asks for the update that finishes a table-of-contents toggle.
constexpr int kResizerWaitMs = 10;
// How long the Resizer's destructor waits for its thread to stop.
constexpr int kResizerStopTimeoutMs = 100;

// The header's status display: the text runs from its left end to just short of the
// star frame, so no status text ever lies under the stars.
constexpr int kStatusDisplayX = 202;
// The status label starts 4 pixels inside the display drawn at 202.
constexpr int kStatusTextX = 206;
// With the clearance below, the status label spans 570 - 4 - 206 = 360 pixels and ends 4 pixels
// short of the star row; both are offset by the sidebar width.
constexpr int kStarRowX = 570;
constexpr int kStarRowClearance = 4;
constexpr float kStatusFontHeight = 26.0f;

/** Removes the temporary files that saves cut short by a crash or a power loss left
    in the folders the program writes (settings, user files and their backups, presets). */
void removeStaleSaveLeftovers()
{
    // The user and favourite preset folders sit inside the companion preset folder; the settings
    // folder and the program's documents folder are cleaned on every start.
    const auto presets = juce::File (PresetHandler::getCompanionPresetFolder());
    juce::Array<juce::File> folders { gSettingsFile.getParentDirectory(),
                                      getDocumentsFolder().getChildFile ("Vornix"),
                                      presets.getChildFile ("User Presets"),
                                      presets.getChildFile ("Favorites") };

    // Only an absolute last-user path is followed, to its own folder and to the folder its backups
    // go to; an empty or relative path adds nothing.
    if (juce::File::isAbsolutePath (getLastUser()))
    {
        const juce::File lastUser (getLastUser());
        // A folder named twice, such as a user file kept in the documents folder, is cleaned once.
        folders.addIfNotAlreadyThere (lastUser.getParentDirectory());
        // The backup folder is found through a backup file named for the current time; only its
        // parent is used.
        folders.addIfNotAlreadyThere (
            getUserBackupFile (lastUser, gSettingsFile, juce::Time::getCurrentTime()).getParentDirectory());
    }

    // The last save and load folders join only when they are stored as absolute paths.
    for (const auto& path : { getLastSavedDirectory(), getLastLoadDirectory() })
        if (juce::File::isAbsolutePath (path))
            folders.addIfNotAlreadyThere (juce::File (path));

    for (const auto& folder : folders)
        removeStaleTemporaryFiles (folder);
}

/** Brings every pack whose update or removal a kill or a failure cut short to a whole version, or
    to gone, from the download record alone: before any window, and whether or not the service
    answers. Answers what the student is to be told of it once the window shows; none when there
    is nothing to tell. */
std::unique_ptr<PackStartNotices> finishInterruptedPackUpdates()
{
    // Without a download record file nothing is finished and null is returned.
    const auto environment = DownloadEnvironment::forProgram();
    if (! environment.recordFile.existsAsFile())
        return {};
    DownloadRecord record (environment.recordFile);
    // The notices are gathered from the record after this, so they describe the packs as they now
    // stand.
    PackUpdate::finishInterruptedUpdates (record, environment.folders);
    auto notices = std::make_unique<PackStartNotices> (record, environment.folders);
    // An empty notice set becomes null, so hasPackNewsToTell counts only notices with something to
    // tell.
    return notices->isEmpty() ? nullptr : std::move (notices);
}

const juce::Colour kHeaderBackground { 0xffebebeb };
const juce::Colour kStatusTextColour { 0xff6dd4f8 };
const juce::Colour kGuideTextColour { 0xffd8d8d8 };

} // namespace

//==============================================================================
Resizer::Resizer (TopComponent* owner) : juce::Thread ("Progress Watcher"), top (owner) {}

Resizer::~Resizer()
{
    // stopThread wakes the wait in run, whose exit check then skips the trigger, so no update is
    // asked of a top component being destroyed.
    stopThread (kResizerStopTimeoutMs);
}

void Resizer::run()
{
    // Each start triggers at most one update; buttonClicked starts the thread again for the next
    // toggle.
    wait (kResizerWaitMs);
    if (! threadShouldExit())
        top->triggerAsyncUpdate();
}

//==============================================================================
TopComponent::TopComponent (MainWindow* owner, std::unique_ptr<ShellWindows> dialogsToUse)
    : mainWindow (owner), dialogs (std::move (dialogsToUse))
{
    // Without dialogs given, the program's real modal windows answer every question.
    if (dialogs == nullptr)
        dialogs = std::make_unique<ModalShellDialogs>();

    setName ("top");

    // The primary display's usable area is stored once; without a primary display both sizes stay
    // 0.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (auto* display = displays.getPrimaryDisplay())
    {
        screenWidth = display->userArea.getWidth();
        screenHeight = display->userArea.getHeight();
    }

    // Components that set no look and feel of their own draw with this one; the destructor clears
    // the default only while it is still this object.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    initialisePaths();
    loadImages();
    createHeaderComponents();

    // The audio path runs from the device through the player into the mixer for as long as the
    // callback stays registered; the destructor undoes these steps in reverse order.
    mixer = std::make_unique<juce::MixerAudioSource>();
    player.setSource (mixer.get());
    deviceManager.addAudioCallback (&player);

    // Filled once here; audioSettingsChanged only appends, so a device unplugged later stays
    // listed.
    midiInputNames.clear();
    for (const auto& device : juce::MidiInput::getAvailableDevices())
        midiInputNames.add (device.name);

    setWantsKeyboardFocus (false);
    helpVideos.onLastWindowGone = [this] { helpVideosEnded(); };

    // The profile saves through the shell's one settings file and reports its failures as alerts
    // through problemHost.
    userProfile = std::make_unique<UserProfile> (settingsFile, analyticsSession);
    userProfile->setProblemReportHost (&problemHost);
    // The course counts and offers what the packs installed where lessons are launched from list.
    userProfile->setLessonPackMasterFiles ([] (const juce::String& packName) {
        // An unsafe pack name yields an empty File, so no path is ever built from it.
        return isSafeLessonPackName (packName) ? getLessonPackMasterFile (packName) : juce::File();
    });
    // ... and only of the packs the download record says are installed.
    installedPacks = std::make_unique<InstalledPacks> ([] { return getDownloadRecordFile(); });
    // installedPacks is made just above, so the lambda can use it from the first call on.
    userProfile->setInstalledLessonPacks ([this] (const juce::String& packName) {
        return installedPacks->isInstalled (packName);
    });
    resizer = std::make_unique<Resizer> (this);

    // The settings are read first: the leftover cleanup and the start-up choice below both read
    // the paths they hold.
    settingsHolder = std::make_unique<SettingsHolder> (getDefaultSettingsFile());
    removeStaleSaveLeftovers();
    // What that finished is told once the window shows (tellPackStartNotices).
    packStartNotices = finishInterruptedPackUpdates();
    // This object is the connector's listener; the connector's own notices show as plain alerts
    // through the same dialogs.
    onlineConnector = std::make_unique<OnlineConnector> (this, &statusLabel, [this] (const juce::String& title,
                                                                                      const juce::String& message) {
        ShellDialogs::Alert notice;
        notice.title = title;
        notice.message = message;
        dialogs->showAlert (notice);
    });

    // Exactly one start-up request is raised: a first run without a settings file, loading the
    // remembered user, or a new user when none is remembered.
    if (gSettingsFile.getFullPathName().isEmpty() || ! gSettingsFile.existsAsFile())
        firstRunRequested = true;
    else if (getLastUser().isNotEmpty())
        loadLastUserRequested = true;
    else
        newUserRequested = true;

    // Start-up runs from the message loop once construction has returned, not from inside it.
    triggerAsyncUpdate();
}

TopComponent::~TopComponent()
{
    // A pending start-up or toggle pass would otherwise run on a half-destroyed object.
    cancelPendingUpdate();
    // Stops each id from showWindowTimer to taskReadyTimer, 0 through 8.
    for (int id = showWindowTimer; id <= taskReadyTimer; ++id)
        stopTimer (id);
    // The connector goes before the screens and the profile it may report to.
    onlineConnector.reset();

    // Videos and their watchers stop before anything they draw into or report to goes.
    helpVideos.deleteWindows();
    sidebar.reset();
    currentModule.reset();

    // The device must stop calling the player before the player and mixer go.
    deviceManager.removeAudioCallback (&player);
    player.setSource (nullptr);
    mixer.reset();

    // The profile is destroyed while the settings document it works on is still held.
    lessonPackBox.reset();
    userProfile.reset();
    settingsHolder.reset();
    resizer.reset();

    // Clears the global default only while it still points here, since the member dies with this
    // object.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void TopComponent::initialisePaths()
{
    // The paths end in the separator, so file names append to them directly.
    gPathSeparator = juce::File::getSeparatorString();
    gResourcesPath = getProgramResourcesFolder().getFullPathName() + gPathSeparator;
    headerOffset = kHeaderOffset;
    contentHeight = kContentHeight;
    gAudioResourcesPath = gResourcesPath + "Audio" + gPathSeparator;
}

void TopComponent::loadImages()
{
    // A resource missing from the binary leaves a null image, which drawing skips.
    screenFrameImage = loadShellImage ("shell_screen_frame_png");
    statusBackgroundImage = loadShellImage ("shell_status_background_png");
    statusOverlayImage = loadShellImage ("shell_status_overlay_png");
    starRowImage = loadShellImage ("shell_star_row_png");
    starImage = loadShellImage ("shell_star_png");
    guideBarImage = loadShellImage ("shell_guide_bar_png");
    sidebarOpenImage = loadShellImage ("shell_sidebar_open_normal_png");
    sidebarOpenDownImage = loadShellImage ("shell_sidebar_open_down_png");
    sidebarCloseImage = loadShellImage ("shell_sidebar_close_normal_png");
    sidebarCloseDownImage = loadShellImage ("shell_sidebar_close_down_png");
}

void TopComponent::createHeaderComponents()
{
    statusFont = FontFaces::getFont (FontFaces::Face::segmentDisplay, kStatusFontHeight);

    statusLabel.setName ("statusLabel");
    addAndMakeVisible (statusLabel);
    statusLabel.setFont (statusFont);
    statusLabel.setJustificationType (juce::Justification::left);
    statusLabel.setEditable (false, false, false);
    statusLabel.setColour (juce::Label::textColourId, kStatusTextColour);
    statusLabel.setColour (juce::TextEditor::textColourId, kStatusTextColour);
    statusLabel.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);

    guideLabel.setName ("guideLabel");
    addAndMakeVisible (guideLabel);
    guideLabel.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    guideLabel.setJustificationType (juce::Justification::centredLeft);
    guideLabel.setEditable (false, false, false);
    guideLabel.setColour (juce::Label::textColourId, kGuideTextColour);
    guideLabel.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    guideLabel.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);

    addAndMakeVisible (ovButton);
    // The button starts with the open images, since the table of contents starts hidden
    // (sidebarWidth -7).
    setSidebarImages (false);
    ovButton.addListener (this);
    // Clicking the toggle leaves the keyboard focus where it was.
    ovButton.setMouseClickGrabsKeyboardFocus (false);
}

void TopComponent::setSidebarImages (bool sidebarShown)
{
    // Shown means the button offers to close; the hover image is the normal one, and the images
    // keep their proportions without resizing the button.
    const auto& normal = sidebarShown ? sidebarCloseImage : sidebarOpenImage;
    const auto& down = sidebarShown ? sidebarCloseDownImage : sidebarOpenDownImage;
    ovButton.setImages (false, false, true,
                        normal, 1.0f, {},
                        normal, 1.0f, {},
                        down, 1.0f, {});
}

//==============================================================================
void TopComponent::resized()
{
    // rebuildSidebar sets layoutReady; before that no bounds are set at all.
    if (! layoutReady)
        return;

    const int w = sidebarWidth;
    const int d = headerOffset;

    // Header x positions follow the sidebar width w; the pack box and the table of contents stay
    // at x 6 and are hidden together with it.
    guideLabel.setBounds (w + 15, 622 - d, 651, 24);
    ovButton.setBounds (w + 12, 21 - d, 52, 28);
    if (lessonPackBox != nullptr)
        lessonPackBox->setBounds (6, 8 - d, 320, 28);
    if (sidebar != nullptr)
        sidebar->setBounds (6, 40 - d, 320, 605);
    statusLabel.setBounds (w + kStatusTextX, 12 - d, kStarRowX - kStarRowClearance - kStatusTextX, 32);
}

void TopComponent::paint (juce::Graphics& g)
{
    const int w = sidebarWidth;
    const int d = headerOffset;

    g.fillAll (kHeaderBackground);
    g.setOpacity (1.0f);

    g.drawImageAt (guideBarImage, w + 15, 622 - d);
    g.drawImageAt (screenFrameImage, w + 15, 53 - d);
    g.drawImageAt (statusBackgroundImage, w + kStatusDisplayX, 8 - d);

    if (currentModule != nullptr)
    {
        // The star frame shows only on a lesson screen in its view 1, and only while the row is
        // not hidden.
        if (moduleKind == ScreenKind::lesson)
        {
            if (currentModule->getCurrentView() == 1 && ! starRowHidden)
            {
                g.drawImageAt (starRowImage, w + kStarRowX, 12 - d);

                if (starsShown)
                {
                    // Stars go at 570, 571 + width and 570 + (width + 1.5) * 2 truncated: a
                    // 20-pixel star gives 570, 591 and 613, before the sidebar offset.
                    const int starWidth = starImage.getWidth();
                    if (starCount > 0)
                        g.drawImageAt (starImage, w + kStarRowX, 13 - d);
                    if (starCount > 1)
                        g.drawImageAt (starImage, w + kStarRowX + 1 + starWidth, 13 - d);
                    if (starCount > 2)
                        g.drawImageAt (starImage, w + kStarRowX + (int) ((starWidth + 1.5f) * 2.0f), 13 - d);
                }
            }

            // Each repaint also hands the keyboard focus to the screen's keyboard, a lesson's only
            // while it is visible.
            if (currentModule->isVisible())
                currentModule->focusKeyboard();
        }
        else if (moduleKind == ScreenKind::standalone)
        {
            currentModule->focusKeyboard();
        }
    }

    // The overlay goes over the status background; the status label, a child, still paints above
    // both.
    g.drawImageAt (statusOverlayImage, w + kStatusDisplayX, 8 - d);
}

juce::String TopComponent::getStatusText() const
{
    return statusLabel.getText();
}

void TopComponent::setStatusText (const juce::String& text, juce::NotificationType notification, bool temporary)
{
    statusLabel.setText (text, notification);
    // Temporary text leaves standingStatus alone, so restoreStandingStatus can bring the last
    // lasting text back.
    if (! temporary)
        standingStatus = text;
}

void TopComponent::setGuideText (const juce::String& text)
{
    guideLabel.setText (text, juce::dontSendNotification);
}

void TopComponent::setStarRowHidden (bool hidden)
{
    // Outside a lesson the call is ignored and the flag keeps its value.
    if (moduleKind != ScreenKind::lesson)
        return;

    starRowHidden = hidden;
    repaint();
}

void TopComponent::setSendScoreEnabled (bool enabled)
{
    if (mainWindow != nullptr)
        mainWindow->setSendScoreEnabled (enabled);
}

void TopComponent::showStarRating (int stars)
{
    starsShown = true;
    starCount = stars;
    repaint();
    // The star word becomes the standing status and stays after temporary texts.
    setStatusText (getStarWord (stars), juce::dontSendNotification, false);
}

void TopComponent::clearStarRating()
{
    // The status text that the rating set stays.
    starsShown = false;
    starCount = 0;
    repaint();
}

bool TopComponent::isSidebarVisible() const
{
    return sidebar != nullptr && sidebar->isVisible();
}

void TopComponent::layoutMainWindow()
{
    // The width follows the table of contents (992 or 665); the window is then sized to hold it.
    setSize (sidebarWidth + kWindowBaseWidth, contentHeight);

    if (mainWindow != nullptr)
    {
        // Taken before setVisible, so it tells whether this call is the first showing.
        const bool firstShown = ! mainWindow->isShowing();
        mainWindow->setContentComponentSize (getWidth(), getHeight());
        mainWindow->centreWithSize (mainWindow->getWidth(), mainWindow->getHeight());

        // Centring uses the window's current size; with the table of contents hidden, the window
        // then moves 200 pixels left of centre.
        if (sidebarWidth == kSidebarHiddenWidth)
            mainWindow->setTopLeftPosition (mainWindow->getX() - kHiddenSidebarWindowShift, mainWindow->getY());

        if (! mainWindow->isOnDesktop())
            mainWindow->addToDesktop();

        mainWindow->setVisible (true);

        // A help video opened during the start-up stands over the window shown after it.
        if (firstShown)
            helpVideos.mainWindowShown (*mainWindow);

        // News kept from start-up asks for one more pass, which tells it now that the window
        // shows.
        if (firstShown && hasPackNewsToTell())
            triggerAsyncUpdate();
    }

    // Called directly as well, since setSize does not call resized when the size is unchanged.
    resized();
}

void TopComponent::rebuildSidebar()
{
    // An existing table of contents first stores its visibility in the profile, so the shown state
    // read below matches what is on screen.
    if (sidebar != nullptr)
    {
        userProfile->setSidebarVisible (sidebar->isVisible());
        sidebar->setUserProfile (*userProfile);
    }

    resized();

    // Without properties the table of contents counts as hidden.
    const bool shown = userProfile->getProps() != nullptr
                    && userProfile->getProps()->getBoolAttribute ("sidebarIsVisible", false);

    const bool creating = sidebar == nullptr;
    // Made on the first call only and kept hidden until the visibility below is set; later calls
    // keep the components' own visibility and change only the width and the button images.
    if (creating)
    {
        sidebar = std::make_unique<SidebarComponent> (this, *userProfile);
        addChildComponent (*sidebar);
        lessonPackBox = std::make_unique<LessonPackBox> ("lessonPackBox", this);
        addChildComponent (*lessonPackBox);
    }

    sidebarWidth = shown ? kSidebarShownWidth : kSidebarHiddenWidth;
    if (creating)
    {
        sidebar->setVisible (shown);
        lessonPackBox->setVisible (shown);
    }
    setSidebarImages (shown);

    // From here on resized lays out; the call right after uses the new width.
    layoutReady = true;
    resized();

    // The current level and lesson are found before the tree is rebuilt.
    userProfile->findCurrentLevelAndLesson();
    sidebar->rebuildTree();
}

void TopComponent::storeSidebarVisibility()
{
    if (sidebar != nullptr)
    {
        userProfile->setSidebarVisible (sidebar->isVisible());
        sidebar->setUserProfile (*userProfile);
    }

    resized();
}

void TopComponent::layoutCurrentModule()
{
    // x is 320 + 15 = 335 with the table of contents shown and -7 + 15 = 8 with it hidden, the
    // same positions buttonClicked sets.
    if (currentModule != nullptr)
        currentModule->setBounds (sidebarWidth + 15, 53 - headerOffset, kScreenWidth, kScreenHeight);
}

void TopComponent::deleteCurrentModule()
{
    // The stars belong to the screen, so they go with it.
    currentModule.reset();
    starsShown = false;
    starCount = 0;
    repaint();
}

void TopComponent::setModuleKeyboardFocusAllowed (bool allowed)
{
    if (currentModule != nullptr)
        currentModule->setKeyboardFocusAllowed (allowed);
}

void TopComponent::focusModuleKeyboard()
{
    if (currentModule != nullptr && currentModule->isVisible())
        currentModule->focusKeyboard();
}

void TopComponent::buttonClicked (juce::Button* button)
{
    if (button != &ovButton)
        return;

    int screenX = 0;
    // Hiding takes effect at once; showing widens the layout now but makes the components visible
    // only in finishSidebarToggle, after the Resizer's pause.
    if (sidebarWidth == kSidebarShownWidth)
    {
        if (sidebar != nullptr)
            sidebar->setVisible (false);
        if (lessonPackBox != nullptr)
            lessonPackBox->setVisible (false);
        sidebarWidth = kSidebarHiddenWidth;
        screenX = 8;
    }
    else
    {
        sidebarWidth = kSidebarShownWidth;
        screenX = 335;
    }

    if (currentModule != nullptr)
        currentModule->setBounds (screenX, 53 - headerOffset, kScreenWidth, kScreenHeight);

    repaint();
    resized();

    // The window follows the new content width.
    setSize (sidebarWidth + kWindowBaseWidth, contentHeight);
    if (mainWindow != nullptr)
        mainWindow->setContentComponentSize (getWidth(), getHeight());

    sidebarToggled = true;
    // A thread still running will trigger the pass that serves sidebarToggled, so it is not
    // started twice.
    if (! resizer->isThreadRunning())
        resizer->startThread();
}

//==============================================================================
void TopComponent::handleAsyncUpdate()
{
    // One pass serves every request raised so far, in this order; a step may raise a
    // request that a later step of the same pass serves.
    if (! serveStartupRequests())
        return;

    // Help-video requests are served only after a start-up pass that succeeded.
    helpVideos.serveRequests();

    if (sidebarToggled)
        finishSidebarToggle();
}

void TopComponent::finishSidebarToggle()
{
    // Cleared first, so a later trigger does not repeat the toggle.
    sidebarToggled = false;

    // Stores the new visibility in the profile and sets the button to offer the opposite.
    if (sidebarWidth == kSidebarHiddenWidth)
    {
        userProfile->setSidebarVisible (false);
        setSidebarImages (false);
    }
    else
    {
        userProfile->setSidebarVisible (true);
        if (sidebar != nullptr)
            sidebar->setVisible (true);
        if (lessonPackBox != nullptr)
            lessonPackBox->setVisible (true);
        setSidebarImages (true);
    }
}

void TopComponent::audioSettingsChanged()
{
    for (const auto& device : juce::MidiInput::getAvailableDevices())
        if (! midiInputNames.contains (device.name))
            midiInputNames.add (device.name);

    // The current screen and the help videos follow the new device.
    if (currentModule != nullptr)
        currentModule->audioDeviceChanged();

    helpVideos.routeAudioToSynthDevice();
}

void TopComponent::saveAudioDeviceState()
{
    // Without a state of its own the manager would leave an empty element,
    // which opens no device at the next start: keep what was saved instead.
    if (deviceManager.createStateXml() != nullptr)
        settingsFile.saveAudioDeviceState (deviceManager);
}

juce::String TopComponent::getAudioOutputDeviceName()
{
    return deviceManager.getAudioDeviceSetup().outputDeviceName;
}

juce::String TopComponent::getAudioDeviceTypeName()
{
    return deviceManager.getCurrentAudioDeviceType();
}
