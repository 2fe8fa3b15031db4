/*
 * Runs the framework's file browser inside its dialog box as a modal loop, with Escape in text
 * fields wired to the box's cancel key. Returns the selected file, or a default File on cancel.
 */
#include "controls/ModalFileChooser.h"

#include "controls/DialogPlacement.h"
#include "controls/EscapeFromTextFields.h"

namespace
{
/** The key the chooser itself presses for Escape: its cancel key. */
juce::Button* findEscapeKey (juce::Component& root)
{
    // Searches depth-first: the root is checked before its children, and the first button bound to
    // Escape wins.
    if (auto* button = dynamic_cast<juce::Button*> (&root);
        button != nullptr && button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)))
        return button;

    for (auto* child : root.getChildren())
        if (auto* found = findEscapeKey (*child))
            return found;

    return nullptr;
}

juce::File runChooser (int flags, const juce::String& title, const juce::File& start, const juce::FileFilter* filter)
{
    const juce::Component::SafePointer<juce::Component> focusedBefore (juce::Component::getCurrentlyFocusedComponent());

    // The box holds the browser, so the browser is declared first and outlives the box.
    juce::FileBrowserComponent browser (flags, start, filter, nullptr);
    juce::FileChooserDialogBox box (title, {}, browser, (flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0,
                                    browser.findColour (juce::AlertWindow::backgroundColourId));
    const EscapeFromTextFields escape (box, [&box] {
        if (auto* cancelKey = findEscapeKey (box))
            cancelKey->triggerClick();
    });

    // The framework's own showing would centre the box on the screen.
    box.centreWithDefaultSize (findWindowInFront (&box));
    const bool chosen = box.runModalLoop() != 0;
    // The box is hidden before focus is restored, so the component focused before the dialog can
    // take focus back.
    box.setVisible (false);

    if (focusedBefore != nullptr && focusedBefore->isShowing())
        focusedBefore->grabKeyboardFocus();

    // runModalLoop returns nonzero only when the user confirmed a file.
    return chosen ? browser.getSelectedFile (0) : juce::File();
}
} // namespace

juce::File ModalFileChooser::chooseFileToOpen (const juce::String& title, const juce::File& startFolder,
                                               const juce::FileFilter* filter)
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    return runChooser (Flags::openMode | Flags::canSelectFiles, title, startFolder, filter);
}

juce::File ModalFileChooser::chooseFileToSave (const juce::String& title, const juce::File& proposed)
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    // No filter is passed, so a save lists all files.
    return runChooser (Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting, title, proposed, nullptr);
}
