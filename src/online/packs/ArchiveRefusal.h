#pragma once

#include <juce_core/juce_core.h>

/** Why a pack item's archive was refused for what it holds, in the terms a student is told. */
enum class RefusalKind
{
    unreadable,
    unsupportedMethod,
    encrypted,
    damaged,
    unsafeName,
    doubledName,
    specialFile,
    tooLarge,
    itemMissing
};

/** The item whose archive was refused, and why: in the student's terms, and as the log says it. */
struct Refusal
{
    juce::String itemName;
    RefusalKind kind = RefusalKind::unreadable;
    juce::String reason;
};
