#pragma once

#include <juce_core/juce_core.h>

/*  Opens a web address in the user's default browser. The program's launcher
    runs the desktop's "xdg-open" with the address as its one argument (no
    shell ever reads it); tests record the address instead.
*/
class BrowserLauncher
{
public:
    virtual ~BrowserLauncher() = default;

    /** Hands `url` to the browser; false when it could not be started. Message thread. */
    virtual bool openInBrowser (const juce::URL& url) = 0;
};

/** Starts "xdg-open <address>"; finished launches are reaped on the next call. */
class XdgBrowserLauncher final : public BrowserLauncher
{
public:
    bool openInBrowser (const juce::URL& url) override;

private:
    std::vector<std::unique_ptr<juce::ChildProcess>> launches;
};

/** The program's launcher, one per run. */
BrowserLauncher& getSystemBrowserLauncher();
