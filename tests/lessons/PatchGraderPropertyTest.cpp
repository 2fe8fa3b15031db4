/*
 * Draws many random challenges (grade flags, primary parameters, a hidden patch and a user patch
 * that is either fresh or a near miss) and checks properties every PatchGrader result must keep.
 * RandomPatches owns one seeded juce::Random, so the seed from chooseSeed fixes the whole sequence
 * of draws and replays a failure. The first test reuses one grader, refilling its flags and
 * primaries each round, and grades the hidden patch against itself and against the user patch. The
 * second grades a fixed list of challenges forwards and then backwards on fresh graders and
 * demands identical results, so no grading may lean on state an earlier one left.
 */
#include "GraderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

/*  Properties every grading must keep, over many random challenges: values
    drawn partly from the knobs' steps, the ends of their ranges and the points
    where they have no effect, since that is where rules fall over. The seed is
    printed when a property fails; set VORNIX_GRADER_SEED to replay it.
*/

namespace
{
using P = SynthParameter;

constexpr int kChallengeCount = 10000;

class RandomPatches
{
public:
    explicit RandomPatches (juce::int64 seed) : random (seed) {}

    PresetValues makePatch()
    {
        PresetValues patch {};

        for (int p = 0; p < kParameterCount; ++p)
            patch[(size_t) p] = randomValue (p);

        // osc1Semi is held at 0 here, skipped by makeNearMiss and never flagged by fillFlags, so
        // hidden and user always agree on it and it is never graded.
        patch[P::osc1Semi] = 0.0f;
        return patch;
    }

    /** The patch with a few of its values drawn anew, as a user's near miss. */
    PresetValues makeNearMiss (const PresetValues& patch)
    {
        auto changed = patch;

        // Between one and five redraws, since nextInt of {1, 6} excludes 6; a draw landing on
        // osc1Semi is skipped and a redraw may repeat the old value, so a near miss can equal the
        // patch.
        for (int i = random.nextInt ({ 1, 6 }); --i >= 0;)
        {
            const auto p = random.nextInt (kParameterCount);

            if (p != P::osc1Semi)
                changed[(size_t) p] = randomValue (p);
        }

        return changed;
    }

    void fillFlags (int* flags)
    {
        // One share per challenge: at 0.1 about a tenth of the parameters are flagged, each
        // flagged one being 2 with chance 1 in 8 and otherwise 1; a share near 0 can leave nothing
        // at stake.
        const auto share = random.nextFloat();

        for (int p = 0; p < kParameterCount; ++p)
            flags[p] = random.nextFloat() < share ? (random.nextInt (8) == 0 ? 2 : 1) : 0;

        flags[P::osc1Semi] = 0;
    }

    void addPrimaries (PatchGrader& grader)
    {
        grader.clearPrimaryParameters();

        // Zero to three ids, duplicates possible; clearing first keeps primaries from piling up
        // across challenges.
        for (int i = random.nextInt (4); --i >= 0;)
            grader.addPrimaryParameter (kParameterIds[(size_t) random.nextInt (kParameterCount)]);
    }

private:
    float randomValue (int p)
    {
        const auto& range = kParameterRanges[(size_t) p];
        const auto* control = SynthPanelLayout::findControl (p);
        const auto kind = getParameterControlKind (p);

        if (kind == "button")
            return (float) random.nextInt (2);

        if (kind == "comboBox")
        {
            // A combo box without listed items draws any integer from minimum to maximum
            // inclusive, hence the + 1 on the range's exclusive end.
            if (control == nullptr || control->items.empty())
                return (float) random.nextInt ({ (int) range.minimum, (int) range.maximum + 1 });

            return (float) control->items[(size_t) random.nextInt ((int) control->items.size())].id;
        }

        // Weights draws toward the edges: one in ten each for minimum, maximum and default, three
        // in ten for a knob step when the control has steps, and otherwise (including those three
        // cases on a stepless control) a uniform value over the range.
        switch (random.nextInt (10))
        {
            case 0: return range.minimum;
            case 1: return range.maximum;
            case 2: return range.defaultValue;
            case 3: case 4: case 5:
                if (control != nullptr && ! control->steps.empty())
                    return control->steps[(size_t) random.nextInt ((int) control->steps.size())];
                break;
            default:
                break;
        }

        return range.minimum + random.nextFloat() * (range.maximum - range.minimum);
    }

