#pragma once

#include <juce_core/juce_core.h>

/** Deletes `place` and everything below it. A link, wherever it is met, is removed itself and never
    followed. Each folder is listed once and its entries removed by name relative to it (unlinkat),
    so a tree of many thousand entries goes in about two system calls an entry. True when nothing
    of it stands any more. */
bool deleteTree (const juce::File& place);
