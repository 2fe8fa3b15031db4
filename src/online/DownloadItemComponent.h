#pragma once

#include "controls/MyImageButton.h"
#include "controls/PassThruLabel.h"
#include "online/DownloadEnvironment.h"
#include "online/packs/DownloadRecord.h"
#include "online/DownloadRowText.h"
#include "online/packs/Downloader.h"
#include "online/packs/PackUpdate.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

class DownloadComponent;

/*  One pack row of the download window: the pack's name and description, a
    progress bar and up to two buttons, all recomputed from the download record
    (not installed: download; partly installed: continue / remove; installed:
    remove; update available: remove / update). It owns the pack's download
    thread and polls it every 500 ms (timer 0); timer 1 runs a removal, timer 2
    waits for a pause to take effect. It owns the pack's update too (PackUpdate):
    its runs stage the new version while the installed one stays in place, and
    an update under way shows as partly installed (continue / remove), whatever
    cut its last run short; a removal whose commit the record could not take
    shows as being removed at the next start (remove, which ends it). When the thread refuses an archive, a fresh download
    is removed whole and the row offers no key; a refused update is given up and
    the installed version stays, offered without UPDATE; both for as long as
    the window is open. Message thread only, but for the DownloaderOwner
    calls, which the thread makes.
*/
class DownloadItemComponent : public juce::Component,
                              public juce::Button::Listener,
                              public juce::MultiTimer,
                              public DownloaderOwner
{
public:
    enum TimerIds
    {
        progressTimer = 0,
        removingTimer = 1,
        pausingTimer = 2
    };

    static constexpr int kPollMs = 500;
    static constexpr int kRowHeight = 115;

    /** A bar that stays transparent and can show a fixed text instead of a percentage. */
    class MyProgressBar : public juce::ProgressBar
    {
    public:
        explicit MyProgressBar (double& value);
        void setText (const juce::String& text);
        juce::String getText() const { return text; }
        void lookAndFeelChanged() override;

    private:
        juce::String text;
    };

    DownloadItemComponent (DownloadRecord& record, const juce::XmlElement& pack, const DownloadEnvironment& environment);
    ~DownloadItemComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerID) override;

    void updateDisplay (bool logEnd);
    void startDownload();
    bool isDownloadRunning() const;
    /** Enables or disables both buttons while no download of this row runs. */
    void setIdleButtonsEnabled (bool enabled);

    juce::String getPackName() const;
    int getState() const { return state; }
    juce::String getBarText() const { return bar.getText(); }
    double getProgress() const { return progress; }
    juce::Button& getPrimaryButton() { return primaryButton; }
    juce::Button& getSecondaryButton() { return secondaryButton; }
    juce::String getNameText() const { return nameLabel.getText(); }
    juce::String getSecondaryLabelText() const { return secondaryLabel.getText(); }
    bool isSecondaryButtonShown() const { return secondaryButton.isVisible(); }
    bool isPrimaryButtonShown() const { return primaryButton.isVisible(); }
    /** What a refusal of an archive of this pack took back, for as long as the window is open. */
    enum class Refused
    {
        nothing,
        download,
        update
    };

    /** Whether a download or update of this pack was refused for what an archive of it holds. */
    Refused wasRefused() const { return refused; }
    /** Tells `observer` each step of the pack's update or removal that writes the record or moves
        files (PackUpdate::setStepObserver), so that a test can make a fault come there. */
    void setStepObserver (PackUpdate::StepObserver observer) { update.setStepObserver (std::move (observer)); }
    const Downloader& getDownloader() const { return *downloader; }

    /** Records an item the thread is about to move into place, or forgets it again; called on the
        download thread. */
    bool recordInstalledItem (const InstallItem& item, const SecondCopy& copy) override;
    void forgetInstalledItem (const InstallItem& item) override;
    void noteKeptFile (const KeptFile& kept) override;
    void forgetKeptFile (const KeptFile& kept) override;

private:
    void setButtonKind (MyImageButton& button, const juce::String& kind);
    void buildItemList();
    /** Whether the next run is, or the last run was, one of the pack's update. */
    bool runsUpdate() const;
    /** Before a run of an update: begins it, or checks that its staging area can still be used;
        false, with the student told why, when the run cannot start. */
    bool prepareUpdateRun();
    void startRemoving();
    /** After a run or a pause has ended: settles what it left (see takeBackRefusedDownload and
        swapInFetchedUpdate), shows the row again and tells what the student must know. */
    void finishRun (bool paused);
    /** After a run refused an archive: removes a fresh download whole, or gives an update up, and
        answers what the student is to be told; nothing when no archive was refused. */
    std::optional<AlertText> takeBackRefusedDownload();
    /** After an update's run that fetched the whole new version: puts it in place; answers what the
        student is to be told when it could not be. */
    std::optional<AlertText> swapInFetchedUpdate (juce::Array<juce::File>& keptUserFiles);
    float getInstalledSizeMB() const;
    /** The pack's name as the student reads it. */
    juce::String getDisplayName() const;
    void showRowAgain();
    void showAlert (const juce::String& title, const juce::String& message);
    void logAnalytics (const juce::String& event, const juce::StringPairArray& properties);
    DownloadComponent* getDownloadComponent() const;

    DownloadRecord& record;
    std::unique_ptr<juce::XmlElement> pack;
    const DownloadEnvironment environment;

    PassThruLabel nameLabel { "nameLabel", {} };
    PassThruLabel secondaryLabel { "secondaryLabel", {} };
    MyImageButton primaryButton { "primaryButton" };
    MyImageButton secondaryButton { "secondaryButton" };
    juce::String primaryKind, secondaryKind;
    double progress = 0.0;
    MyProgressBar bar { progress };

    float toFetchMB = 0.0f;
    float notedInstalledMB = 0.0f;
    int state = notInstalledRow;
    juce::uint32 startTime = 0;
    juce::String previousItemName;
    juce::String status { "finished" };
    Refused refused = Refused::nothing;
    PackUpdate update;
    /** Set while no run is under way, before the thread starts; the thread reads it. */
    bool runIsUpdate = false;
    std::unique_ptr<Downloader> downloader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadItemComponent)
};
