/*
 * Checks prefixNumericAttributeNames on a table of inputs: all-digit attribute names inside start
 * tags, even a cut-off tag, gain a leading "p", while "a1", quoted values, text, comments, CDATA,
 * processing instructions and a lone "<" pass unchanged.
 */
#include "users/UserFileXml.h"

#include <gtest/gtest.h>

TEST (UserFileXml, NumericAttributeNamesArePrefixedInStartTagsOnly)
{
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        { "<r 0=\"2\" 12='3' 100=\"1\" a1=\"x\"/>", "<r p0=\"2\" p12='3' p100=\"1\" a1=\"x\"/>" },
        { "<r\n\t7=\"a > 5=b\"/>", "<r\n\tp7=\"a > 5=b\"/>" },
        { "<p u=\"Ann 7=Lee\">text 3=x</p>", "<p u=\"Ann 7=Lee\">text 3=x</p>" },
        { "<!-- <a 1=\"x\"> --><![CDATA[<b 2=\"y\">]]><?pi <c 3=\"z\"?></e>", "<!-- <a 1=\"x\"> --><![CDATA[<b 2=\"y\">]]><?pi <c 3=\"z\"?></e>" },
        { "<cut 1=\"x", "<cut p1=\"x" },
        { "<", "<" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (prefixNumericAttributeNames (c.text), c.expected) << c.text;
}
