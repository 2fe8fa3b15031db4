#include "controls/ControlTestSupport.h"
#include "lessons/LessonTestSupport.h"
#include "lessons/MidiClip.h"
#include "lessons/QuizFinishComponent.h"
#include "lessons/StandaloneComponent.h"
#include "online/AboutWindow.h"
#include "online/DownloadWindow.h"
#include "online/FeedbackComponent.h"
#include "platform/PlatformFolders.h"
#include "shell/AudioPrefsWindow.h"
#include "shell/InterfaceLanguage.h"
#include "shell/MainWindow.h"
#include "shell/ModalDriver.h"
#include "shell/ModalShellDialogs.h"
#include "shell/PrefsWindow.h"
#include "shell/ShellTestSupport.h"
#include "shell/TopComponent.h"
#include "shell/UserWindow.h"
#include "support/DisplayCapture.h"
#include "support/JackRecorder.h"
#include "support/ProgramResources.h"
#include "support/WordedPictures.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/PresetBox.h"
#include "synthpanel/SynthPanelLayout.h"
#include "users/RecordingProblemReportHost.h"
#include "users/UserFileMigration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <regex>

namespace
{
/** Every source file of src/ with its text. */
std::vector<std::pair<juce::File, std::string>> readSources()
{
    std::vector<std::pair<juce::File, std::string>> sources;
    for (const auto& entry : juce::RangedDirectoryIterator (getFixturesFolder().getChildFile ("../../src"), true, "*.cpp;*.h"))
        sources.emplace_back (entry.getFile(), entry.getFile().loadFileAsString().toStdString());
    return sources;
}

/** Every text that the code hands to translation as a literal (adjacent literals joined):
    TRANS and its kin, the sentences that a name is put into, and the whole-literal titles,
    messages and questions of the shell's alerts, which the alert translates. */
juce::StringArray findTranslatedLiterals()
{
    static const std::regex calls[] = {
        std::regex (R"re((?:\bTRANS|\btranslate|\bbarWord)\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re"),
        std::regex (R"re(\btranslateWithNames?\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+),)re"),
        std::regex (R"re(\.(?:title|message)\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);)re"),
        std::regex (R"re(\b(?:reportProblem|confirmLeaveModule|showErrorAndGoHome)\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[,)])re"),
        std::regex (R"re(\bleaveScreenWithError\s*\([^;"]*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re"),
    };
    static const std::regex literal (R"re("((?:[^"\\]|\\.)*)")re");

    juce::StringArray texts;
    for (const auto& source : readSources())
    {
        for (const auto& call : calls)
        {
            for (std::sregex_iterator it (source.second.begin(), source.second.end(), call), end; it != end; ++it)
            {
                const auto arguments = (*it)[1].str();
                std::string text;
                for (std::sregex_iterator part (arguments.begin(), arguments.end(), literal); part != end; ++part)
                    text += (*part)[1].str();
                // The table's keys are unescaped as the compiler unescapes the code's literals.
                texts.addIfNotAlreadyThere (juce::String (juce::CharPointer_UTF8 (text.c_str()))
                                                .replace ("\\\"", "\"")
                                                .replace ("\\n", "\n")
                                                .replace ("\\'", "'"));
            }
        }
    }
    return texts;
}

/** The code from `start` up to the first of `ends` that stands outside brackets and literals. */
std::string readExpression (const std::string& code, size_t start, const char* ends)
{
    int depth = 0;
    for (auto i = start; i < code.size(); ++i)
    {
        const char c = code[i];
        if (c == '"' || c == '\'')
        {
            for (++i; i < code.size() && code[i] != c; ++i)
                i += code[i] == '\\' ? 1 : 0;
        }
        else if (c == '(' || c == '{' || c == '[')
            ++depth;
        else if (depth > 0 && (c == ')' || c == '}' || c == ']'))
            --depth;
        else if (depth == 0 && std::strchr (ends, c) != nullptr)
            return code.substr (start, i - start);
    }
    return code.substr (start);
}

/** Whether an expression shows a text with English words that no translation went through, joined to
    something else (a name, a path): translated calls and the names put into placeholders left aside,
    what remains still joins a literal with letters. */
bool joinsUntranslatedWords (std::string expression)
{
    static const std::regex translatedCall (R"re((?:\bTRANS|\btranslate(?:WithNames?)?|\.replace)\s*\()re");
    for (std::smatch call; std::regex_search (expression, call, translatedCall);)
    {
        const auto open = (size_t) (call.position (0) + call.length (0));
        const auto end = open + readExpression (expression, open, ")").size() + 1;
        expression.erase ((size_t) call.position (0), end - (size_t) call.position (0));
    }

    static const std::regex literal (R"re("((?:[^"\\]|\\.)*)")re");
    bool hasWords = false;
    for (std::sregex_iterator it (expression.begin(), expression.end(), literal), end; it != end; ++it)
    {
        const auto text = std::regex_replace ((*it)[1].str(), std::regex (R"re(\\.)re"), "");
        hasWords = hasWords || std::any_of (text.begin(), text.end(), [] (char c) { return std::isalpha ((unsigned char) c); });
    }
    return hasWords && expression.find ('+') != std::string::npos;
}

bool hasSpanishEntry (const juce::String& english)
{
    const juce::LocalisedStrings spanish (getSpanishTranslationText(), false);
    return spanish.getMappings().containsKey (english);
}

/** Whether `text` is a whole sentence of the Spanish table, as a translated text shows it. */
bool isSpanishSentence (const juce::String& text)
{
    const juce::LocalisedStrings spanish (getSpanishTranslationText(), false);
    return spanish.getMappings().getAllValues().contains (text);
}

/** Every text a user reads in `root` and below: the window's title, the labels, the words and
    tips of the buttons, the text boxes and the items of the drop-down lists. */
juce::StringArray collectShownTexts (juce::Component& root)
{
    juce::StringArray texts;
    if (root.isOnDesktop())
        texts.add (root.getName());

    std::function<void (juce::Component&)> visit = [&] (juce::Component& component) {
        if (auto* label = dynamic_cast<juce::Label*> (&component))
            texts.add (label->getText());
        if (auto* button = dynamic_cast<juce::Button*> (&component))
        {
            // A picture button shows its name only in the style that writes it under the picture.
            auto* pictureButton = dynamic_cast<juce::DrawableButton*> (button);
            if (pictureButton == nullptr || pictureButton->getStyle() == juce::DrawableButton::ImageAboveTextLabel)
                texts.add (button->getButtonText());
            texts.add (button->getTooltip());
        }
        if (auto* editor = dynamic_cast<juce::TextEditor*> (&component))
            texts.add (editor->getText());
        if (auto* box = dynamic_cast<juce::ComboBox*> (&component))
            for (int i = 0; i < box->getNumItems(); ++i)
                texts.add (box->getItemText (i));
        for (auto* child : component.getChildren())
            visit (*child);
    };
    visit (root);
    texts.removeEmptyStrings();
    texts.removeDuplicates (false);
    return texts;
}

/** The button under `root` that shows `text`, or nullptr. */
juce::Button* findButtonShowing (juce::Component& root, const juce::String& text)
{
    if (auto* button = dynamic_cast<juce::Button*> (&root); button != nullptr && button->getButtonText() == text)
        return button;
    for (auto* child : root.getChildren())
        if (auto* found = findButtonShowing (*child, text))
            return found;
    return nullptr;
}

/** The framework's words in its save chooser, as English shows them: the texts of such a chooser
    built in English, without the folder and file names, which no language changes. */
juce::StringArray findEnglishChooserWords (const juce::String& title, const juce::File& proposed)
{
    installInterfaceLanguage ("C");
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    juce::FileBrowserComponent browser (Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting, proposed,
                                        nullptr, nullptr);
    juce::FileChooserDialogBox box (title, {}, browser, true, juce::Colours::white);
    auto words = collectShownTexts (box);
    words.add (title);
    for (int i = words.size(); --i >= 0;)
        if (words[i].containsChar (juce::File::getSeparatorChar()) || words[i] == proposed.getFileName())
            words.remove (i);
    return words;
}

/** Installs the Spanish table for the test's lifetime. */
struct ScopedSpanish
{
    ScopedSpanish() { installInterfaceLanguage ("es_ES.UTF-8"); }
    ~ScopedSpanish() { installInterfaceLanguage ("C"); }
};

/** Fails for every visible one-line label whose text is wider than the label. */
void expectLabelsFit (juce::Component& root, const juce::String& where)
{
    int checked = 0;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& component) {
        if (auto* label = dynamic_cast<juce::Label*> (&component);
            label != nullptr && label->isVisible() && label->getText().isNotEmpty())
        {
            const auto font = label->getLookAndFeel().getLabelFont (*label);
            const auto border = label->getBorderSize();
            const auto area = border.subtractedFrom (label->getLocalBounds());
            const int lines = juce::jmax (1, (int) (area.getHeight() / font.getHeight()));
            ++checked;
            if (lines == 1 && ! label->getText().containsChar ('\n'))
            {
                EXPECT_LE (font.getStringWidthFloat (label->getText()), (float) area.getWidth() + 0.5f)
                    << where << ": \"" << label->getText() << "\" in " << label->getName() << " ("
                    << area.getWidth() << " px)";
            }
            else
            {
                // Wrapped as the label wraps it, the text must fit the lines the label has.
                juce::GlyphArrangement wrapped;
                wrapped.addJustifiedText (font, label->getText(), 0.0f, 0.0f, (float) area.getWidth(),
                                          juce::Justification::left);
                EXPECT_LE (wrapped.getBoundingBox (0, -1, true).getHeight(), (float) area.getHeight() + 0.5f)
                    << where << ": \"" << label->getText() << "\" in " << label->getName();
            }
        }
        for (auto* child : component.getChildren())
            visit (*child);
    };
    visit (root);
    EXPECT_GT (checked, 0) << where;
}

/** The shell's scripted dialogs, but an alert is the program's own window, as the student sees it. */
class RealAlerts : public ScriptedDialogs
{
public:
    using ScriptedDialogs::ScriptedDialogs;

    bool showAlert (const Alert& alert) override { return real.showAlert (alert); }

private:
    ModalShellDialogs real;
};

/** The item of an open pop-up menu that reads `text` to a screen reader, as it reads the drawn
    item; nullptr when the menu has none. */
juce::Component* findMenuItem (juce::Component& menu, const juce::String& text)
{
    if (auto* handler = menu.getAccessibilityHandler();
        handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text)
        return &menu;
    for (auto* child : menu.getChildren())
        if (auto* found = findMenuItem (*child, text))
            return found;
    return nullptr;
}

/** Whether `shown`, the display's picture of `component`, shows it as it draws itself at the
    centres of its `parts`: once a window is mapped, the display may show what lay under it a
    moment longer. */
bool displayShows (const juce::Image& shown, juce::Component& component, std::initializer_list<juce::Component*> parts)
{
    const auto drawn = component.createComponentSnapshot (component.getLocalBounds());
    if (! shown.isValid() || shown.getBounds() != drawn.getBounds())
        return false;
    return std::all_of (parts.begin(), parts.end(), [&] (juce::Component* part) {
        const auto centre = component.getLocalPoint (part, part->getLocalBounds().getCentre());
        return shown.getPixelAt (centre.x, centre.y) == drawn.getPixelAt (centre.x, centre.y);
    });
}

/** The columns of `picture` in which the text is drawn: those with a pixel much darker than the
    background, the picture's brightest. */
juce::Range<int> findTextColumns (const juce::Image& picture)
{
    float background = 0.0f;
    for (int x = 0; x < picture.getWidth(); ++x)
        for (int y = 0; y < picture.getHeight(); ++y)
            background = std::max (background, picture.getPixelAt (x, y).getBrightness());

    int first = -1, last = -1;
    for (int x = 0; x < picture.getWidth(); ++x)
        for (int y = 0; y < picture.getHeight(); ++y)
            if (picture.getPixelAt (x, y).getBrightness() < background - 0.4f)
            {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}
} // namespace

TEST (SpanishInterface, EveryLiteralTextPassedToTranslationHasASpanishEntry)
{
    const auto texts = findTranslatedLiterals();
    EXPECT_GT (texts.size(), 100);
    for (const auto& text : texts)
        EXPECT_TRUE (hasSpanishEntry (text)) << "no Spanish for \"" << text << "\"";
}

// A sentence shown with a name in it is translated whole, the name put into its placeholder after:
// a text of an alert that joins untranslated words to a name shows English under a Spanish title.
TEST (SpanishInterface, NoAlertJoinsUntranslatedWordsToAName)
{
    // Where the alerts' texts are written: the alert's fields, and the arguments of the calls
    // that show an alert or a notice.
    static const std::regex textOfAnAlert (
        R"re(\.(?:title|message)\s*=|\b(?:reportProblem|showErrorAndGoHome|leaveScreenWithError|confirmLeaveModule|showAlert)\s*\(|\bMyAlertWindow\s+\w+\s*\()re");
    int checked = 0;
    for (const auto& [file, code] : readSources())
    {
        for (std::sregex_iterator it (code.begin(), code.end(), textOfAnAlert), end; it != end; ++it)
        {
            const auto match = it->str();
            auto position = (size_t) (it->position (0) + it->length (0));
            const bool assignment = match.back() == '=';
            do
            {
                const auto expression = readExpression (code, position, assignment ? ";" : ",)");
                ++checked;
                EXPECT_FALSE (joinsUntranslatedWords (expression))
                    << file.getFileName() << ": " << match << " " << expression;
                position += expression.size() + 1;
            } while (! assignment && code[position - 1] == ',');
        }
    }
    EXPECT_GT (checked, 100);
}

// A name goes into a translated sentence one way: the sentence marks it in angle brackets, as
// "<file>", and translateWithName puts it in. The Spanish sentence keeps each mark of its English
// one, so the name is shown in Spanish too; no translated text is patched with a name afterwards,
// nor marks one in another style.
TEST (SpanishInterface, ANameGoesIntoATranslatedSentenceThroughItsAngleBracketMark)
{
    static const std::regex patchedAfterTranslation (
        R"re(\b(?:TRANS|translate)\s*\(\s*(?:"(?:[^"\\]|\\.)*"\s*)+\)\s*\.replace\s*\()re");
    for (const auto& [file, code] : readSources())
    {
        std::smatch patched;
        EXPECT_FALSE (std::regex_search (code, patched, patchedAfterTranslation))
            << file.getFileName() << ": " << patched.str();
    }

    const juce::LocalisedStrings spanish (getSpanishTranslationText(), false);
    static const std::regex mark (R"re(<\w+>)re"), percentMark (R"re(%[0-9s])re");
    int marked = 0;
    for (const auto& english : findTranslatedLiterals())
    {
        const auto text = english.toStdString();
        EXPECT_FALSE (std::regex_search (text, percentMark)) << "a name marked with %: " << text;
        for (std::sregex_iterator it (text.begin(), text.end(), mark), end; it != end; ++it, ++marked)
            EXPECT_TRUE (spanish.translate (english).contains (it->str()))
                << "the Spanish of \"" << text << "\" drops " << it->str();
    }
    EXPECT_GE (marked, 10);
}

TEST (SpanishInterface, TheLocaleChoosesTheTable)
{
    struct Case
    {
        const char* locale;
        bool spanish;
    };
    for (const auto& c : { Case { "es_ES.UTF-8", true }, Case { "es", true }, Case { "es_MX", true },
                           Case { "en_US.UTF-8", false }, Case { "C", false }, Case { "", false } })
    {
        installInterfaceLanguage (c.locale);
        EXPECT_EQ (TRANS ("Send Feedback"), c.spanish ? "Enviar comentarios" : "Send Feedback") << c.locale;
        EXPECT_EQ (TRANS ("Help "), c.spanish ? "Ayuda " : "Help ") << "trailing space kept";
    }
    installInterfaceLanguage ("C");

    const auto saved = std::map<const char*, juce::String> {
        { "LC_ALL", juce::SystemStats::getEnvironmentVariable ("LC_ALL", {}) },
        { "LC_MESSAGES", juce::SystemStats::getEnvironmentVariable ("LC_MESSAGES", {}) },
        { "LANG", juce::SystemStats::getEnvironmentVariable ("LANG", {}) } };
    setenv ("LC_ALL", "", 1);
    setenv ("LC_MESSAGES", "es_AR.UTF-8", 1);
    setenv ("LANG", "en_GB.UTF-8", 1);
    EXPECT_EQ (getDesktopLocale(), "es_AR.UTF-8") << "the first one set";
    setenv ("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ (getDesktopLocale(), "en_US.UTF-8");
    for (const auto& [name, value] : saved)
        setenv (name, value.toRawUTF8(), 1);
}

TEST (SpanishInterface, TheFormsAndTheAboutWindowFitTheirSpanishTexts)
{
    ScopedSpanish spanish;
    ScopedTemporaryHome home;

    RecordingProblemReportHost problems;
    SettingsFile sentReports { problems };
    FeedbackComponent general ({ "/tmp/Vornix_1.crash" }, {}, sentReports);
    general.setBounds (0, 0, FeedbackComponent::kWidth, FeedbackComponent::kHeight);
    expectLabelsFit (general, "feedback form");
    EXPECT_EQ (general.emailText.getTextToShowWhenEmpty(), "Tu correo");
    saveScreenshot (general, "es_feedback_general");

    FeedbackComponent score (juce::StringArray { "a.xml", "b.xml" }, {}, "Level 1/Saw", 1.0f);
    score.setBounds (0, 0, FeedbackComponent::kWidth, FeedbackComponent::kHeight);
    expectLabelsFit (score, "score form");
    saveScreenshot (score, "es_feedback_score");

    AboutComponent about (TRANS ("Installed Lesson Packs") + "\n\nBrimvale...v1.0.0\n");
    about.setBounds (0, 0, AboutComponent::kWidth, AboutComponent::kHeight);
    expectLabelsFit (about, "About");
    EXPECT_EQ (about.versionLabell.getText().upToFirstOccurrenceOf (" ", true, false), "Versión ");
    saveScreenshot (about, "es_about");
}

TEST (SpanishInterfaceOnJack, TheMainWindowMenusPreferencesAndDownloadsFitTheirSpanishTexts)
{
    ShellFixture shell;
    shell.writeSettings (shell.writeUserFile ("Ada"), true);
    ModalDriver driver;  // answers the alerts the windows raise (a missing response sound)

    // English names first, to look each up in the table.
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    juce::Array<juce::CommandID> commands;
    shell.window->getAllCommands (commands);
    juce::StringArray englishNames;
    for (auto id : commands)
    {
        juce::ApplicationCommandInfo info (id);
        shell.window->getCommandInfo (id, info);
        englishNames.add (info.shortName);
        EXPECT_TRUE (hasSpanishEntry (info.shortName)) << info.shortName;
        EXPECT_TRUE (hasSpanishEntry (info.description)) << info.description;
    }
    shell.window.reset();

    ScopedSpanish spanish;
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    EXPECT_EQ (shell.window->getMenuBarNames(), juce::StringArray ({ "Archivo", "Opciones", "Ayuda " }));
    juce::ApplicationCommandInfo feedback (MainWindow::sendFeedbackCommand);
    shell.window->getCommandInfo (MainWindow::sendFeedbackCommand, feedback);
    EXPECT_EQ (feedback.shortName, "Enviar comentarios");

    expectLabelsFit (*shell.window, "main window");
    saveScreenshot (*shell.window, "es_main_window");

    // Each menu as the user opens it, to look at.
    for (int index = 0; index < 3; ++index)
    {
        shell.window->getMenuForIndex (index, {}).showMenuAsync (
            juce::PopupMenu::Options().withTargetScreenArea (shell.window->getScreenBounds().withSize (1, 1)));
        pumpMessagesFor (150);
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* menuWindow = juce::Desktop::getInstance().getComponent (i);
                menuWindow != shell.window.get() && menuWindow->isShowing())
                saveScreenshot (*menuWindow, "es_menu_" + juce::String (index));
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessagesFor (50);
    }

    {
        PrefsWindow prefs (shell.top(), shell.window.get(), false);
        pumpMessagesFor (50);
        expectLabelsFit (prefs, "preferences");
        saveScreenshot (prefs, "es_preferences");
    }

    const juce::String list ("<download><item name=\"Demo\" displayName=\"Demo Pack\" version=\"1\" "
                             "description=\"A pack.\"><installGroup dir=\"library\" path=\"Challenges/Demo\">"
                             "<installItem name=\"Master\" url=\"http://127.0.0.1:9/Master.zip\" size=\"0.01\"/>"
                             "</installGroup></item></download>");
    DownloadEnvironment environment;
    environment.folders.library = shell.home.getFolder().getChildFile ("Resources");
    DownloadComponent downloads (list, false, {}, environment);
    downloads.setBounds (0, 0, DownloadComponent::kWidth, DownloadComponent::kHeight);
    expectLabelsFit (downloads, "download window");
    saveScreenshot (downloads, "es_download_window");
    shell.window.reset();
}

// The Spanish home screen shows the Spanish start key, and its guide line names it as it reads.
TEST (SpanishInterfaceOnJack, TheHomeScreenShowsItsKeysInSpanish)
{
    ShellFixture shell;
    shell.writeSettings (shell.writeUserFile ("Ada"), true);
    ScopedSpanish spanish;
    shell.start();
    ASSERT_TRUE (shell.waitForHome());

    int checked = 0;
    EXPECT_EQ (findEnglishWordedPictures (shell.top(), checked), juce::StringArray());
    EXPECT_GE (checked, 1) << "the start key";
    EXPECT_TRUE (shell.top().getGuideText().contains ("Empezar lecci")) << shell.top().getGuideText();
    EXPECT_EQ (shell.top().getStatusText(), "Hola Ada");
    saveScreenshot (shell.top(), "es_home");
    shell.window.reset();
}

// The first run's "Save New User..." chooser, as a Spanish-speaking newcomer meets it: the
// framework's chooser with its title, buttons, file label and places, its new-folder question
// and its question before replacing a file all speak Spanish; so does the "Load User" chooser.
TEST (SpanishInterfaceOnJack, TheUserFileChoosersSpeakSpanish)
{
    ShellFixture shell;
    const auto proposed = getDocumentsFolder().getChildFile ("Vornix").getChildFile ("Ada.syn");
    const auto englishWords = findEnglishChooserWords ("Save New User...", proposed);
    ASSERT_TRUE (englishWords.contains ("Save") && englishWords.contains ("Cancel") && englishWords.contains ("file:"))
        << englishWords.joinIntoString ("|");

    // A file of that name is there already, so saving asks before replacing it.
    ASSERT_TRUE (proposed.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (proposed.replaceWithText ("an old file"));

    ScopedSpanish spanish;
    juce::StringArray chooserTexts, newFolderTexts, overwriteTexts, loadTexts;
    // The driver presses the buttons by the words the chooser shows now, so that a word left in
    // English fails the checks below instead of leaving the chooser open.
    ModalDriver driver;
    driver.then<UserWindow> ([] (UserWindow& w) {
        w.getUserComponent().getForm().getNameField().setText ("Ada", false);
        w.getUserComponent().getForm().getAutoHelpButton().triggerClick();
    });
    driver.then<UserWindow> ([] (UserWindow& w) { w.getUserComponent().getEnterButton().triggerClick(); });
    // Each step reads the dialog's texts, keeps a picture of it and presses one of its buttons.
    const auto lookAndPress = [] (juce::StringArray* texts, const char* screenshot, const char* englishWord) {
        return [=] (juce::Component& dialog) {
            if (texts != nullptr)
                *texts = collectShownTexts (dialog);
            if (screenshot != nullptr)
                saveScreenshot (dialog, screenshot);
            if (auto* button = findButtonShowing (dialog, TRANS (englishWord)))
                button->triggerClick();
        };
    };
    driver.then<juce::FileChooserDialogBox> (lookAndPress (&chooserTexts, "es_chooser_save_new_user", "New Folder"));
    driver.then<juce::AlertWindow> (lookAndPress (&newFolderTexts, "es_chooser_new_folder", "Cancel"));
    driver.then<juce::FileChooserDialogBox> (lookAndPress (nullptr, nullptr, "Save"));
    driver.then<juce::AlertWindow> (lookAndPress (&overwriteTexts, "es_chooser_overwrite", "Overwrite"));
    driver.then<AudioPrefsWindow> ([] (AudioPrefsWindow& w) { w.getContent().getCloseButton().triggerClick(); });

    shell.window = std::make_unique<MainWindow> (std::make_unique<ModalShellDialogs>());
    ASSERT_TRUE (shell.waitForHome (20000));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.isFinished(); }, 5000)) << "a dialog did not come";
    auto user = juce::parseXML (proposed);
    ASSERT_NE (user, nullptr) << "the replaced file is the new user's";
    EXPECT_EQ (user->getStringAttribute ("username"), "Ada");

    EXPECT_TRUE (chooserTexts.contains ("Guardar usuario nuevo...")) << chooserTexts.joinIntoString ("|");
    EXPECT_TRUE (chooserTexts.contains ("Guardar") && chooserTexts.contains ("archivo:"))
        << chooserTexts.joinIntoString ("|");
    EXPECT_TRUE (newFolderTexts.contains ("Nueva carpeta") && newFolderTexts.contains ("Crear carpeta"))
        << newFolderTexts.joinIntoString ("|");
    EXPECT_TRUE (overwriteTexts.contains ("El archivo ya existe") && overwriteTexts.contains ("Cancelar"))
        << overwriteTexts.joinIntoString ("|");
    for (const auto& text : chooserTexts)
        EXPECT_FALSE (englishWords.contains (text)) << "English in the chooser: \"" << text << "\"";

    // The "Load User" chooser is the same framework chooser, opening instead of saving.
    driver.then<juce::FileChooserDialogBox> ([&] (juce::FileChooserDialogBox& box) {
        loadTexts = collectShownTexts (box);
        saveScreenshot (box, "es_chooser_load_user");
        box.exitModalState (0);
    });
    shell.window->getCommandManager().invokeDirectly (MainWindow::loadUserCommand, false);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.isFinished(); }, 5000));
    EXPECT_TRUE (loadTexts.contains ("Elige el usuario que quieres cargar") && loadTexts.contains ("Abrir"))
        << loadTexts.joinIntoString ("|");
    for (const auto& text : loadTexts)
        EXPECT_FALSE (englishWords.contains (text) || text == "Open") << "English in the chooser: \"" << text << "\"";
    shell.window.reset();
}

// Through a whole challenge in Spanish, from START to the finish, every guide the header shows
// is a sentence of the Spanish table and the status speaks Spanish; the LOOP and CLICK captions
// of the player keys do too, and fit.
TEST (SpanishInterfaceOnJack, TheChallengeGuidesItsStudentInSpanishFromStartToFinish)
{
    ScopedSpanish spanish;
    LessonShell shell;
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.launch (LessonPackFixture::threePatches));
    ASSERT_TRUE (shell.showChallengeView());
    auto& top = shell.top();
    auto& challenge = shell.challenge();

    const auto texts = collectShownTexts (challenge);
    EXPECT_TRUE (texts.contains ("BUCLE") && texts.contains ("CLIC")) << texts.joinIntoString ("|");
    for (auto* child : challenge.getChildren())
        if (child->getName() == "loopLabel" || child->getName() == "metroLabel")
            expectLabelsFit (*child, "the player keys' captions");

    juce::StringArray guides, statuses;
    const auto note = [&] {
        guides.add (top.getGuideText());
        statuses.add (top.getStatusText());
    };
    note();
    ASSERT_TRUE (shell.clickNextAndWait());  // START
    note();
    saveScreenshot (top, "es_challenge_started");
    shell.submitAnswer (true);
    note();
    ASSERT_TRUE (shell.clickNextAndWait());  // NEXT
    note();
    shell.submitAnswer (false);
    note();
    ASSERT_TRUE (shell.clickNextAndWait());
    note();
    shell.submitAnswer (true);
    note();
    ASSERT_TRUE (shell.clickNextAndWait());  // the missed patch once more
    note();
    saveScreenshot (top, "es_challenge_retry");
    shell.submitAnswer (true);
    note();
    ASSERT_TRUE (shell.clickNextAndWait());  // FINISH
    ASSERT_TRUE (shell.lesson()->isFinished());
    note();
    saveScreenshot (top, "es_challenge_finished");

    for (const auto& guide : guides)
        EXPECT_TRUE (guide.isEmpty() || isSpanishSentence (guide)) << "not Spanish: \"" << guide << "\"";
    const auto submitGuide = TRANS ("Program your patch to match the hidden patch, and click \"Submit\".");
    EXPECT_EQ (guides[1], submitGuide) << "after START";
    EXPECT_EQ (guides[3], submitGuide) << "after NEXT";
    EXPECT_EQ (guides[guides.size() - 1], "") << "the finish panel says it all";
    EXPECT_EQ (statuses[1], "PATCH 1 DE 3");
    EXPECT_EQ (statuses[7], "REPETIR PATCH 2");
    EXPECT_EQ (statuses[statuses.size() - 1], "Reto terminado");
}

// The standalone synthesizer's preset menu names its folders, the user's "Favorites" and
// "User Presets" and the factory library's, in Spanish (the presets keep their own names), its
// LOAD and SAVE keys open choosers titled in Spanish, the pulse-width knob's bubble names the
// pulse's shape in Spanish, and leaving the screen warns in Spanish.
TEST (SpanishInterfaceOnJack, ThePresetMenuChoosersPulseWidthAndLeavingSpeakSpanish)
{
    ShellFixture shell;
    JackRecorder recorder (48000);
    ASSERT_TRUE (recorder.isReady());
    ScopedSpanish spanish;
    auto* screen = openStandaloneScreen (shell, recorder);
    ASSERT_NE (screen, nullptr);

    // The menu runs modally, as a click opens it; the driver looks at it and closes it.
    bool menuShown = false;
    ModalDriver driver;
    driver.then<juce::Component> ([&] (juce::Component& menu) {
        menuShown = true;
        saveScreenshot (menu, "es_preset_menu");
        juce::PopupMenu::dismissAllActiveMenus();
    });
    auto& box = screen->getPresetBox();
    box.showPopup();
    EXPECT_TRUE (menuShown);

    juce::StringArray folders;
    const auto menu = box.buildMenu();
    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
        if (item.getItem().subMenu != nullptr)
            folders.add (item.getItem().text);
    EXPECT_TRUE (folders.contains ("Favoritos") && folders.contains ("Mis presets")) << folders.joinIntoString ("|");
    EXPECT_GE (folders.size(), 3) << "the factory library's folders too";
    for (const auto& folder : folders)
        EXPECT_TRUE (isSpanishSentence (folder)) << "an English folder in the menu: \"" << folder << "\"";

    juce::StringArray titles;
    for (const auto* key : { "loadButton", "saveButton" })
    {
        driver.then<juce::FileChooserDialogBox> ([&] (juce::FileChooserDialogBox& chooser) {
            titles.add (chooser.getName());
            chooser.exitModalState (0);
        });
        screen->findButton (key)->triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return driver.isFinished(); })) << key;
    }
    EXPECT_EQ (titles.joinIntoString ("|"), "Abrir...|Guardar...");

    // Held down with the mouse at each of its steps, the knob's bubble shows the shape's name.
    auto* pulseWidth = screen->getSynthHost().getSynthComponent()->findSliderForParameter (SynthParameter::osc1PW);
    ASSERT_NE (pulseWidth, nullptr);
    juce::StringArray bubbles;
    for (const double width : { 0.5, 0.25, 0.12 })
    {
        pulseWidth->setValue (width, juce::dontSendNotification);
        const auto centre = pulseWidth->getLocalBounds().getCentre().toFloat();
        ControlTestSupport::pressWithMouse (*pulseWidth, centre);
        bubbles.add (pulseWidth->isPopupShowing() ? pulseWidth->popup->text.fromLastOccurrenceOf (" ", false, false) : "");
        if (width == 0.12)
            saveScreenshot (*pulseWidth->getTopLevelComponent(), "es_pulse_width_bubble");
        ControlTestSupport::releaseMouse (*pulseWidth, centre);
    }
    EXPECT_EQ (bubbles.joinIntoString ("|"), "Cuadrada|Media|Estrecha");

    // Quitting from the screen asks in Spanish and says in Spanish what would be lost.
    shell.script->alertAnswers.push_back (false);
    shell.window->closeButtonPressed();
    EXPECT_EQ (shell.script->alertMessages.joinIntoString ("|"), "Perderás los ajustes que no hayas guardado");
    shell.window.reset();
}

