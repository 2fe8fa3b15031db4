#include "lessons/FavoriteWindow.h"
#include "lessons/LessonTestSupport.h"
#include "online/FeedbackComponent.h"
#include "shell/ModalDriver.h"
#include "shell/ModalShellDialogs.h"
#include "shell/SettingsFile.h"
#include "shell/UserWindow.h"
#include "support/RealProgram.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

/*  The program's dialogs under real key presses and clicks on the test display, as a student
    meets them: the new user's name typed as the form opens, and Escape pressed while the caret
    is in a text field closing each dialog as its cancel key does.
*/
namespace
{
constexpr int kFocusTimeoutMs = 10000;
constexpr int kCloseTimeoutMs = 10000;
constexpr int kCaretSeenMs = 300;

bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** The X window of a component's window, as xdotool names it. */
juce::String windowOf (juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? juce::String ((juce::pointer_sized_uint) peer->getNativeHandle()) : juce::String();
}

/** The first text field under `root` whose name is `name` (any name when empty). */
juce::TextEditor* findField (juce::Component& root, const juce::String& name)
{
    if (auto* field = dynamic_cast<juce::TextEditor*> (&root); field != nullptr && (name.isEmpty() || field->getName() == name))
        return field;
    for (auto* child : root.getChildren())
        if (auto* found = findField (*child, name))
            return found;
    return nullptr;
}

/** A student's hands on a dialog, one step per tick of the ModalDriver (steps never pump messages
    themselves): clicks into the field with the real mouse until the caret is there, then presses
    Escape on the display. A dialog still open a while later is closed, so that the test fails
    instead of waiting. */
class EscapeInField
{
public:
    explicit EscapeInField (const juce::String& fieldName) : name (fieldName) {}

    /** The ModalDriver step: true once Escape was pressed, or the caret never came (the dialog is then closed). */
    bool operator() (juce::Component& dialog)
    {
        auto* field = findField (dialog, name);
        if (field == nullptr || ! field->isShowing())
            return false;

        const auto now = juce::Time::getMillisecondCounter();
        if (firstSeenMs == 0)
            firstSeenMs = now;

        // As a person does: the caret seen in the field a moment, then Escape.
        if (! field->hasKeyboardFocus (false))
            focusedSinceMs = 0;
        else if (focusedSinceMs == 0)
            focusedSinceMs = now;

        if (focusedSinceMs == 0 || now - focusedSinceMs < (juce::uint32) kCaretSeenMs)
        {
            if (now - firstSeenMs > (juce::uint32) kFocusTimeoutMs)
            {
                close (dialog);
                return true;
            }
            if (focusedSinceMs == 0 && now - lastClickMs > 500)
            {
                auto& window = *field->getTopLevelComponent();
                clickInWindow (windowOf (*field), window.getLocalPoint (field, field->getLocalBounds().getCentre()));
                lastClickMs = now;
            }
            return false;
        }

        escaped = pressKeysOnDisplay ({ "Escape" }, 0);
        juce::Component::SafePointer<juce::Component> stillThere (&dialog);
        juce::Timer::callAfterDelay (kCloseTimeoutMs, [stillThere, flag = stayedOpen] {
            if (stillThere != nullptr && stillThere->isShowing())
            {
                *flag = true;
                close (*stillThere);
            }
        });
        return true;
    }

    bool escaped = false;
    std::shared_ptr<bool> stayedOpen = std::make_shared<bool> (false);

private:
    static void close (juce::Component& dialog)
    {
        dialog.exitModalState (0);
        dialog.setVisible (false);
    }

    juce::String name;
    juce::uint32 firstSeenMs = 0, lastClickMs = 0, focusedSinceMs = 0;
};

/** A dialog with text fields, opened by its real path; the field Escape is pressed in. */
struct EscapeCase
{
    const char* name;
    const char* fieldName;
    /** Runs the dialog to its end; true when it ended as its cancel key ends it. */
    std::function<bool()> run;
};
} // namespace

