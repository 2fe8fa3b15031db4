/*
 * Exercises the preset handler against a panel and a recording owner, following patches from the
 * panel to files on disk and from files to the engine. Each test gets a temporary home that holds
 * a presets folder. The handler and the panel share one owner, so every patch the handler applies
 * is collected in owner.appliedPatches, and stops and restarts are counted there too. Save tests
 * go from the panel to XML to a file, then load that file into a second panel. Load tests write
 * preset text by hand and check what reaches the engine, what the panel shows and which alerts
 * AlertResponder or ModalDriver saw.
 */
#include "synthpanel/PresetHandler.h"

#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "synthpanel/SynthPanelLayout.h"
#include "platform/PlatformFolders.h"
#include "shell/InterfaceLanguage.h"
#include "shell/ModalDriver.h"
#include "support/TestSupport.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/SynthComponent.h"

#include <cmath>

using P = SynthParameter;

namespace
{
class PresetHandlerTest : public WithProgramLook
{
protected:
    // Members are constructed in declaration order, and folder is built from this home, so home
    // must stay above folder.
    ScopedTemporaryHome home;
    RecordingSynthOwner owner;
    SynthComponent panel { &owner };
    // The handler drives the same panel and owner as the test, so whatever it loads can be seen
    // both on the panel and in owner.
    PresetHandler handler { &panel, &owner };
    juce::File folder { home.getFolder().getChildFile ("presets") };

