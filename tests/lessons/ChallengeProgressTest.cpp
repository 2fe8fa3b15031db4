/*
 * Tests the challenge progress record and the scoring helpers. A ChallengeProgress is written with
 * toXml, its attributes are checked, and it is read back with fromXml against a number of patches;
 * fromXml must refuse any record that does not fit that number. Fractional star values must
 * survive the trip through text bit for bit. starsForMatch, finalStars and shuffledPlayOrder are
 * checked at their thresholds and with fixed seeds.
 */
#include "lessons/ChallengeProgress.h"
#include "lessons/ChallengeScoring.h"
#include "platform/XmlReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>

namespace
{
// parseXML returns null on malformed text, so callers either assert the result is not null or pass
// only well-formed records.
std::unique_ptr<juce::XmlElement> record (const juce::String& text)
{
    return juce::parseXML (text);
}
} // namespace

TEST (ChallengeProgress, WritesTheRecordAndReadsItBack)
{
    ChallengeProgress progress;
    // A presetCount of 2 lies within the range of 0 to twice the patches that fromXml accepts for
    // the four patches passed below.
    progress.presetCount = 2;
    progress.playOrder = { 2, 0, 3, 1 };
    progress.retryList = { 0 };
    progress.bestStars = { 0.0f, 3.0f, 1.0f, 0.0f };

    const auto xml = progress.toXml();
    EXPECT_EQ (xml->getTagName(), "progress");
    EXPECT_EQ (xml->getStringAttribute ("presetCount"), "2");
    EXPECT_EQ (xml->getStringAttribute ("isRetrying"), "0");
    // Child attributes are named "p" plus the index, so playOrder[2] = 3 is written as p2="3".
    EXPECT_EQ (xml->getChildByName ("randInts")->getStringAttribute ("p2"), "3");
    EXPECT_EQ (xml->getChildByName ("retries")->getStringAttribute ("p0"), "0");
    EXPECT_EQ (xml->getChildByName ("scores")->getStringAttribute ("p1"), "3");
    // The children must come in the order randInts, retries, scores.
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "randInts");
    EXPECT_EQ (xml->getChildElement (2)->getTagName(), "scores");

    // The second argument is the number of patches the record must fit, so playOrder must be a
    // permutation of 0 to 3.
    const auto read = ChallengeProgress::fromXml (*xml, 4);
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->presetCount, 2);
    EXPECT_FALSE (read->isRetrying);
    EXPECT_EQ (read->playOrder, progress.playOrder);
    EXPECT_EQ (read->retryList, progress.retryList);
    EXPECT_EQ (read->bestStars, progress.bestStars);
}

// The record goes into the user file as text and comes back through the program's reader.
TEST (ChallengeProgress, FractionalStarsReadBackUnchangedInPlainDecimals)
{
    // Writes one star value, turns the whole record into text and reads it back with readXmlText,
    // as the user file is read. The result is nullopt when either the parse or fromXml fails.
    const auto throughTheUserFile = [] (float stars) -> std::optional<float>
    {
        ChallengeProgress progress;
        progress.playOrder = { 0 };
        progress.bestStars = { stars };

        const auto text = progress.toXml()->toString();
        const auto written = progress.toXml()->getChildByName ("scores")->getStringAttribute ("p0");
        // The written score must be a plain decimal with no sign or exponent, even for denorm_min.
        EXPECT_TRUE (written.containsOnly ("0123456789.")) << written;

        juce::String error;
        const auto document = readXmlText (text, error);
        const auto read = document != nullptr ? ChallengeProgress::fromXml (*document, 1) : std::nullopt;
        return read.has_value() ? std::optional<float> (read->bestStars[0]) : std::nullopt;
    };

    // The cases include the float just below 3, the smallest denormal and the smallest normal
    // float, where a short decimal is most likely to read back as a different value.
    const float cases[] = { 0.1234567f, 1.0f / 3.0f, 0.5f, 2.25f, 1.0e-7f, std::nextafter (3.0f, 0.0f),
                            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 0.0f, 3.0f };

    for (const auto stars : cases)
    {
        const auto read = throughTheUserFile (stars);
        ASSERT_TRUE (read.has_value()) << stars;
        EXPECT_EQ (*read, stars) << std::setprecision (9) << stars;
    }

    // Every 10007th float from 0 to 3 stars, in the record as it is written.
    const auto bitsOf = [] (float value)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &value, sizeof bits);
        return bits;
    };

    int changed = 0;

    // Non-negative floats sort in the same order as their bit patterns, so every pattern from 0 up
    // to bitsOf (3.0f) is a value in [0, 3]. A step of 10007 samples about 107 thousand of them.
    for (juce::uint32 bits = 0; bits <= bitsOf (3.0f); bits += 10007)
    {
        float stars;
        std::memcpy (&stars, &bits, sizeof stars);

        ChallengeProgress progress;
        progress.playOrder = { 0 };
        progress.bestStars = { stars };
        const auto read = ChallengeProgress::fromXml (*progress.toXml(), 1);
        // The comparison is by bits, so only an exact round trip counts as unchanged.
        changed += read.has_value() && bitsOf (read->bestStars[0]) == bits ? 0 : 1;
    }

    EXPECT_EQ (changed, 0);
}

