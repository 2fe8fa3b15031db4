#include "shell/VornixApplication.h"

#include "platform/ProcessMemory.h"
#include "shell/InterfaceLanguage.h"
#include "shell/SettingsFile.h"

#include <juce_analytics/juce_analytics.h>

const juce::String VornixApplication::getApplicationName()    { return "Vornix"; }
const juce::String VornixApplication::getApplicationVersion() { return getVersionString(); }

void VornixApplication::initialise (const juce::String&)
{
    // The allocator's settings are the whole process's, so they are made here, once, before the video
    // library starts. Left to itself, glibc raises its large-block threshold to the largest block
    // freed so far (up to 32 MB) and keeps up to twice that at the top of every thread's arena. The
    // video library's decoders free picture buffers that large on threads that come and go: with that
    // growth, fifty help videos opened and closed left 130 MB more resident.
    keepLargeBlocksInOwnMappings();
    installInterfaceLanguage (getDesktopLocale());
    mainWindow.reset();
    mainWindow = std::make_unique<MainWindow>();
}

void VornixApplication::shutdown()
{
    mainWindow.reset();

    // After the window, so the last events (the user's "shutdown") are queued:
    // the destination sends them or saves them for the next run.
    juce::Analytics::deleteInstance();
}

void VornixApplication::systemRequestedQuit()
{
    quitWithModalCheck();
}

void VornixApplication::quitWithModalCheck()
{
    auto& modalManager = *juce::ModalComponentManager::getInstance();
    const int count = modalManager.getNumModalComponents();

    // Index 0 is the topmost: dismiss from the lowest up.
    juce::Array<juce::Component::SafePointer<juce::Component>> modals;
    for (int i = count; --i >= 0;)
        modals.add (modalManager.getModalComponent (i));

    for (auto& modal : modals)
        if (modal != nullptr)
            modal->exitModalState (0);

    if (count > 0)
    {
        new AsyncQuitRetrier();
        return;
    }

    if (mainWindow != nullptr)
        mainWindow->confirmQuit();
}

void VornixApplication::AsyncQuitRetrier::timerCallback()
{
    stopTimer();
    delete this;

    if (auto* app = dynamic_cast<VornixApplication*> (juce::JUCEApplication::getInstance()))
        app->quitWithModalCheck();
}
