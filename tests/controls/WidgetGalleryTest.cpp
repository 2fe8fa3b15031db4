/*
 * Builds one large component holding every widget of the control kit in its states, snapshots it
 * to a PNG for a person to inspect, and then checks that each recorded widget left some non-silver
 * pixel on the sheet. PanelPictures loads the panel's picture tables once and hands them to
 * widgets by pointer. Gallery owns every child and its caption, while knob, fader and
 * pictureOfMenu build preset widgets or menu snapshots. The single test lays out rows with a
 * running x cursor and records each widget to check through keep. It must clear every look and
 * feel before the local SynthLookAndFeel goes out of scope.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "controls/ChallengeButton.h"
#include "controls/ComboImageBox.h"
#include "controls/ControlImages.h"
#include "controls/DBSlider.h"
#include "controls/FontFaces.h"
#include "controls/LetterButton.h"
#include "controls/MixSlider.h"
#include "controls/MidiLearnHandler.h"
#include "controls/MidiLearnMenu.h"
#include "controls/MyAlertComponent.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "controls/MyImageButton.h"
#include "controls/MyListBox.h"
#include "controls/MyTextEditor.h"
#include "controls/BackgroundComponent.h"
#include "controls/BackgroundSliver.h"
#include "controls/PBSlider.h"
#include "controls/PlayButton.h"
#include "controls/SemiSlider.h"
#include "controls/TimeSlider.h"
#include "controls/ZeroToOneSlider.h"
#include "support/TestSupport.h"

using namespace ControlTestSupport;

/*  Every widget of the kit in each of its states on one sheet, written to
    build/tests/gallery/controls-gallery.png (or $VORNIX_GALLERY_FOLDER) for a
    person to look at. The sheet's background stands for the synthesizer panel's
    silver face; headings and the dark strip stand for the program's dark screens.
*/
namespace
{
    // Sheet background; drawsSomething counts any pixel that differs from this exact colour as
    // drawn.
    const juce::Colour kSilver (0xffd5d8dc);
    // Text colour for captions and headings on the sheet, also used as the chooser text colour.
    const juce::Colour kCaption (0xff202226);
    // The marks in the order of their picture tables, as the sheet numbers them under each widget.
    const MarkState kGalleryMarks[] = { MarkState::none, MarkState::correct, MarkState::wrong, MarkState::permanent };

    // Loads every picture table the gallery's widgets draw from; the test declares it before the
    // gallery, so it is destroyed after every widget that was given a pointer into it.
    struct PanelPictures
    {
        PanelPictures()
        {
            // Each table holds three frames numbered 0 to 2 in their file names, so one loop fills
            // them all.
            for (int m = 0; m < 3; ++m)
            {
                large[m] = ControlImages::load ("knob_large_" + juce::String (m) + ".png");
                medium[m] = ControlImages::load ("knob_medium_" + juce::String (m) + ".png");
                small[m] = ControlImages::load ("knob_small_" + juce::String (m) + ".png");
                fader[m] = ControlImages::load ("fader_" + juce::String (m) + ".png");
                wideBox[m] = ControlImages::load ("box_wide_" + juce::String (m) + ".png");
                mediumBox[m] = ControlImages::load ("box_medium_" + juce::String (m) + ".png");
                smallBox[m] = ControlImages::load ("box_small_" + juce::String (m) + ".png");
                // switches holds the three on frames at 0 to 2 and the three off frames at 3 to 5,
                // so m + 3 is the off frame matching on frame m.
                switches[m] = ControlImages::load ("switch_on_" + juce::String (m) + ".png");
                switches[m + 3] = ControlImages::load ("switch_off_" + juce::String (m) + ".png");
                pulse[m] = ControlImages::load ("wave_pulse_" + juce::String (m) + ".png");
            }
            // Pictures with a single frame are loaded once, outside the loop.
            pressed = ControlImages::load ("switch_pressed.png");
            saw = ControlImages::load ("wave_saw.png");
            triangle = ControlImages::load ("wave_triangle.png");
            sine = ControlImages::load ("wave_sine.png");
            sampleHold = ControlImages::load ("wave_sample_hold.png");
        }

        juce::Image large[3], medium[3], small[3], fader[3], wideBox[3], mediumBox[3], smallBox[3];
        juce::Image switches[6], pulse[3];
        juce::Image pressed, saw, triangle, sine, sampleHold;
    };

