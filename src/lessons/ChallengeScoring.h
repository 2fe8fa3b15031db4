#pragma once

#include <juce_core/juce_core.h>

/*  The arithmetic of a challenge: stars from the grader's match ratio, the
    lesson's final stars from the best stars of its patches, and the order in
    which the patches are played. Plain functions, no state.
*/
namespace ChallengeScoring
{
/** 3 above 0.999, 2 above 0.749, 1 above 0.499, else 0 (strict, compared in double). */
int starsForMatch (float match);

/** 3 when the single-precision average is above 2.65, else the average truncated; 0 without patches. */
int finalStars (const juce::Array<float>& bestStars);

/** The seed the play order is shuffled with: the current time in whole seconds, so two
    challenges started in the same second play in the same order. */
unsigned int timeSeed();

/** 0..count-1 shuffled by `seed`: for i from 1 up, j drawn uniformly from 0..i, entries i and j swapped. */
juce::Array<int> shuffledPlayOrder (int count, unsigned int seed);
} // namespace ChallengeScoring
