/*
 * Builds the modal download window, whose content shows a scrolling list with one row per pack in
 * a parsed pack list. DownloadWindow owns a DownloadComponent, which owns the parsed list and puts
 * a DownloadDisplayComponent in its viewport. That display owns the rows and the one
 * DownloadRecord they all write to. The window's constructor runs the modal loop and does not
 * return until closeWindow ends it. Any queued auto-start therefore fires inside that loop. The
 * shell reads the pending lesson pack after the constructor returns.
 */
#include "online/DownloadWindow.h"

#include "controls/DialogPlacement.h"
#include "controls/FontFaces.h"
#include "controls/MyAlertWindow.h"
#include "controls/SupportContact.h"
#include "gui/ShellImages.h"
#include "online/PackListRequest.h"
#include "platform/ProgramVersion.h"
#include "shared/ServiceAddresses.h"
#include "shared/SettingsDocument.h"

namespace
{
// The close key stands inside the window's lower right corner, clear of both edges.
constexpr int kCloseWidth = 100;
constexpr int kCloseHeight = 45;
constexpr int kCloseMargin = 10;

const juce::Colour kRowRuleColour { 0xff363636 };

/** The pack list as the log shows it: addresses without their queries, which may carry tokens. */
juce::String describeListForLog (const juce::String& listText)
{
    auto list = readPackList (listText);
    if (list == nullptr)
        return "unreadable pack list of " + juce::String (listText.length()) + " characters";

    // The list is a freshly parsed copy, so rewriting its "url" attributes three levels down
    // (pack, group, item) leaves listText as it was. Only those attributes change.
    for (auto* pack : list->getChildIterator())
        for (auto* group : pack->getChildIterator())
            for (auto* item : group->getChildIterator())
                if (item->hasAttribute ("url"))
                    item->setAttribute ("url", describeUrlForLog (item->getStringAttribute ("url")));
    return list->toString (juce::XmlElement::TextFormat().withoutHeader());
}

// Used for the record's file error and for the warning against closing during a download.
void showAlert (const juce::String& title, const juce::String& message)
{
    bool answer = false;
    MyAlertWindow alert (false, title, "close", message, &answer, "stay");
}
} // namespace

// Collects what a live run needs: install folders, web site root, a log folder beside the settings
// file, the record file and the version number.
DownloadEnvironment DownloadEnvironment::forProgram()
{
    DownloadEnvironment environment;
    environment.folders = InstallFolders::forProgram();
    environment.webSiteRoot = getServiceAddresses().webSiteRoot;
    environment.logFolder = getDownloadLogFolder (gSettingsFile.getParentDirectory());
    environment.recordFile = getDownloadRecordFile();
    environment.programVersion = getVersionNumber();
    return environment;
}

//==============================================================================
DownloadDisplayComponent::DownloadDisplayComponent (const juce::XmlElement* listRoot, bool autoStart,
                                                    const juce::String& packName,
                                                    const DownloadEnvironment& environment)
    : record (std::make_unique<DownloadRecord> (environment.recordFile))
{
    // A file error only warns. The rows are still built over the same record.
    if (! record->isFileUsable())
        showAlert (TRANS ("Sorry. There is a File error: "),
                   record->getFileError() + ". " + getSupportRequest());

    // A null list, from unreadable text, yields no rows and a height of zero.
    if (listRoot != nullptr)
        for (const auto* pack : getDownloadablePacks (*listRoot))
            addAndMakeVisible (rows.add (new DownloadItemComponent (*record, *pack, environment)));

    // The height fits every row, with no spare space: 4 rows make 4 × kRowHeight.
    setSize (DownloadComponent::kWidth, rows.size() * DownloadItemComponent::kRowHeight);

    // The start is posted rather than run here. It then happens on the message thread once the
    // window's modal loop is running, after the rows exist and are laid out.
    if (autoStart)
    {
        packToStart = packName;
        triggerAsyncUpdate();
    }
}