    // List of three fixed MIDI inputs whose paint ticks rows 0 and 2 and leaves row 1 unticked.
    struct DeviceList : MyListBox
    {
        DeviceList() : MyListBox ("midiInputList")
        {
            items = { "USB Keystation 49", "Virtual Keyboard (loopback)", "Drum Pads" };
            // Refreshes the list so it picks up the rows just put in items.
            updateContent();
        }
        int getNumRows() override { return items.size(); }
        void paintListBoxItem (int row, juce::Graphics& g, int w, int h, bool rowSelected) override
        {
            paintTickBoxItem (row, g, w, h, rowSelected, row != 1);
        }
    };

    // Sheet component that owns all its children; it paints the silver face and then any dark
    // strips the test pushes into darkStrips, so strips must be added before the snapshot is
    // taken.
    class Gallery : public juce::Component
    {
    public:
        // Fixed sheet size; every bound the test uses must fall inside it, since the final check
        // only sees the part of a widget that overlaps the snapshot.
        Gallery() { setSize (1180, 1140); }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (kSilver);
            g.setColour (juce::Colour (0xff2b2d31));
            // Strips are filled after the silver so they cover it; child widgets then draw over
            // both.
            for (const auto& strip : darkStrips)
                g.fillRect (strip);
        }

        // Takes ownership of c, shows it at bounds and returns a reference of its own type for
        // further setup. Empty bounds let the caller size it afterwards from its picture. A
        // non-empty caption adds a 90 by 12 label centred under the widget, 2 pixels below its
        // bottom edge.
        template <typename T>
        T& add (std::unique_ptr<T> c, juce::Rectangle<int> bounds, const juce::String& caption = {}, bool lightCaption = false)
        {
            auto& ref = *c;
            addAndMakeVisible (ref);
            ref.setBounds (bounds);
            // label calls add with no caption, so adding a caption never recurses further.
            if (caption.isNotEmpty())
                label (caption, { bounds.getCentreX() - 45, bounds.getBottom() + 2, 90, 12 }, 10.0f, lightCaption);
            // juce::Component does not delete its children, so owned keeps them alive until the
            // gallery itself is destroyed.
            owned.push_back (std::move (c));
            return ref;
        }

        // Adds a fixed-text label in the Arial face; light picks the second text colour, which the
        // test uses for captions placed on dark strips.
        void label (const juce::String& text, juce::Rectangle<int> bounds, float height, bool light = false,
                    juce::Justification justification = juce::Justification::centredTop)
        {
            auto l = std::make_unique<juce::Label> (text, text);
            l->setFont (juce::Font (FontFaces::arialFamily, height, juce::Font::plain));
            l->setJustificationType (justification);
            // An empty border lets the text start at the very edge of bounds, so captions line up
            // with the positions the test computes.
            l->setBorderSize ({});
            l->setColour (juce::Label::textColourId, light ? juce::Colour (0xffe8e8e8) : kCaption);
            add (std::move (l), bounds);
        }

        // Section title in the heavy face, always at x 10 and 600 by 20 pixels, at the given y.
        void heading (const juce::String& text, int y)
        {
            auto l = std::make_unique<juce::Label> (text, text);
            l->setFont (juce::Font (FontFaces::heavyFamily, 15.0f, juce::Font::plain));
            l->setColour (juce::Label::textColourId, kCaption);
            add (std::move (l), { 10, y, 600, 20 });
        }

        // Rectangles painted in the dark colour behind the widgets that belong on the program's
        // dark screens.
        std::vector<juce::Rectangle<int>> darkStrips;

