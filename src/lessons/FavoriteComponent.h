#pragma once

#include "controls/EscapeFromTextFields.h"
#include "controls/MyImageButton.h"
#include "controls/MyTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ShellDialogs;
class SynthHostComponent;

/*  The content of the favourite dialog: a name field with SAVE and CANCEL.
    SAVE writes the synthesizer's current patch as a new preset file into the
    Favorites folder that the standalone preset chooser lists; controls the
    lesson hides keep the reset patch's values (or the catalogue defaults when
    the reset patch cannot be read). The dialog stays open on every refusal and
    failure, each told through the shell's alert; it closes after a checked
    write, with the caller's result flag set. Escape in the name field cancels,
    as CANCEL does. Message thread only.
*/
class FavoriteComponent : public juce::Component,
                          public juce::Button::Listener,
                          public juce::AsyncUpdater
{
public:
    static constexpr int kDialogWidth = 450;
    static constexpr int kDialogHeight = 145;
    static constexpr int kMaximumNameLength = 100;

    /** What a save attempt came to. */
    enum class SaveOutcome
    {
        saved,
        emptyName,
        unusableName,
        alreadyExists,
        writeFailed
    };

    /** `result` receives true once a preset was saved; the host and dialogs are not owned. */
    FavoriteComponent (SynthHostComponent& host, ShellDialogs& dialogs, bool* result);
    ~FavoriteComponent() override;

    /** The favourites folder of the companion preset folder (the preset box's). */
    static juce::File getFavoritesFolder();

    /** Whether a typed name can name one file directly inside a folder. */
    static bool isUsableFileName (const juce::String& name);

    /** Writes the host's patch as `name` into `folder` (created when missing); never overwrites. */
    static SaveOutcome savePatch (SynthHostComponent& host, const juce::String& name, const juce::File& folder);

    /** The preset element to save: the reset patch (or the catalogue defaults) overlaid with
        the values of every control the lesson shows. */
    static std::unique_ptr<juce::XmlElement> createFavoriteXml (SynthHostComponent& host);

    void buttonClicked (juce::Button* button) override;
    void handleAsyncUpdate() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    MyTextEditor& getNameTextBox() { return nameTextBox; }
    MyImageButton& getSaveButton() { return saveButton; }
    MyImageButton& getCancelButton() { return cancelButton; }
    juce::Label& getMainLabel() { return mainLabel; }

    /** Where saves go; tests point it elsewhere. */
    juce::File favoritesFolder;

private:
    void save();
    void close (bool saved);

    SynthHostComponent& synthHost;
    ShellDialogs& dialogs;
    bool* result;

    juce::Image backgroundImage, saveImage, saveDownImage, cancelImage, cancelDownImage;
    juce::Label mainLabel { "mainLabel", "Favorite" };
    juce::Label nameLabel { "nameLabel", "Preset Name:" };
    MyImageButton saveButton { "saveButton" };
    MyImageButton cancelButton { "cancelButton" };
    MyTextEditor nameTextBox { &saveButton, "nameTextBox", 0 };
    std::unique_ptr<EscapeFromTextFields> escapeFromName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoriteComponent)
};
