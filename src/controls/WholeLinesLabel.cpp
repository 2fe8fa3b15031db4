#include "controls/WholeLinesLabel.h"

#include <cmath>

namespace
{
/** Leading between lines, as a share of the font's height: lines of a list stay apart to the eye. */
constexpr float kLeading = 0.15f;

/** A width within this much of the room still fits it (the float error of adding glyph widths). */
constexpr float kWidthTolerance = 0.01f;

bool fits (const juce::String& line, const juce::Font& font, float width)
{
    return font.getStringWidthFloat (line) <= width + kWidthTolerance;
}

/** The length of the first line of `text` that fits `width`: up to the last "/" that fits (a path
    breaks between its folders), else the last space, or the longest start that fits when no break
    does (at least one character, so the breaking ends). */
int findLineEnd (const juce::String& text, const juce::Font& font, float width)
{
    int lastSlash = 0, lastSpace = 0;
    for (int i = 1; i < text.length(); ++i)
    {
        const auto before = text[i - 1];
        if (before != ' ' && before != '/')
            continue;
        if (!fits (text.substring (0, i).trimEnd(), font, width))
            break;
        (before == '/' ? lastSlash : lastSpace) = i;
    }
    if (lastSlash > 0 || lastSpace > 0)
        return lastSlash > 0 ? lastSlash : lastSpace;

    int end = 1;
    while (end < text.length() && fits (text.substring (0, end + 1), font, width))
        ++end;
    return end;
}
} // namespace

juce::StringArray breakIntoWholeLines (const juce::String& text, const juce::Font& font, float width)
{
    juce::StringArray lines;
    if (text.isEmpty())
        return lines;

    for (const auto& paragraph : juce::StringArray::fromLines (text))
    {
        auto rest = paragraph.trimEnd();
        do
        {
            if (fits (rest, font, width))
            {
                lines.add (rest);
                break;
            }
            const auto end = findLineEnd (rest, font, width);
            lines.add (rest.substring (0, end).trimEnd());
            rest = rest.substring (end).trimStart();
        } while (rest.isNotEmpty());
    }
    return lines;
}

//==============================================================================
WholeLinesLabel::WholeLinesLabel (const juce::String& name, const juce::String& text) : juce::Label (name, text) {}

float WholeLinesLabel::getTextWidthFor (int width) const
{
    return (float)(width - getBorderSize().getLeftAndRight());
}

juce::StringArray WholeLinesLabel::getLines() const
{
    return breakIntoWholeLines (getText(), getFont(), getTextWidthFor (getWidth()));
}

float WholeLinesLabel::getLinePitch() const
{
    return std::ceil (getFont().getHeight() * (1.0f + kLeading));
}

int WholeLinesLabel::getHeightForWidth (int width) const
{
    const auto lines = breakIntoWholeLines (getText(), getFont(), getTextWidthFor (width));
    return (int)std::ceil ((float)lines.size() * getLinePitch()) + getBorderSize().getTopAndBottom();
}

void WholeLinesLabel::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::Label::backgroundColourId));
    g.setColour (findColour (juce::Label::textColourId));
    g.setFont (getFont());

    const auto area = getBorderSize().subtractedFrom (getLocalBounds()).toFloat();
    const auto horizontal = getJustificationType().getOnlyHorizontalFlags();
    auto top = area.getY();
    for (const auto& line : getLines())
    {
        g.drawText (line, juce::Rectangle<float> (area.getX(), top, area.getWidth(), getLinePitch()),
                    horizontal | juce::Justification::verticallyCentred, false);
        top += getLinePitch();
    }
}
