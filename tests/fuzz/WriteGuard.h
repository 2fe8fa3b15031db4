#pragma once

#include <juce_core/juce_core.h>

/*  Aborts the process when, while a guard is armed, any thread of it creates,
    opens for writing, renames onto, links or deletes a path that does not lie
    below the guarded folder. It replaces the C library's file calls for the
    whole process (the fuzz target that links it), so it sees every write the
    code under test makes, whatever path it builds. One guard at a time.
*/
class WriteGuard
{
public:
    explicit WriteGuard (const juce::File& allowedFolder);
    ~WriteGuard();

    /** Whether `path` names something strictly below the armed folder (no ".." on the way). */
    static bool isAllowed (const char* path);

    JUCE_DECLARE_NON_COPYABLE (WriteGuard)
};
