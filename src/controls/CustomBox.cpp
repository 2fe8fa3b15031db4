/*
 * Press and menu behaviour shared by CustomBox choosers. pressBox starts drag auto-repeat and
 * opens a box's popup. showMenuFor runs a modal menu shaped like the box's drop-down and passes
 * the choice on only if the box still exists.
 */
#include "controls/CustomBox.h"

namespace
{
    constexpr int kDragRepeatMs = 300;
    constexpr int kMinimumItemHeight = 12;
    constexpr int kMaximumItemHeight = 24;
}

void CustomBox::pressBox (juce::ComboBox& box)
{
    box.setWantsKeyboardFocus (false);
    // The static call acts on whichever component is being dragged by the mouse.
    juce::Component::beginDragAutoRepeat (kDragRepeatMs);

    if (box.isEnabled())
        box.showPopup();
}

void CustomBox::showMenuFor (juce::ComboBox& box, juce::PopupMenu& menu, const std::function<void (int)>& handleChoice)
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&box)
                             .withMinimumWidth (box.getWidth())
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (juce::jlimit (kMinimumItemHeight, kMaximumItemHeight,
                                                                    box.getHeight()));

    // The box may be deleted while the modal menu runs.
    juce::Component::SafePointer<juce::ComboBox> safeBox (&box);
    const int result = menu.showMenu (options);

    if (safeBox != nullptr)
        handleChoice (result);
}