// Every kind of knob shows its value bubble in the interface's language: its words and its unit
// go through the translation whole, with the value in its place; a bare number stays as it is.
TEST (SpanishInterface, EveryKindOfKnobShowsItsBubbleInTheInterfacesLanguage)
{
    ControlTestSupport::ScopedSynthLookAndFeel look;
    RecordingSynthOwner owner;
    InMemoryMidiMap midiMap;
    ControlTestSupport::TestWindow window (SynthPanelLayout::panelWidth, SynthPanelLayout::panelHeight);
    SynthComponent panel (&owner, &midiMap);
    window.addAndMakeVisible (panel);

    using P = SynthParameter;
    struct Case
    {
        int knob;
        double value;
        const char *english, *spanish;
    };
    const Case cases[] = {
        { P::delayMix, 0.3, "Dry 70% - Wet 30%", "Seco 70% - Húmedo 30%" },
        { P::reverbMix, 1.0, "Dry 0% - Wet 100%", "Seco 0% - Húmedo 100%" },
        { P::oscMix, 0.3, "Osc 1 70% - Osc 2 30%", "Osc 1 70% - Osc 2 30%" },
        { P::osc2Semi, 7.0, "7 (5th)", "7 (5.ª)" },
        { P::osc2Semi, 12.0, "12 (1 Oct)", "12 (1 oct.)" },
        { P::osc2Semi, 31.0, "31 (2 Oct & 5th)", "31 (2 oct. y 5.ª)" },
        { P::osc2Semi, 5.0, "5", "5" },
        { P::osc1Fine, 9.0, "9 Cents", "9 cents" },
        { P::aAmpEnv, 150.0, "150 ms", "150 ms" },
        { P::porta, 70.0, "70 ms", "70 ms" },
        { P::mainVol, -6.0, "-6.00 dB", "-6.00 dB" },
        { P::lfoRate, 0.0, "1 Bar", "1 compás" },
        { P::delayTime, 3.0, "1/8", "1/8" },
        { P::osc1PW, 0.25, "Medium", "Media" },
        { P::cutoff, 0.96, "1.00", "1.00" },
        { P::fEnvAmt, 0.74, "0.74", "0.74" },
    };

    for (const auto* locale : { "es_ES.UTF-8", "C" })
    {
        installInterfaceLanguage (locale);
        for (const auto& c : cases)
        {
            auto* knob = panel.findSliderForParameter (c.knob);
            ASSERT_NE (knob, nullptr);
            knob->setValue (c.value, juce::dontSendNotification);
            const auto centre = knob->getLocalBounds().getCentre().toFloat();
            ControlTestSupport::pressWithMouse (*knob, centre);
            const auto shown = knob->isPopupShowing() ? knob->popup->text : juce::String ("(no bubble)");
            ControlTestSupport::releaseMouse (*knob, centre);
            const auto expected = juce::String::fromUTF8 (juce::String (locale) == "C" ? c.english : c.spanish);
            EXPECT_EQ (shown, expected) << locale << ": " << kParameterIds[(size_t) c.knob] << " at " << c.value;
        }
    }
    installInterfaceLanguage ("C");
}

