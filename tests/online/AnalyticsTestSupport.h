#pragma once

#include "support/LocalWebService.h"

#include <juce_core/juce_core.h>

/** The entries of one analytics upload: the service records the body raw, so it is split on
    "&entry="; the first piece is the head with its line feed. */
inline juce::StringArray getAnalyticsEntries (const LocalWebService::Request& request, juce::String* head = nullptr)
{
    juce::StringArray pieces;
    auto rest = request.body.toString();
    while (rest.contains ("&entry="))
    {
        pieces.add (rest.upToFirstOccurrenceOf ("&entry=", false, false));
        rest = rest.fromFirstOccurrenceOf ("&entry=", false, false);
    }
    pieces.add (rest);

    if (head != nullptr)
        *head = pieces[0];
    pieces.remove (0);
    return pieces;
}

/** Every entry the namespace received at "api/uploadUserFile", oldest first. */
inline juce::StringArray getAllAnalyticsEntries (const LocalWebService& service)
{
    juce::StringArray entries;
    for (const auto& request : service.getRequests ("api/uploadUserFile"))
        entries.addArray (getAnalyticsEntries (request));
    return entries;
}

/** One entry's member, e.g. ("Name") or ("Parameters", "machIDHash"). */
inline juce::String getEntryField (const juce::String& entry, const juce::String& member,
                                   const juce::String& inner = {})
{
    const auto parsed = juce::JSON::parse (entry);
    const auto value = parsed["QYAnalyticEntry"][juce::Identifier (member)];
    return inner.isEmpty() ? value.toString() : value[juce::Identifier (inner)].toString();
}
