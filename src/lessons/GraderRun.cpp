/*
 * Grades a user's synth patch against a hidden target patch in three levels. grade copies both
 * patches and resets the per-parameter weights, every section and every group to unscored. It then
 * scores each active section from its parameters' comparisons and folds the scored sections into
 * groups, weighting each by weight times coverage. It folds the groups into one overall ratio the
 * same way, and finally marks each control. Four modulation sections have no fixed group: each
 * joins one chosen from its destination value, with a weight borrowed from other sections. The
 * tables below are indexed in parameter, section and group order and must stay in step with those
 * enums.
 */
#include "lessons/GraderRun.h"
#include "lessons/GraderValues.h"

#include <cmath>
#include <vector>

namespace
{
using P = SynthParameter;
using G = PatchGrader;
using namespace graderValues;

// How much each parameter counts before the rules adjust it, in parameter order.
constexpr std::array<float, kParameterCount> kParameterWeights {
    1, 1, 4, 4, 4, 1, 8, 4, 1, 1, 1, 1, 8, 1, 4, 1, 1, 1,    // osc1On .. start
    1, 2, 8, 4, 4, 4, 4, 4, 8,                                // filterType .. fEnvAmt
    4, 4, 4, 4, 4, 4, 1, 1,                                   // aAmpEnv .. mEnvDest
    1, 1, 1, 1, 4, 1, 4, 1,                                   // lfoMono .. lfoDest
    4, 1, 1, 4, 1, 1, 1, 1, 4,                                // mono .. pbRange
    1, 4, 4, 4, 4, 1,                                         // unisonOn .. voiceCount
    1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4                           // distAmt .. reverbMix
};

// resetLevels derives the key-tracking weight as this share of the cutoff's weight; a cutoff
// weight of 4 gives key 0.8.
constexpr float kKeyShareOfCutoff = 0.2f;

// Static description of one section: its starting weight, its fixed group and the parameters
// compared for it.
struct SectionSpec
{
    float weight;          // 0: set when the section joins a group (or never)
    int group;             // fixed group; noGroup for sections that join by destination
    std::vector<int> parameters;
};

// Marks sections with no fixed group; those listed in kJoiningSections pick a group at grading
// time through groupJoinedBy.
constexpr int kJoins = -1;

const std::array<SectionSpec, G::sectionCount>& sectionSpecs()
{
    // Listed in section-enum order. A section with no parameters never compares anything, so it
    // stays unscored.
    static const std::array<SectionSpec, G::sectionCount> specs { {
        { 4, G::timbreGroup, { P::osc1Wave } },
        { 4, G::timbreGroup, { P::osc2Wave, P::osc2Semi } },
        { 0, kJoins, {} },
        { 4, G::pitchGroup, { P::porta, P::pbRange } },
        { 4, G::timbreMoveGroup, { P::osc1Fine, P::start } },
        { 4, G::timbreGroup, { P::subWave } },
        { 4, G::timbreGroup, { P::osc2Semi, P::osc2Wave } },
        { 8, G::timbreGroup, { P::osc2Semi } },
        { 8, G::timbreGroup, { P::osc2Semi, P::fm } },
        { 3, G::timbreGroup, { P::noise } },
        { 4, G::shapingGroup, { P::cutoff, P::res, P::key } },
        { 6, G::shapingGroup, { P::aFilEnv, P::dFilEnv, P::sFilEnv, P::rFilEnv } },
        { 4, G::volumeGroup, { P::aAmpEnv, P::dAmpEnv, P::sAmpEnv, P::rAmpEnv, P::mainVol } },
        { 0, kJoins, { P::aModEnv, P::dModEnv } },
        { 0, kJoins, { P::lfoDest, P::lfoWave, P::lfoRate, P::lfoTrig, P::lfoMono } },
        { 4, G::polyphonyGroup, { P::mono } },
        { 0, kJoins, { P::mwDest } },
        { 0, kJoins, { P::velDest } },
        { 4, G::timbreMoveGroup, { P::unisonDetune, P::unisonVoice, P::unisonSpread, P::start } },
        { 8, G::timbreGroup, { P::distAmt } },
        { 4, G::timbreMoveGroup, { P::phaserMix, P::phaserFeed } },
        { 4, G::timbreMoveGroup, { P::chorusMix, P::chorusRate } },
        { 4, G::spaceGroup, { P::delayTime, P::delayFeed, P::delaySpread, P::delayMix } },
        { 4, G::spaceGroup, { P::reverbSize, P::reverbMix } },
    } };
    return specs;
}

// Fixed members of each group, in the order they are combined.
const std::array<std::vector<int>, G::groupCount>& groupMembers()
{
    static const std::array<std::vector<int>, G::groupCount> members { {
        { G::osc1Sec, G::osc2Sec, G::subSec, G::syncSec, G::fmSec, G::ringSec, G::noiseSec, G::distSec },
        { G::fineSec, G::uniSec, G::chorusSec, G::phaserSec },
        { G::cutoffSec, G::fEnvSec },
        { G::aEnvSec },
        { G::allOscPitchSec },
        { G::delaySec, G::reverbSec },
        { G::voiceSec },
    } };
    return members;
}

constexpr std::array<float, G::groupCount> kGroupWeights { 4, 4, 6, 4, 4, 4, 1 };

// The sections that join a group by their destination, in the order they are appended.
constexpr std::array<int, 4> kJoiningSections { G::lfoSec, G::mEnvSec, G::mwSec, G::velSec };

// Group and overall scores are set only when the summed weight exceeds this; levels whose weights
// were all scaled to near zero stay unscored.
constexpr float kScaledLevelThreshold = 1.0e-6f;
// Effective weight below which scoreOverall lifts the shaping group.
constexpr float kShapingEffectiveFloor = 3.0f;
} // namespace