DownloadDisplayComponent::~DownloadDisplayComponent()
{
    // A start still queued would otherwise call into rows being deleted.
    cancelPendingUpdate();
    rows.clear(); // each row stops its thread before the record goes
}

DownloadItemComponent* DownloadDisplayComponent::findRow (const juce::String& packName) const
{
    for (auto* row : rows)
        if (row->getPackName() == packName)
            return row;
    return nullptr;
}

// An unknown pack name finds no row and does nothing. A row that is already downloading is not
// started twice.
void DownloadDisplayComponent::handleAsyncUpdate()
{
    if (auto* row = findRow (packToStart))
        if (! row->isDownloadRunning())
            row->startDownload();
}

void DownloadDisplayComponent::paint (juce::Graphics& g)
{
    g.setColour (kRowRuleColour);
    // Rules run between rows only, for k = 1 to rows - 1, with none above the first row or below
    // the last. With a width of 972 they end at x = roundToInt (923.4) = 923.
    const auto right = juce::roundToInt (getWidth() * 0.95);
    for (int k = 1; k < rows.size(); ++k)
        g.drawHorizontalLine (DownloadItemComponent::kRowHeight * k, 10.0f, (float) right);
}

void DownloadDisplayComponent::resized()
{
    // Each row sits 3% of a row height below its slot. With a row height of 115, row 1 starts at
    // (int) (115 + 3.45) = 118.
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, (int) (DownloadItemComponent::kRowHeight * i + DownloadItemComponent::kRowHeight * 0.03),
                            getWidth(), DownloadItemComponent::kRowHeight);
}

//==============================================================================
DownloadComponent::DownloadComponent (const juce::String& listText, bool autoStart, const juce::String& packName,
                                      const DownloadEnvironment& environment)
    : listRoot (readPackList (listText))
{
    backgroundImage = loadShellImage ("download_background_png");
    frameImage = loadShellImage ("download_list_frame_png");

    topLabel.setText (TRANS ("Download Lesson Packs"), juce::dontSendNotification);
    topLabel.setFont (FontFaces::getFont (FontFaces::listFamily, 30.0f));
    topLabel.setJustificationType (juce::Justification::centredTop);
    topLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (topLabel);

    MyImageButton::assignImages (closeButton, loadShellImage ("download_close_png"),
                                 loadShellImage ("download_close_pressed_png"));
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    // Only a vertical bar. The list is always set to the visible width in resized.
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (10);
    viewport.getVerticalScrollBar().setName ("downloadScrollbar");
    list = new DownloadDisplayComponent (listRoot.get(), autoStart, packName, environment);
    // Passing true hands ownership of the list to the viewport.
    viewport.setViewedComponent (list, true);
    addAndMakeVisible (viewport);

    setSize (kWidth, kHeight);
}

DownloadComponent::~DownloadComponent()
{
    closeButton.removeListener (this);
}

void DownloadComponent::paint (juce::Graphics& g)
{
    g.drawImage (backgroundImage, getLocalBounds().toFloat());
    const bool scrollBarShown = viewport.getVerticalScrollBar().isVisible();
    // The frame narrows when the bar shows: at 992 wide it spans 967.2 pixels instead of 977.12.
    g.drawImage (frameImage, juce::Rectangle<float> (9.0f, 69.0f, getWidth() * (scrollBarShown ? 0.975f : 0.985f),
                                                     getHeight() * 0.8f));
}

