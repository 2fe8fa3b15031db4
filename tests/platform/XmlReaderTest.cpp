/*
 * Tests the program's own XML reader against what the program writes and against the framework's
 * parser. It must give the same tree except where XML itself prescribes otherwise, and refuse
 * malformed documents with a non-empty reason. It must also enforce limits on nesting, attributes
 * per element, total pieces and file size. Reading goes through readXmlText for strings,
 * readXmlBytes for raw bytes and readXmlFile for files with a byte cap, each reporting failure as
 * a null result plus an error string.
 */
#include "platform/XmlReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Discards the reason, for cases that only need the tree or its absence.
std::unique_ptr<juce::XmlElement> read (const juce::String& text)
{
    juce::String error;
    return readXmlText (text, error);
}
} // namespace

TEST (XmlReader, BuildsTheSameTreeTheProgramWrites)
{
    juce::XmlElement original ("users");
    original.setAttribute ("lastUser", "/home/ann/Ann & \"Bo\" <1>.syn");
    auto* child = original.createNewChildElement ("crashReports");
    child->createNewChildElement ("report")->setAttribute ("name", "line\nbreak\ttab");
    child->addTextElement ("some text");
    original.createNewChildElement ("DEVICESETUP")->setAttribute ("audioOutputDeviceName", "Ünïcödé ♫");

    juce::String error;
    // toString puts the escapes and the non-ASCII text through the writer, so the reader must undo
    // exactly what the writer does.
    auto parsed = readXmlText (original.toString(), error);

    ASSERT_NE (parsed, nullptr) << error;
    EXPECT_TRUE (parsed->isEquivalentTo (&original, false));
}

// The two places the header names, and their neighbours that read alike.
TEST (XmlReader, DiffersFromTheFrameworksReaderOnlyWhereXmlSaysSo)
{
    struct Case
    {
        const char* document;
        const char* ourAttribute;  // nullptr: as the framework reads it
        int ourTextPieces = -1;    // -1: as the framework reads it
    };

    // Raw line breaks and tabs in an attribute each become one space, and "\r\n" becomes a single
    // space, as XML's attribute normalisation requires. Character references like &#10; are read
    // as the framework reads them. An empty CDATA section adds no text piece.
    const Case cases[] = {
        { "<a v=\"x\ny\"/>", "x y" },
        { "<a v=\"x\r\ny\"/>", "x y" },
        { "<a v=\"x\ty\"/>", "x y" },
        { "<a v=\"x&#10;y&#9;z\"/>", nullptr },
        { "<a><![CDATA[]]></a>", nullptr, 0 },
        { "<a>t<![CDATA[c]]>u</a>", nullptr },
        { "<a>x\r\ny</a>", nullptr },
        { "<a>  <b/>\n</a>", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.document);
        const auto ours = read (c.document);
        const auto theirs = juce::parseXML (c.document);
        ASSERT_NE (ours, nullptr);
        ASSERT_NE (theirs, nullptr);

        // Cases with no expectation of their own must match the framework's tree exactly.
        if (c.ourAttribute == nullptr && c.ourTextPieces < 0)
        {
            EXPECT_TRUE (ours->isEquivalentTo (theirs.get(), false)) << ours->toString() << theirs->toString();
            continue;
        }

        if (c.ourAttribute != nullptr)
        {
            EXPECT_EQ (ours->getStringAttribute ("v"), c.ourAttribute);
            // Each differing case also checks that the framework really reads it otherwise, so the
            // case marks a real difference.
            EXPECT_NE (theirs->getStringAttribute ("v"), c.ourAttribute);
        }

        if (c.ourTextPieces >= 0)
        {
            EXPECT_EQ (ours->getNumChildElements(), c.ourTextPieces);
            EXPECT_NE (theirs->getNumChildElements(), c.ourTextPieces);
        }
    }
}

TEST (XmlReader, RefusesMalformedDocumentsWithAReason)
{
    // Each is broken in one way: an unclosed tag, a wrong end tag, two roots, text after the last
    // piece, a cut or zero character reference, an unknown entity, or any DOCTYPE, with or without
    // entity declarations.
    const char* refused[] = {
        "",
        "<users",
        "<users a=\"1\"",
        "<master name=\"X\"",
        "<users></user>",
        "<users/><other/>",
        "<?x?>text",
        "<a>&#x",
        "<a>&#0;</a>",
        "<a>&bogus;</a>",
        "<!DOCTYPE users><users/>",
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
    };

    for (const auto* text : refused)
    {
        juce::String error;
        EXPECT_EQ (readXmlText (text, error), nullptr) << text;
        EXPECT_TRUE (error.isNotEmpty()) << text;
    }

    EXPECT_NE (read ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<users a=\"1\"><!-- c --><b/></users>\n"), nullptr);

    // A byte-order mark, as some editors write, is fine; the declared encoding is not followed.
    const char withMark[] = "\xEF\xBB\xBF<users a=\"\xC3\xA9\"/>";
    juce::String error;
    // sizeof counts the array's terminating zero, so one is taken off to pass only the document's
    // bytes.
    auto marked = readXmlBytes (withMark, sizeof (withMark) - 1, "marked", error);
    ASSERT_NE (marked, nullptr) << error;
    EXPECT_EQ (marked->getStringAttribute ("a"), juce::String (juce::CharPointer_UTF8 ("\xC3\xA9")));
}

TEST (XmlReader, LimitsNesting)
{
    juce::String atLimit, overLimit;

    // Each turn wraps the text in one more element, so atLimit ends kMaximumXmlDepth deep and
    // overLimit one level deeper.
    for (int i = 0; i < kMaximumXmlDepth; ++i)
        atLimit = "<e>" + atLimit + "</e>";

    overLimit = "<e>" + atLimit + "</e>";

    EXPECT_NE (read (atLimit), nullptr);

    juce::String error;
    EXPECT_EQ (readXmlText (overLimit, error), nullptr);
    EXPECT_TRUE (error.contains ("nested")) << error;
}

