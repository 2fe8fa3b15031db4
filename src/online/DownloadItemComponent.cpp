/*
 * Drives one pack row of the download window. The constructor checks the installed state and
 * creates the Downloader, and updateDisplay derives the row's state, texts and buttons from the
 * DownloadRecord and the PackUpdate. Clicks start a run, a removal or a pause. Each run is either
 * a fresh install straight into the install folders or an update staged in PackUpdate's folders.
 * runIsUpdate is fixed before the thread starts and routes the thread's DownloaderOwner calls to
 * the record or to the update. Three timers poll until their work ends, and the progress and
 * pausing timers end in finishRun, which settles a refused archive or swaps a fetched update in,
 * redraws the row and shows alerts.
 */
#include "online/DownloadItemComponent.h"

#include "controls/MyAlertWindow.h"
#include <juce_analytics/juce_analytics.h>
#include "gui/ShellImages.h"
#include "online/DownloadWindow.h"
#include "online/packs/PackUpdate.h"
#include "platform/ProgramVersion.h"
#include "shared/AnalyticsSwitch.h"

namespace
{
const juce::Colour kBarBackground { 0xffebebeb };
const juce::Colour kBarFill { 0xff6dcff6 };
} // namespace

//==============================================================================
DownloadItemComponent::MyProgressBar::MyProgressBar (double& value) : juce::ProgressBar (value)
{
    // Kept transparent so the row's painted description shows behind it; lookAndFeelChanged sets
    // this again after each look-and-feel change.
    setOpaque (false);
    setPercentageDisplay (false);
}

void DownloadItemComponent::MyProgressBar::setText (const juce::String& newText)
{
    // The text is kept here too because getText reads it back: the removing timer compares it to
    // tell whether REMOVING has been shown yet.
    text = newText;
    setTextToDisplay (newText);
}

void DownloadItemComponent::MyProgressBar::lookAndFeelChanged()
{
    juce::ProgressBar::lookAndFeelChanged();
    setOpaque (false);
}

