/*
 * Keeps its own list of pack names, rebuilt from the host's pack folder with the built-in pack
 * forced first and the download entry last, and shows it as a popup menu whose item ids are list
 * index plus one. A choice either opens the download offer or, once the host confirms leaving,
 * switches packs through the host. The label's capitalised text stands for the current pack: the
 * menu ticks the entry that matches it, and a repeated choice is ignored because of it.
 */
#include "synthpanel/LessonPackBox.h"

#include "controls/ControlImages.h"
#include "controls/SupportContact.h"
#include "platform/FolderListing.h"
#include "synthpanel/LessonPackHost.h"

namespace
{
const juce::String kBuiltInPack { "Brimvale" };
const juce::String kDownloadEntry { "Download Lesson Packs..." };
const juce::Colour kBoxColour { 0xff252525 };
const juce::Colour kLabelColour { 0xffd8d8d8 };
} // namespace

LessonPackBox::LessonPackBox (const juce::String& name, LessonPackHost* hostToUse)
    : juce::ComboBox (name),
      packLabel ("lessonPackLabel", {}, this),
      host (hostToUse)
{
    // refreshPackList always leaves the built-in pack at index 0, so this label starts on it.
    refreshPackList();

    packLabel.setText (packNames[0].toUpperCase(), juce::dontSendNotification);
    addAndMakeVisible (packLabel);

    arrowImage = ControlImages::load ("shell_chooser_arrow.png");

    packLabel.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    packLabel.setColour (juce::Label::textColourId, kLabelColour);
    packLabel.setMouseClickGrabsKeyboardFocus (false);

    menuSpacer.setInterceptsMouseClicks (false, false);
}

LessonPackBox::~LessonPackBox() = default;

void LessonPackBox::showNotice (const juce::String& title, const juce::String& message)
{
    host->showLessonPackNotice (title, message);
}

void LessonPackBox::refreshPackList()
{
    // A pack is named by text in the user file and the download record, so a folder whose name
    // is not UTF-8 is none that could be opened: it is not offered.
    const DiskPath packFolder (host->getLessonPacksFolder());
    juce::StringArray folders;
    for (const auto& entry : listFolder (packFolder).entries)
        if (entry.isUtf8() && findKindFollowingLink (packFolder, entry) == EntryKind::folder)
            folders.add (entry.getText());

    if (! folders.isEmpty())
    {
        // Appends to whatever the list already holds; refreshAndCheckCurrentPack clears it first.
        packNames.addArray (folders);
    }
    else
    {
        showNotice (TRANS ("Uh Oh! The Lesson Packs are missing"),
                    TRANS ("Please reinstall Vornix.") + " " + getSupportRequest());
    }

    // Removing before inserting leaves exactly one built-in entry, at the front, whether or not
    // its folder was listed.
    packNames.removeString (kBuiltInPack);
    packNames.insert (0, kBuiltInPack);
    packNames.add (kDownloadEntry);
}

void LessonPackBox::refreshAndCheckCurrentPack()
{
    packNames.clear();
    refreshPackList();

    const auto current = host->getCurrentLessonPackName();
    if (packNames.contains (current))
        return;

    // A pack that is no longer installed falls back to the built-in one, without the loading
    // display.
    selectLessonPack (kBuiltInPack, false);
}

void LessonPackBox::setLabelText (const juce::String& text)
{
    packLabel.setText (text, juce::dontSendNotification);
}

void LessonPackBox::selectLessonPack (const juce::String& name, bool showLoading)
{
    // Only an installed pack folder's own name is offered; the host refuses anything else.
    const bool installed = packNames.contains (name) && name != kDownloadEntry;

    if (installed)
    {
        if (host->changeLessonPack (name, showLoading))
        {
            setLabelText (TRANS (name).toUpperCase());
            return;
        }

        // A failed load falls back to the built-in pack; if that fails too, the label keeps its
        // old text.
        if (host->changeLessonPack (kBuiltInPack, false))
            setLabelText (TRANS (kBuiltInPack).toUpperCase());
        return;
    }

    showNotice (name + " " + TRANS ("has not been downloaded yet"),
                TRANS ("Go to Options -> Download Lesson Packs to download now"));

    if (host->changeLessonPack (kBuiltInPack, showLoading))
        setLabelText (TRANS (kBuiltInPack).toUpperCase());
}

juce::PopupMenu LessonPackBox::buildMenu()
{
    juce::PopupMenu menu;
    const int last = packNames.size() - 1;

    for (int i = 0; i <= last; ++i)
    {
        // With [Brimvale, A, Download], separators go before A and before Download; with only
        // [Brimvale, Download], index 1 is also the last, so there is one separator.
        if (i == 1 || i == last)
            menu.addSeparator();

        // Id 0 is taken by a dismissed menu, hence index plus one.
        menu.addItem (i + 1, TRANS (packNames[i]), true, packNames[i].toUpperCase() == packLabel.getText());
    }

    // Id 99 is ignored by handleMenuChoice, and the spacer ignores mouse clicks.
    menu.addCustomItem (kSpacerItemId, menuSpacer, 1, 3, false);
    return menu;
}

void LessonPackBox::handleMenuChoice (int itemId)
{
    if (itemId <= 0 || itemId == kSpacerItemId)
        return;

    const auto chosen = packNames[itemId - 1];

    if (chosen.toUpperCase() == packLabel.getText())
        return;

    if (chosen == kDownloadEntry)
    {
        host->requestLessonPackInfo (false, {});
        return;
    }

    if (host->confirmLeaveModule ("Are you sure you want to change Lesson Packs?", false, true))
        selectLessonPack (chosen, true);
}

void LessonPackBox::showPopup()
{
    auto menu = buildMenu();
    showMenuFor (*this, menu, [this] (int itemId) { handleMenuChoice (itemId); });
}

void LessonPackBox::mouseDown (const juce::MouseEvent&)
{
    pressBox (*this);
}

void LessonPackBox::labelMouseDown (const juce::MouseEvent& event)
{
    mouseDown (event);
}

void LessonPackBox::resized()
{
    packLabel.setBounds (0, 0, getWidth() - arrowImage.getWidth() - 10, getHeight());
}

void LessonPackBox::paint (juce::Graphics& g)
{
    g.fillAll (kBoxColour);
    // The arrow sits at 95% of the width; resized stops the label the arrow's width plus 10 pixels
    // short of the right edge.
    g.drawImageAt (arrowImage, juce::roundToInt (getWidth() * 0.95f), juce::roundToInt (getHeight() * 0.35f));
}
