/*
 * Hands http and https addresses to xdg-open in a child process, keeping each launch until a later
 * call sees it has ended.
 */
#include "platform/BrowserLauncher.h"

bool XdgBrowserLauncher::openInBrowser (const juce::URL& url)
{
    // Reap the launches that have ended, so no finished child lingers.
    launches.erase (std::remove_if (launches.begin(), launches.end(),
                                    [] (const auto& launch) { return ! launch->isRunning(); }),
                    launches.end());

    const auto address = url.toString (true);
    // Any other scheme is refused before anything starts, so xdg-open only ever opens a web
    // address.
    if (! (address.startsWithIgnoreCase ("https://") || address.startsWithIgnoreCase ("http://")))
        return false;

    auto launch = std::make_unique<juce::ChildProcess>();
    if (! launch->start (juce::StringArray { "xdg-open", address }, 0))
        return false;

    // Kept so the next call can reap it.
    launches.push_back (std::move (launch));
    return true;
}

BrowserLauncher& getSystemBrowserLauncher()
{
    static XdgBrowserLauncher launcher;
    return launcher;
}