// The course's challenges in Spanish: each knob stands under the title of its section, and the
// MIX knobs of the delay and of the reverb say in Spanish how much of the sound is dry and wet.
TEST (SpanishInterfaceOnJack, TheChallengesTitleTheirKnobsSectionsAndTheMixesBubbleInSpanish)
{
    ScopedSpanish spanish;
    LessonShell shell;
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches, addBrimvaleLevels));

    using P = SynthParameter;
    struct Case
    {
        const char* lesson;
        int knob;
        double value;
        const char *title, *titleText, *bubble, *screenshot;
    };
    const Case cases[] = {
        { "Delay and Reverb", P::delayMix, 0.3, "delayLabel", "DELAY", "Seco 70% - Húmedo 30%", "es_course_sheet_delay_and_reverb" },
        { "Delay and Reverb", P::reverbMix, 0.2, "reverbLabel", "REVERB", "Seco 80% - Húmedo 20%", nullptr },
        { "Final Challenge", P::reverbMix, 0.35, "reverbLabel", "REVERB", "Seco 65% - Húmedo 35%", "es_course_sheet_final_challenge" },
    };

    juce::String launched;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lesson);
        if (launched != c.lesson)
        {
            ASSERT_TRUE (shell.launch (c.lesson));
            ASSERT_TRUE (shell.showChallengeView());
            launched = c.lesson;
        }
        auto* panel = shell.challenge().getSynthHost().getSynthComponent();
        ASSERT_NE (panel, nullptr);
        auto* title = panel->findLabel (c.title);
        EXPECT_TRUE (title->isShowing());
        EXPECT_EQ (title->getText(), c.titleText);

        auto* knob = panel->findSliderForParameter (c.knob);
        ASSERT_TRUE (knob->isShowing());
        knob->setValue (c.value, juce::sendNotificationSync);
        const auto centre = knob->getLocalBounds().getCentre().toFloat();
        ControlTestSupport::pressWithMouse (*knob, centre);
        EXPECT_EQ (knob->isPopupShowing() ? knob->popup->text : juce::String ("(no bubble)"), juce::String::fromUTF8 (c.bubble));
        if (c.screenshot != nullptr)
        {
            EXPECT_TRUE (saveScreenshot (shell.top(), c.screenshot).existsAsFile());
        }
        ControlTestSupport::releaseMouse (*knob, centre);
    }
    EXPECT_TRUE (shell.shell.script->alertTitles.isEmpty()) << shell.shell.script->alertTitles.joinIntoString ("|");
}

