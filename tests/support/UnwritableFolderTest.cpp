/*
 * Tests ScopedUnwritableFolder from outside, by what it leaves on disk. A folder inside the test's
 * temporary home, whether it exists or not, cannot be written to while the object lives, and
 * afterwards it is back whole with nothing left beside it. A folder that reaches outside the home
 * is refused: directly, as the home itself, through a symbolic link, or while HOME is outside the
 * temporary folder. The refusal raises one non-fatal "Refused to make" failure and leaves the
 * folder untouched. If the folder cannot be restored, "Could not put back" is raised, and its
 * contents stay in a "<name>.set-aside" sibling.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{
/** Sets an environment variable for the lifetime of the object; restores it afterwards. */
class ScopedEnvironmentVariable
{
public:
    // The old value is read before it is overwritten, so the destructor can restore it. The
    // optional tells "was unset" apart from "was set to an empty string".
    ScopedEnvironmentVariable (const char* variableName, const juce::String& value)
        : name (variableName)
    {
        if (const char* old = std::getenv (name))
            saved = old;

        // An overwrite flag of 1 replaces any existing value, so a value inherited from the
        // environment is hidden while the object lives.
        setenv (name, value.toRawUTF8(), 1);
    }

    ~ScopedEnvironmentVariable()
    {
        // A variable that was unset before is removed again rather than left with the test's
        // value.
        if (saved.has_value())
            setenv (name, saved->c_str(), 1);
        else
            unsetenv (name);
    }

private:
    // The pointer is kept, not copied, so the caller's string must outlive the object; the tests
    // pass a string literal.
    const char* name;
    // Empty when the variable was unset at construction.
    std::optional<std::string> saved;
};

/** Gives the folder a file of its own, whose presence shows the folder is where it was. */
bool putAFileIn (const juce::File& folder)
{
    // The && short-circuits: no file is written when the folder cannot be made, and the result is
    // false.
    return folder.createDirectory() && folder.getChildFile ("kept.txt").replaceWithText ("kept");
}

bool holdsItsFile (const juce::File& folder)
{
    // A missing folder or file loads as an empty string, so this is false for a folder that is
    // gone and for any other folder at that path.
    return folder.getChildFile ("kept.txt").loadFileAsString() == "kept";
}

/** Names in the folder's parent, where a folder set aside would show. */
juce::StringArray namesBeside (const juce::File& folder)
{
    // Only the parent's direct entries are listed, not recursively, so a leftover such as a
    // set-aside copy shows as an extra name.
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder.getParentDirectory(), false, "*",
                                                            juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    // Sorting makes the before and after lists comparable, whatever order the directory iterator
    // returns.
    names.sort (false);
    return names;
}
}

TEST (ScopedUnwritableFolder, BlocksAFolderOfTheTestsHomeAndPutsItBackWhole)
{
    ScopedTemporaryHome home;
    // This folder exists and holds a marker file, so the test can check that its contents come
    // back.
    const auto existing = home.getFolder().getChildFile (".config/Vornix");
    ASSERT_TRUE (putAFileIn (existing));
    // Only the parent of this folder is made, so the object must block a path that does not exist
    // yet.
    const auto notMadeYet = home.getFolder().getChildFile (".local/share/Vornix");
    ASSERT_TRUE (notMadeYet.getParentDirectory().createDirectory());

    for (const auto& folder : { existing, notMadeYet })
    {
        SCOPED_TRACE (folder.getFullPathName());
        const auto before = namesBeside (folder);
        {
            // The inner block ends the object's lifetime before the checks below, which run after
            // the folder is restored.
            ScopedUnwritableFolder unwritable (folder);
            ASSERT_TRUE (unwritable.isUnwritable());
            EXPECT_FALSE (folder.getChildFile ("new.txt").replaceWithText ("new"));
        }

        EXPECT_EQ (namesBeside (folder), before) << "nothing is left beside it";
        // The folder that existed must hold its marker again, and the one that did not exist must
        // not have gained one: true only for `existing`.
        EXPECT_EQ (holdsItsFile (folder), folder == existing);
    }
}