// Returns the raw table weight, without the fm and key values that resetLevels derives.
float GraderRun::baseWeight (int p) { return kParameterWeights[(size_t) p]; }

void GraderRun::setPatchValues (const float* hiddenPatch, const float* userPatch)
{
    // Both source arrays must hold kParameterCount values; no length is checked.
    std::copy (hiddenPatch, hiddenPatch + kParameterCount, hidden.begin());
    std::copy (userPatch, userPatch + kParameterCount, user.begin());
}

PatchGrader::Result GraderRun::grade (const float* hiddenPatch, const float* userPatch)
{
    setPatchValues (hiddenPatch, userPatch);
    // Each stage reads what the previous one wrote. resetLevels also restores the weights that
    // later stages change in place, so one GraderRun can grade again.
    resetLevels();
    scoreSections();
    scoreGroups();
    scoreOverall();

    PatchGrader::Result result;
    result.ratio = overall.score;
    // False when no group was scored; ratio then keeps overall's default.
    result.anythingScored = overall.isScored();
    markControls (result);
    return result;
}

void GraderRun::resetLevels()
{
    weights = kParameterWeights;
    // fm is weighted like osc2Semi, and key at 0.2 of cutoff; both are recomputed from the table
    // on every run.
    weight (P::fm) = weight (P::osc2Semi);
    weight (P::key) = kKeyShareOfCutoff * weight (P::cutoff);

    for (size_t s = 0; s < sections.size(); ++s)
        sections[s] = { sectionSpecs()[s].weight, PatchGrader::notScored, 0.0f };

    for (size_t g = 0; g < groups.size(); ++g)
        groups[g] = { kGroupWeights[g], PatchGrader::notScored, 0.0f };

    overall = {};
    // `counted` records which sections were folded into a group during this run.
    counted.fill (false);
}

//==============================================================================
void GraderRun::scoreSections()
{
    for (int s = 0; s < PatchGrader::sectionCount; ++s)
        if (isSectionActive (s))
            scoreSection (s);
}