    private:
        std::vector<std::unique_ptr<juce::Component>> owned;
    };

    // Builds a rotary knob over the 0 to 1 range from a three-frame picture table; its constructor
    // also gets five evenly spaced values from 0 to 1. The value is set without notification, so
    // nothing reacts while the sheet is built.
    template <typename SliderType>
    std::unique_ptr<SliderType> knob (const juce::String& name, juce::Image* faces, double value,
                                      MarkState mark = MarkState::none)
    {
        auto s = std::make_unique<SliderType> (name, std::vector<float> { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f });
        s->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        s->setRange (0.0, 1.0);
        s->setValue (value, juce::dontSendNotification);
        // faces points at the first frame of a three-frame table such as pictures.large.
        s->setKnobImages (faces);
        s->setMark (mark);
        return s;
    }

    // Like knob, but a plain vertical MySlider with no value list that draws its handle from the
    // fader table.
    std::unique_ptr<MySlider> fader (const juce::String& name, juce::Image* slots, double value,
                                     MarkState mark = MarkState::none)
    {
        auto s = std::make_unique<MySlider> (name);
        s->setSliderStyle (juce::Slider::LinearVertical);
        s->setRange (0.0, 1.0);
        s->setValue (value, juce::dontSendNotification);
        s->setKnobImages (slots);
        s->setMark (mark);
        return s;
    }

    // Stub handler that reports only parameter 20 as assigned, so the menus built for 5 and for 20
    // show the unassigned and the assigned forms; its other calls do nothing.
    struct Learning : MidiLearnHandler
    {
        bool isMidiAssigned (int parameterIndex) override { return parameterIndex == 20; }
        void removeMidiAssignment (int) override {}
        void startMidiLearn (int) override {}
    };

    /** A picture of a pop-up menu as it opens on screen. */
    juce::Image pictureOfMenu (juce::PopupMenu menu, int minimumWidth = 0, int itemHeight = 0)
    {
        // A temporary 120 by 40 window gives the menu something to open against; it lives only for
        // this call.
        TestWindow anchor (120, 40);
        auto options = juce::PopupMenu::Options().withTargetComponent (&anchor).withMinimumWidth (minimumWidth);
        // A positive itemHeight overrides the standard row height; 0 keeps the default.
        if (itemHeight > 0)
            options = options.withStandardItemHeight (itemHeight);
        // Opening is asynchronous, so the menu window exists only after messages have been pumped.
        menu.showMenuAsync (options);

        juce::Image picture;
        // Waits up to 2000 for the menu window to appear; if it never does, picture stays invalid
        // and the caller's isValid assertion fails.
        if (pumpMessagesUntil ([] { return findOpenMenuWindow() != nullptr; }, 2000))
            if (auto* window = findOpenMenuWindow())
                picture = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
        // Closes the menu before anchor is destroyed, so no open menu is left targeting it.
        closeMenus();
        return picture;
    }

    // Output folder: the environment variable when it is set and not empty, otherwise a folder
    // named gallery beside the test executable.
    juce::File galleryFolder()
    {
        const auto configured = juce::SystemStats::getEnvironmentVariable ("VORNIX_GALLERY_FOLDER", {});
        if (configured.isNotEmpty())
            return juce::File (configured);
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("gallery");
    }

    /** Whether an area holds anything but the sheet's silver. */
    bool drawsSomething (const juce::Image& sheet, juce::Rectangle<int> area)
    {
        // Scans row by row and returns at the first non-silver pixel; an empty area has no pixels
        // and so gives false.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (sheet.getPixelAt (x, y) != kSilver)
                    return true;
        return false;
    }
}

