#pragma once

#include <memory>
#include <vector>
#include "MyComboBox.h"

/*  A chooser whose entries are small pictures (the panel's waveform choosers);
    the framework's item texts are never shown. A chooser with a pulse entry (the
    second entry) can show the pulse's current shape with one of three pictures.
*/
class ComboImageBox : public MyComboBox
{
public:
    struct ImageItem
    {
        const juce::Image* image = nullptr;
        juce::String text;
        int id = 0;
        bool enabled = true;
    };

    ComboImageBox (const juce::String& name, const juce::Image* backgroundTable, const juce::Image* pulseImages);
    ~ComboImageBox() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void showPopup() override;

    void addImageItem (const juce::Image* image, const juce::String& text, int id);
    void clearImageItems();

    /** Picks the wide, medium or thin pulse picture for the second entry. Does
        nothing on a box without pulse pictures or without a second entry. */
    void setPulseWidth (float pulseWidth);

    /** The popup as showPopup builds it. */
    juce::PopupMenu createPopupMenu() const;

    std::vector<std::unique_ptr<ImageItem>> imageItems;
    int pulseIndex = 0;
    const juce::Image* pulseImages = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboImageBox)
};