// A returning user whose file has gone is named in a Spanish sentence.
TEST (SpanishInterfaceOnJack, AMissingUserIsNamedInASpanishSentence)
{
    ShellFixture shell;
    shell.writeSettings (shell.home.getFolder().getChildFile ("Gone.syn"), false);
    shell.script->alertAnswers = { false, false };  // a new user; then, the form cancelled, none
    ScopedSpanish spanish;
    shell.start();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.script->quitRequests > 0; }));
    EXPECT_EQ (shell.script->alertTitles[0], "No se encuentra Gone");
    EXPECT_TRUE (hasSpanishEntry (shell.script->alertMessages[0])) << "the alert translates the question";
    shell.window.reset();
}

// A quiz finished in Spanish: the header names the finished quiz instead of the last answer,
// no answering guide stands over the finish panel, and sharing without a sharing service says
// so in Spanish.
TEST (SpanishInterfaceOnJack, AFinishedQuizSaysSoInSpanish)
{
    ScopedSpanish spanish;
    LessonsShell shell;
    shell.writeQuizPack (getFixturesFolder().getChildFile ("lessons/quiz/wave-quiz.xml").loadFileAsString());
    ASSERT_TRUE (shell.start());
    auto* quiz = shell.launchQuizFromSidebar();
    ASSERT_NE (quiz, nullptr);
    EXPECT_EQ (shell.top().getGuideText(), "Elige la respuesta correcta.");

    for (const int letter : { 1, 0, 0 })  // the right answers: b, a, a
    {
        quiz->getLetterButton (letter).triggerClick();
        quiz->getNextButton().triggerClick();
    }
    ASSERT_TRUE (pumpMessagesUntil ([&] { return quiz->isFinished(); }));
    EXPECT_EQ (shell.top().getStatusText(), "Cuestionario terminado");
    EXPECT_EQ (shell.top().getGuideText(), "");
    expectLabelsFit (quiz->getFinishPanel(), "quiz finish panel");
    pumpMessagesFor (100);
    saveScreenshot (shell.top(), "es_quiz_finished");

    juce::Button* share = nullptr;
    for (auto* child : quiz->getFinishPanel().getChildren())
        if (child->getName() == "facebookButton")
            share = dynamic_cast<juce::Button*> (child);
    ASSERT_NE (share, nullptr);
    ASSERT_TRUE (share->isVisible());
    share->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! shell.shell.script->alertTitles.isEmpty(); }));
    EXPECT_EQ (shell.shell.script->alertTitles.joinIntoString ("|"), "No hay ningún servicio para compartir");
}

