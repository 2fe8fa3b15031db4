#pragma once

#include <juce_core/juce_core.h>

/** Deletes `place` and everything below it, whatever its names' bytes and however deep. A link,
    wherever it is met, is removed itself and never followed. Each folder is listed once and its
    entries removed by name relative to it (unlinkat), so a tree of many thousand entries goes in
    about two system calls an entry; at most a few dozen folders are held open at once, so a tree
    deeper than the open-file limit goes whole too. True only when nothing of it stands any more:
    a folder that could not be listed or emptied, a tree moved away meanwhile, leaves false. */
bool deleteTree (const juce::File& place);
