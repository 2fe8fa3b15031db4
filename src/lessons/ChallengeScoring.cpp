/*
 * Plain scoring and ordering for a challenge: starsForMatch maps one match ratio to stars,
 * finalStars averages the best stars per patch, and shuffledPlayOrder permutes patch indices from
 * a seed such as timeSeed's.
 */
#include "lessons/ChallengeScoring.h"

#include <ctime>
#include <random>

namespace ChallengeScoring
{
int starsForMatch (float match)
{
    const auto ratio = (double) match;
    if (ratio > 0.999)
        return 3;
    if (ratio > 0.749)
        return 2;
    if (ratio > 0.499)
        return 1;
    return 0;
}

int finalStars (const juce::Array<float>& bestStars)
{
    if (bestStars.isEmpty())
        return 0;

    float total = 0.0f;
    for (auto stars : bestStars)
        total += stars;

    // Stars 3, 3 and 2.1 average 2.7 and give 3; an average of 2.6 truncates to 2.
    const float average = total / (float) bestStars.size();
    if ((double) average > 2.65)
        return 3;
    return juce::jlimit (0, 3, (int) average);
}

unsigned int timeSeed()
{
    return (unsigned int) std::time (nullptr);
}

juce::Array<int> shuffledPlayOrder (int count, unsigned int seed)
{
    juce::Array<int> order;
    for (int i = 0; i < count; ++i)
        order.add (i);

    std::mt19937 generator (seed);
    for (int i = 1; i < count; ++i)
    {
        const int j = std::uniform_int_distribution<int> (0, i) (generator);
        if (j != i)
            order.swap (i, j);
    }
    return order;
}
} // namespace ChallengeScoring