// A newcomer who passes the course's last lesson in Spanish, as the Spanish-speaking student did: its
// finish panel says in Spanish that the course is at its end and shows no next-lesson key, and the home
// screen after it says the course is finished, with no start key and a Spanish guide line that names
// the pack instead of the start key's; every text fits.
TEST (SpanishInterfaceOnJack, TheCourseEndSaysSoInSpanish)
{
    ScopedSpanish spanish;
    LessonShell shell;
    const auto everyLessonPassedButTheLast = [] (juce::XmlElement& props) {
        addBrimvaleLevels (props);
        for (auto* level : props.getChildByName ("master")->getChildByName ("section")->getChildIterator())
            for (auto* lesson : level->getChildIterator())
            {
                const bool last = lesson->getStringAttribute ("name") == "Final Challenge";
                lesson->setAttribute ("finished", last ? "false" : "true");
            }
    };
    ASSERT_TRUE (shell.start (LessonPackFixture::threePatches, everyLessonPassedButTheLast));
    auto& top = shell.top();
    const auto child = [] (juce::Component* parent, const juce::String& name) -> juce::Component* {
        for (auto* component : parent != nullptr ? parent->getChildren() : juce::Array<juce::Component*>())
            if (component->getName() == name)
                return component;
        return nullptr;
    };
    const auto text = [&child] (juce::Component* parent, const juce::String& name) {
        auto* label = dynamic_cast<juce::Label*> (child (parent, name));
        return label != nullptr ? label->getText() : juce::String ("<none>");
    };

    EXPECT_EQ (text (top.getCurrentModule(), "lessonNameLabel"), "Final Challenge");
    shell.click (dynamic_cast<juce::Button*> (child (top.getCurrentModule(), "startLessonButton")));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.lesson() != nullptr && top.isScreenShown(); }, 20000));
    ASSERT_TRUE (shell.showChallengeView());
    ASSERT_TRUE (shell.playToTheEnd (true));

    auto* panel = shell.lesson()->getFinishPanel();
    EXPECT_EQ (text (panel, "commentLabel"),
               juce::String::fromUTF8 ("¡ENHORABUENA! ¡HAS LLEGADO AL FINAL DEL CURSO!"));
    EXPECT_FALSE (child (panel, "nextLessonButton")->isVisible());
    expectLabelsFit (*panel, "finish panel at the course's end");
    pumpMessagesFor (100);
    saveScreenshot (top, "es_course_end_finish_panel");

    shell.click (dynamic_cast<juce::Button*> (child (panel, "exitButton")));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return top.getModuleKind() == 1; }));
    ASSERT_TRUE (shell.shell.waitForHome());
    auto* home = top.getCurrentModule();
    EXPECT_EQ (text (home, "nextLessonLabel"), "CURSO TERMINADO");
    EXPECT_EQ (text (home, "lessonNameLabel"), TRANS ("Congrats! You've finished. Now go forth and program..."));
    EXPECT_FALSE (child (home, "startLessonButton")->isVisible());
    EXPECT_EQ (top.getGuideText(),
               "Has terminado todas las lecciones de Brimvale. Puedes repetir cualquiera de ellas.");
    expectLabelsFit (top, "home at the course's end");
    pumpMessagesFor (100);
    saveScreenshot (top, "es_course_end_home");
}

