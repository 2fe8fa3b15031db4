#include "FuzzSupport.h"
#include "lessons/ChallengeProgress.h"
#include "platform/XmlReader.h"

namespace
{
bool isPermutation (const juce::Array<int>& order, int count)
{
    if (order.size() != count)
        return false;

    for (int i = 0; i < count; ++i)
        if (! order.contains (i))
            return false;

    return true;
}

/** What resuming relies on: every position and index points into the challenge. */
bool fitsChallenge (const ChallengeProgress& progress, int patchCount)
{
    if (! isPermutation (progress.playOrder, patchCount) || progress.bestStars.size() != patchCount)
        return false;
    if (progress.presetCount < 0 || progress.presetCount > 2 * patchCount)
        return false;
    if (progress.isRetrying && progress.retryList.isEmpty())
        return false;

    for (auto stars : progress.bestStars)
        if (! (stars >= 0.0f && stars <= 3.0f))
            return false;

    for (int i = 0; i < progress.retryList.size(); ++i)
        if (progress.retryList[i] < 0 || progress.retryList[i] >= patchCount
            || progress.retryList.indexOf (progress.retryList[i]) != i)
            return false;

    return true;
}

/** The program writes stars to six digits; it only ever scores whole stars itself. */
bool sameProgress (const ChallengeProgress& a, const ChallengeProgress& b)
{
    constexpr float kWrittenStarsPrecision = 1.0e-5f;

    if (a.bestStars.size() != b.bestStars.size())
        return false;

    for (int i = 0; i < a.bestStars.size(); ++i)
        if (std::abs (a.bestStars[i] - b.bestStars[i]) > kWrittenStarsPrecision)
            return false;

    return a.presetCount == b.presetCount && a.isRetrying == b.isRetrying && a.playOrder == b.playOrder
           && a.retryList == b.retryList;
}
} // namespace

// A challenge's resume record as it comes out of the user file: the first byte picks
// the challenge's patch count, the rest is the record. A record that is accepted must
// fit the challenge, and the record the program writes for it must read back the same.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const int patchCount = data[0] % 33;
    juce::String error;
    const auto record = readXmlBytes (data + 1, size - 1, "progress", error);

    if (record == nullptr)
        return 0;

    const auto progress = ChallengeProgress::fromXml (*record, patchCount);

    if (! progress)
        return 0;

    if (! fitsChallenge (*progress, patchCount))
        __builtin_trap();

    const auto again = ChallengeProgress::fromXml (*progress->toXml(), patchCount);

    if (! again || ! sameProgress (*again, *progress))
        __builtin_trap();

    return 0;
}