    // Creates the presets folder on demand, so a test can write a file in one call and pass the
    // returned file straight to the handler.
    juce::File writeText (const juce::String& name, const juce::String& text)
    {
        folder.createDirectory();
        auto file = folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    /** A patch with a value off the defaults for every control. */
    static PresetValues makeDistinctPatch()
    {
        PresetValues values {};

        // Stepped controls take their middle step, menus take their last item's id, and the rest
        // alternate by index: even indices get 1, odd get 0. For example, a control with steps {a,
        // b, c, d} gets c, because 4 / 2 = 2.
        for (const auto& spec : SynthPanelLayout::getControls())
        {
            auto& value = values[(size_t) spec.index];

            if (! spec.steps.empty())
                value = spec.steps[spec.steps.size() / 2];
            else if (! spec.items.empty())
                value = (float) spec.items.back().id;
            else
                value = spec.index % 2 == 0 ? 1.0f : 0.0f;
        }

        // This is not on the grid, so the round trip checks that an unstepped value comes back
        // exactly and is not snapped.
        values[P::cutoff] = 0.123f;       // off the knob's notches
        // The alternating rule could turn on several members of a radio group, so each group is
        // set by hand to have one member on: poly for voice mode and lfoPoly for the LFO.
        values[P::mono] = values[P::legato] = 0.0f;
        values[P::poly] = 1.0f;
        values[P::lfoMono] = 0.0f;
        values[P::lfoPoly] = 1.0f;
        return values;
    }
};
} // namespace

TEST_F (PresetHandlerTest, ASavedPresetReadsBackToTheSameValues)
{
    const auto patch = makeDistinctPatch();
    panel.applyValues (patch.data());
    const auto file = folder.getChildFile ("Saved.syn");
    ASSERT_TRUE (handler.savePresetFile (*panel.createPresetXml(), file.getFullPathName()));

    // The expected values are read from the panel's controls rather than from patch, because the
    // panel may have adjusted values as it applied them.
    PresetValues fromPanel {};
    for (auto* slider : panel.getSliders()) fromPanel[(size_t) slider->parameterIndex] = (float) slider->getValue();
    for (auto* box : panel.getComboBoxes()) fromPanel[(size_t) box->parameterIndex] = (float) box->getSelectedId();
    for (auto* button : panel.getButtons()) fromPanel[(size_t) button->parameterIndex] = button->getToggleState() ? 1.0f : 0.0f;

    // A fresh panel and handler load the file, so nothing left over from the first panel can make
    // the comparison pass.
    SynthComponent other (&owner);
    PresetHandler otherHandler (&other, &owner);
    ASSERT_TRUE (otherHandler.loadPresetFile (file));
    // One load applies exactly one patch to the engine.
    ASSERT_EQ (owner.appliedPatches.size(), 1u);
    const auto& loaded = owner.appliedPatches.back();

    for (int i = 0; i < kParameterCount; ++i)
        EXPECT_EQ (loaded[(size_t) i], fromPanel[(size_t) i]) << kParameterIds[(size_t) i];

    // A load stops the sound once and restarts the device once.
    EXPECT_EQ (owner.quickStops, 1);
    EXPECT_EQ (owner.deviceRestarts, 1);
    EXPECT_FLOAT_EQ ((float) other.findSliderForParameter (P::cutoff)->getValue(), 0.123f);
}

TEST_F (PresetHandlerTest, PresetFilesAreUtf8XmlWithCrLfLines)
{
    const auto file = folder.getChildFile ("Format.syn");
    ASSERT_TRUE (handler.savePresetFile (*panel.createPresetXml(), file.getFullPathName()));
    const auto text = file.loadFileAsString();

    // The file starts with the exact bytes of a UTF-8 declaration, a blank line and the Vornix
    // root tag.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Vornix "));
    // Once every CRLF pair is removed no lone LF may remain, so every line break is CRLF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    // The same path was just written, so a second save to it is refused.
    EXPECT_FALSE (handler.savePresetFile (*panel.createPresetXml(), file.getFullPathName())) << "never overwrites";
    EXPECT_FALSE (handler.savePresetFile (*panel.createPresetXml(), {})) << "an empty path is a failure";
    // The path lies inside an existing regular file, so the file cannot be created and the save
    // reports failure.
    EXPECT_FALSE (handler.savePresetFile (*panel.createPresetXml(), file.getChildFile ("Inside.syn").getFullPathName()))
        << "a write that cannot happen is reported";
}

TEST_F (PresetHandlerTest, HostilePresetsLoadSafelyOrAreRefused)
{
    // Values that are no number, out of range or no menu item are made safe; panel and engine agree.
    const auto odd = writeText ("Odd.syn", "<?xml version=\"1.0\"?>\n<Vornix cutoff=\"nan\" res=\"7\" mainVol=\"-1e30\""
                                           " osc1Wave=\"3\" lfoDest=\"6\" ring=\"0.5\" porta=\"inf\" extra=\"1\"/>");
    // The file loads even though its values are bad, and the extra attribute does not stop it.
    ASSERT_TRUE (handler.loadPresetFile (odd));
    const auto& values = owner.appliedPatches.back();

    // Every parameter the engine receives must be finite and within its declared range.
    for (int i = 0; i < kParameterCount; ++i)
    {
        EXPECT_TRUE (std::isfinite (values[(size_t) i])) << kParameterIds[(size_t) i];
        EXPECT_GE (values[(size_t) i], kParameterRanges[(size_t) i].minimum) << kParameterIds[(size_t) i];
        EXPECT_LE (values[(size_t) i], kParameterRanges[(size_t) i].maximum) << kParameterIds[(size_t) i];
    }

    // Each odd value in turn: cutoff "nan" becomes 0, res 7 ends at 0.951, mainVol -1e30 ends at
    // -82, the menu ids 3 and 6 that are no item fall back to id 1, ring 0.5 on a toggle reads as
    // 1, and osc1Semi, absent from the file, reads 0.
    EXPECT_EQ (values[P::cutoff], 0.0f);
    EXPECT_FLOAT_EQ (values[P::res], 0.951f);
    EXPECT_EQ (values[P::mainVol], -82.0f);
    EXPECT_EQ (values[P::osc1Wave], 1.0f);
    EXPECT_EQ (values[P::lfoDest], 1.0f);
    EXPECT_EQ (values[P::ring], 1.0f);
    EXPECT_EQ (values[P::osc1Semi], 0.0f);
    // The panel shows the same corrected values that the engine got.
    EXPECT_EQ (panel.findComboBoxForParameter (P::osc1Wave)->getSelectedId(), 1);
    EXPECT_FLOAT_EQ ((float) panel.findSliderForParameter (P::res)->getValue(), values[P::res]);

    // Files that are no preset are refused with the alert, and nothing reaches the engine.
    const juce::String huge = "<?xml version=\"1.0\"?>\n<Vornix cutoff=\"0.5\" pad=\""
                              + juce::String::repeatedString ("x", (int) PresetFile::kMaxPresetFileBytes) + "\"/>";
    // These are refused in turn: a lower-case root tag, a DOCTYPE declaration, a file whose
    // padding alone equals kMaxPresetFileBytes so the whole file is larger, unterminated XML, and
    // a file that does not exist.
    const juce::File refused[] {
        writeText ("Lower.syn", "<?xml version=\"1.0\"?>\n<vornix cutoff=\"0.5\"/>"),
        writeText ("Doctype.syn", "<?xml version=\"1.0\"?>\n<!DOCTYPE Vornix [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<Vornix cutoff=\"&x;\"/>"),
        writeText ("Huge.syn", huge),
        writeText ("Broken.syn", "<?xml version=\"1.0\"?>\n<Vornix cutoff=\"0.5"),
        folder.getChildFile ("Missing.syn"),
    };

    for (const auto& file : refused)
    {
        // Clearing here makes the empty check below cover only this file.
        owner.appliedPatches.clear();
        // A new responder for each file, so exactly one alert is expected per refusal.
        AlertResponder responder;
        EXPECT_FALSE (handler.loadPresetFile (file)) << file.getFileName();
        EXPECT_TRUE (owner.appliedPatches.empty()) << file.getFileName();
        ASSERT_EQ (responder.titles.size(), 1) << file.getFileName();
        EXPECT_EQ (responder.titles[0], "Invalid File Choice");
        EXPECT_EQ (responder.messages[0], "The file you chose to open is not a Vornix preset");
    }
}

TEST_F (PresetHandlerTest, AMissingAttributeReadsAsZero)
{
    const auto file = writeText ("Sparse.syn", "<?xml version=\"1.0\"?>\n<Vornix res=\"0.633\"/>");
    // This load goes through a path, so unlike loadPresetFile it is also expected to set the
    // user's current patch.
    handler.loadPresetFromPath (file.getFullPathName());
    // cutoff is absent from the file and reaches the engine as 0.
    EXPECT_EQ (owner.appliedPatches.back()[P::cutoff], 0.0f);
    EXPECT_FLOAT_EQ (currentValueOf (panel, P::res), 0.633f) << "a preset loaded from a path becomes the user's patch";
}

TEST_F (PresetHandlerTest, ATargetPresetBecomesTheHiddenPatch)
{
    const auto file = writeText ("Target.syn", "<?xml version=\"1.0\"?>\n<Vornix cutoff=\"0.5\"/>");
    // A target preset fills only the hidden target values and leaves the current values at 0.
    handler.loadTargetPreset (file.getFullPathName());
    EXPECT_EQ (targetValueOf (panel, P::cutoff), 0.5f);
    EXPECT_EQ (currentValueOf (panel, P::cutoff), 0.0f);
}

TEST_F (PresetHandlerTest, ResetRestoresTheResetPatchOrSaysWhyNot)
{
    {
        // Answering no to the confirmation that resetSynth(true) asks makes the reset fail before
        // any file is read.
        AlertResponder goBack (false);
        EXPECT_FALSE (handler.resetSynth (true));
        EXPECT_EQ (goBack.titles, juce::StringArray ("Are you sure you'd like to reset?"));
    }

    // The reset file now points to a path that has not been written yet, which gives the
    // missing-file alert.
    handler.setResetFile (folder.getChildFile ("Reset").getFullPathName());
    {
        AlertResponder responder;
        EXPECT_FALSE (handler.resetSynth (false));
        EXPECT_EQ (responder.titles, juce::StringArray ("Uh Oh! The reset file is missing"));
    }

    // A file that exists but does not parse as XML gives the corrupt-file alert instead.
    writeText ("Reset", "not xml at all");
    {
        AlertResponder responder;
        EXPECT_FALSE (handler.resetSynth (false));
        EXPECT_EQ (responder.titles, juce::StringArray ("Cannot reset synth. Reset file is corrupt."));
    }

    // None of the three failed resets reached the engine.
    EXPECT_TRUE (owner.appliedPatches.empty());
    writeText ("Reset", "<?xml version=\"1.0\"?>\n<Vornix cutoff=\"0.96\" mainVol=\"-2\" poly=\"1\" voiceCount=\"4\"/>");
    auto* poly = panel.findButtonForParameter (P::poly);
    auto* mono = panel.findButtonForParameter (P::mono);
    auto* voiceCount = panel.findComboBoxForParameter (P::voiceCount);
    // Poly mode with five voices is chosen before the reset, so the checks below can tell which
    // voice count poly mode restores afterwards.
    poly->setToggleState (true, juce::sendNotification);
    voiceCount->setSelectedId (5, juce::sendNotificationSync);   // the count poly mode would restore
    EXPECT_TRUE (handler.resetSynth (false));
    EXPECT_FLOAT_EQ (currentValueOf (panel, P::cutoff), 0.96f);
    EXPECT_EQ (owner.appliedPatches.size(), 1u);

    // After a reset poly mode restores two voices again, not the reset patch's four nor the five before.
    mono->setToggleState (true, juce::sendNotification);
    // Switching to mono forces one voice; the box reports this on a later message-loop pass, hence
    // the pumping.
    ASSERT_TRUE (pumpMessagesUntil ([voiceCount] { return voiceCount->getSelectedId() == 1; }));
    poly->setToggleState (true, juce::sendNotification);
    // After the reset, poly mode restores two voices, not the four in the reset file and not the
    // five chosen earlier.
    EXPECT_TRUE (pumpMessagesUntil ([voiceCount] { return voiceCount->getSelectedId() == 2; }))
        << "voice count " << voiceCount->getSelectedId();
}

TEST_F (PresetHandlerTest, UserPresetGoesToTheApplicationDataFolder)
{
    panel.findSliderForParameter (P::cutoff)->setValue (0.5, juce::sendNotificationSync);
    juce::String path;
    // saveUserPreset fills in the path it wrote.
    ASSERT_TRUE (panel.saveUserPreset (path));
    EXPECT_EQ (juce::File (path), getApplicationDataFolder().getChildFile ("Vornix/userPre.xml"));
    const auto xml = PresetFile::read (juce::File (path));
    ASSERT_NE (xml, nullptr);
    // The saved file has one attribute per control, the same count the panel's own XML has.
    EXPECT_EQ (xml->getNumAttributes(), 68);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("cutoff"), 0.5);
}

