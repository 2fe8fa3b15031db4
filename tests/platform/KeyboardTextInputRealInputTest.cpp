#include "controls/MyTextEditor.h"
#include "platform/KeyboardTextInput.h"
#include "support/KeyboardLayout.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

/*  Real key presses of the Spanish layout on the test display, typed into text fields
    of this process as a person at a Spanish keyboard types: the layout's own keys for
    ñ, ç, ¡ and ¿, accent keys that wait for their letter, and the keys around them. */

namespace
{
constexpr int kTypingTimeoutMs = 5000;

/** Keys as xdotool names them (keysyms of the Spanish layout's own keys), and the text they type. */
struct Typing
{
    const char* keys;
    const char* text;
};

const Typing kTypings[] = {
    {"dead_acute shift+i ntilde i g o space shift+p e ntilde a", "Íñigo Peña"},
    {"questiondown shift+d dead_acute o n d e question", "¿Dónde?"},
    {"exclamdown shift+o l dead_acute e exclam", "¡Olé!"},
    {"dead_acute a dead_acute e dead_acute i dead_acute o dead_acute u dead_acute y", "áéíóúý"},
    {"dead_acute shift+a dead_acute shift+e dead_acute shift+o dead_acute shift+u", "ÁÉÓÚ"},
    {"dead_diaeresis u dead_diaeresis shift+u dead_diaeresis i", "üÜï"},
    {"dead_grave a dead_circumflex e dead_abovering a dead_tilde n dead_tilde shift+n dead_tilde o", "àêåñÑõ"},
    {"ccedilla shift+ccedilla masculine ordfeminine periodcentered EuroSign", "çÇºª·€"},
    // An accent alone: twice, or before a space. A letter that takes no accent comes plain.
    {"dead_acute dead_acute dead_diaeresis space dead_grave space", "´¨`"},
    {"dead_acute b dead_diaeresis shift+x", "bX"},
    // A key that types nothing drops the waiting accent.
    {"dead_acute Home a", "a"},
    // ASCII and control keys as before: Ctrl+A selects all, the next letter replaces it.
    {"n o ctrl+a s dead_acute i", "sí"},
};

/** Presses keys on the display (XTEST, to the window under the pointer), with a pause between keys. */
bool pressKeys (const juce::String& keys)
{
    juce::StringArray arguments{"key", "--delay", "30"};
    arguments.addTokens (keys, " ", {});
    return typeOnDisplay (arguments);
}

/** A window of text fields as the program's forms have them: the widget kit's one-line
    field, its multi-line field (the feedback message) and the framework's plain editor
    (file choosers, labels being edited). */
class FieldsWindow : public juce::Component
{
public:
    explicit FieldsWindow (juce::Point<int> topLeft = {100, 100})
    {
        message.setMultiLine (true);
        message.setReturnKeyStartsNewLine (true);
        for (auto* field : getFields())
            addAndMakeVisible (*field);
        setBounds (topLeft.x, topLeft.y, 400, 200);
        addToDesktop (juce::ComponentPeer::windowHasDropShadow);
        setVisible (true);
        toFront (true);
    }

    ~FieldsWindow() override { removeFromDesktop(); }

    void resized() override
    {
        name.setBounds (10, 10, 300, 23);
        message.setBounds (10, 50, 300, 80);
        plain.setBounds (10, 150, 300, 23);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::lightgrey); }

    std::vector<juce::TextEditor*> getFields() { return {&name, &message, &plain}; }

    MyTextEditor name{nullptr, "nameField", 0};
    MyTextEditor message{nullptr, "messageField", 0};
    juce::TextEditor plain{"plainField"};
};

/** xdotool's arguments that move the real mouse onto the component and press its button there. */
juce::StringArray clickOn (juce::Component& component)
{
    const auto centre = component.getScreenBounds().getCentre();
    return {"mousemove", juce::String (centre.x), juce::String (centre.y), "click", "1"};
}

/** Clicks into the field with the real mouse until it has the keyboard focus. */
bool clickInto (juce::TextEditor& field)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (!typeOnDisplay (clickOn (field)))
            return false;
        if (pumpMessagesUntil ([&] { return field.hasKeyboardFocus (false); }, 2000))
            return true;
    }
    return false;
}

