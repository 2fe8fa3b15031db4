/*
 * Exercises the helpers that replace, copy and write XML files through a hidden temporary file.
 * The tests check that permissions carry over, missing folders are made, and nothing is left
 * behind after success or failure. They also check that only the helpers' own stale temporaries
 * are cleaned. A last test forks children that keep saving two files, kills them at random
 * moments, reads both files back and checks that only the two visible names remain, counting and
 * clearing the hidden leftovers each round.
 */
#include "platform/SafeFileWriter.h"
#include "platform/XmlReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Lists the names a file chooser would show: hidden files are skipped, which leaves out the
// dot-prefixed temporaries, and the sort is case-sensitive so the result can be compared with a
// fixed array.
juce::StringArray listVisibleNames (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*",
                                                            juce::File::findFiles | juce::File::ignoreHiddenFiles))
        names.add (entry.getFile().getFileName());

    names.sort (false);
    return names;
}

juce::StringArray listTemporaryNames (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (isSafeWriteTemporaryName (entry.getFile().getFileName()))
            names.add (entry.getFile().getFileName());

    return names;
}

mode_t permissionsOf (const juce::File& file)
{
    struct stat status {};
    ::stat (file.getFullPathName().toRawUTF8(), &status);
    // Keeps the permission bits and the setuid, setgid and sticky bits, dropping the file type; a
    // failed stat leaves the zeroed status and gives 0.
    return status.st_mode & 07777;
}
} // namespace

TEST (SafeFileWriter, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingBehind)
{
    ScopedTemporaryHome home;
    const auto folder = home.getFolder().getChildFile ("new folder");
    const auto file = folder.getChildFile ("Ann.syn");

    juce::XmlElement root ("props");
    root.setAttribute ("username", "Ann");
    // The folder "new folder" does not exist yet, so the write must make it.
    ASSERT_TRUE (writeXmlFileSafely (root, file));
    EXPECT_EQ (file.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<props username=\"Ann\"/>\r\n");

    ::chmod (file.getFullPathName().toRawUTF8(), 0600);
    ASSERT_TRUE (replaceFileSafely (file, "new", 3));
    EXPECT_EQ (file.loadFileAsString(), "new");
    // The mode set with chmod before the replace survives it, so the new file takes the old one's
    // permissions.
    EXPECT_EQ (permissionsOf (file), (mode_t) 0600);

    const auto copy = folder.getChildFile ("copy.syn");
    ASSERT_TRUE (copyFileSafely (file, copy));
    EXPECT_EQ (copy.loadFileAsString(), "new");

    // A name near the file system's limit still gets its temporary file.
    const auto longName = folder.getChildFile (juce::String::repeatedString ("n", 250));
    EXPECT_TRUE (replaceFileSafely (longName, "x", 1));

    // Ann.syn, copy.syn and the long name; hidden files are counted too, so a leftover temporary
    // would raise the count.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3);
}

TEST (SafeFileWriter, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    ScopedTemporaryHome home;
    const auto folder = home.getFolder().getChildFile ("data");
    const auto file = folder.getChildFile ("Ann.syn");
    ASSERT_TRUE (replaceFileSafely (file, "old", 3));

    EXPECT_FALSE (replaceFileSafely (folder, "x", 1)) << "a folder is never replaced";
    // The existing file is taken as the folder, which cannot be made, so the write fails before
    // anything is replaced.
    EXPECT_FALSE (replaceFileSafely (file.getChildFile ("x.syn"), "x", 1)) << "its folder cannot be made";

    // A folder that may not be written to: the rename cannot happen.
    if (::geteuid() != 0)
    {
        ::chmod (folder.getFullPathName().toRawUTF8(), 0500);
        // Root ignores the folder's mode, which is why this check is skipped when running as root.
        EXPECT_FALSE (replaceFileSafely (file, "new", 3));
        ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    }

    EXPECT_FALSE (copyFileSafely (folder.getChildFile ("absent.syn"), file));
    EXPECT_EQ (file.loadFileAsString(), "old");
    // Only Ann.syn remains, still holding "old": none of the failed calls left a file behind.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (SafeFileWriter, OnlyItsOwnStaleTemporaryFilesAreRemoved)
{
    ScopedTemporaryHome home;
    const auto folder = home.getFolder();
    // Five minutes back counts as stale for the default age, while a file just written does not.
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (5);

    auto make = [&] (const juce::String& name, bool stale)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText ("x");

        if (stale)
            file.setLastModificationTime (old);

        return file;
    };

    const auto staleOwn = make (".Ann.syn.0123abcd.tmp", true);
    const auto recentOwn = make (".Ann.syn.89abcdef.tmp", false);
    const auto foreignHidden = make (".session.tmp", true);
    // Same shape as the two own names, but with capitals and a Z where those have hex digits.
    const auto foreignShape = make (".Ann.syn.0123ABCZ.tmp", true);
    const auto userFile = make ("Ann.syn", true);

    EXPECT_TRUE (isSafeWriteTemporaryName (staleOwn.getFileName()));
    EXPECT_FALSE (isSafeWriteTemporaryName (foreignHidden.getFileName()));
    // The return value counts removed files: only staleOwn both has the helper's shape and is old
    // enough.
    EXPECT_EQ (removeStaleTemporaryFiles (folder), 1);

    EXPECT_FALSE (staleOwn.exists());
    EXPECT_TRUE (recentOwn.exists()) << "a save in progress elsewhere keeps its file";
    EXPECT_TRUE (foreignHidden.exists());
    EXPECT_TRUE (foreignShape.exists());
    EXPECT_TRUE (userFile.exists());
}