// The course's Quiz 1 in Spanish: every question and its answers read as the pack wrote them, in
// English, though the interface's catalogue translates some of the same words ("Square" is the
// pulse-width knob's "Cuadrada").
TEST (SpanishInterfaceOnJack, TheCoursesQuizReadsInThePacksLanguage)
{
    ScopedSpanish spanish;
    ASSERT_EQ (TRANS ("Square"), "Cuadrada") << "the catalogue holds a word of the quiz's answers";
    LessonsShell shell;
    const auto quizOne =
        getProgramResourcesFolder().getChildFile ("Challenges/Brimvale/01 First Sounds/03 Quiz");
    ASSERT_TRUE (quizOne.copyDirectoryTo (shell.getQuizFolder()));
    const auto definition = juce::parseXML (shell.getQuizFolder().getChildFile ("Index.xml"));
    ASSERT_NE (definition, nullptr);
    ASSERT_TRUE (shell.start());
    auto* quiz = shell.launchQuizFromSidebar();
    ASSERT_NE (quiz, nullptr);
    EXPECT_EQ (shell.top().getGuideText(), "Elige la respuesta correcta.") << "the interface speaks Spanish";

    const auto shownAnswers = [quiz] {
        juce::StringArray shown;
        for (int i = 0; i < QuizComponent::kLetterCount; ++i)
            if (quiz->getLetterButton (i).isVisible())
                shown.add (quiz->getAnswerLabel (i).getText());
        return shown.joinIntoString (" / ");
    };
    pumpMessagesFor (300);
    saveScreenshot (captureDisplay(), "es_course_quiz_question_one");
    EXPECT_EQ (shownAnswers(), "Saw / Triangle / Sine / Square");

    const juce::String letters[] = { "a", "b", "c", "d" };
    int asked = 0;
    for (auto* question : definition->getChildIterator())
    {
        SCOPED_TRACE ("question " + juce::String (++asked));
        ASSERT_EQ (quiz->getCurrentQuestion()->getStringAttribute ("question"),
                   question->getStringAttribute ("question"));
        EXPECT_EQ (quiz->getQuestionText().getText(), question->getStringAttribute ("question"));
        juce::StringArray written;
        for (const auto& letter : letters)
            if (question->getStringAttribute (letter).isNotEmpty())
                written.add (question->getStringAttribute (letter));
        EXPECT_EQ (shownAnswers(), written.joinIntoString (" / "));

        const auto answer = juce::String ("abcd").indexOf (question->getStringAttribute ("answer"));
        ASSERT_GE (answer, 0);
        quiz->getLetterButton (answer).triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([quiz] { return quiz->isAnswered(); }, 5000));
        quiz->getNextButton().triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return quiz->isFinished() || ! quiz->isAnswered(); }, 5000));
    }
    EXPECT_EQ (asked, 6);
    EXPECT_TRUE (pumpMessagesUntil ([quiz] { return quiz->isFinished(); }, 5000));
}

