/*
 * Tests the favourites feature end to end: which file names are accepted, saving the panel's patch
 * through the FavoriteWindow dialog into the Favorites folder, finding and reloading it through
 * the standalone preset chooser, and refusing bad names, duplicates and unwritable folders. The
 * fixture opens the standalone module in the real shell and hands its synth host to each test,
 * standing in for a challenge's host. ModalDriver handlers must be queued before saveFavorite or
 * the FAV click, because they act on each FavoriteWindow as it opens modally inside that call. The
 * script's alert titles are cleared before each save, so the checked list holds only that save's
 * alerts.
 */
#include "lessons/LessonTestSupport.h"

#include "controls/FixedSlider.h"
#include "engine/SynthParameters.h"
#include "gui/ScreenKind.h"
#include "lessons/FavoriteWindow.h"
#include "lessons/StandaloneComponent.h"
#include "shell/ModalDriver.h"
#include "support/ScreenChecks.h"
#include "synthpanel/PresetFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// Submits the way a user pressing Return would, without clicking Save; the false in setText keeps
// the change notification from being sent.
void typeAndPressReturn (FavoriteWindow& window, const juce::String& name)
{
    auto& box = window.getFavoriteComponent().getNameTextBox();
    box.setText (name, false);
    box.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
}

/** The values the panel's controls show (the standalone's record of the user's values is
    not kept up to date by preset loads, so the controls are what was saved and loaded). */
PresetValues currentValues (SynthHostComponent& host)
{
    PresetValues values {};
    // Builds the values from the panel's own preset XML, so a comparison sees what the controls
    // hold after a save or load.
    const auto shown = host.getSynthComponent()->createPresetXml();
    // An id missing from that XML reads as 0, which is JUCE's default for getDoubleAttribute.
    for (int i = 0; i < kParameterCount; ++i)
        values[(size_t) i] = (float) shown->getDoubleAttribute (kParameterIds[(size_t) i]);
    return values;
}

float resetValue (SynthHostComponent& host, int index)
{
    const auto reset = PresetFile::read (juce::File (host.getPresetHandler()->getResetFile()));
    // Gives -1 when the reset file can't be read, so callers always get a number and never a null.
    return reset != nullptr ? (float) reset->getDoubleAttribute (kParameterIds[(size_t) index]) : -1.0f;
}

/** The fixture user's standalone synthesizer open in the real shell; its host stands for a challenge's. */
class FavoriteStandaloneOnJack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (shell.start());
        shell.top().launchModule (ScreenKind::standalone, true);
        // Waits up to 20 seconds for the standalone screen to be the one shown; the cast that
        // follows relies on it being current.
        pumpMessagesUntil ([&] { return shell.top().getModuleKind() == ScreenKind::standalone && shell.top().isScreenShown(); }, 20000);
        standalone = dynamic_cast<StandaloneComponent*> (shell.top().getCurrentModule());
        // A fatal failure here stops the test body from running, so tests may use standalone
        // without checking it.
        ASSERT_NE (standalone, nullptr);
    }

    LessonsShell shell;
    StandaloneComponent* standalone = nullptr;
};
} // namespace

// The edges traced here: 100 characters pass and 101 fail. Leading dots, several dots and
// non-ASCII letters pass, while empty, dot names, either slash, control characters and a leading
// tilde are refused.
TEST (FavoriteName, OnlyPlainShortNamesInsideTheFolderAreUsable)
{
    for (const auto* name : { "Lead 1", "Bass (dark)", ".hidden", "Ünïcødé", "a.b.c" })
        EXPECT_TRUE (FavoriteComponent::isUsableFileName (name)) << name;

    for (const juce::String& name : { juce::String(), juce::String ("."), juce::String (".."), juce::String ("a/b"),
                                     juce::String ("..\\..\\x"), juce::String ("/etc/passwd"), juce::String ("tab\there"),
                                     juce::String ("line\nbreak"), juce::String ("~"), juce::String ("~root"),
                                     juce::String::repeatedString ("x", 101) })
        EXPECT_FALSE (FavoriteComponent::isUsableFileName (name)) << name;

    EXPECT_TRUE (FavoriteComponent::isUsableFileName (juce::String::repeatedString ("x", 100)));
}