bool GraderRun::isParameterCompared (int p) const
{
    // Compared only when active under at least one of the two isParameterActive checks and flagged
    // for grading. lfoWave uses isFlagSet, while every other parameter needs a flag of exactly 1.
    if (! isParameterActive (p, true) && ! isParameterActive (p, false))
        return false;

    if (p == P::lfoWave ? ! isFlagSet (p) : gradeFlags[(size_t) p] != 1)
        return false;

    // With the LFO graded but not on the pulse width, oscillator 1's wave
    // mostly shapes the LFO's target: left out while both patches agree on it.
    if (p == P::osc1Wave && ! isFlagSet (P::osc1PW) && isFlagSet (P::lfoDest) && whole (hidden[P::lfoDest]) != 5
        && std::abs (hidden[P::osc1Wave] - user[P::osc1Wave]) < 0.001f)
        return false;

    return true;
}

void GraderRun::scoreSection (int s)
{
    float weightSum = 0.0f, compared = 0.0f, matched = 0.0f;

    for (auto p : sectionSpecs()[(size_t) s].parameters)
    {
        // While the hidden patch's ring value is non-zero, osc2Semi is skipped in this section
        // only; other sections listing it still compare it.
        if (s == PatchGrader::osc2Sec && p == P::osc2Semi && whole (hidden[P::ring]) != 0)
            continue;

        if (! isParameterCompared (p))
            continue;

        const auto r = compareParameter (s, p);
        compared += r.compared;
        matched += r.matched;

        // A parameter adds its own weight only when something was compared. A linked modulation
        // parameter adds its weight regardless, which lowers coverage.
        if (r.compared > 0.001f)
            weightSum += weight (p);

        const auto link = linkedParameter (p);

        if (link.modulation >= 0)
            weightSum += weight (link.modulation);
    }

    if (compared > 0.0f && weightSum > 0.0f)
    {
        auto& section = sections[(size_t) s];
        // With compared 8, matched 6 and weightSum 10, the score is 0.75 and the coverage 0.8.
        section.score = matched / compared;
        section.coverage = compared / weightSum;
    }
}

//==============================================================================
int GraderRun::lfoGroup() const
{
    const auto h = whole (hidden[P::lfoDest]);
    // The hidden destination decides unless it is 0 or 1; then the user's decides. Hidden 1 with
    // user 9 gives the shaping group.
    const auto dest = h <= 1 ? whole (user[P::lfoDest]) : h;

    switch (dest)
    {
        case 2: return PatchGrader::pitchGroup;
        case 4: case 5: return PatchGrader::timbreGroup;
        case 8: return PatchGrader::volumeGroup;
        case 9: return PatchGrader::shapingGroup;
        case 10: return PatchGrader::spaceGroup;
        default: return noGroup;
    }
}

int GraderRun::groupJoinedBy (int section) const
{
    // The same hidden-then-user rule as lfoGroup.
    const auto effective = [this] (int p)
    {
        const auto h = whole (hidden[(size_t) p]);
        return h <= 1 ? whole (user[(size_t) p]) : h;
    };

    switch (section)
    {
        case PatchGrader::lfoSec:
            return lfoGroup();

        case PatchGrader::mEnvSec:
        {
            const auto dest = effective (P::mEnvDest);
            return dest == 3 || dest == 5 ? PatchGrader::timbreGroup : dest == 4 ? PatchGrader::pitchGroup : noGroup;
        }

        case PatchGrader::mwSec:
        {
            const auto dest = effective (P::mwDest);
            // Wheel destinations 4 and 5 follow whatever group the LFO joins.
            return dest == 2 || dest == 3 ? PatchGrader::shapingGroup : dest == 4 || dest == 5 ? lfoGroup() : noGroup;
        }

        case PatchGrader::velSec:
        {
            const auto dest = effective (P::velDest);
            return dest == 2 ? PatchGrader::volumeGroup : dest == 3 || dest == 4 ? PatchGrader::shapingGroup : noGroup;
        }

        default:
            return noGroup;
    }
}