//==============================================================================
DownloadItemComponent::DownloadItemComponent (DownloadRecord& recordToUse, const juce::XmlElement& packElement,
                                              const DownloadEnvironment& environmentToUse)
    : record (recordToUse),
      pack (std::make_unique<juce::XmlElement> (packElement)),
      environment (environmentToUse),
      update (recordToUse, packElement.getStringAttribute ("name"), environmentToUse.folders)
{
    nameLabel.setText (juce::translate (pack->getStringAttribute ("displayName")), juce::dontSendNotification);
    nameLabel.setFont (juce::Font (20.0f));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    addAndMakeVisible (nameLabel);

    secondaryLabel.setFont (juce::Font (12.0f));
    secondaryLabel.setJustificationType (juce::Justification::centredRight);
    secondaryLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    // Added hidden; updateDisplay shows it only when the row has a secondary label.
    addChildComponent (secondaryLabel);

    for (auto* button : { &primaryButton, &secondaryButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    bar.setColour (juce::ProgressBar::backgroundColourId, kBarBackground);
    bar.setColour (juce::ProgressBar::foregroundColourId, kBarFill);
    addAndMakeVisible (bar);

    // Called before updateDisplay, which reads the row state from the record.
    record.checkInstalledState (*pack, environment.folders);

    Downloader::Settings settings;
    settings.folders = environment.folders;
    settings.webSiteRoot = environment.webSiteRoot;
    // A default File means no log folder was given, so settings.logFile keeps its default.
    if (environment.logFolder != juce::File())
        settings.logFile = environment.logFolder.getChildFile ("VornixDownloaderLog.txt");
    downloader = std::make_unique<Downloader> (*this, settings);

    // runIsUpdate is still false here, so this first work list is the fresh-install one built
    // against the record.
    updateDisplay (false);
    buildItemList();
}

DownloadItemComponent::~DownloadItemComponent()
{
    // Timers stop first, so no callback reaches the downloader while it is being destroyed.
    stopTimer (progressTimer);
    stopTimer (removingTimer);
    stopTimer (pausingTimer);
    // Cancels and waits: nothing is recorded after this. An update's run touches only its staging
    // area, so a run cut short here, even by a thread that had to be killed, leaves the installed
    // version whole; the next run carries the update on.
    downloader.reset();
}

juce::String DownloadItemComponent::getPackName() const
{
    return pack->getStringAttribute ("name");
}

bool DownloadItemComponent::isDownloadRunning() const
{
    // True from startDownload until finishRun resets status, including the gap after the thread
    // has ended but before the next poll calls finishRun; a click in that gap still counts as
    // pause.
    return downloader->isThreadRunning() || status == "running";
}

bool DownloadItemComponent::recordInstalledItem (const InstallItem& item, const SecondCopy& copy)
{
    // An update's items go to PackUpdate's staging record, a fresh install's to the download
    // record under the pack name; runIsUpdate cannot change while the thread calls this.
    if (runIsUpdate)
        return update.recordStagedItem (item, copy);
    return record.recordInstalledItem (getPackName(), item, copy);
}

void DownloadItemComponent::forgetInstalledItem (const InstallItem& item)
{
    if (runIsUpdate)
        update.forgetStagedItem (item);
    else
        record.forgetInstalledItem (getPackName(), item);
}

void DownloadItemComponent::noteKeptFile (const KeptFile& kept)
{
    // Kept files are noted in the download record for updates and fresh installs alike.
    record.noteKeptFile (getPackName(), kept);
}

void DownloadItemComponent::forgetKeptFile (const KeptFile& kept)
{
    record.forgetKeptFile (getPackName(), kept);
}

void DownloadItemComponent::buildItemList()
{
    // An update's work list comes from PackUpdate; otherwise the pack's items are listed with a
    // predicate that asks the record whether each item is already recorded.
    if (runIsUpdate)
    {
        downloader->setWorkList (update.makeWorkList (*pack));
        return;
    }
    const auto name = getPackName();
    downloader->setWorkList (makeInstallItems (*pack, [this, &name] (auto& dir, auto& path, auto& itemName) {
        return record.isItemRecorded (name, dir, path, itemName);
    }));
}

bool DownloadItemComponent::runsUpdate() const
{
    // True for an update cut short earlier (still pending) or for a row that offers UPDATE.
    return update.isPending() || state == updateAvailableRow;
}

float DownloadItemComponent::getInstalledSizeMB() const
{
    // While an update is pending, the size counts the staged version, so progress and the missing
    // megabytes refer to the update's own fetch.
    return update.isPending() ? update.getReadySizeMB (*pack) : record.getInstalledSizeMB (*pack);
}

//==============================================================================
void DownloadItemComponent::paint (juce::Graphics& g)
{
    juce::AttributedString description;
    description.append (juce::translate (pack->getStringAttribute ("description")), juce::Font (14.0f), juce::Colours::black);
    description.setWordWrap (juce::AttributedString::byWord);
    description.setLineSpacing (1.4f); // 1.1 times the 14-pixel line
    description.draw (g, { 15.0f, 48.0f, 550.0f, 80.0f });
}

void DownloadItemComponent::resized()
{
    nameLabel.setBounds (8, 8, 500, 40);
    // Buttons sit 120 px from the right edge and the label and bar are placed left of them; for a
    // width of 700, primaryX is 580, the label spans 280 to 580 and the bar 395 to 575.
    const int primaryX = getWidth() - 120;
    primaryButton.setBounds (primaryX, 8, 70, 40);
    secondaryButton.setBounds (primaryX, 48, 70, 40);
    secondaryLabel.setBounds (primaryX - 300, 48 + 8, 300, 24);
    bar.setBounds (primaryX - 185, 16, 180, 20);
}

void DownloadItemComponent::setButtonKind (MyImageButton& button, const juce::String& kind)
{
    (&button == &primaryButton ? primaryKind : secondaryKind) = kind;

    juce::Image normal, pressed;
    if (kind.isNotEmpty())
    {
        // Image names are built from the kind, e.g. "pause" gives download_pause_png and
        // download_pause_pressed_png.
        normal = loadShellImage (("download_" + kind + "_png").toRawUTF8());
        pressed = loadShellImage (("download_" + kind + "_pressed_png").toRawUTF8());
    }
    MyImageButton::assignImages (button, normal, pressed);
    button.setButtonText (kind);
}

void DownloadItemComponent::updateDisplay (bool logEnd)
{
    const auto name = getPackName();
    // A removal left to the next start has taken the items out of their places: REMOVE ends it.
    const bool beingRemoved = update.isBeingRemoved();
    state = beingRemoved ? (int) installedRow : update.isPending() ? (int) partlyInstalledRow : record.getRowState (*pack);
    const auto installed = getInstalledSizeMB();
    const auto total = getTotalSizeMB (*pack);
    // The first matching case wins; a refusal alters the row only while the state still matches
    // it, and once the state changes, describeRow takes over.
    auto display = beingRemoved                                                  ? describeRemovalUnderWayRow()
                   : refused == Refused::download && state == notInstalledRow     ? describeRefusedRow()
                   : refused == Refused::update && state == updateAvailableRow ? describeRefusedUpdateRow (total, installed)
                   : update.isPending() && update.isReadyToSwap (*pack)          ? describeUpdateAwaitingSwapRow (installed)
                                                                               : describeRow (state, total, installed);
    // The undone-update note replaces the secondary label only while UPDATE is offered and was not
    // refused.
    if (state == updateAvailableRow && refused != Refused::update && update.wasUndoneAtStart())
        display.secondaryLabel = describeUndoneUpdateLabel();
    // Remembered for describeProgress, which uses it during the next run from this partly
    // installed state.
    if (state == partlyInstalledRow)
        notedInstalledMB = installed;

    setButtonKind (primaryButton, display.primaryKind);
    primaryButton.setVisible (display.primaryKind.isNotEmpty());
    bar.setText (display.barText);
    progress = display.barValue;
    setButtonKind (secondaryButton, display.secondaryKind);
    secondaryButton.setVisible (display.secondaryKind.isNotEmpty());
    secondaryLabel.setText (display.secondaryLabel, juce::dontSendNotification);
    secondaryLabel.setVisible (display.secondaryLabel.isNotEmpty());
    nameLabel.setText (juce::translate (pack->getStringAttribute ("displayName")) + display.nameSuffix,
                       juce::dontSendNotification);
    resized();
    repaint();

    // An end event is logged only when logEnd is set (showRowAgain sets it) and something is
    // installed; percentComplete is the bar value that the description chose.
    if (logEnd && ! beingRemoved && (state == partlyInstalledRow || state == installedRow))
    {
        juce::StringPairArray eventProperties;
        eventProperties.set ("name", name);
        eventProperties.set ("status", state == installedRow ? "complete" : "partial");
        eventProperties.set ("percentComplete", juce::String (progress));
        logAnalytics ("endDownload", eventProperties);
    }
}

void DownloadItemComponent::startDownload()
{
    const auto name = getPackName();
    const auto minimumVersion = pack->getIntAttribute ("minimumVornixVersion");
    // getIntAttribute yields 0 when the attribute is absent, so a pack without a minimum version
    // is never blocked here.
    if (minimumVersion > environment.programVersion)
    {
        juce::StringPairArray eventProperties;
        eventProperties.set ("name", name);
        eventProperties.set ("reason", "invalid version");
        logAnalytics ("failedDownload", eventProperties);
        showAlert (TRANS ("Please update Vornix from the App Store"),
                   TRANS ("You must be running version ") + versionNumberToString (minimumVersion)
                       + TRANS (" or later to start this download"));
        return;
    }

    // Decided once and held for the whole run, because the thread's callbacks, buildItemList and
    // finishRun all read runIsUpdate.
    runIsUpdate = runsUpdate();
    if (runIsUpdate)
    {
        // A failed preparation returns before the downloader's folders or work list change.
        if (! prepareUpdateRun())
            return;
        downloader->setInstallFolders (update.getStagingFolders());
    }
    else
    {
        record.copyPackToRecord (*pack);
        downloader->setInstallFolders (environment.folders);
    }

    // Measured before the thread starts, so it reflects only what was installed before this run.
    const auto needed = getMissingMB (getTotalSizeMB (*pack), getInstalledSizeMB());
    buildItemList();
    downloader->startDownload();

    startTime = juce::Time::getMillisecondCounter();
    status = "running";
    previousItemName.clear();
    // A value outside 0 to 1 makes the juce ProgressBar show an indeterminate bar until the first
    // progress arrives.
    progress = -1.0;
    bar.setText (barWord ("PREPARING"));
    setButtonKind (primaryButton, "pause");
    secondaryButton.setVisible (false);
    secondaryLabel.setVisible (false);
    // The window's idle items stay disabled until showRowAgain enables them again.
    if (auto* owner = getDownloadComponent())
        owner->setIdleItemsEnabled (false);

    toFetchMB = needed;
    juce::StringPairArray eventProperties;
    eventProperties.set ("name", name);
    eventProperties.set ("size", juce::String (toFetchMB));
    logAnalytics ("startDownload", eventProperties);
    // Started last, after status, startTime and toFetchMB are set, because the callback reads
    // them.
    startTimer (progressTimer, kPollMs);
}

void DownloadItemComponent::startRemoving()
{
    primaryButton.setEnabled (false);
    secondaryButton.setVisible (false);
    secondaryLabel.setVisible (false);
    startTimer (removingTimer, kPollMs);
}

void DownloadItemComponent::buttonClicked (juce::Button* button)
{
    if (button == &primaryButton)
    {
        if (isDownloadRunning())
        {
            // Pause: the transfer in hand is cancelled and its item dropped.
            downloader->requestStop();
            // Progress polling ends here; the pausing timer takes over and calls finishRun(true)
            // once the thread has stopped.
            stopTimer (progressTimer);
            if (auto* owner = getDownloadComponent())
                owner->setIdleItemsEnabled (false);
            // Disabled so that further clicks do nothing while the thread winds down; the pausing
            // timer enables it again.
            primaryButton.setEnabled (false);
            startTimer (pausingTimer, kPollMs);
        }
        else if (state == notInstalledRow || state == partlyInstalledRow)
            startDownload();
        else
            startRemoving();
    }
    else if (button == &secondaryButton)
    {
        // Partly installed offers remove and update available offers update; in any other state
        // the secondary button does nothing.
        if (state == partlyInstalledRow)
            startRemoving();
        else if (state == updateAvailableRow)
            startDownload();
    }
}

void DownloadItemComponent::timerCallback (int timerID)
{
    const auto name = getPackName();

    if (timerID == progressTimer)
    {
        const auto remaining = downloader->getRemainingMB();
        // A negative remaining means no figure yet, and the bar is left as it is.
        if (remaining >= 0.0f)
        {
            // The elapsed time is an unsigned difference of millisecond counters, so it stays
            // correct across a counter wrap.
            const auto shown = describeProgress (toFetchMB, remaining, notedInstalledMB, state == partlyInstalledRow,
                                                 juce::Time::getMillisecondCounter() - startTime);
            if (shown.changed)
            {
                progress = shown.barValue;
                bar.setText (shown.barText);
            }
        }

        // Once the thread reports a recorded launch item, the owner is told this pack is pending
        // as a lesson pack; the built-in pack is left out. This repeats on each tick.
        if (downloader->hasRecordedLaunchItem() && name != kBuiltInPackName)
            if (auto* owner = getDownloadComponent())
                owner->setPendingLessonPackName (name);

        if (downloader->isFinishing())
            bar.setText (barWord ("FINISHING"));

        // Only a stopped thread ends the run; otherwise the next tick comes in 500 ms.
        if (downloader->isThreadRunning())
            return;

        stopTimer (progressTimer);
        finishRun (false);
    }
    else if (timerID == removingTimer)
    {
        // The first tick only shows REMOVING and returns, so the text is painted before the
        // removal runs synchronously on the next tick.
        if (bar.getText() != barWord ("REMOVING"))
        {
            progress = -1.0;
            bar.setText (barWord ("REMOVING"));
            return;
        }

        const auto removal = update.removePack();
        // The pack is withdrawn as pending lesson pack because its files have been removed.
        if (auto* owner = getDownloadComponent())
            owner->withdrawPendingLessonPack (name);
        stopTimer (removingTimer);
        primaryButton.setEnabled (true);
        showRowAgain();
        if (isRemovalWorthTelling (removal))
        {
            const auto told = describeRemovedPack (getDisplayName(), removal, environment.folders);
            showAlert (told.title, told.message);
        }
        // Kept until now for a program that ends while the alert is up: the next start tells it.
        update.forgetToldNotice (StartNotice::Kind::removed);
    }
    else if (timerID == pausingTimer)
    {
        if (downloader->isThreadRunning())
        {
            // 1.1 lies above 1, so the bar stays indeterminate while the thread ends.
            progress = 1.1;
            bar.setText (barWord ("PAUSING"));
            return;
        }

        stopTimer (pausingTimer);
        // Checked again because the thread may have recorded the launch item after the last
        // progress tick.
        if (downloader->hasRecordedLaunchItem() && name != kBuiltInPackName)
            if (auto* owner = getDownloadComponent())
                owner->setPendingLessonPackName (name);
        primaryButton.setEnabled (true);
        finishRun (true);
    }
}

bool DownloadItemComponent::prepareUpdateRun()
{
    // A pending update has a staging area to check; otherwise begin starts a new update of this
    // pack.
    const auto ready = update.isPending() ? update.checkStagingArea() : update.begin (*pack);
    if (ready.wasOk())
        return true;

    // An update whose staging area can no longer be used is given up whole.
    if (update.isPending())
        update.giveUp();
    // The row is redrawn first, so it shows the given-up state by the time the alert appears.
    updateDisplay (false);
    const auto told = describeUpdateNotInstalled (getDisplayName(), ready.getErrorMessage());
    showAlert (told.title, told.message);
    return false;
}

void DownloadItemComponent::finishRun (bool paused)
{
    // The archive in hand when a pause came may have been refused already.
    status = paused ? "finished" : Downloader::getStatusText (downloader->getStatus());
    // Copied so that swapInFetchedUpdate can add the files that the swap kept.
    auto keptUserFiles = downloader->getKeptUserFiles();
    // Noted now for the removed notice that is cleared at the end.
    const bool removesRefusedPack = ! runIsUpdate && downloader->getStatus() == Downloader::Status::finishedRefused;
    // A refusal is settled first, and then neither a swap nor the forgetting of a paused empty
    // pack is tried.
    auto told = takeBackRefusedDownload();
    if (! told.has_value())
    {
        if (runIsUpdate)
            told = swapInFetchedUpdate (keptUserFiles);
        // A pack of which nothing arrived is forgotten; one with installed items stays partly installed.
        else if (paused && record.getRowState (*pack) == notInstalledRow)
            record.removeItem (getPackName());
    }
    showRowAgain();

    // ended keeps the run's status for the alerts, while status is reset so isDownloadRunning is
    // false before any alert shows.
    const auto ended = status;
    status = "finished";
    if (told.has_value())
        showAlert (told->title, told->message);
    else if (ended == "finishedNoInternet")
        showAlert (TRANS ("There appears to be a problem connecting to the internet"),
                   TRANS ("Check your internet settings, and try again"));
    else if (ended == "finishedWithMissing")
        showAlert (TRANS ("One or more items in the download didn't make it"),
                   TRANS ("Please press the Continue button to retry the missing items"));

    // Told in its own alert, after the run's alert.
    if (! keptUserFiles.isEmpty())
    {
        const auto kept = describeKeptUserFiles (getDisplayName(), keptUserFiles, environment.folders);
        showAlert (kept.title, kept.message);
    }

    // Kept until now for a program that ends while an alert is up: the next start tells it.
    if (runIsUpdate)
        update.forgetToldNotice (StartNotice::Kind::updated);
    else if (removesRefusedPack)
        update.forgetToldNotice (StartNotice::Kind::removed);
}

std::optional<AlertText> DownloadItemComponent::swapInFetchedUpdate (juce::Array<juce::File>& keptUserFiles)
{
    // When the staged version is not ready to swap, nothing is called, so the update stays pending
    // for a later run.
    if (! update.isReadyToSwap (*pack))
        return std::nullopt;

    const auto swap = update.swapIn (*pack);
    // The files the swap kept join the run's, so that finishRun tells them all in one alert.
    keptUserFiles.addArray (swap.keptUserFiles);
    if (swap.swapped)
        return std::nullopt;
    // A swap that did not complete either finishes at the next start or was not installed, and
    // each case has its own text.
    if (swap.finishesAtNextStart)
        return describeUpdateLeftForNextStart (getDisplayName(), swap.failure);
    return describeUpdateNotInstalled (getDisplayName(), swap.failure);
}

void DownloadItemComponent::showRowAgain()
{
    // Without an owning window, only this row's buttons are enabled again.
    if (auto* owner = getDownloadComponent())
        owner->setIdleItemsEnabled (true);
    else
        setIdleButtonsEnabled (true);
    updateDisplay (true);
}

juce::String DownloadItemComponent::getDisplayName() const
{
    // Falls back to the pack's name when displayName is absent.
    return juce::translate (pack->getStringAttribute ("displayName", getPackName()));
}

std::optional<AlertText> DownloadItemComponent::takeBackRefusedDownload()
{
    // Only a finishedRefused status takes anything back; any other ending leaves the run's result
    // in place.
    if (downloader->getStatus() != Downloader::Status::finishedRefused)
        return std::nullopt;

    // What the run installed would show as a pack that half opens. An update that cannot install
    // leaves the version the student has, which its runs never touched; a fresh download leaves
    // nothing.
    const auto kind = downloader->getRefusal().kind;
    std::optional<AlertText> told;
    if (runIsUpdate)
    {
        update.giveUp();
        refused = Refused::update;
        told = describeRefusedUpdate (getDisplayName(), kind);
    }
    else
    {
        refused = Refused::download;
        // removePack runs here, and its result feeds the alert text.
        told = describeRefusedPack (getDisplayName(), kind, update.removePack(), environment.folders);
    }

    // The pack is withdrawn as pending lesson pack in both cases, since it will not open.
    if (auto* owner = getDownloadComponent())
        owner->withdrawPendingLessonPack (getPackName());
    return told;
}

void DownloadItemComponent::setIdleButtonsEnabled (bool enabled)
{
    // A running row keeps its pause button as it is, whatever the window asks.
    if (isDownloadRunning())
        return;
    primaryButton.setEnabled (enabled);
    secondaryButton.setEnabled (enabled);
}

void DownloadItemComponent::showAlert (const juce::String& title, const juce::String& message)
{
    bool answer = false;
    MyAlertWindow alert (false, title, "close", message, &answer, "stay");
}

void DownloadItemComponent::logAnalytics (const juce::String& event, const juce::StringPairArray& eventProperties)
{
    // Events are sent only while the global analytics switch is on.
    if (gAnalyticsEnabled)
        juce::Analytics::getInstance()->logEvent (event, eventProperties);
}

DownloadComponent* DownloadItemComponent::getDownloadComponent() const
{
    // Null when the row has no DownloadComponent ancestor; every caller checks for that.
    return findParentComponentOfClass<DownloadComponent>();
}