TEST_F (PresetHandlerTest, TheShippedResetPatchLoads)
{
    // With no reset file set, the handler uses a default path, and a file must exist there.
    EXPECT_TRUE (juce::File (handler.getResetFile()).existsAsFile()) << handler.getResetFile();
    ASSERT_TRUE (handler.resetSynth (false));
    const auto& values = owner.appliedPatches.back();
    EXPECT_FLOAT_EQ (values[P::cutoff], 0.96f);
    EXPECT_EQ (values[P::osc1On], 1.0f);
    EXPECT_EQ (values[P::poly], 1.0f);
    EXPECT_EQ (values[P::voiceCount], 2.0f);
    EXPECT_NEAR (values[P::mainVol], kParameterRanges[P::mainVol].defaultValue, 1.0e-5f);
}

// A preset saved through the chooser under a name typed without ".syn" is written with it; when
// a preset of that name is there already, the user is asked, in the interface's language and
// naming the file, before it is replaced.
TEST_F (PresetHandlerTest, ASavedPresetGetsItsExtension)
{
    // Lead.syn is written beforehand, so the "Lead" cases meet an existing file and trigger the
    // overwrite question.
    const juce::File presets (handler.getUserPresetsFolder());
    ASSERT_TRUE (presets.createDirectory());
    ASSERT_TRUE (presets.getChildFile ("Lead.syn").replaceWithText ("an older preset"));

    // The "C" locale gives the untranslated English strings.
    constexpr auto english = "C";
    constexpr auto spanish = "es_ES.UTF-8";
    const juce::String askedInEnglish ("There's already a file called: Lead.syn\n"
                                       "Are you sure you want to overwrite it?");
    const auto askedInSpanish = juce::String::fromUTF8 ("Ya hay un archivo llamado: Lead.syn\n"
                                                        "¿Seguro que quieres reemplazarlo?");
    struct Case
    {
        const char* typed;
        const char* written;       // nullptr: nothing saved
        int answer;                // to the question before replacing: -1 none asked, else 0 no, 1 yes
        const char* locale;
        juce::String question;
    };
    // Bright and Dark.syn save without a question. Lead is then declined once, and accepted once
    // in English and once in Spanish.
    const Case cases[] = {
        { "Bright", "Bright.syn", -1, english, {} },
        { "Dark.syn", "Dark.syn", -1, english, {} },
        { "Lead", nullptr, 0, english, askedInEnglish },
        { "Lead", "Lead.syn", 1, english, askedInEnglish },
        { "Lead", "Lead.syn", 1, spanish, askedInSpanish },
    };
    // The guard puts English back even when an ASSERT leaves the test early, so later tests do not
    // run in Spanish.
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };

    for (const auto& c : cases)
    {
        installInterfaceLanguage (c.locale);
        ModalDriver driver;
        // When the chooser appears, this walks its whole component tree, types the name into every
        // text field and clicks the button labelled with the translated "Save".
        driver.then<juce::FileChooserDialogBox> ([&] (juce::FileChooserDialogBox& box) {
            std::function<void (juce::Component&)> type = [&] (juce::Component& component) {
                if (auto* field = dynamic_cast<juce::TextEditor*> (&component))
                    field->setText (c.typed);
                else if (auto* button = dynamic_cast<juce::Button*> (&component);
                         button != nullptr && button->getButtonText() == TRANS ("Save"))
                    button->triggerClick();
                for (auto* child : component.getChildren())
                    type (*child);
            };
            type (box);
        });
        // An answer is queued only for cases that expect the question.
        if (c.answer >= 0)
            driver.answerAlert (c.answer == 1);
        // A question nobody expects is cancelled, so that the case fails instead of waiting.
        const auto waiting = std::make_shared<bool> (true);
        // The flag is shared, so the timer can still read it after this loop pass has ended. The
        // modals are cancelled only if this case is still waiting.
        juce::Timer::callAfterDelay (15000, [waiting] {
            if (*waiting)
                juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        });

        // This runs the modal chooser and any alert, and the driver acts on each one as it opens.
        const auto saved = handler.browseAndSavePreset();
        *waiting = false;

        EXPECT_TRUE (driver.isFinished()) << c.typed;
        // The alert title appears only in cases that ask, and then in the interface's language.
        EXPECT_EQ (driver.alertTitles.joinIntoString ("|"), c.answer >= 0 ? TRANS ("File already exists") : "")
            << c.typed;
        EXPECT_EQ (driver.alertMessages.joinIntoString ("|"), c.question) << c.typed << " " << c.locale;
        // A declined overwrite returns an empty file; otherwise the file returned is the one with
        // the extension.
        EXPECT_EQ (saved, c.written != nullptr ? presets.getChildFile (c.written) : juce::File()) << c.typed;
        // No file may appear under the bare typed name unless the user typed the extension.
        EXPECT_FALSE (presets.getChildFile (c.typed).existsAsFile() && ! juce::String (c.typed).endsWith (".syn"))
            << c.typed << " written without its extension";
        if (c.written != nullptr)
        {
            // Whatever was written must read back as a valid preset.
            EXPECT_NE (PresetFile::read (presets.getChildFile (c.written)), nullptr) << c.typed;
        }
    }
}
