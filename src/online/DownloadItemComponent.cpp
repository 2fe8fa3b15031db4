#include "online/DownloadItemComponent.h"

#include "controls/MyAlertWindow.h"
#include <juce_analytics/juce_analytics.h>
#include "gui/ShellImages.h"
#include "online/DownloadWindow.h"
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
    setOpaque (false);
    setPercentageDisplay (false);
}

void DownloadItemComponent::MyProgressBar::setText (const juce::String& newText)
{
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
      environment (environmentToUse)
{
    nameLabel.setText (juce::translate (pack->getStringAttribute ("displayName")), juce::dontSendNotification);
    nameLabel.setFont (juce::Font (20.0f));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    addAndMakeVisible (nameLabel);

    secondaryLabel.setFont (juce::Font (12.0f));
    secondaryLabel.setJustificationType (juce::Justification::centredRight);
    secondaryLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    addChildComponent (secondaryLabel);

    for (auto* button : { &primaryButton, &secondaryButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    bar.setColour (juce::ProgressBar::backgroundColourId, kBarBackground);
    bar.setColour (juce::ProgressBar::foregroundColourId, kBarFill);
    addAndMakeVisible (bar);

    record.checkInstalledState (*pack, environment.folders);

    Downloader::Settings settings;
    settings.folders = environment.folders;
    settings.webSiteRoot = environment.webSiteRoot;
    if (environment.logFolder != juce::File())
        settings.logFile = environment.logFolder.getChildFile ("VornixDownloaderLog.txt");
    downloader = std::make_unique<Downloader> (*this, settings);

    updateDisplay (false);
    buildItemList();
}

DownloadItemComponent::~DownloadItemComponent()
{
    stopTimer (progressTimer);
    stopTimer (removingTimer);
    stopTimer (pausingTimer);
    downloader.reset(); // cancels and waits: nothing is recorded after this
}

juce::String DownloadItemComponent::getPackName() const
{
    return pack->getStringAttribute ("name");
}

bool DownloadItemComponent::isDownloadRunning() const
{
    return downloader->isThreadRunning() || status == "running";
}

void DownloadItemComponent::recordInstalledItem (const InstallItem& item)
{
    record.recordInstalledItem (getPackName(), item);
}

void DownloadItemComponent::buildItemList()
{
    const auto name = getPackName();
    downloader->setWorkList (makeInstallItems (*pack, [this, &name] (auto& dir, auto& path, auto& itemName) {
        return record.isItemRecorded (name, dir, path, itemName);
    }));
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
        normal = loadShellImage (("download_" + kind + "_png").toRawUTF8());
        pressed = loadShellImage (("download_" + kind + "_pressed_png").toRawUTF8());
    }
    MyImageButton::assignImages (button, normal, pressed);
    button.setButtonText (kind);
}

void DownloadItemComponent::updateDisplay (bool logEnd)
{
    const auto name = getPackName();
    state = record.getRowState (*pack);
    const auto installed = record.getInstalledSizeMB (name);
    const auto display = refused && state == notInstalledRow ? describeRefusedRow()
                                                             : describeRow (state, getTotalSizeMB (*pack), installed);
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

    if (logEnd && (state == partlyInstalledRow || state == installedRow))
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
    const auto needed = cutToTenth (getTotalSizeMB (*pack) - record.getInstalledSizeMB (name));

    const auto minimumVersion = pack->getIntAttribute ("minimumVornixVersion");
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

    record.copyPackToRecord (*pack);
    buildItemList();
    downloader->startDownload();

    startTime = juce::Time::getMillisecondCounter();
    status = "running";
    previousItemName.clear();
    progress = -1.0;
    bar.setText (barWord ("PREPARING"));
    setButtonKind (primaryButton, "pause");
    secondaryButton.setVisible (false);
    secondaryLabel.setVisible (false);
    if (auto* owner = getDownloadComponent())
        owner->setIdleItemsEnabled (false);

    toFetchMB = needed;
    juce::StringPairArray eventProperties;
    eventProperties.set ("name", name);
    eventProperties.set ("size", juce::String (toFetchMB));
    logAnalytics ("startDownload", eventProperties);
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
            stopTimer (progressTimer);
            if (auto* owner = getDownloadComponent())
                owner->setIdleItemsEnabled (false);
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
        if (state == partlyInstalledRow)
            startRemoving();
        else if (state == updateAvailableRow)
        {
            record.pruneStaleItems (*pack, environment.folders);
            startDownload();
        }
    }
}

void DownloadItemComponent::timerCallback (int timerID)
{
    const auto name = getPackName();

    if (timerID == progressTimer)
    {
        const auto remaining = downloader->getRemainingMB();
        if (remaining >= 0.0f)
        {
            const auto shown = describeProgress (toFetchMB, remaining, notedInstalledMB, state == partlyInstalledRow,
                                                 juce::Time::getMillisecondCounter() - startTime);
            if (shown.changed)
            {
                progress = shown.barValue;
                bar.setText (shown.barText);
            }
        }

        if (downloader->hasRecordedLaunchItem() && name != kBuiltInPackName)
            if (auto* owner = getDownloadComponent())
                owner->setPendingLessonPackName (name);

        if (downloader->isFinishing())
            bar.setText (barWord ("FINISHING"));

        if (downloader->isThreadRunning())
            return;

        stopTimer (progressTimer);
        status = Downloader::getStatusText (downloader->getStatus());
        const bool packRefused = removeRefusedPack();
        setRecordedVersion();

        if (packRefused)
        {
            status = "finished";
            tellRefusal();
        }
        else if (status == "finishedNoInternet")
        {
            status = "finished";
            showAlert (TRANS ("There appears to be a problem connecting to the internet"),
                       TRANS ("Check your internet settings, and try again"));
        }
        else if (status == "finishedWithMissing")
        {
            status = "finished";
            showAlert (TRANS ("One or more items in the download didn't make it"),
                       TRANS ("Please press the Continue button to retry the missing items"));
        }
    }
    else if (timerID == removingTimer)
    {
        if (bar.getText() != barWord ("REMOVING"))
        {
            progress = -1.0;
            bar.setText (barWord ("REMOVING"));
            return;
        }

        record.removePack (name, environment.folders);
        if (auto* owner = getDownloadComponent())
            owner->withdrawPendingLessonPack (name);
        stopTimer (removingTimer);
        primaryButton.setEnabled (true);
        setRecordedVersion();
    }
    else if (timerID == pausingTimer)
    {
        if (downloader->isThreadRunning())
        {
            progress = 1.1;
            bar.setText (barWord ("PAUSING"));
            return;
        }

        stopTimer (pausingTimer);
        status = "finished";
        if (downloader->hasRecordedLaunchItem() && name != kBuiltInPackName)
            if (auto* owner = getDownloadComponent())
                owner->setPendingLessonPackName (name);
        // A pack of which nothing arrived is forgotten; one with installed items stays partly installed.
        // The archive in hand when the pause came may have been refused already.
        const bool packRefused = removeRefusedPack();
        if (record.getRowState (*pack) == notInstalledRow)
            record.removeItem (name);
        primaryButton.setEnabled (true);
        setRecordedVersion();
        if (packRefused)
            tellRefusal();
    }
}

void DownloadItemComponent::setRecordedVersion()
{
    if (state == updateAvailableRow && record.hasItem (getPackName()))
        record.setRecordedVersion (*pack);

    if (auto* owner = getDownloadComponent())
        owner->setIdleItemsEnabled (true);
    else
        setIdleButtonsEnabled (true);
    updateDisplay (true);
}

bool DownloadItemComponent::removeRefusedPack()
{
    if (downloader->getStatus() != Downloader::Status::finishedRefused)
        return false;

    // What the run installed, and any earlier version, would show as a pack that half opens.
    const auto name = getPackName();
    record.removePack (name, environment.folders);
    if (auto* owner = getDownloadComponent())
        owner->withdrawPendingLessonPack (name);
    refused = true;
    return true;
}

void DownloadItemComponent::tellRefusal()
{
    const auto displayName = juce::translate (pack->getStringAttribute ("displayName", getPackName()));
    const auto text = describeRefusedPack (displayName, downloader->getRefusal().kind);
    showAlert (text.title, text.message);
}

void DownloadItemComponent::setIdleButtonsEnabled (bool enabled)
{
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
    if (gAnalyticsEnabled)
        juce::Analytics::getInstance()->logEvent (event, eventProperties);
}

DownloadComponent* DownloadItemComponent::getDownloadComponent() const
{
    return findParentComponentOfClass<DownloadComponent>();
}