TEST (WidgetGallery, RendersEveryWidgetInEachState)
{
    // Installs the synth look and feel for the whole test; it is declared first, so it is
    // destroyed after every widget.
    ScopedSynthLookAndFeel scoped;
    // Declared before gallery, so the pictures outlive the widgets that point into them.
    PanelPictures pictures;
    Gallery gallery;
    std::vector<juce::Component*> widgets;
    // Records a widget for the drawsSomething check at the end and for the look-and-feel reset;
    // widgets not passed through keep are drawn but never checked.
    auto keep = [&widgets] (juce::Component& c) -> juce::Component& { widgets.push_back (&c); return c; };

    // Knobs: three sizes, positions 0 / centre / 1, the grading marks, locked, line pointer.
    gallery.heading ("KNOBS  (position 0, 0.5, 1;  marks correct, wrong, permanent;  locked)", 6);
    // x is a running cursor: each widget advances it by its own width plus a gap, so the rows keep
    // their spacing whatever the picture sizes are.
    int x = 14;
    for (const auto& size : { std::make_pair (juce::String ("cutoff"), pictures.large),
                              std::make_pair (juce::String ("res"), pictures.medium),
                              std::make_pair (juce::String ("osc1PW"), pictures.small) })
    {
        // Three positions per size; juce::String (p, 1) captions them with one decimal place, as
        // 0.0, 0.5 and 1.0.
        const double positions[] = { 0.0, 0.5, 1.0 };
        for (const double p : positions)
        {
            // Empty bounds here; setTopLeftAtImageSize then sizes the knob from its picture, so
            // the caption below can use getBottom and getWidth.
            auto& k = gallery.add (knob<ZeroToOneSlider> (size.first, size.second, p), {}, {});
            k.setTopLeftAtImageSize (x, 32);
            // The caption is 20 pixels wider than the knob and starts 10 to its left, which keeps
            // it centred.
            gallery.label (size.first + " " + juce::String (p, 1), { x - 10, k.getBottom() + 2, k.getWidth() + 20, 12 }, 10.0f);
            keep (k);
            x += k.getWidth() + 14;
        }
        // Indices 1 to 3 into kGalleryMarks give correct, wrong and permanent, each on a knob at
        // 0.75.
        for (int mark : { 1, 2, 3 })
        {
            auto& k = gallery.add (knob<ZeroToOneSlider> (size.first, size.second, 0.75, kGalleryMarks[mark]), {}, {});
            k.setTopLeftAtImageSize (x, 32);
            gallery.label ("mark " + juce::String (mark), { x - 10, k.getBottom() + 2, k.getWidth() + 20, 12 }, 10.0f);
            keep (k);
            x += k.getWidth() + 14;
        }
        // An extra 8 pixels separate one size group from the next.
        x += 8;
    }

    auto& locked = gallery.add (knob<ZeroToOneSlider> ("lfoAmt", pictures.medium, 0.25), {}, {});
    locked.setTopLeftAtImageSize (x, 32);
    // Passing false switches this knob to its locked look.
    locked.setUnlockedLook (false);
    gallery.label ("locked", { x - 10, locked.getBottom() + 2, locked.getWidth() + 20, 12 }, 10.0f);
    keep (locked);

    // Line-pointer knobs are drawn by a second look and feel with the line switched on.
    SynthLookAndFeel lineLook;
    // Only the knobs given lineLook below use the line pointer; the rest keep the scoped look and
    // feel. lineLook is declared after gallery and so is destroyed first, which is why the test
    // clears every kept widget's look and feel before it returns.
    lineLook.linePointer = true;
    x = 14;
    gallery.label ("line pointer:", { x, 112, 80, 14 }, 11.0f, false, juce::Justification::centredLeft);
    x = 100;
    // Position is the outer loop, so the nine knobs run large, medium, small at 0, then again at
    // 0.5 and at 1.
    for (const double p : { 0.0, 0.5, 1.0 })
        for (const auto& size : { std::make_pair (juce::String ("mainVol"), pictures.large),
                                  std::make_pair (juce::String ("noise"), pictures.medium),
                                  std::make_pair (juce::String ("fm"), pictures.small) })
        {
            auto& k = gallery.add (knob<ZeroToOneSlider> (size.first, size.second, p), {}, {});
            // Every one of these knobs passes through keep, so the final reset clears this pointer
            // on each of them.
            k.setLookAndFeel (&lineLook);
            k.setTopLeftAtImageSize (x, 100);
            keep (k);
            x += k.getWidth() + 10;
        }

    // Pitch-bend and mod wheels, envelope faders.
    gallery.heading ("WHEELS AND FADERS  (top, centre, bottom;  highlighted, dimmed;  marks)", 160);
    x = 14;
    // Pitch wheels at the top, centre and bottom of the 0 to 16383 range; only the centre one,
    // 8192, gets the pitch caption, so it sits under the middle of the three.
    for (const double v : { 16383.0, 8192.0, 0.0 })
    {
        auto& w = gallery.add (std::make_unique<PBSlider> ("pbSlider"), { x, 188, 17, 47 }, v == 8192.0 ? "pitch" : juce::String());
        w.setSliderStyle (juce::Slider::LinearVertical);
        w.setRange (0.0, 16383.0, 1.0);
        w.setValue (v, juce::dontSendNotification);
        keep (w);
        x += 30;
    }
    // Mod wheels at 127 and 40 of 0 to 127, captioned only under the second.
    for (const double v : { 127.0, 40.0 })
    {
        auto& w = gallery.add (std::make_unique<MySlider> ("mwSlider"), { x, 188, 17, 47 }, v == 40.0 ? "mod" : juce::String());
        w.setSliderStyle (juce::Slider::LinearVertical);
        w.setRange (0.0, 127.0, 1.0);
        w.setValue (v, juce::dontSendNotification);
        keep (w);
        x += 30;
    }
    // A wider gap before the envelope faders.
    x += 20;
    const char* faderNames[] = { "aAmpEnv", "dAmpEnv", "sAmpEnv", "rAmpEnv", "aFilEnv", "dFilEnv" };
    for (int i = 0; i < 6; ++i)
    {
        // Fader 4 gets the correct mark, fader 5 the wrong mark, and the first four get none.
        const auto mark = kGalleryMarks[i == 4 ? 1 : (i == 5 ? 2 : 0)];
        // 0.2 * i runs the faders from 0 through 0.2, 0.4, 0.6 and 0.8 to 1.0.
        auto& f = gallery.add (fader (faderNames[i], pictures.fader, 0.2 * i, mark), {}, {});
        f.setTopLeftAtImageSize (x, 186);
        gallery.label (faderNames[i], { x - 15, f.getBottom() + 2, 50, 12 }, 10.0f);
        keep (f);
        x += 42;
    }
    SynthLookAndFeel::setEnvelopeHighlight ("rAmpEnv", false);

    // Value bubbles as they appear beside a held knob.
    auto& bubbleKnob = gallery.add (knob<MixSlider> ("reverbMix", pictures.small, 0.25), {}, {});
    // A MixSlider knob at 0.25 whose value bubble is shown directly on the sheet.
    bubbleKnob.setTopLeftAtImageSize (640, 190);
    // The popup is made a child of the gallery itself, so it shows at sheet level beside the knob,
    // as it would while the knob is held.
    gallery.addAndMakeVisible (*bubbleKnob.popup);
    // The bubble text comes from the knob's own formatting of its current value, 0.25.
    bubbleKnob.popup->updatePosition (bubbleKnob.getTextFromValue (bubbleKnob.getValue()));
    auto& cutoffBubble = gallery.add (knob<ZeroToOneSlider> ("cutoff", pictures.large, 0.5), {}, {});
    cutoffBubble.setTopLeftAtImageSize (920, 186);
    gallery.addAndMakeVisible (*cutoffBubble.popup);
    // Here the bubble is given 0.5 directly, which is also this knob's value.
    cutoffBubble.popup->updatePosition (cutoffBubble.getTextFromValue (0.5));
    keep (bubbleKnob);

    // Buttons.
    gallery.heading ("BUTTONS  (switch on/off x marks, pressed;  check boxes;  play, stop, letters, pressed)", 262);
    x = 14;
    // Six switches: on with marks none, correct and wrong, then off with the same three marks.
    for (const bool on : { true, false })
        for (int mark = 0; mark < 3; ++mark)
        {
            auto& b = gallery.add (std::make_unique<MyButton> ("osc1On", pictures.switches, &pictures.pressed), {},
                                   {});
            // Sizes the button from its current picture, with its top left at x, 290.
            b.setBoundsToImage (x, 290);
            b.setVisible (true);
            // Sets the state and the pictures together without notification, before the mark is
            // applied.
            b.setToggleStateAndImages (on, juce::dontSendNotification);
            b.setMark (kGalleryMarks[mark]);
            // Captions read on 0 to on 2 and off 0 to off 2, where the number is the kGalleryMarks
            // index.
            gallery.label ((on ? "on " : "off ") + juce::String (mark), { x - 10, 315, 40, 12 }, 10.0f);
            keep (b);
            x += 40;
        }
    // A bare 17 by 19 image button carrying only the shared pressed switch picture shows the
    // pressed state without any mouse press.
    auto& pressedSwitch = gallery.add (std::make_unique<MyImageButton> ("pressed"), { x, 290, 17, 19 }, "pressed");
    MyImageButton::assignImage (pressedSwitch, pictures.pressed);
    x += 60;

    // The four challenge toggle states are shown by putting each picture straight onto a separate
    // button, not by toggling or pressing; shown and names list them in the same order.
    for (int state = 0; state < 4; ++state)
    {
        auto& c = gallery.add (std::make_unique<ChallengeButton> ("toggle"), { x, 290, 15, 18 });
        const juce::Image shown[] = { c.onImage, c.offImage, c.pressedWhileOnImage, c.pressedWhileOffImage };
        MyImageButton::assignImage (c, shown[state]);
        const char* names[] = { "on", "off", "on, held", "off, held" };
        gallery.label (names[state], { x - 20, 312, 55, 12 }, 10.0f);
        keep (c);
        x += 55;
    }

    x = 14;
    for (int state = 0; state < 4; ++state)
    {
        // true makes the button load its play and stop pictures; each of the four copies then
        // shows one of them through assignImage.
        auto& p = gallery.add (std::make_unique<PlayButton> ("playButton", true), { x, 340, 105, 44 });
        const juce::Image shown[] = { p.playImage, p.playDownImage, p.stopImage, p.stopDownImage };
        MyImageButton::assignImage (p, shown[state]);
        keep (p);
        x += 118;
    }
    // Four letter buttons, one for each letter, each in its default picture.
    for (const auto* letter : { "a", "b", "c", "d" })
    {
        auto& l = gallery.add (std::make_unique<LetterButton> ("letterButton", letter), { x, 346, 31, 31 });
        keep (l);
        x += 40;
    }
    {
        // A throwaway letter button supplies the shared state pictures; it goes out of scope at
        // the end of this block, after they have been put on their own image buttons.
        LetterButton probe ("probe", "a");
        for (const auto& picture : { probe.letterDownImage, probe.letterPlayImage, probe.letterPlayDownImage,
                                     probe.letterStopImage, probe.letterStopDownImage })
        {
            auto& l = gallery.add (std::make_unique<MyImageButton> ("letterState"), { x, 346, 31, 31 });
            MyImageButton::assignImage (l, picture);
            keep (l);
            x += 40;
        }
    }

    // Pop-up menus: MIDI learn (free, bound and locked) and a picture chooser's entries.
    {
        // Local stub, so the menus are built against known assignments; it is only needed until
        // the menu pictures are taken.
        Learning learning;
        int menuX = 800;
        gallery.label ("menus:", { 760, 429, 40, 14 }, 11.0f, false, juce::Justification::centredLeft);
        // Parameter 5 unassigned and free, 20 assigned and free, then 5 locked.
        for (const auto& menu : { MidiLearnMenu::createMenu (&learning, 5, LockState::free),
                                  MidiLearnMenu::createMenu (&learning, 20, LockState::free),
                                  MidiLearnMenu::createMenu (&learning, 5, LockState::locked) })
        {
            // Each menu is opened and captured in turn, so these calls pump the message loop.
            const auto picture = pictureOfMenu (menu);
            ASSERT_TRUE (picture.isValid());
            // The captured picture is shown at its own size, and the next menu starts 12 pixels to
            // the right of it.
            auto& shown = gallery.add (std::make_unique<juce::ImageComponent> ("menu"), { menuX, 425, picture.getWidth(), picture.getHeight() });
            shown.setImage (picture);
            keep (shown);
            menuX += picture.getWidth() + 12;
        }

        // A chooser built only for its pop-up menu, which is captured with a minimum width of 52
        // and rows 21 high.
        ComboImageBox waves ("osc2Wave", pictures.smallBox, pictures.pulse);
        waves.addImageItem (&pictures.saw, "SAW", 1);
        // The pulse entry of this menu uses the middle pulse frame.
        waves.addImageItem (&pictures.pulse[1], "PULSE", 2);
        waves.addImageItem (&pictures.triangle, "TRIANGLE", 3);
        waves.addImageItem (&pictures.sine, "SINE", 4);
        const auto picture = pictureOfMenu (waves.createPopupMenu(), 52, 21);
        ASSERT_TRUE (picture.isValid());
        // Placed at y 264, beside the buttons row, rather than in the menus row.
        auto& shown = gallery.add (std::make_unique<juce::ImageComponent> ("waveMenu"), { 1040, 264, picture.getWidth(), picture.getHeight() });
        shown.setImage (picture);
        keep (shown);
    }

    // Choosers.
    gallery.heading ("CHOOSERS  (marks;  picture entries with the three pulse shapes;  light box on a dark screen)", 400);
    x = 14;
    // boxTables, boxNames and boxTexts are indexed together, for the small, medium and wide boxes.
    juce::Image* boxTables[] = { pictures.smallBox, pictures.mediumBox, pictures.wideBox };
    const char* boxNames[] = { "voiceCount", "mwDest", "filterType" };
    const char* boxTexts[] = { "8", "CUTOFF", "LOW PASS" };
    // Nine boxes: each size with the marks none, correct and wrong.
    for (int size = 0; size < 3; ++size)
        for (int mark = 0; mark < 3; ++mark)
        {
            // Empty bounds; setBoundsToImage later sizes the box from its table.
            auto& box = gallery.add (std::make_unique<MyComboBox> (boxNames[size], boxTables[size], "dark"), {});
            box.addItem (boxTexts[size], 1);
            box.setSelectedId (1, juce::dontSendNotification);
            box.showArrow = true;
            box.setMark (kGalleryMarks[mark]);
            box.setColour (juce::ComboBox::textColourId, kCaption);
            box.setBoundsToImage (x, 428);
            keep (box);
            x += box.getWidth() + 10;
        }

    x = 14;
    // Four wave boxes: saw first, then pulse three times.
    for (int pulse = 0; pulse < 4; ++pulse)
    {
        auto& wave = gallery.add (std::make_unique<ComboImageBox> ("osc1Wave", pictures.smallBox, pictures.pulse), {});
        wave.addImageItem (&pictures.saw, "SAW", 1);
        wave.addImageItem (&pictures.pulse[0], "PULSE", 2);
        wave.addImageItem (&pictures.triangle, "TRIANGLE", 3);
        wave.addImageItem (&pictures.sine, "SINE", 4);
        wave.addImageItem (&pictures.sampleHold, "S&H", 5);
        wave.showArrow = true;
        // Entry 1 is saw and entry 2 is pulse, so only the first box shows saw. Traced through the
        // next line: pulse 0 and 1 get 0.5, pulse 2 gets 0.3, pulse 3 gets 0.1.
        wave.setSelectedId (pulse == 0 ? 1 : 2, juce::dontSendNotification);
        wave.setPulseWidth (pulse == 3 ? 0.1f : (pulse == 2 ? 0.3f : 0.5f));
        wave.setBoundsToImage (x, 464);
        keep (wave);
        x += 62;
    }
    // Three single-entry boxes with no pulse table, each showing one of the other wave pictures.
    for (const auto* picture : { &pictures.triangle, &pictures.sine, &pictures.sampleHold })
    {
        auto& wave = gallery.add (std::make_unique<ComboImageBox> ("lfoWave", pictures.smallBox, nullptr), {});
        wave.addImageItem (picture, "W", 1);
        wave.setSelectedId (1, juce::dontSendNotification);
        wave.showArrow = true;
        wave.setBoundsToImage (x, 464);
        keep (wave);
        x += 62;
    }

    // Dark strip behind the speed box, covering x 500 to 1160 and y 452 to 496.
    gallery.darkStrips.push_back ({ 500, 452, 660, 44 });
    // Hand-drawn 188 by 25 background for the light box, passed to it by pointer.
    juce::Image speedBackground (juce::Image::ARGB, 188, 25, true);
    {
        juce::Graphics g (speedBackground);
        g.setColour (juce::Colour (0xff3b3e44));
        g.fillRoundedRectangle (0.0f, 0.0f, 188.0f, 25.0f, 3.0f);
        g.setColour (juce::Colour (0xff17181b));
        // The outline is inset by half a pixel, so the 1-pixel stroke falls on whole pixels.
        g.drawRoundedRectangle (0.5f, 0.5f, 187.0f, 24.0f, 3.0f, 1.0f);
    }
    auto& speed = gallery.add (std::make_unique<MyComboBox> ("videoSpeed", &speedBackground, "light"), { 512, 462, 120, 25 });
    speed.addItem ("1.00", 2);
    speed.setSelectedId (2, juce::dontSendNotification);
    // The 188-wide picture is stretched to the 120 by 25 bounds instead of the box being sized
    // from it.
    speed.stretchImages();
    speed.showArrow = true;
    speed.setColour (juce::ComboBox::textColourId, juce::Colour (0xffd8d8d8));
    keep (speed);
    gallery.label ("video speed", { 640, 468, 90, 14 }, 11.0f, true, juce::Justification::centredLeft);

    // Dark strip: text field, device list, scroll bars, progress bars, horizontal slider.
    gallery.heading ("FIELDS, LISTS, SCROLL BARS, PROGRESS", 510);
    // Full-width strip from y 534 to 684, behind every widget in this section.
    gallery.darkStrips.push_back ({ 0, 534, 1180, 150 });
    // No button is given, so Return in this field clicks nothing.
    auto& field = gallery.add (std::make_unique<MyTextEditor> (nullptr, "nameTextBox", 0), { 14, 548, 232, 23 });
    field.setFont (juce::Font (FontFaces::arialFamily, 15.0f, juce::Font::plain));
    field.setText ("New User", false);
    keep (field);
    auto& devices = gallery.add (std::make_unique<DeviceList>(), { 14, 584, 202, 69 });
    // Rows 20 high in a 69-high list show all three devices, with room left over.
    devices.setRowHeight (20);
    keep (devices);

    x = 270;
    // The names select the scroll bar style; anyScrollbar is 17 wide and the other two are 9.
    for (const auto* name : { "sidebarScrollbar", "downloadScrollbar", "anyScrollbar" })
    {
        auto& bar = gallery.add (std::make_unique<juce::ScrollBar> (true), { x, 544, juce::String (name) == "anyScrollbar" ? 17 : 9, 130 });
        bar.setName (name);
        bar.setRangeLimits (0.0, 100.0);
        // setCurrentRange takes a start and a size, so the thumb spans 20 to 55 of 100.
        bar.setCurrentRange (20.0, 35.0);
        bar.setAutoHide (false);
        // The caption is the name up to Scroll: sidebar, download and any.
        gallery.label (juce::String (name).upToFirstOccurrenceOf ("Scroll", false, false), { x - 20, 676, 60, 12 }, 10.0f, true);
        keep (bar);
        x += 55;
    }

    // juce::ProgressBar keeps a reference to its value, so the values are static and outlive the
    // bars. half draws the bar half full, while busy at -1 and full at 1.1 lie outside 0 to 1,
    // which makes the bar draw its indeterminate animation.
    static double half = 0.5, busy = -1.0, full = 1.1;
    x = 470;
    for (auto* value : { &half, &busy, &full })
    {
        auto& bar = gallery.add (std::make_unique<juce::ProgressBar> (*value), { x, 548, 100, 18 });
        bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff17181b));
        bar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xffff9a2e));
        // Only the two out-of-range bars get text; the half bar keeps its default text.
        if (value != &half)
            bar.setTextToDisplay (value == &busy ? "PREPARING" : "FINISHING");
        keep (bar);
        x += 112;
    }

    // A plain juce::Slider with no text box, drawn by the scoped look and feel.
    auto& horizontal = gallery.add (std::make_unique<juce::Slider> ("position"), { 470, 590, 320, 22 });
    horizontal.setSliderStyle (juce::Slider::LinearHorizontal);
    horizontal.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    horizontal.setRange (0.0, 1.0);
    horizontal.setValue (0.6);
    keep (horizontal);

    // BackgroundSliver and BackgroundComponent are shown at fixed sizes inside the dark strip.
    auto& sliver = gallery.add (std::make_unique<BackgroundSliver>(), { 830, 590, 8, 80 });
    keep (sliver);
    auto& side = gallery.add (std::make_unique<BackgroundComponent> ("standaloneBGComp"), { 860, 538, 191, 145 });
    keep (side);

    // Alerts.
    gallery.heading ("ALERT  (one button;  two buttons;  every word, normal and pressed)", 700);
    // false gives the single-button alert and true the two-button one.
    auto& notice = gallery.add (std::make_unique<MyAlertComponent> (false, "Preset saved!", "close",
                                                                    "Your Favorites can be found in the Synth's preset menu", "stay"), {});
    // Added with empty bounds, the alert keeps its own size and is only moved.
    notice.setTopLeftPosition (10, 724);
    keep (notice);
    auto& question = gallery.add (std::make_unique<MyAlertComponent> (true, "This challenge was previously ended mid-progress", "resume",
                                                                      "Would you like to resume from where you left off, or start from the beginning?", "restart"), {});
    question.setTopLeftPosition (590, 724);
    keep (question);

    x = 14;
    int y = 950;
    // Every button word is drawn twice: normal, and with P appended for its pressed picture.
    for (const auto& word : MyAlertComponent::getButtonWords())
    {
        for (const bool pressed : { false, true })
        {
            // The pictures come from notice, so that alert must already exist when this loop runs.
            auto picture = notice.getButtonImage (pressed ? word + "P" : word);
            auto& b = gallery.add (std::make_unique<MyImageButton> ("word"), { x, y, picture.getWidth(), picture.getHeight() });
            MyImageButton::assignImage (b, picture);
            keep (b);
            x += picture.getWidth() + 6;
        }
        x += 10;
        // Once x passes 1050 the row wraps back to x 14, 44 pixels lower.
        if (x > 1050)
        {
            x = 14;
            y += 44;
        }
    }

    // Snapshot of the whole sheet, children included.
    const auto sheet = snapshot (gallery);
    const auto folder = galleryFolder();
    // createDirectory also succeeds when the folder already exists.
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("controls-gallery.png");
    // juce::FileOutputStream appends to an existing file, so the old sheet is deleted first to
    // keep the PNG whole.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    out.flush();
    // Prints where the sheet was written, so a person can open it.
    std::cout << "Gallery: " << file.getFullPathName() << std::endl;

    // Each kept widget is checked only where it overlaps the sheet; a widget placed fully outside
    // gives an empty area and fails, with its name in the message.
    for (auto* w : widgets)
        EXPECT_TRUE (drawsSomething (sheet, w->getBounds().getIntersection (sheet.getBounds()))) << w->getName();

    // Clears every kept widget's look and feel before lineLook, declared after gallery, is
    // destroyed.
    for (auto* w : widgets)
        w->setLookAndFeel (nullptr);
}
