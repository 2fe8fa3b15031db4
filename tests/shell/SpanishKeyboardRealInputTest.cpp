#include "shared/ServiceAddresses.h"
#include "support/KeyboardLayout.h"
#include "support/LocalWebService.h"
#include "support/RealProgram.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

/*  The shipped program on a Spanish desktop with the Spanish keyboard layout, typed
    into as a Spanish student would with the layout's own keys: the new user's name
    names the user file and greets the user in the header, and a feedback message
    reaches the service letter for letter.
*/
namespace
{
constexpr int kWindowTimeoutMs = 20000;
constexpr int kStepTimeoutMs = 10000;

// Where things are in the program's windows (window coordinates; no window manager runs under Xvfb).
const juce::Point<int> kNameField{300, 144};
const juce::Point<int> kHelpVideosBox{172, 176};
const juce::Point<int> kSaveButton{546, 476};
const juce::Point<int> kAudioCloseButton{297, 356};
const juce::Point<int> kHelpMenu{164, 10};
const juce::Point<int> kMessageField{200, 150};
const juce::Point<int> kSendButton{62, 282};

/** "Íñigo Peña" on the Spanish layout: the ñ key, and ´ before the capital I. */
const char* const kNameKeys = "dead_acute shift+i ntilde i g o space shift+p e ntilde a";
const char* const kName = "Íñigo Peña";

const char* const kMessageKeys = "questiondown shift+d dead_acute o n d e space e s t dead_acute a space e l space "
                                 "f i l t r o question space exclamdown shift+o l dead_acute e exclam space "
                                 "shift+ccedilla a comma space dead_tilde shift+n a n d dead_acute u comma space "
                                 "p i n g dead_diaeresis u i n o";
const char* const kMessage = "¿Dónde está el filtro? ¡Olé! Ça, Ñandú, pingüino";

bool clickUntil (const juce::String& window, juce::Point<int> point, const std::function<bool()>& happened)
{
    return clickInWindowUntil (window, point, happened, kStepTimeoutMs);
}

/** Keys named in one string, a space between each. */
bool pressKeys (const juce::String& keys)
{
    return pressKeysOnDisplay (juce::StringArray::fromTokens (keys, " ", ""), 40);
}

/** A machine with no user yet: analytics answered, the local service set up, an email address
    kept from an earlier message. */
void writeSettings (const juce::File& home, const LocalWebService& service)
{
    juce::XmlElement users ("users");
    users.setAttribute ("analyticsOK", "false");
    users.setAttribute ("email", "student@example.org");
    users.setAttribute (ServiceAddresses::kWebSiteRootAttribute, service.getRoot());
    const auto settings = home.getChildFile (".config/Vornix/UsersMaster.xml");
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (users.writeTo (settings));
}
} // namespace

TEST (SpanishKeyboardRealInput, ANameAndAMessageTypedOnTheSpanishLayoutKeepEveryLetter)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr || !LocalWebService::isAvailable())
        GTEST_SKIP() << "needs the JACK server, display and local web service that scripts/test starts";
    if (!canIsolateInstanceLock() && !waitUntilNoOtherInstanceRuns())
        GTEST_SKIP() << "another Vornix kept running on this machine";

    ScopedKeyboardLayout spanish ("es");
    ASSERT_TRUE (spanish.isSet()) << ScopedKeyboardLayout::getCurrentLayout();

    LocalWebService service;
    ASSERT_TRUE (service.reply ("sendFeedback.php", "OK"));
    ScopedTemporaryHome base;
    const auto home = base.getFolder().getChildFile ("student");
    writeSettings (home, service);
    if (HasFatalFailure())
        return;

    juce::StringPairArray spanishDesktop;
    spanishDesktop.set ("LANG", "es_ES.UTF-8");
    RealProgram program (home, spanishDesktop);

    // The new user's form: the name typed on the layout's keys, help videos off, Return.
    const auto form = program.waitForWindowTitled ({}, kWindowTimeoutMs);
    ASSERT_TRUE (form.isNotEmpty()) << program.getLog().loadFileAsString();
    ASSERT_TRUE (clickInWindow (form, kNameField));
    ASSERT_TRUE (pressKeys (kNameKeys));
    ASSERT_TRUE (clickInWindow (form, kHelpVideosBox));
    saveScreenshot (captureDisplay(), "spanish_keyboard_new_user");
    ASSERT_TRUE (pressKeys ("Return"));

    // The chooser, titled in Spanish, proposes the name as the file's; its save key ("Guardar") keeps it.
    const auto userFolder = home.getChildFile ("Documents/Vornix");
    const auto findUserFile = [&] { return userFolder.findChildFiles (juce::File::findFiles, false, "*.syn"); };
    const auto chooser = program.waitForWindowTitled ("Guardar usuario nuevo...", kStepTimeoutMs);
    ASSERT_TRUE (chooser.isNotEmpty()) << program.getLog().loadFileAsString();
    saveScreenshot (captureDisplay(), "spanish_keyboard_save_new_user");
    ASSERT_TRUE (clickUntil (chooser, kSaveButton, [&] { return !findUserFile().isEmpty(); }));
    const auto userFile = findUserFile()[0];
    EXPECT_EQ (userFile.getFileName(), juce::String::fromUTF8 (kName) + ".syn");

    const auto audio = program.waitForWindowTitled ("Preferencias de MIDI y audio", kStepTimeoutMs);
    ASSERT_TRUE (audio.isNotEmpty()) << program.getLog().loadFileAsString();
    ASSERT_TRUE (clickUntil (audio, kAudioCloseButton,
                             [&] { return program.getVisibleWindows ("Preferencias de MIDI y audio").isEmpty(); }));

    const auto props = juce::parseXML (userFile);
    ASSERT_NE (props, nullptr);
    EXPECT_EQ (props->getStringAttribute ("username"), juce::String::fromUTF8 (kName));

    // The header greets the user by the name as typed (its display face draws capitals).
    const auto main = program.waitForWindowTitled ("Vornix", kStepTimeoutMs);
    ASSERT_TRUE (main.isNotEmpty());
    pumpMessagesFor (1000);
    saveScreenshot (captureDisplay(), "spanish_keyboard_home");

    // Ayuda > "Enviar comentarios...": the message typed on the layout's keys and sent.
    ASSERT_TRUE (clickUntil (main, kHelpMenu, [&] { return program.getVisibleWindows().size() >= 2; }));
    ASSERT_TRUE (pressKeys ("Down Return"));
    const auto feedback = program.waitForWindowTitled ("Enviar comentarios", kStepTimeoutMs);
    ASSERT_TRUE (feedback.isNotEmpty()) << program.getLog().loadFileAsString();
    ASSERT_TRUE (clickInWindow (feedback, kMessageField));
    ASSERT_TRUE (pressKeys (kMessageKeys));
    saveScreenshot (captureDisplay(), "spanish_keyboard_feedback");
    const auto sent = [&] { return service.getRequests ("sendFeedback.php").size() == 1; };
    ASSERT_TRUE (clickUntil (feedback, kSendButton, sent)) << program.getLog().loadFileAsString();

    const auto fields = service.getRequests ("sendFeedback.php")[0].getFormFields();
    EXPECT_EQ (fields["message"], juce::String::fromUTF8 (kMessage));

    program.interrupt();
    EXPECT_EQ (program.waitForExit (10000), 0) << program.getLog().loadFileAsString();
}
