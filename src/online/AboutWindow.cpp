/*
 * Builds the modal about dialog: AboutWindow owns an AboutComponent as its content, which lays out
 * three labels, a read-only AboutTextEditor holding the given text and an image close button over
 * a background picture. The window's constructor shows it and blocks in the modal loop. The close
 * button, Escape and the title-bar button all reach closeButtonPressed, which hides the window and
 * ends that loop. The constructor then returns, and the opener deletes the window.
 */
#include "online/AboutWindow.h"

#include "controls/DialogPlacement.h"
#include "controls/FontFaces.h"
#include "gui/ShellImages.h"
#include "platform/ProgramVersion.h"

namespace
{
// ARGB: black at alpha 0xbb out of 0xff, so the text is partly see-through over the box's
// pictures.
const juce::Colour kAboutText (0xbb000000);

// Gives a label its text, an Arial face at `height`, left-centred black text and no editing;
// callers may change the justification afterwards, as the name label does.
void setUpLabel (juce::Label& label, const juce::String& text, float height)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (FontFaces::getFont (FontFaces::arialFamily, height));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
}
} // namespace

//==============================================================================
AboutTextEditor::AboutTextEditor (const juce::String& name)
    : juce::TextEditor (name),
      back (loadShellImage ("about_text_back_png")),
      frame (loadShellImage ("about_text_frame_png"))
{
    setMultiLine (true);
    setReturnKeyStartsNewLine (true);
    setReadOnly (true);
    setScrollbarsShown (true);
    setCaretVisible (false);
    setPopupMenuEnabled (false);
    // Every background, shadow and outline colour is transparent so the two pictures painted in
    // paint() show through.
    setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::textColourId, kAboutText);
    setFont (FontFaces::getFont (FontFaces::arialFamily, 14.0f));
}

void AboutTextEditor::paint (juce::Graphics& g)
{
    // Both pictures are stretched to the editor with small offsets: at the 240 by 90 bounds set in
    // AboutComponent::resized, the back fills 238 by 91 and the frame 226 by 90 from one pixel
    // down. The base paint runs last, so its drawing lands on top.
    g.drawImage (back, juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth() - 2.0f, (float) getHeight() + 1.0f));
    g.drawImage (frame, juce::Rectangle<float> (0.0f, 1.0f, (float) getWidth() - 14.0f, (float) getHeight()));
    juce::TextEditor::paint (g);
}

//==============================================================================
AboutComponent::AboutComponent (const juce::String& text)
    : background (loadShellImage ("about_background_png")),
      logo (loadShellImage ("about_logo_png"))
{
    setUpLabel (synLabel, "Vornix", 69.6f);
    synLabel.setName ("synLabel");
    // Set high in its box, so the large name clears the version line below it.
    synLabel.setJustificationType (juce::Justification::topLeft);
    addAndMakeVisible (synLabel);

    setUpLabel (versionLabell, TRANS ("Version ") + getVersionString(), 15.0f);
    versionLabell.setName ("versionLabell");
    addAndMakeVisible (versionLabell);

    setUpLabel (companyLabel, "Vornix Audio", 15.0f);
    companyLabel.setName ("companyLabel");
    addAndMakeVisible (companyLabel);

    aboutTextEditor.setText (text, false);
    addAndMakeVisible (aboutTextEditor);

    MyImageButton::assignImages (closeButton, loadShellImage ("about_close_png"),
                                 loadShellImage ("about_close_pressed_png"));
    // Clicking the close button leaves keyboard focus where it was.
    closeButton.setWantsKeyboardFocus (false);
    closeButton.setMouseClickGrabsKeyboardFocus (false);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    // Set last, once every child exists, so the resized() this triggers lays all of them out.
    setSize (kWidth, kHeight);
}

AboutComponent::~AboutComponent()
{
    closeButton.removeListener (this);
}

void AboutComponent::paint (juce::Graphics& g)
{
    // Black shows wherever the background picture, stretched over the whole 600 by 300 component,
    // is transparent.
    g.fillAll (juce::Colours::black);
    g.drawImage (background, getLocalBounds().toFloat());
    g.drawImageAt (logo, 19, 20);
}

void AboutComponent::resized()
{
    synLabel.setBounds (286, 12, 328, 90);
    versionLabell.setBounds (350, 74, 264, 32);
    companyLabel.setBounds (290, 216, 230, 24);
    // Placed from the version label's bottom: 74 + 32 + 10 puts the box at y 116, ending at 206,
    // just above the company label at 216.
    aboutTextEditor.setBounds (290, versionLabell.getBottom() + 10, 240, 90);
    // Anchored from the bottom-right corner: (515, 260) in the 600 by 300 component.
    closeButton.setBoundsToImage (kWidth - 85, kHeight - 40);
}

void AboutComponent::buttonClicked (juce::Button* button)
{
    // The close key closes the window as its title-bar button does.
    if (button == &closeButton)
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->closeButtonPressed();
}

//==============================================================================
AboutWindow::AboutWindow (const juce::String& text, juce::Component* mainWindow)
    : juce::DialogWindow ({}, juce::Colours::lightgrey, true, true)
{
    setUsingNativeTitleBar (true);
    setContentOwned (new AboutComponent (text), true);
    centreDialogOverWindow (*this, mainWindow, AboutComponent::kWidth, AboutComponent::kHeight);
    setResizable (false, false);
    setVisible (true);
    // The last argument false keeps the window alive when dismissed; runModalLoop below blocks
    // until closeButtonPressed calls exitModalState, and the opener deletes the window after.
    enterModalState (true, nullptr, false);
    toFront (true);
    runModalLoop();
}

AboutWindow::~AboutWindow()
{
    // Deletes the owned AboutComponent before the DialogWindow base is torn down.
    clearContentComponent();
}

void AboutWindow::closeButtonPressed()
{
    setVisible (false);
    exitModalState (0);
}

AboutComponent* AboutWindow::getAboutComponent() const
{
    // Null once the content is cleared or when it is not an AboutComponent.
    return dynamic_cast<AboutComponent*> (getContentComponent());
}
