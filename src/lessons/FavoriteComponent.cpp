/*
 * A dialog that saves the synth's current sound as a favorite preset under a typed name. Button
 * clicks arrive in buttonClicked. save calls the static savePatch, which checks the name, builds
 * the preset XML with createFavoriteXml and writes it into the favorites folder, then either
 * closes the dialog or shows an alert for the outcome. close reports the result through the
 * caller's flag pointer and hides the enclosing DialogWindow. Keyboard focus goes to the name box
 * through an async update posted by the constructor and cancelled by the destructor.
 */
#include "lessons/FavoriteComponent.h"

#include "controls/FontFaces.h"
#include "engine/SynthParameters.h"
#include "gui/ShellDialogs.h"
#include "gui/ShellImages.h"
#include "lessons/PlainFileName.h"
#include "synthpanel/PresetBox.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/PresetHandler.h"
#include "synthpanel/SynthHostComponent.h"

namespace
{
const juce::Colour kLabelTextColour { 0xff363636 };
constexpr float kTitleFontHeight = 30.0f;
} // namespace

// resultFlag may be null; only close writes it, true after a successful save.
FavoriteComponent::FavoriteComponent (SynthHostComponent& host, ShellDialogs& dialogsToUse, bool* resultFlag)
    : favoritesFolder (getFavoritesFolder()), synthHost (host), dialogs (dialogsToUse), result (resultFlag)
{
    backgroundImage = loadShellImage ("lessons_favorite_background_png");
    saveImage = loadShellImage ("shell_save_normal_png");
    saveDownImage = loadShellImage ("shell_save_down_png");
    cancelImage = loadShellImage ("lessons_favorite_cancel_normal_png");
    cancelDownImage = loadShellImage ("lessons_favorite_cancel_down_png");

    mainLabel.setText (TRANS ("Favorite"), juce::dontSendNotification);
    mainLabel.setFont (FontFaces::getFont (FontFaces::Face::heavy, kTitleFontHeight));
    nameLabel.setText (TRANS ("Preset Name:"), juce::dontSendNotification);
    nameLabel.setFont (FontFaces::getFont (FontFaces::arialFamily, 15.0f));

    for (auto* label : { &mainLabel, &nameLabel })
    {
        label->setEditable (false);
        label->setColour (juce::Label::textColourId, kLabelTextColour);
        label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        addAndMakeVisible (*label);
    }

    mainLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setJustificationType (juce::Justification::centredRight);

    MyImageButton::assignImages (saveButton, saveImage, saveDownImage);
    MyImageButton::assignImages (cancelButton, cancelImage, cancelDownImage);
    for (auto* button : { &saveButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    nameTextBox.setFont (FontFaces::getFont (FontFaces::arialFamily, 15.0f));
    // Text is capped at kMaximumNameLength characters, the same limit isUsableFileName enforces
    // when saving.
    nameTextBox.setInputRestrictions (kMaximumNameLength);
    addAndMakeVisible (nameTextBox);
    // Escape in the name field acts as a click on Cancel, so it ends in close(false).
    escapeFromName = std::make_unique<EscapeFromTextFields> (*this, [this] { cancelButton.triggerClick(); });

    setSize (kDialogWidth, kDialogHeight);
    // Focus is taken later because the box is not yet on screen during construction.
    triggerAsyncUpdate();
}

FavoriteComponent::~FavoriteComponent()
{
    // Drops a pending focus request so the callback cannot run on a destroyed component.
    cancelPendingUpdate();
}

juce::File FavoriteComponent::getFavoritesFolder()
{
    return PresetBox::getFavoritesFolder (juce::File (PresetHandler::getCompanionPresetFolder()));
}

bool FavoriteComponent::isUsableFileName (const juce::String& name)
{
    return name.length() <= kMaximumNameLength && isPlainFileName (name);
}

std::unique_ptr<juce::XmlElement> FavoriteComponent::createFavoriteXml (SynthHostComponent& host)
{
    std::unique_ptr<juce::XmlElement> element;

    // The reset patch is the base only when the handler names it by an absolute path; otherwise,
    // or when nothing is read, element stays null and the defaults below are used.
    if (auto* handler = host.getPresetHandler())
        if (juce::File::isAbsolutePath (handler->getResetFile()))
            element = PresetFile::read (juce::File (handler->getResetFile()));

    if (element == nullptr)
    {
        // Without a readable reset patch the hidden controls take the catalogue's defaults.
        element = std::make_unique<juce::XmlElement> (PresetFile::kRootName);
        const auto defaults = makeDefaultPresetValues();
        for (int i = 0; i < kParameterCount; ++i)
            element->setAttribute (kParameterIds[(size_t) i], defaults[(size_t) i]);
    }

    // The panel, if any, writes its values into the base last; without a panel the favorite is the
    // base alone.
    if (auto* panel = host.getSynthComponent())
        panel->writeValuesToXml (*element);

    return element;
}

FavoriteComponent::SaveOutcome FavoriteComponent::savePatch (SynthHostComponent& host, const juce::String& name,
                                                             const juce::File& folder)
{
    // The checks run in this order, so the outcome reports the first problem found.
    if (name.isEmpty())
        return SaveOutcome::emptyName;

    if (! isUsableFileName (name))
        return SaveOutcome::unusableName;

    // The file name is exactly what was typed; it must still lie directly inside the folder.
    const auto file = getPlainChildFile (folder, name);
    // A default File means getPlainChildFile refused the name.
    if (file == juce::File())
        return SaveOutcome::unusableName;

    // An existing file is never overwritten; the user must pick another name.
    if (file.exists())
        return SaveOutcome::alreadyExists;

    const auto element = createFavoriteXml (host);
    // Success also needs the file to exist afterwards, so a write that reports true but leaves no
    // file counts as writeFailed.
    if (! PresetFile::write (*element, file) || ! file.existsAsFile())
        return SaveOutcome::writeFailed;

    return SaveOutcome::saved;
}

void FavoriteComponent::save()
{
    const auto outcome = savePatch (synthHost, nameTextBox.getText(), favoritesFolder);

    // Only a successful save closes the dialog; every other outcome shows an alert and leaves it
    // open for another try.
    if (outcome == SaveOutcome::saved)
    {
        close (true);
        return;
    }

    ShellDialogs::Alert notice;
    switch (outcome)
    {
        case SaveOutcome::emptyName:
            notice.title = TRANS ("Please enter a name");
            break;
        case SaveOutcome::unusableName:
            notice.title = TRANS ("That name can't be used");
            notice.message = TRANS ("Please enter a different name");
            break;
        case SaveOutcome::alreadyExists:
            notice.title = TRANS ("Preset with that name already exists");
            notice.message = TRANS ("Please enter a different name");
            break;
        case SaveOutcome::writeFailed:
            notice.title = TRANS ("The preset was not saved");
            notice.message = TRANS ("The file could not be written in") + "\n" + favoritesFolder.getFullPathName();
            break;
        // Cannot happen here because saved returned above; listed so the switch names every
        // outcome.
        case SaveOutcome::saved:
            break;
    }

    dialogs.showAlert (notice);
}

void FavoriteComponent::close (bool saved)
{
    if (result != nullptr)
        *result = saved;

    // The window is hidden rather than deleted.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->setVisible (false);
}

void FavoriteComponent::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
        save();
    else if (button == &cancelButton)
        close (false);
}

void FavoriteComponent::handleAsyncUpdate()
{
    // Skipped while the dialog is not showing, since focus cannot go to a box that is not on
    // screen.
    if (nameTextBox.isShowing())
        nameTextBox.grabKeyboardFocus();
}

void FavoriteComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.drawImage (backgroundImage, getLocalBounds().toFloat());
}

void FavoriteComponent::resized()
{
    // The content fills the dialog from its top-left corner; every key lies inside it.
    mainLabel.setBounds (0, 16, kDialogWidth, 40);
    // Each control sits right of the one before: label 15 to 130, box 132 to 302, Save 310 to 367,
    // Cancel 372 to 429.
    nameLabel.setBounds (15, 76, 115, 24);
    nameTextBox.setBounds (nameLabel.getRight() + 2, 79, 170, 23);
    saveButton.setBounds (nameTextBox.getRight() + 8, 76, 57, 32);
    cancelButton.setBounds (saveButton.getRight() + 5, saveButton.getY(), 57, 32);
}