float GraderRun::lfoSectionWeight() const
{
    switch (whole (hidden[P::lfoDest]))
    {
        // The LFO borrows the weight of the section its hidden destination acts on. Destination 9
        // doubles the cutoff section's weight, so 2 × 4 = 8.
        case 4: return sections[PatchGrader::syncSec].weight;
        case 5: return sections[PatchGrader::subSec].weight;
        case 8: return sections[PatchGrader::aEnvSec].weight;
        case 9: return 2.0f * sections[PatchGrader::cutoffSec].weight;
        default: return 4.0f;
    }
}

// Joining weights come from the section weights as they stand before any
// section adjustment, all at once, whether or not the section joins a group.
void GraderRun::setJoiningWeights()
{
    const auto& cutoffSection = sections[PatchGrader::cutoffSec];
    const auto lfoWeight = lfoSectionWeight();
    // Kept in lfoWeight as well, because the wheel's destinations 4 and 5 reuse it.
    sections[PatchGrader::lfoSec].weight = lfoWeight;

    switch (whole (hidden[P::mEnvDest]))
    {
        case 3: sections[PatchGrader::mEnvSec].weight = sections[PatchGrader::syncSec].weight; break;
        case 5: sections[PatchGrader::mEnvSec].weight = sections[PatchGrader::fmSec].weight; break;
        default: sections[PatchGrader::mEnvSec].weight = 4.0f; break;
    }

    auto& wheel = sections[PatchGrader::mwSec].weight;

    switch (whole (hidden[P::mwDest]))
    {
        case 2: wheel = cutoffSection.weight; break;
        case 3: wheel = 0.5f * cutoffSection.weight; break;
        case 4: wheel = lfoWeight; break;
        // Scaled by the larger LFO amount of the two patches: lfoWeight 4 with amounts 0.25 and
        // 0.5 gives 2.
        case 5: wheel = lfoWeight * std::max (hidden[P::lfoAmt], user[P::lfoAmt]); break;
        default: wheel = 4.0f; break;
    }

    auto& velocity = sections[PatchGrader::velSec].weight;

    switch (whole (hidden[P::velDest]))
    {
        case 3: velocity = cutoffSection.weight; break;
        case 4:
        {
            // The patch with the larger velocity amount sizes the filter-envelope weight; on a tie
            // the user's patch is used.
            const auto& louder = hidden[P::velAmt] > user[P::velAmt] ? hidden : user;
            velocity = sections[PatchGrader::fEnvSec].weight * amountValue (PatchGrader::fEnvSec, P::fEnvAmt, louder);
            break;
        }
        default: velocity = 4.0f; break;
    }
}

void GraderRun::scoreGroups()
{
    setJoiningWeights();

    for (int g = 0; g < PatchGrader::groupCount; ++g)
    {
        // Twelve slots suffice: the largest fixed group has 8 members, plus at most the 4 joining
        // sections.
        std::array<int, 12> members {};
        size_t count = 0;

        for (auto s : groupMembers()[(size_t) g])
            members[count++] = s;

        // Joining sections are appended after the fixed members, in kJoiningSections order.
        for (auto s : kJoiningSections)
            if (groupJoinedBy (s) == g)
                members[count++] = s;

        float weightSum = 0.0f, effective = 0.0f, weighted = 0.0f;

        for (size_t i = 0; i < count; ++i)
        {
            const auto s = members[i];

            if (! sections[(size_t) s].isScored())
                continue;

            // adjustSection runs before the weight is read, so anything it changes shapes this
            // group's sums.
            adjustSection (s);

            const auto& section = sections[(size_t) s];
            // Sections (weight 4, coverage 1, score 1) and (weight 4, coverage 0.5, score 0) give
            // effective 6 and weighted 4. The group score is then 0.667 and its coverage 6 / 8 =
            // 0.75.
            const auto e = section.weight * section.coverage;
            weightSum += section.weight;
            effective += e;
            weighted += section.score * e;
            counted[(size_t) s] = true;
        }

        if (weightSum > kScaledLevelThreshold && effective > 0.0f)
        {
            groups[(size_t) g].score = weighted / effective;
            groups[(size_t) g].coverage = effective / weightSum;
        }
    }
}