/** Types the keys and a closing full stop; the field's text once the stop arrived. */
juce::String typeInto (juce::TextEditor& field, const juce::String& keys, const juce::String& expected)
{
    field.clear();
    if (!pressKeys (keys + " period"))
        return "(xdotool failed)";
    pumpMessagesUntil ([&] { return field.getText() == expected + "."; }, kTypingTimeoutMs);
    return field.getText().upToLastOccurrenceOf (".", false, false);
}

bool waitUntilShown (juce::Component& window)
{
    return pumpMessagesUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; });
}
} // namespace

/** The program's typing in place and the display's keyboard Spanish while a test runs. */
class KeyboardTextInputRealInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "needs the display that scripts/test starts";

        ASSERT_TRUE (installKeyboardTextInput());
        spanish.emplace ("es");
        ASSERT_TRUE (spanish->isSet()) << ScopedKeyboardLayout::getCurrentLayout();
    }

    std::optional<ScopedKeyboardLayout> spanish;
};

TEST_F (KeyboardTextInputRealInput, TheSpanishLayoutTypesItsLettersAndAccentsInEveryKindOfField)
{
    FieldsWindow window;
    ASSERT_TRUE (waitUntilShown (window));

    // Every case in the widget kit's field, as in the new user's form.
    ASSERT_TRUE (clickInto (window.name));
    for (const auto& typing : kTypings)
    {
        const auto expected = juce::String::fromUTF8 (typing.text);
        EXPECT_EQ (typeInto (window.name, typing.keys, expected), expected) << typing.keys;
    }

    // The same keys type the same text in the other kinds of field.
    const auto& sentence = kTypings[1];
    for (auto* field : {static_cast<juce::TextEditor*> (&window.message), &window.plain})
    {
        ASSERT_TRUE (clickInto (*field)) << field->getName();
        const auto expected = juce::String::fromUTF8 (sentence.text);
        EXPECT_EQ (typeInto (*field, sentence.keys, expected), expected) << field->getName();
    }

    saveScreenshot (window, "spanish_typing_fields");
}

// An accent pressed in one field and left waiting never lands on a letter typed elsewhere: the
// mouse pressed, in another field or in the same one, or the keyboard focus moved to a field of
// another window, each between the accent and the letter in one stream of real input.
TEST_F (KeyboardTextInputRealInput, AnAccentWaitsOnlyInTheFieldWhereItWasPressed)
{
    FieldsWindow window;
    FieldsWindow otherWindow ({550, 100});
    ASSERT_TRUE (waitUntilShown (window));
    ASSERT_TRUE (waitUntilShown (otherWindow));
    const auto otherWindowId = juce::String ((juce::pointer_sized_uint)otherWindow.getPeer()->getNativeHandle());

    struct Interruption
    {
        const char* name;
        juce::StringArray between;
        const char* keysAfter;
        juce::TextEditor& typedIn;
        const char* text;
    };

    const Interruption interruptions[] = {
        {"a click into another field", clickOn (window.message), "a", window.message, "a"},
        {"a click into the same field", clickOn (window.name), "e", window.name, "e"},
        {"a click, then the accent again, which waits in the new field", clickOn (window.plain), "dead_acute e",
         window.plain, "é"},
        {"the keyboard focus moved to another window",
         {"windowfocus", "--sync", otherWindowId},
         "a",
         otherWindow.name,
         "a"},
    };

    for (const auto& interruption : interruptions)
    {
        SCOPED_TRACE (interruption.name);
        ASSERT_TRUE (clickInto (window.name));
        for (auto* fields : {&window, &otherWindow})
            for (auto* field : fields->getFields())
                field->clear();

        juce::StringArray input{"key", "--delay", "30", "dead_acute"};
        input.addArray (interruption.between);
        input.addArray ({"key", "--delay", "30"});
        input.addTokens (interruption.keysAfter, " ", {});
        input.add ("period");
        ASSERT_TRUE (typeOnDisplay (input));

        const auto expected = juce::String::fromUTF8 (interruption.text) + ".";
        pumpMessagesUntil ([&] { return interruption.typedIn.getText() == expected; }, kTypingTimeoutMs);
        EXPECT_EQ (interruption.typedIn.getText(), expected);
        if (&interruption.typedIn != &window.name)
        {
            EXPECT_EQ (window.name.getText(), "") << "the field where the accent was pressed";
        }
    }
}