TEST (ChallengeProgress, OnlyValuesAndTheirOrderCount)
{
    // The attribute names a, b, c and x are ignored; fromXml reads only the values, in document
    // order.
    const auto read = ChallengeProgress::fromXml (
        *record (R"(<progress presetCount="3" isRetrying="1"><randInts a="1" b="2" c="0"/>
                    <retries x="2"/><scores a="1" b="3" c="0"/></progress>)"),
        3);
    ASSERT_TRUE (read.has_value());
    EXPECT_TRUE (read->isRetrying);
    EXPECT_EQ (read->playOrder, juce::Array<int> ({ 1, 2, 0 }));
    EXPECT_EQ (read->retryList, juce::Array<int> ({ 2 }));
}

// A record that does not fit the challenge is refused whole.
TEST (ChallengeProgress, RefusesRecordsThatDoNotFitTheChallenge)
{
    // A valid body for three patches: the order 1, 2, 0, no retries, and every score between 0 and
    // 3.
    const juce::String good = R"(<randInts a="1" b="2" c="0"/><retries/><scores a="1" b="3" c="0"/>)";
    const std::pair<const char*, juce::String> cases[] = {
        { "other tag", "<record presetCount=\"1\">" + good + "</record>" },
        { "order too short", R"(<progress presetCount="1"><randInts a="1" b="0"/><scores a="1" b="3" c="0"/></progress>)" },
        { "order repeats", R"(<progress presetCount="1"><randInts a="1" b="1" c="0"/><scores a="1" b="3" c="0"/></progress>)" },
        { "order beyond the patches", R"(<progress presetCount="1"><randInts a="1" b="3" c="0"/><scores a="1" b="3" c="0"/></progress>)" },
        { "negative order", R"(<progress presetCount="1"><randInts a="1" b="-2" c="0"/><scores a="1" b="3" c="0"/></progress>)" },
        { "scores too short", R"(<progress presetCount="1"><randInts a="1" b="2" c="0"/><scores a="1" b="3"/></progress>)" },
        { "score above 3", R"(<progress presetCount="1"><randInts a="1" b="2" c="0"/><scores a="1" b="4" c="0"/></progress>)" },
        { "score not a number", R"(<progress presetCount="1"><randInts a="1" b="2" c="0"/><scores a="1" b="nan" c="0"/></progress>)" },
        { "retry twice", R"(<progress presetCount="1"><randInts a="1" b="2" c="0"/><retries a="1" b="1"/><scores a="1" b="3" c="0"/></progress>)" },
        { "retry beyond", R"(<progress presetCount="1"><randInts a="1" b="2" c="0"/><retries a="3"/><scores a="1" b="3" c="0"/></progress>)" },
        { "count beyond 2n", "<progress presetCount=\"7\">" + good + "</progress>" },
        { "count not whole", "<progress presetCount=\"1.5\">" + good + "</progress>" },
        { "count missing", "<progress>" + good + "</progress>" },
        { "retrying without retries", "<progress presetCount=\"3\" isRetrying=\"1\">" + good + "</progress>" },
        { "retrying not a flag", "<progress presetCount=\"3\" isRetrying=\"maybe\">" + good + "</progress>" },
    };

    // Each case must still parse, so that the refusal comes from fromXml and not from the XML
    // reader.
    for (const auto& [what, text] : cases)
    {
        auto xml = record (text);
        ASSERT_NE (xml, nullptr) << what;
        EXPECT_FALSE (ChallengeProgress::fromXml (*xml, 3).has_value()) << what;
    }

    // With three patches, 6 is the largest accepted count; the "count beyond 2n" case above
    // refuses 7.
    EXPECT_TRUE (ChallengeProgress::fromXml (*record ("<progress presetCount=\"6\">" + good + "</progress>"), 3))
        << "the retry pass counts up to twice the patches";
}