TEST_F (FavoriteStandaloneOnJack, ASavedFavoriteIsListedByTheStandaloneChooserAndLoadsTheSameValues)
{
    auto& host = standalone->getSynthHost();
    auto& dialogs = shell.top().getDialogs();
    const auto favorites = FavoriteComponent::getFavoritesFolder();
    // Clearing the folder keeps an earlier "Lead 1" from triggering the duplicate refusal and
    // keeps the chooser's listing down to this test's file.
    favorites.deleteRecursively();

    // A patch of our own, with one control hidden as a lesson hides it.
    auto values = currentValues (host);
    // Three values are moved off the current patch so that a load can be told apart from the
    // defaults.
    values[(size_t) SynthParameter::cutoff] = 0.36f;
    values[(size_t) SynthParameter::osc1Wave] = 2.0f;
    values[(size_t) SynthParameter::res] = 0.5f;
    host.getSynthComponent()->applyValues (values.data());
    auto* hidden = host.getSynthComponent()->findSliderForParameter (SynthParameter::res);
    ASSERT_NE (hidden, nullptr);
    // Marking res as hidden means the saved file should carry the reset patch's res, not the 0.5
    // set above, which is why expected is patched after reading the panel.
    hidden->lockState = LockState::outsideLesson;
    auto expected = currentValues (host);
    expected[(size_t) SynthParameter::res] = resetValue (host, SynthParameter::res);

    ModalDriver driver;
    // Runs once the dialog is up: it checks the layout, captures the screenshot, then submits the
    // name.
    driver.then<FavoriteWindow> ([] (FavoriteWindow& w) {
        auto& content = w.getFavoriteComponent();
        EXPECT_EQ (content.getMainLabel().getText(), "Favorite");
        EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 450, 145)) << "at the dialog's top-left";
        EXPECT_TRUE (content.getLocalBounds().contains (content.getCancelButton().getBounds())) << "cancel inside";
        EXPECT_TRUE (content.getLocalBounds().contains (content.getSaveButton().getBounds()));
        saveScreenshot (content, "dialog-favorite");
        typeAndPressReturn (w, "Lead 1");
    });
    shell.shell.script->alertTitles.clear();
    shell.shell.script->alertMessages.clear();
    EXPECT_TRUE (FavoriteWindow::saveFavorite (host, dialogs));
    EXPECT_TRUE (driver.isFinished());
    EXPECT_EQ (shell.shell.script->alertTitles, juce::StringArray ({ "Preset saved!" }));
    EXPECT_EQ (shell.shell.script->alertMessages[0],
               "Your Favorites can be found in the Synth's preset menu (Options -> Launch Standalone Synth OR via the "
               "VST Zumelo plugin).");

    const auto saved = favorites.getChildFile ("Lead 1");
    ASSERT_TRUE (saved.existsAsFile()) << "named exactly as typed, no extension added";
    const auto firstWrite = saved.loadFileAsString();

    // The standalone chooser lists it and loading it gives the same 69 values.
    hidden->lockState = LockState::free;
    auto& box = standalone->getPresetBox();
    box.refreshPresetList();
    // Item ids are the list index plus one; itemId stays 0 when the file is not listed.
    int itemId = 0;
    for (int i = 0; i < box.getPresetList().size(); ++i)
        if (box.getPresetList()[i].path == saved.getFullPathName())
            itemId = i + 1;
    ASSERT_GT (itemId, 0) << "listed by the chooser";
    // Resetting first ensures that the values compared after the menu choice come from the file,
    // not from the edit above.
    host.resetSynth (false);
    box.handleMenuChoice (itemId);
    EXPECT_EQ (box.getLabelText(), "Lead 1");
    const auto loaded = currentValues (host);
    // The tolerance allows for float values written as text and read back.
    for (int i = 0; i < kParameterCount; ++i)
        EXPECT_NEAR (loaded[(size_t) i], expected[(size_t) i], 1.0e-4f) << kParameterIds[(size_t) i];

    // Saving "Lead 1" again is refused and leaves the first file alone; cancel closes.
    ModalDriver again;
    // The first handler's submission is refused; the dialog stays open, so the second handler gets
    // the same window and cancels it, and saveFavorite returns false.
    again.then<FavoriteWindow> ([] (FavoriteWindow& w) { typeAndPressReturn (w, "Lead 1"); });
    again.then<FavoriteWindow> ([] (FavoriteWindow& w) {
        EXPECT_TRUE (w.isVisible()) << "the dialog stays";
        w.getFavoriteComponent().getCancelButton().triggerClick();
    });
    shell.shell.script->alertTitles.clear();
    EXPECT_FALSE (FavoriteWindow::saveFavorite (host, dialogs));
    EXPECT_EQ (shell.shell.script->alertTitles, juce::StringArray ({ "Preset with that name already exists" }));
    // Unchanged contents show the refused save did not overwrite the file.
    EXPECT_EQ (saved.loadFileAsString(), firstWrite);
}

