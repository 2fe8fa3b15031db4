#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** A shipped Resources folder, as a test that installs a pack there finds it and leaves it: the
    real program's (beside VORNIX_PROGRAM_PATH), or this test runner's, which the shell reads when
    it runs in the test's own process. What the test installs is removed before it starts and
    after it ends, and the download record (the program's memory of the packs it has seen and
    installed) is set aside for the test, which starts without one: a record an earlier run left
    would change what the program announces at start-up. */
class ScopedProgramResources
{
public:
    /** `removeInstalled` removes, from the folder it is given, what the test may install; the
        folder is the real program's. */
    explicit ScopedProgramResources (std::function<void (const juce::File& resources)> removeInstalled);

    /** The same for the Resources folder `resourcesFolder`. */
    ScopedProgramResources (const juce::File& resourcesFolder,
                            std::function<void (const juce::File& resources)> removeInstalled);
    ~ScopedProgramResources();

    const juce::File resources;
    const juce::File record;

private:
    std::function<void (const juce::File&)> removeInstalled;
    bool hadRecord = false;
    juce::MemoryBlock savedRecord;

    JUCE_DECLARE_NON_COPYABLE (ScopedProgramResources)
};