// Saves killed at random moments leave every file readable, old or new, and no
// file that a chooser lists; what they leave is removed at the next start.
TEST (SafeFileWriter, KilledSavesLeaveEveryFileReadable)
{
    ScopedTemporaryHome home;
    const auto folder = home.getFolder().getChildFile ("users");
    const auto userFile = folder.getChildFile ("Ann.syn");
    const auto settingsFile = folder.getChildFile ("UsersMaster.xml");

    // Documents big enough that a write takes a while; built before any fork, so
    // the child process only writes.
    constexpr int kLessons = 1000;
    // Four versions whose lessons carry different scores (version 2, lesson 5 scores 2005), so
    // each save changes the contents while every version has the same 1000 children.
    std::vector<std::unique_ptr<juce::XmlElement>> versions;

    for (int v = 0; v < 4; ++v)
    {
        auto props = std::make_unique<juce::XmlElement> ("props");
        props->setAttribute ("version", v);

        for (int i = 0; i < kLessons; ++i)
            props->createNewChildElement ("lesson")->setAttribute ("score", v * 1000 + i);

        versions.push_back (std::move (props));
    }

    ASSERT_TRUE (writeXmlFileSafely (*versions[0], userFile));
    ASSERT_TRUE (writeXmlFileSafely (*versions[0], settingsFile));
    const juce::StringArray expectedNames ({ "Ann.syn", "UsersMaster.xml" });

    constexpr int kRounds = 1000;
    // A fixed seed repeats the same kill delays on every run.
    juce::Random random (1300);
    int leftovers = 0;

    for (int round = 0; round < kRounds; ++round)
    {
        const pid_t child = ::fork();
        ASSERT_GE (child, 0);

        if (child == 0)
        {
            // The child never returns: it alternates versions, keeping the second file one version
            // ahead, until SIGKILL ends it mid-write.
            for (int i = 0;; ++i)
            {
                writeXmlFileSafely (*versions[(size_t) (i % 4)], userFile);
                writeXmlFileSafely (*versions[(size_t) ((i + 1) % 4)], settingsFile);
            }
        }

        ::usleep ((useconds_t) random.nextInt (3000));
        ::kill (child, SIGKILL);
        int status = 0;
        ::waitpid (child, &status, 0);

        for (const auto& file : { userFile, settingsFile })
        {
            juce::String error;
            // Whichever version survived must parse whole; the cap of 1 << 24 bytes (16 MiB) is
            // far above these documents.
            auto root = readXmlFile (file, 1 << 24, error);
            ASSERT_NE (root, nullptr) << "round " << round << ": " << error;
            // Every version has kLessons children, so a cut-off document would fail here.
            ASSERT_EQ (root->getNumChildElements(), kLessons) << "round " << round;
        }

        ASSERT_EQ (listVisibleNames (folder), expectedNames) << "round " << round;
        // Counted before cleaning, so each round adds only what that one kill left.
        leftovers += listTemporaryNames (folder).size();
        // A zero age makes every leftover stale at once, whatever its time stamp.
        removeStaleTemporaryFiles (folder, juce::RelativeTime());
    }

    // Each kill leaves at most the one file being written.
    std::cout << kRounds << " kills left " << leftovers << " hidden temporary files, all removed\n";
    EXPECT_LE (leftovers, kRounds);
    EXPECT_TRUE (listTemporaryNames (folder).isEmpty());
}
