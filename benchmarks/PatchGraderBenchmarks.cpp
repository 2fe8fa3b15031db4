/*
 * Times PatchGrader::grade one call at a time over a fixed set of seeded random inputs, with the
 * grader set up once from the panel layout's knob steps and cutoff as a primary parameter.
 * makeInputs builds every input's flags and both patches through randomValue. The timed loop
 * cycles through the inputs and sets each one's flags before grading it. The per-call times are
 * then sorted to give the counters.
 */
#include "engine/SynthParameters.h"
#include "lessons/GraderTestSupport.h"
#include "lessons/PatchGrader.h"
#include "synthpanel/SynthPanelLayout.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

/*  One grading as the challenge runs it when the user submits a patch, over
    10,000 random challenges (flags, hidden patch, user patch). Reports the
    median and the 99th percentile of a single call (counters median_us and
    p99_us); the submit button must answer at once, so both should stay far
    below 0.1 ms.
*/

namespace
{
constexpr int kPairCount = 10000;

struct GradingInput
{
    std::array<int, kParameterCount> flags {};
    PresetValues hidden {}, user {};
};

// Draws a value the panel could hold. For a control with steps, half the time it picks one of
// those steps. Failing that, it picks an item's id if the control has items. Otherwise it returns
// an integer in [minimum, maximum] for a non-slider (nextInt's upper bound is exclusive, hence the
// + 1), or a uniform float across the range for a slider.
float randomValue (juce::Random& random, int p)
{
    const auto& range = kParameterRanges[(size_t) p];
    const auto* control = SynthPanelLayout::findControl (p);

    if (control != nullptr && ! control->steps.empty() && random.nextBool())
        return control->steps[(size_t) random.nextInt ((int) control->steps.size())];

    if (control != nullptr && ! control->items.empty())
        return (float) control->items[(size_t) random.nextInt ((int) control->items.size())].id;

    if (getParameterControlKind (p) != "slider")
        return (float) random.nextInt ({ (int) range.minimum, (int) range.maximum + 1 });

    return range.minimum + random.nextFloat() * (range.maximum - range.minimum);
}

std::vector<GradingInput> makeInputs()
{
    // A fixed seed makes every run grade the same inputs.
    juce::Random random (15);
    std::vector<GradingInput> inputs ((size_t) kPairCount);

    for (auto& input : inputs)
    {
        for (int p = 0; p < kParameterCount; ++p)
        {
            // Each flag is 0 with a chance of one in three, and 1 otherwise.
            input.flags[(size_t) p] = random.nextInt (3) == 0 ? 0 : 1;
            input.hidden[(size_t) p] = randomValue (random, p);
            // Half of the user's values copy the hidden one, so both matches and misses get
            // graded.
            input.user[(size_t) p] = random.nextBool() ? input.hidden[(size_t) p] : randomValue (random, p);
        }
    }

    return inputs;
}
} // namespace

static void BM_PatchGraderGrade (benchmark::State& state)
{
    const auto inputs = makeInputs();
    PatchGrader grader;
    GraderTestSupport::useLayoutKnobSteps (grader);
    grader.addPrimaryParameter ("cutoff");

    std::vector<double> microseconds;
    microseconds.reserve (inputs.size());
    size_t next = 0;

    for (auto _ : state)
    {
        const auto& input = inputs[next];
        grader.setGradeFlags (input.flags.data());

        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (grader.grade (input.hidden.data(), input.user.data()));
        const auto end = std::chrono::steady_clock::now();

        if (microseconds.size() < inputs.size())
            microseconds.push_back (std::chrono::duration<double, std::micro> (end - start).count());

        next = (next + 1) % inputs.size();
    }

    std::sort (microseconds.begin(), microseconds.end());

    if (! microseconds.empty())
    {
        state.counters["median_us"] = microseconds[microseconds.size() / 2];
        // With 10,000 sorted times the p99 index is 10000 * 99 / 100 = 9900.
        state.counters["p99_us"] = microseconds[microseconds.size() * 99 / 100];
    }
}
BENCHMARK (BM_PatchGraderGrade)->Iterations (kPairCount);
