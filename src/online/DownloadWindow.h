#pragma once

#include "controls/MyImageButton.h"
#include "online/DownloadEnvironment.h"
#include "online/DownloadItemComponent.h"
#include "online/packs/DownloadRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The list of pack rows inside the download window's viewport: one row per
    usable pack of the list (never the built-in pack), 115 pixels each, over
    one download record that all rows share. With auto-start it starts the
    named pack once the window's modal loop runs.
*/
class DownloadDisplayComponent : public juce::Component,
                                 private juce::AsyncUpdater
{
public:
    DownloadDisplayComponent (const juce::XmlElement* listRoot, bool autoStart, const juce::String& packName,
                              const DownloadEnvironment& environment);
    ~DownloadDisplayComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRows() const { return rows.size(); }
    DownloadItemComponent* getRow (int index) const { return rows[index]; }
    DownloadItemComponent* findRow (const juce::String& packName) const;
    DownloadRecord& getRecord() { return *record; }

private:
    void handleAsyncUpdate() override;

    std::unique_ptr<DownloadRecord> record;
    juce::OwnedArray<DownloadItemComponent> rows;
    juce::String packToStart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadDisplayComponent)
};

/*  The download window's content: title, the framed list of packs in a
    viewport and the close key. While a pack downloads, the close key and
    every idle row's buttons are disabled.
*/
class DownloadComponent : public juce::Component,
                          public juce::Button::Listener
{
public:
    static constexpr int kWidth = 992;
    static constexpr int kHeight = 650;

    DownloadComponent (const juce::String& listText, bool autoStart, const juce::String& packName,
                       const DownloadEnvironment& environment);
    ~DownloadComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    bool isAnyDownloadRunning() const;
    void setIdleItemsEnabled (bool enabled);

    /** The pack a row asks the shell to open once the window has closed: a downloaded pack with
        a lesson to launch. Empty when none; a row whose pack is removed again withdraws it. */
    void setPendingLessonPackName (const juce::String& packName) { pendingLessonPackName = packName; }
    void withdrawPendingLessonPack (const juce::String& packName);
    juce::String getPendingLessonPackName() const { return pendingLessonPackName; }

    DownloadDisplayComponent& getList() { return *list; }
    juce::Button& getCloseButton() { return closeButton; }

private:
    std::unique_ptr<juce::XmlElement> listRoot;
    juce::Image backgroundImage, frameImage;
    juce::Label topLabel { "topLabel", {} };
    MyImageButton closeButton { "closeButton" };
    juce::Viewport viewport { "viewport" };
    DownloadDisplayComponent* list = nullptr; // owned by the viewport
    juce::String pendingLessonPackName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadComponent)
};

/*  The modal "Download" window, centred over the main window. Its constructor
    shows it and runs its modal loop; it returns once the window has been closed
    (never while a pack downloads: the title-bar close then asks the user to wait).
*/
class DownloadWindow : public juce::DocumentWindow
{
public:
    DownloadWindow (const juce::String& listText, bool autoStart, const juce::String& packName,
                    juce::Component* mainWindow,
                    const DownloadEnvironment& environment = DownloadEnvironment::forProgram());
    ~DownloadWindow() override;

    void closeButtonPressed() override;

    /** Hides the window, which ends its modal loop. */
    void closeWindow();

    DownloadComponent* getDownloadComponent() const;

    /** The pack the window asks the shell to open now that it has closed, or empty. */
    juce::String getPendingLessonPackName() const;

private:
    std::unique_ptr<juce::FileLogger> log;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadWindow)
};