void DownloadComponent::resized()
{
    topLabel.setBounds (0, 18, getWidth(), 50);
    const int viewportHeight = juce::roundToInt (getHeight() * 0.77);
    // The viewport first leaves room for the bar. Its bar visibility is checked only after this
    // first layout. With no bar, the viewport widens from 972 to 985 so the list reaches the
    // frame.
    viewport.setBounds (17, 78, getWidth() - 20, viewportHeight);
    if (! viewport.getVerticalScrollBar().isVisible())
        viewport.setBounds (17, 78, getWidth() - 7, viewportHeight);
    // Only the width follows the viewport. The height stays the row count times the row height.
    list->setSize (viewport.getMaximumVisibleWidth(), list->getHeight());
    // At 992 by 650, the key lands at (882, 595).
    closeButton.setBounds (getWidth() - kCloseWidth - kCloseMargin, getHeight() - kCloseHeight - kCloseMargin,
                           kCloseWidth, kCloseHeight);
}

void DownloadComponent::buttonClicked (juce::Button* button)
{
    // This goes straight to closeWindow and skips the running-download check in
    // closeButtonPressed. setIdleItemsEnabled disables this key during a download instead.
    if (button == &closeButton)
        if (auto* window = findParentComponentOfClass<DownloadWindow>())
            window->closeWindow();
}

bool DownloadComponent::isAnyDownloadRunning() const
{
    // Stops at the first running row. An empty list gives false.
    for (int i = 0; i < list->getNumRows(); ++i)
        if (list->getRow (i)->isDownloadRunning())
            return true;
    return false;
}

void DownloadComponent::setIdleItemsEnabled (bool enabled)
{
    closeButton.setEnabled (enabled);
    for (int i = 0; i < list->getNumRows(); ++i)
        list->getRow (i)->setIdleButtonsEnabled (enabled);
}

void DownloadComponent::withdrawPendingLessonPack (const juce::String& packName)
{
    // A row withdraws only its own pack, so another pack's pending name survives.
    if (pendingLessonPackName == packName)
        pendingLessonPackName.clear();
}

//==============================================================================
DownloadWindow::DownloadWindow (const juce::String& listText, bool autoStart, const juce::String& packName,
                                juce::Component* mainWindow, const DownloadEnvironment& environment)
    : juce::DocumentWindow (TRANS ("Download"), juce::Colours::lightgrey,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
{
    // Logging is on only for a non-default folder. The first entry is the list with URL queries
    // stripped.
    if (environment.logFolder != juce::File())
    {
        log = std::make_unique<juce::FileLogger> (environment.logFolder.getChildFile ("VornixLog.txt"), "DownloadWindow");
        log->logMessage (describeListForLog (listText));
    }

    setUsingNativeTitleBar (true);
    setResizable (false, false);
    // The window owns the content and deletes it in clearContentComponent.
    setContentOwned (new DownloadComponent (listText, autoStart, packName, environment), true);
    centreDialogOverWindow (*this, mainWindow, DownloadComponent::kWidth, DownloadComponent::kHeight);
    setVisible (true);
    // Modal state must be entered before runModalLoop. The loop blocks here until exitModalState
    // in closeWindow.
    enterModalState (true, nullptr, false);
    runModalLoop();
}

DownloadWindow::~DownloadWindow()
{
    clearContentComponent();
}

// Null once the content has been cleared, or if it is some other component.
DownloadComponent* DownloadWindow::getDownloadComponent() const
{
    return dynamic_cast<DownloadComponent*> (getContentComponent());
}

juce::String DownloadWindow::getPendingLessonPackName() const
{
    if (auto* content = getDownloadComponent())
        return content->getPendingLessonPackName();
    return {};
}

void DownloadWindow::closeButtonPressed()
{
    // While a row downloads, the window stays open after the warning. Rows offer Pause instead.
    if (auto* content = getDownloadComponent(); content != nullptr && content->isAnyDownloadRunning())
    {
        showAlert (TRANS ("Please wait until finished downloading"),
                   TRANS ("If you need to pause the download, use the \"Pause\" button next to the Lesson Pack. "
                          "You'll be able to resume your download later."));
        return;
    }
    closeWindow();
}

void DownloadWindow::closeWindow()
{
    // Hiding comes first, then exitModalState(0) lets the constructor's runModalLoop return.
    setVisible (false);
    exitModalState (0);
}
