/*
 * Draws a chooser as pictures. addImageItem keeps a picture, text and id beside a blank framework
 * item with the same id. paint draws the selected item's picture on the box face, and showPopup
 * builds its own menu from the kept items. A choice sets the id asynchronously, so listeners hear
 * it the usual way. setPulseWidth swaps the second kept item's picture among three pulse pictures.
 */
#include "ComboImageBox.h"

namespace
{
    constexpr int kDragRepeatMs = 300;
    constexpr int kMinimumItemHeight = 12;
    constexpr int kMaximumItemHeight = 24;
    constexpr int kPulseEntry = 1;

    // The selected entry's picture stands in the box's face (the top 18 rows of the box
    // picture, framed by its first and last row) at its own size: the waveform pictures
    // (at most 21 x 13) fit with clear face rows above and below them.
    const juce::Rectangle<float> kPictureArea{9.0f, 3.0f, 21.0f, 13.0f};
}

ComboImageBox::ComboImageBox (const juce::String& name, const juce::Image* backgrounds, const juce::Image* pulses)
    : MyComboBox (name, backgrounds, "dark"),
      pulseImages (pulses)
{
}

ComboImageBox::~ComboImageBox() = default;

void ComboImageBox::mouseDown (const juce::MouseEvent& event)
{
    // A right press goes to MyComboBox's own handling; a left press opens the picture menu instead
    // of the framework's popup.
    if (event.mods.isRightButtonDown())
    {
        MyComboBox::mouseDown (event);
        return;
    }

    beginDragAutoRepeat (kDragRepeatMs);
    auto* parent = getParentComponent();

    // The menu opens only when the box and its parent are both enabled; a box without a parent
    // checks only itself.
    if (isEnabled() && (parent == nullptr || parent->isEnabled()))
        showPopup();
}

void ComboImageBox::paint (juce::Graphics& g)
{
    MyComboBox::paint (g);

    // With no selection the id is 0, which matches no kept item because addImageItem never keeps
    // id 0.
    const int selected = getSelectedId();

    for (const auto& item : imageItems)
    {
        if (item->id != selected)
            continue;

        if (item->image != nullptr)
            g.drawImage (*item->image, kPictureArea,
                         juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop |
                             juce::RectanglePlacement::onlyReduceInSize);
        break;
    }
}

juce::PopupMenu ComboImageBox::createPopupMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());

    for (const auto& item : imageItems)
    {
        juce::PopupMenu::Item entry (item->text);
        entry.itemID = item->id;
        entry.isEnabled = item->enabled;
        entry.isTicked = false;

        if (item->image != nullptr)
            entry.image = std::make_unique<juce::DrawableImage> (*item->image);

        menu.addItem (std::move (entry));
    }

    if (imageItems.empty())
        menu.addItem (1, "nuthin", false, false);

    return menu;
}

void ComboImageBox::showPopup()
{
    auto menu = createPopupMenu();
    // Items are as high as the box, within 12 to 24 pixels: a box 18 high gives 18, one 30 high
    // gives 24.
    const int itemHeight = juce::jlimit (kMinimumItemHeight, kMaximumItemHeight, getHeight());
    juce::Component::SafePointer<ComboImageBox> safeThis (this);

    const int result = menu.showMenu (juce::PopupMenu::Options()
                                          .withTargetComponent (this)
                                          .withMinimumWidth (getWidth())
                                          .withStandardItemHeight (itemHeight));

    // The box may be deleted while the modal menu runs, and a result of 0 means the menu was
    // dismissed; in either case nothing is set.
    if (safeThis != nullptr && result > 0)
        setSelectedId (result, juce::sendNotificationAsync);
}

void ComboImageBox::addImageItem (const juce::Image* image, const juce::String& text, int id)
{
    // A picture is kept only if it is valid and its id is non-zero. Any other non-zero id still
    // gets a framework item, but it never appears in the popup and draws nothing on the face.
    if (image != nullptr && image->isValid() && id != 0)
    {
        auto item = std::make_unique<ImageItem>();
        item->image = image;
        item->text = text;
        item->id = id;
        imageItems.push_back (std::move (item));
    }

    if (id != 0)
        addItem (" ", id);
}

void ComboImageBox::clearImageItems()
{
    clear (juce::sendNotificationSync);
    imageItems.clear();
}

void ComboImageBox::setPulseWidth (float pulseWidth)
{
    // For example, 0.5 gives index 0 (wide), 0.25 gives 1 and 0.1 gives 2; exactly 0.38 gives 1.
    const int index = pulseWidth > 0.38f ? 0 : (pulseWidth > 0.19f ? 1 : 2);

    // Since pulseIndex starts at 0, a first call with a wide pulse keeps the picture that was
    // added.
    if (index == pulseIndex || pulseImages == nullptr || imageItems.size() <= (size_t) kPulseEntry)
        return;

    pulseIndex = index;
    // pulseImages is read as an array of at least three pictures.
    imageItems[(size_t) kPulseEntry]->image = &pulseImages[index];
    repaint();
}