TEST (ScopedUnwritableFolder, LeavesAFolderOutsideTheTestsHomeAloneAndFailsTheTest)
{
    ScopedTemporaryHome home;
    // createTempFile only names a fresh path in the system temporary folder, so this folder lies
    // beside the home, not inside it.
    const auto outside = juce::File::createTempFile ("vornix-outside-home");
    // The guard deletes the outside folder when the test ends, also when an ASSERT returns early.
    const struct DeletedAtEnd
    {
        juce::File folder;
        ~DeletedAtEnd() { folder.deleteRecursively(); }
    } deletedAtEnd { outside };
    ASSERT_TRUE (putAFileIn (outside));
    ASSERT_TRUE (putAFileIn (outside.getChildFile ("inner")));
    const auto link = home.getFolder().getChildFile ("link");
    // The link lives inside the home but points at `outside`, so a path through it leaves the
    // home.
    ASSERT_TRUE (outside.createSymbolicLink (link, false));
    const auto ownFolder = home.getFolder().getChildFile (".config/Vornix");
    ASSERT_TRUE (putAFileIn (ownFolder));
    // The home itself gets a marker, so the "home itself" case can show it was not moved.
    ASSERT_TRUE (putAFileIn (home.getFolder()));
    // Used as TMPDIR in the last case, so the home no longer lies inside the temporary folder.
    const auto anotherTemporaryFolder = home.getFolder().getChildFile ("another-temporary-folder");
    ASSERT_TRUE (anotherTemporaryFolder.createDirectory());

    // `given` is passed to the object. `wouldMove` is the real folder it resolves to; it must stay
    // in place with no ".set-aside" sibling. `temporaryFolder`, when set, overrides TMPDIR for
    // that case.
    struct Case
    {
        const char* what;
        juce::File given;
        juce::File wouldMove;
        std::optional<juce::String> temporaryFolder;
    };
    const Case cases[] = {
        { "a folder beside the home", outside, outside, {} },
        { "the home itself", home.getFolder(), home.getFolder(), {} },
        { "a folder through a link that leaves the home", link.getChildFile ("inner"), outside.getChildFile ("inner"),
          {} },
        { "a HOME outside the temporary folder", ownFolder, ownFolder, anotherTemporaryFolder.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The optional keeps TMPDIR changed only for a case that asks for it, and restores it at
        // the end of each pass of the loop.
        std::optional<ScopedEnvironmentVariable> temporary;
        if (c.temporaryFolder.has_value())
            temporary.emplace ("TMPDIR", *c.temporaryFolder);

        // Both start at the opposite of the expected result, so the checks below only pass if the
        // guarded block really ran.
        bool unwritable = true;
        bool inPlace = false;
        // Passes only if the block raises exactly one non-fatal failure whose message contains the
        // given text. The folder is checked while the object is still alive.
        EXPECT_NONFATAL_FAILURE (
            {
                ScopedUnwritableFolder refused (c.given);
                unwritable = refused.isUnwritable();
                inPlace = holdsItsFile (c.wouldMove);
            },
            "Refused to make");

        EXPECT_FALSE (unwritable);
        EXPECT_TRUE (inPlace) << "left where it is";
        EXPECT_FALSE (c.wouldMove.getSiblingFile (c.wouldMove.getFileName() + ".set-aside").exists());
    }
}

TEST (ScopedUnwritableFolder, AFolderThatCannotBePutBackFailsTheTest)
{
    ScopedTemporaryHome home;
    const auto folder = home.getFolder().getChildFile ("settings");
    ASSERT_TRUE (putAFileIn (folder));

    // Held in an optional so that its destruction, and the failure it raises, happen inside
    // EXPECT_NONFATAL_FAILURE via reset().
    std::optional<ScopedUnwritableFolder> unwritable;
    unwritable.emplace (folder);
    ASSERT_TRUE (unwritable->isUnwritable());

    // A folder that something else made in its place meanwhile is not the test's to delete.
    ASSERT_TRUE (folder.deleteFile());
    // create() makes a new folder at the path holding a different file, which stands in the way of
    // the restore.
    ASSERT_TRUE (folder.getChildFile ("made-meanwhile.txt").create());

    EXPECT_NONFATAL_FAILURE (unwritable.reset(), "Could not put back");
    EXPECT_TRUE (folder.getChildFile ("made-meanwhile.txt").existsAsFile());
    // After the failed restore, the original contents are still reachable at the sibling path that
    // the failure message names.
    EXPECT_TRUE (holdsItsFile (folder.getSiblingFile ("settings.set-aside"))) << "kept where the failure says";
}
