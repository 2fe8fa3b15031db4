#include "lessons/ChallengeProgress.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace
{
constexpr float kMaximumStars = 3.0f;

template <typename Values>
void addIndexedAttributes (juce::XmlElement& element, const Values& values)
{
    for (int i = 0; i < values.size(); ++i)
        element.setAttribute ("p" + juce::String (i), juce::String (values[i]));
}

juce::StringArray valuesOfChild (const juce::XmlElement& record, const juce::String& tag)
{
    juce::StringArray values;
    if (const auto* child = record.getChildByName (tag))
        for (int i = 0; i < child->getNumAttributes(); ++i)
            values.add (child->getAttributeValue (i).trim());
    return values;
}

/** A whole decimal number without sign games, or nothing. */
std::optional<int> parseWholeNumber (const juce::String& text)
{
    if (text.isEmpty() || text.length() > 9 || ! text.containsOnly ("0123456789"))
        return std::nullopt;
    return text.getIntValue();
}

/** Room for any float in plain decimals: a sign, 39 digits before the point, or "0." and 46
    after it for the smallest. */
constexpr size_t kStarsTextBytes = 64;

/** The shortest plain decimal that reads back as the same float ("0", "1", "3" for whole
    stars): the reader takes digits and a point only, so a tiny score in exponent form
    ("1e-07") would leave the whole record unreadable, and fewer digits would change it. */
juce::String formatStars (float stars)
{
    char text[kStarsTextBytes];
    const auto written = std::to_chars (std::begin (text), std::end (text), stars, std::chars_format::fixed);
    return juce::String (text, (size_t) (written.ptr - text));
}

std::optional<float> parseStars (const juce::String& text)
{
    if (text.isEmpty() || ! text.containsOnly ("0123456789.") || text.indexOfChar ('.') != text.lastIndexOfChar ('.'))
        return std::nullopt;

    // Digits and a point are ASCII, so the UTF-8 form is the text itself; read in no locale.
    const std::string digits = text.toStdString();
    float value = 0.0f;
    const auto read = std::from_chars (digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    if (read.ec != std::errc() || read.ptr != digits.data() + digits.size() || ! std::isfinite (value)
        || value > kMaximumStars)
        return std::nullopt;
    return value;
}
} // namespace

std::unique_ptr<juce::XmlElement> ChallengeProgress::toXml() const
{
    auto record = std::make_unique<juce::XmlElement> (kTagName);
    addIndexedAttributes (*record->createNewChildElement ("randInts"), playOrder);
    addIndexedAttributes (*record->createNewChildElement ("retries"), retryList);

    auto* scores = record->createNewChildElement ("scores");
    for (int i = 0; i < bestStars.size(); ++i)
        scores->setAttribute ("p" + juce::String (i), formatStars (bestStars[i]));

    record->setAttribute ("presetCount", presetCount);
    record->setAttribute ("isRetrying", isRetrying ? "1" : "0");
    return record;
}

std::optional<ChallengeProgress> ChallengeProgress::fromXml (const juce::XmlElement& record, int patchCount)
{
    if (! record.hasTagName (kTagName) || patchCount <= 0)
        return std::nullopt;

    ChallengeProgress progress;

    const auto count = parseWholeNumber (record.getStringAttribute ("presetCount").trim());
    if (! count || *count > 2 * patchCount)
        return std::nullopt;
    progress.presetCount = *count;

    const auto retrying = record.getStringAttribute ("isRetrying", "0").trim();
    if (retrying != "0" && retrying != "1")
        return std::nullopt;
    progress.isRetrying = retrying == "1";

    const auto order = valuesOfChild (record, "randInts");
    if (order.size() != patchCount)
        return std::nullopt;
    juce::Array<bool> seen;
    seen.insertMultiple (0, false, patchCount);
    for (const auto& text : order)
    {
        const auto index = parseWholeNumber (text);
        if (! index || *index >= patchCount || seen[*index])
            return std::nullopt;
        seen.set (*index, true);
        progress.playOrder.add (*index);
    }

    const auto scores = valuesOfChild (record, "scores");
    if (scores.size() != patchCount)
        return std::nullopt;
    for (const auto& text : scores)
    {
        const auto stars = parseStars (text);
        if (! stars)
            return std::nullopt;
        progress.bestStars.add (*stars);
    }

    for (const auto& text : valuesOfChild (record, "retries"))
    {
        const auto position = parseWholeNumber (text);
        if (! position || *position >= patchCount || progress.retryList.contains (*position))
            return std::nullopt;
        progress.retryList.add (*position);
    }

    if (progress.isRetrying && progress.retryList.isEmpty())
        return std::nullopt;

    return progress;
}