//==============================================================================
float GraderRun::opennessFactor() const
{
    // No reduction when the cutoff isn't graded or the hidden filter type is 3.
    if (! isFlagSet (P::cutoff) || whole (hidden[P::filterType]) == 3)
        return 1.0f;

    const auto c = hidden[P::cutoff];
    // Headroom a modulation adds above c, clipped at kCutoffMaximum.
    const auto cap = [c] (float x) { return std::min (kCutoffMaximum, x) - c; };

    auto envelope = cap (c + hidden[P::fEnvAmt]);

    if (hidden[P::fEnvAmt] > 0.001f)
        envelope *= envelopeSpanFactor (PatchGrader::fEnvSec);

    // The LFO counts at half its amount, and only when its hidden destination is 9.
    const auto lfo = whole (hidden[P::lfoDest]) == 9 ? cap (c + 0.5f * hidden[P::lfoAmt]) : 0.0f;
    const auto wheel = cap (c + hidden[P::mwAmt]);
    const auto velocity = cap (c + hidden[P::velAmt]);
    const auto o = std::min (kCutoffMaximum, c + envelope + lfo + wheel + velocity) / kCutoffMaximum;

    // Above 0.8 the openness counts in full. Between 0.53 and 0.8 it is stretched linearly, so o =
    // 0.665 gives 0.53 + 0.135 / 0.28 × 0.47 ≈ 0.757. Below 0.53 it is used as is.
    if (o > 0.8f)
        return 1.0f;

    if (o > 0.53f)
        return 0.53f + (o - 0.53f) / 0.28f * 0.47f;

    return o;
}

void GraderRun::scoreOverall()
{
    float weightSum = 0.0f, effective = 0.0f, weighted = 0.0f;

    for (int g = 0; g < PatchGrader::groupCount; ++g)
    {
        auto& group = groups[(size_t) g];

        if (! group.isScored())
            continue;

        // Scales the weight in place by how open the hidden filter is. This applies to the
        // timbre-move group and, without hidden distortion, the timbre group; resetLevels restores
        // the weight next run.
        if ((g == PatchGrader::timbreGroup && hidden[P::distAmt] < 0.001f) || g == PatchGrader::timbreMoveGroup)
            group.weight *= opennessFactor();

        // Different filter types zero the shaping score unless either side is type 4. Then the
        // score is scaled by 0.3, or by 0.65 when the hidden distortion is at least 0.01.
        if (g == PatchGrader::shapingGroup && whole (hidden[P::filterType]) != whole (user[P::filterType]))
        {
            if (whole (hidden[P::filterType]) != 4 && whole (user[P::filterType]) != 4)
                group.score = 0.0f;
            else
                group.score *= hidden[P::distAmt] < 0.01f ? 0.3f : 0.65f;
        }

        auto e = group.weight * group.coverage;

        // Lifts a small effective weight toward 3 in proportion to how far the score exceeds 0.5.
        // With e 1 and score 0.75, e becomes 1 + 2 × 2 × 0.25 = 2; a score of 1 reaches 3 exactly.
        if (g == PatchGrader::shapingGroup && e < kShapingEffectiveFloor)
            e += (kShapingEffectiveFloor - e) * 2.0f * std::max (0.0f, group.score - 0.5f);

        weightSum += group.weight;
        effective += e;
        weighted += group.score * e;
    }

    if (weightSum > kScaledLevelThreshold && effective > 0.0f)
    {
        overall.score = weighted / effective;
        overall.coverage = effective / weightSum;
    }
}

void GraderRun::markControls (PatchGrader::Result& result) const
{
    for (int p = 0; p < kParameterCount; ++p)
    {
        auto& mark = result.marks[(size_t) p];

        // A flag other than 1 leaves the control unmarked. Inactive by isParameterActive (p, true)
        // marks it locked. Otherwise parameterMatches decides right or wrong.
        if (gradeFlags[(size_t) p] != 1)
            mark = GradingMarksTarget::unmarked;
        else if (! isParameterActive (p, true))
            mark = GradingMarksTarget::locked;
        else
            mark = parameterMatches (p) ? GradingMarksTarget::right : GradingMarksTarget::wrong;
    }
}
