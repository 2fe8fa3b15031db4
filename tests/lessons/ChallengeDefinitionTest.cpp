/*
 * Tests how ChallengeDefinition::read turns a lesson's index file into lists of patches, clips and
 * resets, flags and paths inside the lesson folder, and which files it refuses. parse writes the
 * text to a temporary Index.xml and reads that file, so the lesson folder is the folder the
 * temporary file lives in. kSheet is the control sheet, which the valid cases give before the
 * presets list.
 */
#include "lessons/ChallengeDefinition.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The temporary file is deleted when parse returns, so the tests only check the definition's
// values and paths and never read those files again.
std::unique_ptr<ChallengeDefinition> parse (const juce::String& text)
{
    juce::TemporaryFile index ("Index.xml");
    EXPECT_TRUE (index.getFile().replaceWithText (text));
    return ChallengeDefinition::read (index.getFile());
}

const juce::String kSheet = R"(<controls osc1On="1" cutoff="1" modWheel="1" velColor="0"/>)";
} // namespace

TEST (ChallengeDefinition, ReadsListsFlagsAndPathsInsideTheLesson)
{
    // Four different spellings of true ("yes", "1", "true", "T") are given to four flags, so all
    // four must be accepted.
    const auto definition = parse (R"(<challenge customReset="yes" metroOn="1" isGroup="true" disable="T">)" + kSheet
                                   + R"(<presets a="Lead.xml" b="Bass.xml" c="Pad.xml"/>
                                        <midiseqs p0="one" p1="two" p2="three"/>
                                        <resets p0="R1" p1="R2" p2="R3"/>
                                        <primary p0="cutoff" p1="notAParameter" p2="res"/></challenge>)");
    ASSERT_NE (definition, nullptr);
    EXPECT_EQ (definition->getPatchCount(), 3);
    EXPECT_EQ (definition->patchFiles, juce::StringArray ({ "Lead.xml", "Bass.xml", "Pad.xml" }));
    EXPECT_EQ (definition->midiFiles, juce::StringArray ({ "one", "two", "three" }));
    EXPECT_EQ (definition->primaryIds, juce::StringArray ({ "cutoff", "res" })) << "an unknown id is ignored";
    EXPECT_TRUE (definition->customReset && definition->metronomeOn && definition->isGroup && definition->disableControls);
    EXPECT_FALSE (definition->sameNames);
    EXPECT_EQ (definition->modWheel, 1);
    EXPECT_EQ (definition->pitchWheel, 0);
    EXPECT_EQ (definition->getControlSheet().getIntAttribute ("cutoff"), 1);

    const auto folder = definition->lessonFolder;
    // A patch name is placed in "Presets" as it stands, a clip gets ".mid" added in "Midi", and a
    // reset name such as "R1" is kept without any extension.
    EXPECT_EQ (definition->getPatchFile (1), folder.getChildFile ("Presets/Bass.xml"));
    EXPECT_EQ (definition->getMidiFile (2), folder.getChildFile ("Midi/three.mid"));
    EXPECT_EQ (definition->getResetFile (0), folder.getChildFile ("Presets/R1"));
}

TEST (ChallengeDefinition, SameNamesAndDefaultResetNeedNoFurtherLists)
{
    // With sameNames set and no midiseqs list, the clips take the patch names; with customReset
    // set and no resets list, each patch resets to "Presets/Reset".
    const auto definition = parse ("<c sameNames=\"1\" customReset=\"1\">" + kSheet + "<presets a=\"x\" b=\"y\"/></c>");
    ASSERT_NE (definition, nullptr);
    EXPECT_EQ (definition->midiFiles, definition->patchFiles);
    EXPECT_EQ (definition->getResetFile (1), definition->lessonFolder.getChildFile ("Presets/Reset"));
}

// Every form that cannot give a usable challenge, and every name that could
// reach outside the lesson's folders, makes the file corrupt.
TEST (ChallengeDefinition, RefusesCorruptFilesAndHostileNames)
{
    // Each pair holds a label, printed when that case fails, and the file text, which must read as
    // nullptr. Names such as "..", "~", "~root", ".", absolute paths, backslashes, empty names and
    // a DOCTYPE entity are all refused.
    const std::pair<const char*, juce::String> cases[] = {
        { "not XML", "this is not xml" },
        { "root without children", "<c/>" },
        { "no presets", "<c>" + kSheet + "<midiseqs a=\"x\"/></c>" },
        { "presets without values", "<c>" + kSheet + "<presets/><midiseqs/></c>" },
        { "presets before the control sheet only", "<c><presets a=\"x\"/></c>" },
        { "midiseqs before presets", "<c>" + kSheet + "<midiseqs a=\"x\"/><presets a=\"x\"/></c>" },
        { "fewer clips than patches", "<c>" + kSheet + "<presets a=\"x\" b=\"y\"/><midiseqs a=\"x\"/></c>" },
        { "fewer resets than patches",
          "<c customReset=\"1\">" + kSheet + "<presets a=\"x\" b=\"y\"/><midiseqs a=\"x\" b=\"y\"/><resets a=\"r\"/></c>" },
        { "parent folder as patch", "<c sameNames=\"1\">" + kSheet + "<presets a=\"..\"/></c>" },
        { "path in patch", "<c sameNames=\"1\">" + kSheet + "<presets a=\"../../../etc/passwd\"/></c>" },
        { "absolute patch", "<c sameNames=\"1\">" + kSheet + "<presets a=\"/etc/passwd\"/></c>" },
        { "home folder as patch", "<c>" + kSheet + "<presets a=\"~\"/><midiseqs a=\"x\"/></c>" },
        { "a user's home folder as clip", "<c>" + kSheet + "<presets a=\"x\"/><midiseqs a=\"~root\"/></c>" },
        { "home folder as reset",
          "<c customReset=\"1\">" + kSheet + "<presets a=\"x\"/><midiseqs a=\"x\"/><resets a=\"~\"/></c>" },
        { "backslash in clip", "<c>" + kSheet + "<presets a=\"x\"/><midiseqs a=\"..\\..\\x\"/></c>" },
        { "empty clip", "<c>" + kSheet + "<presets a=\"x\"/><midiseqs a=\"\"/></c>" },
        { "dot reset", "<c customReset=\"1\">" + kSheet + "<presets a=\"x\"/><midiseqs a=\"x\"/><resets a=\".\"/></c>" },
        { "doctype", "<!DOCTYPE c [<!ENTITY e SYSTEM \"/etc/passwd\">]><c>" + kSheet + "<presets a=\"&e;\"/></c>" },
    };

    for (const auto& [what, text] : cases)
        EXPECT_EQ (parse (text), nullptr) << what;

    // A missing file gives nullptr too, instead of failing in some other way.
    EXPECT_EQ (ChallengeDefinition::read (juce::File ("/nonexistent/Index.xml")), nullptr);
}
