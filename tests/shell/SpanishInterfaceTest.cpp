#include "online/AboutWindow.h"
#include "online/DownloadWindow.h"
#include "online/FeedbackComponent.h"
#include "shell/InterfaceLanguage.h"
#include "shell/MainWindow.h"
#include "shell/ModalDriver.h"
#include "shell/PrefsWindow.h"
#include "shell/ShellTestSupport.h"
#include "shell/TopComponent.h"
#include "support/WordedPictures.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{
/** Every text that the code hands to translation as a literal (adjacent literals joined):
    TRANS and its kin, and the whole-literal titles, messages and questions of the shell's
    alerts, which the alert translates. */
juce::StringArray findTranslatedLiterals()
{
    static const std::regex calls[] = {
        std::regex (R"re((?:\bTRANS|\btranslate|\bbarWord)\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re"),
        std::regex (R"re(\.(?:title|message)\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);)re"),
        std::regex (R"re(\b(?:reportProblem|confirmLeaveModule|showErrorAndGoHome)\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[,)])re"),
    };
    static const std::regex literal (R"re("((?:[^"\\]|\\.)*)")re");

    juce::StringArray texts;
    const auto sourceFolder = getFixturesFolder().getChildFile ("../../src");
    for (const auto& entry : juce::RangedDirectoryIterator (sourceFolder, true, "*.cpp;*.h"))
    {
        const auto source = entry.getFile().loadFileAsString().toStdString();
        for (const auto& call : calls)
        {
            for (std::sregex_iterator it (source.begin(), source.end(), call), end; it != end; ++it)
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

bool hasSpanishEntry (const juce::String& english)
{
    const juce::LocalisedStrings spanish (getSpanishTranslationText(), false);
    return spanish.getMappings().containsKey (english);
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
} // namespace

TEST (SpanishInterface, EveryLiteralTextPassedToTranslationHasASpanishEntry)
{
    const auto texts = findTranslatedLiterals();
    EXPECT_GT (texts.size(), 100);
    for (const auto& text : texts)
        EXPECT_TRUE (hasSpanishEntry (text)) << "no Spanish for \"" << text << "\"";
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

    SettingsFile sentReports;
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