TEST_F (FavoriteStandaloneOnJack, HostileNamesAndAnUnwritableFolderAreRefusedWithoutConfirmation)
{
    auto& host = standalone->getSynthHost();
    auto& dialogs = shell.top().getDialogs();
    const auto favorites = FavoriteComponent::getFavoritesFolder();
    // The folder has to exist for setReadOnly to have an effect on it.
    favorites.createDirectory();

    ModalDriver driver;
    // Each name is refused in turn with the dialog left open. The empty name gives "Please enter a
    // name"; the other three each give "That name can't be used".
    for (const auto* name : { "", "..", "../../escape", "a\\b" })
        driver.then<FavoriteWindow> ([name] (FavoriteWindow& w) { typeAndPressReturn (w, name); });

    // Read-only Favorites: the write fails, the dialog stays; then the title bar's close. Permissions
    // do not bind the superuser, so there a file takes the folder's place: no write can go under it.
    const auto blocker = shell.shell.home.getFolder().getChildFile ("not a folder");
    blocker.replaceWithText ("x");
    driver.then<FavoriteWindow> ([&favorites, &blocker] (FavoriteWindow& w) {
        favorites.setReadOnly (true);
        // When running as root, the component's folder is pointed beneath a regular file, so
        // creating it fails whatever the permissions.
        if (geteuid() == 0)
            w.getFavoriteComponent().favoritesFolder = blocker.getChildFile ("Favorites");
        typeAndPressReturn (w, "Pad");
    });
    // Closing from the title bar ends the dialog without a save, so saveFavorite returns false.
    driver.then<FavoriteWindow> ([] (FavoriteWindow& w) { w.closeButtonPressed(); });

    shell.shell.script->alertTitles.clear();
    EXPECT_FALSE (FavoriteWindow::saveFavorite (host, dialogs));
    // Write access is restored as soon as the dialog has ended, before the checks.
    favorites.setReadOnly (false);
    EXPECT_TRUE (driver.isFinished());
    EXPECT_EQ (shell.shell.script->alertTitles,
               juce::StringArray ({ "Please enter a name", "That name can't be used", "That name can't be used",
                                    "That name can't be used", "The preset was not saved" }));
    // No attempt left a file inside the folder, under the blocker, or one or two levels above,
    // where "../../escape" would resolve.
    EXPECT_FALSE (favorites.getChildFile ("Pad").exists());
    EXPECT_FALSE (blocker.getChildFile ("Favorites").exists());
    EXPECT_FALSE (favorites.getParentDirectory().getChildFile ("escape").exists());
    EXPECT_FALSE (favorites.getParentDirectory().getParentDirectory().getChildFile ("escape").exists());
}