// The knob's menu in Spanish offers the learn in Spanish, as it offers the removal, and the words
// fit the item they are drawn in; a MIDI file too large to play is refused under a title that
// says so, in Spanish, with the size it may have.
TEST (SpanishInterfaceOnJack, TheKnobMenuAndATooLargeMidiFileSpeakSpanish)
{
    ShellFixture shell;
    JackRecorder recorder (48000);
    ASSERT_TRUE (recorder.isReady());
    ScopedSpanish spanish;
    auto* screen = openStandaloneScreen (shell, recorder, std::make_unique<RealAlerts> (shell.script));
    ASSERT_NE (screen, nullptr);

    auto* knob = screen->getSynthHost().getSynthComponent()->findSliderForParameter (SynthParameter::cutoff);
    ASSERT_NE (knob, nullptr);
    ControlTestSupport::clickWithMouse (*knob, { 5.0f, 5.0f }, ControlTestSupport::rightButton());
    ASSERT_TRUE (pumpMessagesUntil ([] { return ControlTestSupport::findOpenMenuWindow() != nullptr; }, 2000));
    auto* menu = ControlTestSupport::findOpenMenuWindow();
    const juce::String learn ("Asignar MIDI");
    auto* item = findMenuItem (*menu, learn);
    ASSERT_NE (item, nullptr) << "the knob's menu offers no \"" << learn << "\"";
    // The menu as it draws itself, taken at once: a menu closes itself soon after it opens when
    // the pointer it follows (the display's, which these clicks do not move) is not on it.
    const auto drawnMenu = ControlTestSupport::snapshot (*menu);
    saveScreenshot (drawnMenu, "es_knob_menu");
    // The item as the menu draws it, without the menu's one-pixel frame at its sides.
    const auto itemArea = menu->getLocalArea (item, item->getLocalBounds()).reduced (1, 0);
    const auto text = findTextColumns (drawnMenu.getClippedImage (itemArea));
    const auto naturalWidth = item->getLookAndFeel().getPopupMenuFont().getStringWidthFloat (learn);
    EXPECT_GE ((float) text.getLength(), 0.9f * naturalWidth) << "the words are drawn squeezed";
    EXPECT_LE (text.getEnd(), itemArea.getWidth() - 5) << "the words reach the item's edge";
    ControlTestSupport::closeMenus();

    const auto tooLarge = shell.home.getFolder().getChildFile ("Long.mid");
    ASSERT_TRUE (tooLarge.replaceWithData (juce::MemoryBlock ((size_t) kMaximumMidiClipBytes + 1, true).getData(),
                                           (size_t) kMaximumMidiClipBytes + 1));
    shell.script->openedFiles.push_back (tooLarge);
    ModalDriver driver;
    // The alert is looked at once the display shows it; the driver only records and hands it over.
    bool alertOnDisplay = false;
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    std::function<void()> lookAtAlert;
    juce::Component::SafePointer<MyAlertWindow> shownAlert;
    lookAtAlert = [&] {
        if (shownAlert == nullptr)
            return;
        auto& alert = *shownAlert->getAlertComponent();
        const auto shown = captureDisplayArea (alert.getScreenBounds());
        alertOnDisplay = displayShows (shown, alert, { alert.titleLabel.get(), alert.yesButton.get() });
        if (! alertOnDisplay && juce::Time::getMillisecondCounter() < deadline)
        {
            juce::Timer::callAfterDelay (20, [&] { lookAtAlert(); });
            return;
        }

        saveScreenshot (shown, "es_midi_file_too_large");
        expectLabelsFit (alert, "too-large MIDI alert");
        // Each line at its natural width: the label squeezes a line that does not fit.
        auto& message = *alert.messageLabel;
        const auto width = message.getBorderSize().subtractedFrom (message.getLocalBounds()).getWidth();
        for (const auto& line : juce::StringArray::fromLines (message.getText()))
            EXPECT_LE (message.getFont().getStringWidthFloat (line), (float) width) << line;
        alert.yesButton->triggerClick();
    };
    driver.then<MyAlertWindow> ([&] (MyAlertWindow& alert) {
        shownAlert = &alert;
        lookAtAlert();
    });
    screen->keyPressed (juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (driver.isFinished());
    EXPECT_TRUE (alertOnDisplay) << "the display never showed the alert";
    EXPECT_EQ (driver.alertTitles.joinIntoString ("|"), "Archivo MIDI demasiado grande");
    EXPECT_EQ (driver.alertMessages.joinIntoString ("|"),
               juce::String::fromUTF8 ("Este archivo MIDI es demasiado grande para tocarlo:\n"
                                       "puede tener como máximo 1 MB."));
    EXPECT_FALSE (screen->isMidiFileLoaded());
    shell.window.reset();
}

// A returning student whose pack was never downloaded on this machine (a user file brought from
// another, say: the download record does not know the pack) is told at the start, in Spanish that
// speaks of the one pack. (A pack removed here is told as removed, LessonPackRemovalShellOnJack.)
TEST (SpanishInterfaceOnJack, APackNotDownloadedIsToldOfAsOnePack)
{
    ScopedProgramResources withoutRecord { getProgramResourcesFolder(), [] (const juce::File&) {} };
    ShellFixture shell;
    const auto userFile = shell.writeUserFile ("Ada");
    auto props = juce::parseXML (userFile);
    ASSERT_NE (nullptr, props);
    props->setAttribute ("currentSection", "Low End");
    props->getChildByName ("loadedPacks")->createNewChildElement ("pack")->setAttribute ("name", "Low End");
    // Every step that brings an older file up to date has run on it already.
    auto* updates = props->createNewChildElement ("updates");
    for (int step = 0; step < kMigrationStepCount; ++step)
        updates->createNewChildElement ("update")->setAttribute ("updateID", step);
    ASSERT_TRUE (props->writeTo (userFile));
    shell.writeSettings (userFile, true);
    ScopedSpanish spanish;
    shell.start();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shell.script->alertTitles.contains (
                                              juce::String::fromUTF8 ("Low End aún no se ha descargado")); }, 10000))
        << shell.script->alertTitles.joinIntoString (" | ");
    const auto told = shell.script->alertTitles.indexOf (juce::String::fromUTF8 ("Low End aún no se ha descargado"));
    EXPECT_EQ (juce::String ("Ve a Opciones -> Descargar paquetes de lecciones para descargarlo"),
               shell.script->alertMessages[told]);
    shell.window.reset();
}