    juce::Random random;
};

juce::int64 chooseSeed()
{
    // A set variable replays a printed seed; without it the clock gives a new seed each run.
    if (auto* text = std::getenv ("VORNIX_GRADER_SEED"))
        return juce::String (text).getLargeIntValue();

    return juce::Time::currentTimeMillis();
}

/** The sections and groups that scored below 1, to say where a property broke. */
juce::String describeShortfalls (const PatchGrader& grader)
{
    juce::StringArray parts;

    for (int s = 0; s < PatchGrader::sectionCount; ++s)
        if (const auto& item = grader.getSection (s); item.isScored() && item.score < 1.0f - 1.0e-6f)
            parts.add (PatchGrader::getSectionIds()[s] + " " + juce::String (item.score, 6));

    for (int g = 0; g < PatchGrader::groupCount; ++g)
        if (const auto& item = grader.getGroup (g); item.isScored() && item.score < 1.0f - 1.0e-6f)
            parts.add (PatchGrader::getGroupIds()[g] + " " + juce::String (item.score, 6));

    return parts.joinIntoString (", ");
}

struct Challenge
{
    std::array<int, kParameterCount> flags {};
    PresetValues hidden {}, user {};
};

TEST (PatchGraderProperties, RatiosStayFairOverRandomChallenges)
{
    const auto seed = chooseSeed();
    SCOPED_TRACE ("VORNIX_GRADER_SEED=" + std::to_string (seed));

    RandomPatches patches (seed);
    PatchGrader grader;
    GraderTestSupport::useLayoutKnobSteps (grader);

    int scoredCount = 0, failures = 0;

    // Stops after five failures so a broken rule reports a handful of challenges rather than
    // thousands.
    for (int i = 0; i < kChallengeCount && failures < 5; ++i)
    {
        patches.fillFlags (grader.getGradeFlags());
        patches.addPrimaries (grader);

        const auto hidden = patches.makePatch();
        const auto user = i % 2 == 0 ? patches.makePatch() : patches.makeNearMiss (hidden);

        const auto same = grader.grade (hidden.data(), hidden.data());

        if (same.anythingScored)
        {
            ++scoredCount;

            // Written as a negated comparison so a NaN ratio fails as well.
            if (! (std::abs (same.ratio - 1.0f) < 1.0e-6f))
            {
                ADD_FAILURE() << "challenge " << i << ": identical patches scored " << same.ratio << " ("
                              << describeShortfalls (grader) << ")";
                ++failures;
            }
        }
        else if (same.ratio != PatchGrader::notScored)
        {
            ADD_FAILURE() << "challenge " << i << ": nothing scored but the ratio is " << same.ratio;
            ++failures;
        }

        const auto result = grader.grade (hidden.data(), user.data());

        // The negated range check also catches a NaN ratio.
        if (result.anythingScored && ! (result.ratio >= 0.0f && result.ratio <= 1.0f))
        {
            ADD_FAILURE() << "challenge " << i << ": a user patch scored " << result.ratio;
            ++failures;
        }
    }

    // The draws must reach the rules: most challenges have something at stake.
    EXPECT_GT (scoredCount, kChallengeCount / 2);
}

TEST (PatchGraderProperties, GradingsDoNotDependOnEachOther)
{
    const auto seed = chooseSeed();
    SCOPED_TRACE ("VORNIX_GRADER_SEED=" + std::to_string (seed));

    RandomPatches patches (seed);
    // Drawn up front so both passes see identical inputs; here the only primary is cutoff, added
    // in gradeAll.
    std::vector<Challenge> challenges (2000);

    for (size_t i = 0; i < challenges.size(); ++i)
    {
        auto& c = challenges[i];
        patches.fillFlags (c.flags.data());
        c.hidden = patches.makePatch();
        c.user = i % 2 == 0 ? patches.makePatch() : patches.makeNearMiss (c.hidden);
    }

    const auto gradeAll = [&challenges] (bool backwards)
    {
        // A fresh grader per pass, so the passes differ only in the order of grading.
        PatchGrader grader;
        GraderTestSupport::useLayoutKnobSteps (grader);
        grader.addPrimaryParameter ("cutoff");
        std::vector<PatchGrader::Result> results (challenges.size());

        for (size_t n = 0; n < challenges.size(); ++n)
        {
            const auto i = backwards ? challenges.size() - 1 - n : n;
            grader.setGradeFlags (challenges[i].flags.data());
            results[i] = grader.grade (challenges[i].hidden.data(), challenges[i].user.data());
        }

        return results;
    };

    const auto forwards = gradeAll (false);
    const auto backwards = gradeAll (true);

    for (size_t i = 0; i < challenges.size(); ++i)
    {
        // Exact equality: order must not change even the rounding of a ratio.
        ASSERT_EQ (forwards[i].ratio, backwards[i].ratio) << "challenge " << i;
        ASSERT_EQ (forwards[i].anythingScored, backwards[i].anythingScored) << "challenge " << i;
        ASSERT_TRUE (forwards[i].marks == backwards[i].marks) << "challenge " << i;
    }
}
} // namespace
