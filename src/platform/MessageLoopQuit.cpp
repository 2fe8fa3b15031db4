#include "platform/MessageLoopQuit.h"

#include <juce_events/juce_events.h>

#include <sys/eventfd.h>
#include <unistd.h>

MessageLoopQuit::~MessageLoopQuit()
{
    if (readyDescriptor < 0)
        return;

    juce::LinuxEventLoop::unregisterFdCallback (readyDescriptor);
    ::close (readyDescriptor);
}

void MessageLoopQuit::quit()
{
    juce::JUCEApplicationBase::quit();

    if (readyDescriptor >= 0)
        return;

    // A counter that starts at one is readable from the start; its callback leaves it so.
    readyDescriptor = ::eventfd (1, EFD_CLOEXEC);

    if (readyDescriptor >= 0)
        juce::LinuxEventLoop::registerFdCallback (readyDescriptor, [] (int) {});
}