TEST_F (FavoriteStandaloneOnJack, WithoutAReadableResetPatchHiddenControlsTakeTheDefaults)
{
    auto& host = standalone->getSynthHost();
    auto* hidden = host.getSynthComponent()->findSliderForParameter (SynthParameter::cutoff);
    ASSERT_NE (hidden, nullptr);
    hidden->lockState = LockState::outsideLesson;

    const auto corrupt = shell.shell.home.getFolder().getChildFile ("Reset");
    // The loop tries a truncated XML file, then a path that does not exist; both must count as
    // unreadable.
    corrupt.replaceWithText ("<Vornix cutoff=");
    for (const auto& resetFile : { corrupt, shell.shell.home.getFolder().getChildFile ("missing") })
    {
        host.getPresetHandler()->setResetFile (resetFile.getFullPathName());
        // Each case gets its own folder that does not exist yet, so savePatch has to create it.
        const auto favorites = shell.shell.home.getFolder().getChildFile ("Fav " + resetFile.getFileName());
        EXPECT_EQ (FavoriteComponent::savePatch (host, "Keep", favorites), FavoriteComponent::SaveOutcome::saved)
            << "Favorites is created when missing";
        const auto saved = PresetFile::read (favorites.getChildFile ("Keep"));
        ASSERT_NE (saved, nullptr);
        // With no readable reset patch, the hidden cutoff is saved with the default value instead
        // of the value on the panel.
        EXPECT_FLOAT_EQ ((float) saved->getDoubleAttribute ("cutoff"),
                         makeDefaultPresetValues()[(size_t) SynthParameter::cutoff]);
    }
    // The control is freed again because the host stays in use after this loop.
    hidden->lockState = LockState::free;
}

// The challenge's FAV key: its dialog stands centred over the main window wherever the user
// moved that, and the patch on the panel becomes a favourite that the standalone
// synthesizer's chooser offers.
TEST (FavoriteOnJack, TheChallengesFavouriteKeySavesItsPatchForTheChooser)
{
    LessonShell shell;
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.showChallengeView());
    auto* favButton = shell.challenge().findButton ("favButton");
    ASSERT_NE (favButton, nullptr);

    auto& mainWindow = *shell.shell.window;
    // Moving the window off its first position makes the centring check follow the window's
    // present place.
    mainWindow.setTopLeftPosition (200, 60);
    bool centred = false;
    juce::String placement;
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    ModalDriver driver;
    // Returning false leaves the dialog open for another look. The check is retried until the
    // dialog is centred or the 10-second deadline passes, then the name is submitted either way,
    // and centred records the outcome.
    driver.until<FavoriteWindow> (
        [&] (FavoriteWindow& w)
        {
            centred = ScreenChecks::showsCentredOver (w, mainWindow, placement);
            if (!centred && juce::Time::getMillisecondCounter() < deadline)
                return false;
            typeAndPressReturn (w, "From a challenge");
            return true;
        });
    shell.shell.script->alertTitles.clear();
    // The click opens the dialog modally; the driver's handler runs inside it, so it has finished
    // when the click returns.
    LessonShell::click (favButton);
    EXPECT_TRUE (driver.isFinished());
    EXPECT_TRUE (centred) << placement;
    EXPECT_EQ (shell.shell.script->alertTitles, juce::StringArray ({ "Preset saved!" }));

    const auto saved = FavoriteComponent::getFavoritesFolder().getChildFile ("From a challenge");
    ASSERT_TRUE (saved.existsAsFile());
    const auto written = PresetFile::read (saved);
    ASSERT_NE (written, nullptr);
    for (int i = 0; i < kParameterCount; ++i)
    {
        if (i == SynthParameter::osc1Semi)
            continue;  // no control and no value of its own: readers take 0
        EXPECT_TRUE (written->hasAttribute (kParameterIds[(size_t) i])) << kParameterIds[(size_t) i];
    }

    const juce::Image background;
    // A chooser built here, apart from the standalone, must list the new file on its own; the
    // empty image is only its background.
    PresetBox chooser ("presetBox", &background);
    bool listed = false;
    for (const auto& entry : chooser.getPresetList())
        listed = listed || entry.path == saved.getFullPathName();
    EXPECT_TRUE (listed) << "the standalone chooser offers it";
}
