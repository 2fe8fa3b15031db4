#pragma once

#include "controls/CustomBox.h"
#include "controls/CustomBoxLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class LessonPackHost;

/*  The lesson-pack chooser in the header: shows the current pack's name in
    capitals beside a small up/down arrow; a click opens a menu of every
    installed pack (the folders of "Challenges", the built-in "Brimvale" always
    first) and "Download Lesson Packs..." last. Choosing another pack asks
    first and then has the shell switch to it. It never uses the combo box's
    own item list. Message thread only.
*/
class LessonPackBox : public juce::ComboBox,
                      public CustomBox
{
public:
    static constexpr int kSpacerItemId = 99;

    LessonPackBox (const juce::String& name, LessonPackHost* host);
    ~LessonPackBox() override;

    /** Appends the installed packs to the list (callers empty it first). */
    void refreshPackList();

    /** Re-reads the packs; switches to the built-in pack when the user's pack is gone. */
    void refreshAndCheckCurrentPack();

    /** Switches to an installed pack, falling back to the built-in pack. */
    void selectLessonPack (const juce::String& name, bool showLoading);

    /** The menu exactly as a click shows it. */
    juce::PopupMenu buildMenu();

    /** What a choice of menu item `itemId` does (0: dismissed). */
    void handleMenuChoice (int itemId);

    const juce::StringArray& getPackNames() const { return packNames; }
    void setLabelText (const juce::String& text);
    juce::String getLabelText() const { return packLabel.getText(); }

    void showPopup() override;
    void mouseDown (const juce::MouseEvent&) override;
    void labelMouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    void showNotice (const juce::String& title, const juce::String& message);

    juce::Image arrowImage;
    CustomBoxLabel packLabel;
    juce::StringArray packNames;
    LessonPackHost* host;
    juce::Component menuSpacer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LessonPackBox)
};