TEST (XmlReader, FileErrorsNameTheFileAndHonourTheCap)
{
    ScopedTemporaryHome home;
    const auto file = home.getFolder().getChildFile ("settings.xml");
    file.replaceWithText ("<users a=\"1\"/>");

    juce::String error;
    EXPECT_NE (readXmlFile (file, 1024, error), nullptr) << error;
    // The file has 14 bytes, over the cap of 5, so it is refused and the error names its path.
    EXPECT_EQ (readXmlFile (file, 5, error), nullptr);
    EXPECT_TRUE (error.contains (file.getFullPathName())) << error;

    EXPECT_EQ (readXmlFile (home.getFolder(), 1024, error), nullptr);
    EXPECT_TRUE (error.contains ("not a regular file")) << error;
    EXPECT_EQ (readXmlFile (home.getFolder().getChildFile ("missing.xml"), 1024, error), nullptr);
}

TEST (XmlReader, AnElementOverALimitIsRefusedWholeWhereverItStands)
{
    // Builds count attributes named by index with the index as value; for example, count 2 gives
    // a0="0" a1="1".
    const auto attributes = [] (int count) {
        juce::String text;
        for (int i = 0; i < count; ++i)
            text << " a" << i << "=\"" << i << "\"";
        return text;
    };
    // Wraps innermost in depth - 1 elements, so innermost itself stands at level depth.
    const auto nested = [] (int depth, const juce::String& innermost) {
        return juce::String::repeatedString ("<e>", depth - 1) + innermost + juce::String::repeatedString ("</e>", depth - 1);
    };
    const auto over = attributes (4097);

    const std::pair<const char*, juce::String> refused[] = {
        { "empty root over the attribute limit", "<x" + over + "/>" },
        { "root over the attribute limit", "<x" + over + "><y/></x>" },
        { "empty child over the attribute limit", "<x><y/><z" + over + "/><y/></x>" },
        { "empty element one level too deep", nested (kMaximumXmlDepth + 1, "<e/>") },
        { "empty element too deep and over the attribute limit", nested (kMaximumXmlDepth + 1, "<e" + over + "/>") },
    };

    for (const auto& [what, text] : refused)
    {
        juce::String error;
        EXPECT_EQ (readXmlText (text, error), nullptr) << what;
        // Whichever limit is hit first may be the one named, so either word will do.
        EXPECT_TRUE (error.contains ("attributes") || error.contains ("nested")) << what << ": " << error;
    }

    juce::String error;
    const auto atLimit = readXmlText ("<x" + attributes (4096) + "/>", error);
    ASSERT_NE (atLimit, nullptr) << error;
    // 4096 is the largest attribute count accepted, and the last one, a4095, still keeps its name
    // and value.
    ASSERT_EQ (atLimit->getNumAttributes(), 4096);
    EXPECT_EQ (atLimit->getAttributeName (4095), "a4095");
    EXPECT_EQ (atLimit->getIntAttribute ("a4095"), 4095);
    EXPECT_EQ (atLimit->getAttributeValue (0), "0");
    EXPECT_NE (readXmlText (nested (kMaximumXmlDepth, "<e" + attributes (4096) + "/>"), error), nullptr) << error;
}

TEST (XmlReader, ADocumentOfMorePiecesThanTheLimitIsRefused)
{
    // Each case fills a root to exactly the limit with its piece (topped up with empty elements),
    // then adds one more piece: an element, or text that ends when the root or an element does.
    struct Case
    {
        const char* what;
        juce::String piece;
        // Nodes in one piece: each element counts one, and each attribute and each text run counts
        // one more.
        int pieces;
    };
    const Case cases[] = {
        { "empty elements", "<e/>", 1 },
        { "elements with attributes", "<e a=\"1\" b=\"\" c=\"x\"/>", 4 },
        { "text pieces", "<e>x</e>", 2 },
        { "text between elements", "<e/>x", 2 },
        { "nested elements", "<e><f><g/></f></e>", 3 },
    };

    for (const auto& c : cases)
    {
        const int room = kMaximumXmlNodes - 1;
        // The rest is padded with single empty elements; for example, a room of 10 with the
        // four-node piece gives 2 pieces and 2 padding elements.
        const auto body = juce::String::repeatedString (c.piece, room / c.pieces)
                        + juce::String::repeatedString ("<e/>", room % c.pieces);

        juce::String error;
        const auto atLimit = readXmlText ("<x>" + body + "</x>", error);
        ASSERT_NE (atLimit, nullptr) << c.what << ": " << error;
        // Text runs count as child elements, so a piece ending in text ("<e/>x") adds two root
        // children, while one that wraps its text ("<e>x</e>") adds one.
        EXPECT_EQ (atLimit->getNumChildElements(), room / c.pieces * (c.piece.endsWith ("x") ? 2 : 1) + room % c.pieces)
            << c.what;

        // Each ending adds one node past the limit: an element, text ending at the root's end,
        // text followed by an element, or a CDATA section.
        for (const auto* overLimit : { "<e/></x>", "y</x>", "y<e/></x>", "<![CDATA[y]]></x>" })
        {
            EXPECT_EQ (readXmlText ("<x>" + body + overLimit, error), nullptr) << c.what << ", then " << overLimit;
            EXPECT_TRUE (error.contains ("more than " + juce::String (kMaximumXmlNodes))) << c.what << ": " << error;
        }
    }
}
