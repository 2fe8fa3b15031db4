#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

/*  Where a challenge stands, as it is kept in the user file after every check
    so that a challenge left half-way can be resumed: a "progress" element with
    "presetCount" (the position to resume at) and "isRetrying", and the play
    order, the positions still to retry and the best stars per position as the
    attribute values of "randInts", "retries" and "scores" (names p0, p1, ...;
    only the values and their order count when reading).

    A record that does not fit the challenge (a lesson pack updated since, or
    a damaged file) is refused as a whole rather than half used. Plain data.
*/
struct ChallengeProgress
{
    static constexpr const char* kTagName = "progress";

    /** The position the challenge resumes at; during the retry pass it lies past the last patch. */
    int presetCount = 0;
    bool isRetrying = false;
    juce::Array<int> playOrder;
    juce::Array<int> retryList;
    juce::Array<float> bestStars;

    std::unique_ptr<juce::XmlElement> toXml() const;

    /** The record for a challenge of `patchCount` patches; nothing when it does not fit:
        "randInts" a permutation of 0..n-1, "scores" n numbers in 0..3, "retries" distinct
        positions in 0..n-1, "presetCount" a whole number in 0..2n, and "isRetrying" set
        only while retries are listed. */
    static std::optional<ChallengeProgress> fromXml (const juce::XmlElement& record, int patchCount);
};
