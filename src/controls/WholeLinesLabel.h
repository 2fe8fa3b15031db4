#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** `text` broken into lines that each fit `width` in `font`, none squeezed or cut: at the text's
    own line breaks, else after the last space or "/" that keeps a line within the width (a path
    breaks between its folders); only a word wider than the width on its own is broken inside. */
juce::StringArray breakIntoWholeLines (const juce::String& text, const juce::Font& font, float width);

/*  A label that draws its text in whole lines at its width (breakIntoWholeLines), each at its
    font's natural width, where a plain label squeezes a long line or cuts what its height does
    not hold. Its owner sizes it to getHeightForWidth. Message thread only.
*/
class WholeLinesLabel : public juce::Label
{
public:
    explicit WholeLinesLabel (const juce::String& name, const juce::String& text = {});

    /** The lines as the label draws them at its present width. */
    juce::StringArray getLines() const;

    /** The height that shows every line of the text at `width`, the label's border included. */
    int getHeightForWidth (int width) const;

    /** The distance from one line's top to the next one's. */
    float getLinePitch() const;

    void paint (juce::Graphics&) override;

private:
    float getTextWidthFor (int width) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WholeLinesLabel)
};