// At the first start the new user's form is the program's only window: the name typed before any
// click goes into the name field, and Return accepts it.
TEST (DialogKeysRealInput, ANewUsersNameIsTypedAsTheFormOpens)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs the display that scripts/test starts";

    ModalShellDialogs dialogs;
    bool focused = false;
    juce::uint32 shownMs = 0;
    ModalDriver driver;
    driver.until<UserWindow> ([&] (UserWindow& window) {
        auto& field = window.getUserComponent().getForm().getNameField();
        if (shownMs == 0)
            shownMs = juce::Time::getMillisecondCounter();
        focused = field.hasKeyboardFocus (false);
        if (! focused && juce::Time::getMillisecondCounter() - shownMs < (juce::uint32) kFocusTimeoutMs)
            return false;
        saveScreenshot (window, "new_user_form_as_it_opens");
        if (! focused)
        {
            window.closeButtonPressed();
            return true;
        }
        pressKeysOnDisplay ({ "shift+a", "d", "a", "Return" }, 40);
        // Keys that went elsewhere leave the form open: close it, so that the test fails instead of waiting.
        juce::Component::SafePointer<UserWindow> stillThere (&window);
        juce::Timer::callAfterDelay (kCloseTimeoutMs, [stillThere] {
            if (stillThere != nullptr && stillThere->isShowing())
                stillThere->closeButtonPressed();
        });
        return true;
    });

    juce::String name;
    bool helpVideos = false;
    const bool accepted = dialogs.showNewUserForm (false, name, helpVideos);

    EXPECT_TRUE (focused) << "the name field has the keyboard focus as the form opens";
    EXPECT_TRUE (accepted);
    EXPECT_EQ (name, "Ada");
    EXPECT_TRUE (helpVideos);
}

// Escape pressed while the caret is in a text field closes the dialog as its cancel key does:
// nothing saved, sent or chosen.
TEST (DialogKeysRealInput, EscapeInATextFieldClosesEachDialogAsItsCancelKeyDoes)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs the display that scripts/test starts";

    // A challenge on screen, whose FAV key opens the favourite dialog.
    LessonShell shell;
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.showChallengeView());
    auto* favButton = shell.challenge().findButton ("favButton");
    ASSERT_NE (favButton, nullptr);
    auto& mainWindow = *shell.shell.window;

    ModalShellDialogs realDialogs;
    auto& sentReports = shell.shell.top().getSettings();
    const auto documents = shell.shell.home.getFolder();

    const EscapeCase cases[] = {
        { "Favorite", "nameTextBox", [&] {
              const auto favorites = FavoriteComponent::getFavoritesFolder();
              const int before = favorites.getNumberOfChildFiles (juce::File::findFiles);
              shell.shell.script->alertTitles.clear();
              LessonShell::click (favButton);
              return shell.shell.script->alertTitles.isEmpty()
                     && favorites.getNumberOfChildFiles (juce::File::findFiles) == before;
          } },
        { "Send Feedback, its e-mail field", "emailText", [&] {
              FeedbackWindow window ({}, "ann@example.org", sentReports);
              showFeedbackWindow (window, &mainWindow);
              return window.getForm()->loadLabel.getText().isEmpty();
          } },
        { "Send Feedback, its message", "textBox", [&] {
              FeedbackWindow window ({}, "ann@example.org", sentReports);
              showFeedbackWindow (window, &mainWindow);
              return window.getForm()->loadLabel.getText().isEmpty();
          } },
        { "New User", "emailText", [&] {
              juce::String name ("unchanged");
              bool helpVideos = false;
              return ! realDialogs.showNewUserForm (true, name, helpVideos) && name == "unchanged";
          } },
        { "Save New User chooser", {}, [&] {
              return realDialogs.chooseFileToSave ("Save New User...", documents.getChildFile ("Bea.syn")) == juce::File()
                     && ! documents.getChildFile ("Bea.syn").exists();
          } },
        { "Load User chooser", {}, [&] {
              return realDialogs.chooseUserFileToOpen ("Choose a User to load", documents) == juce::File();
          } },
    };

    for (const auto& c : cases)
    {
        EscapeInField hands (c.fieldName);
        ModalDriver driver;
        driver.until<juce::Component> ([&] (juce::Component& dialog) { return hands (dialog); });

        const bool cancelled = c.run();
        EXPECT_TRUE (hands.escaped) << c.name << ": the caret never came into the field";
        EXPECT_FALSE (*hands.stayedOpen) << c.name << ": Escape left it open";
        EXPECT_TRUE (cancelled) << c.name;
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << c.name;
    }
}