TEST (ChallengeScoring, StarsFromTheMatchRatioAtTheirEdges)
{
    // Each edge value, 0.999, 0.749 and 0.499, earns the higher star count, and the float just
    // below it earns one star fewer.
    const std::pair<float, int> cases[] = {
        { 1.0f, 3 }, { 0.0f, 0 }, { 0.5f, 1 }, { 0.75f, 2 },
        { std::nextafter (0.999f, 1.0f), 3 }, { 0.999f, 3 }, { std::nextafter (0.999f, 0.0f), 2 },
        { 0.749f, 2 }, { std::nextafter (0.749f, 0.0f), 1 },
        { 0.499f, 1 }, { std::nextafter (0.499f, 0.0f), 0 },
    };
    for (const auto& [match, stars] : cases)
        EXPECT_EQ (ChallengeScoring::starsForMatch (match), stars) << match;
}

TEST (ChallengeScoring, FinalStarsFromTheAverageOfTheBest)
{
    // {3,3,2} averages 8/3 and gives 3, yet {1,1,0} averages 2/3 and gives 0, so the result is not
    // the rounded average; an empty list gives 0.
    const std::pair<juce::Array<float>, int> cases[] = {
        { { 3, 3, 2 }, 3 }, { { 3, 2, 3 }, 3 }, { { 2, 3, 3 }, 3 }, { { 1, 1, 0 }, 0 },
        { { 1, 1, 1 }, 1 }, { { 2, 2, 3 }, 2 }, { { 0, 0, 0 }, 0 }, { {}, 0 },
    };
    for (const auto& [best, stars] : cases)
        EXPECT_EQ (ChallengeScoring::finalStars (best), stars);

    juce::Array<float> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.add (i < 13 ? 3.0f : 2.0f); // 53 stars
    EXPECT_EQ (ChallengeScoring::finalStars (twenty), 3);
}

TEST (ChallengeScoring, ShuffleIsAPermutationFixedByTheSeed)
{
    const auto a = ChallengeScoring::shuffledPlayOrder (10, 42);
    EXPECT_EQ (a, ChallengeScoring::shuffledPlayOrder (10, 42)) << "same second, same order";

    auto sorted = a;
    sorted.sort();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (sorted[i], i);

    int differing = 0;
    // At least 18 of the 19 other seeds must give a different order of 10, which allows one
    // coincidence.
    for (unsigned seed = 1; seed < 20; ++seed)
        differing += ChallengeScoring::shuffledPlayOrder (10, seed) != a ? 1 : 0;
    EXPECT_GE (differing, 18);
    // A single patch always plays as {0}, whatever the seed.
    EXPECT_EQ (ChallengeScoring::shuffledPlayOrder (1, 7), juce::Array<int> ({ 0 }));
}
