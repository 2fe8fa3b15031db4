/*
 * Tests folder listing, path handling and tree walking against a temporary folder whose names are
 * partly not UTF-8. ListingScene builds that tree, holding files, folders and links, and deletes
 * it when destroyed. Its find method locates a listed entry by its raw name bytes. The tests list
 * the scene's folder and compare each entry's bytes, text, kind and juce::File mapping. They also
 * check that listings of unreadable, missing or non-folder paths are never reported whole. Finally
 * they exercise DiskPath's byte and text conversions, and a walk through a 300-level chain that
 * visits every folder and sums the sizes of regular files.
 */
#include "platform/FolderListing.h"
#include "support/ForeignNames.h"
#include "platform/TreeRemoval.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

/*  A listing gives each entry the bytes of its name, its text only through the checked
    conversion, a juce::File only for a UTF-8 name, its kind without following a link, and
    whether the folder was read whole.
*/
namespace
{
// Holds one file per foreign name, plus five more entries made in the constructor. That is why the
// listing must hold getForeignNames().size() + 5 entries.
struct ListingScene
{
    ListingScene()
    {
        folder.createDirectory();
        for (const auto& name : getForeignNames())
            makeFileNamed (path, name.bytes, name.what);
        makeFolderNamed (path, "Bass \xe9t\xe9");
        folder.getChildFile ("Plain.syn").replaceWithText ("plain");
        folder.getChildFile ("Plain folder").createDirectory();
        // createSymbolicLink is called on the target. So "to a folder" points at "Plain folder",
        // and "to nowhere" points at "gone", which is never created, leaving that link dangling.
        folder.getChildFile ("Plain folder").createSymbolicLink (folder.getChildFile ("to a folder"), true);
        folder.getChildFile ("gone").createSymbolicLink (folder.getChildFile ("to nowhere"), true);
    }

    ~ListingScene() { deleteTree (folder); }

    // Compares raw name bytes, not text. It returns a pointer into the listing, valid only while
    // that listing lives, and nullptr when no entry matches.
    const FolderEntry* find (const FolderListing& listing, const std::string& name) const
    {
        for (const auto& entry : listing.entries)
            if (entry.name == name)
                return &entry;
        return nullptr;
    }

    // createTempFile only picks an unused name; the constructor makes it a folder. path is
    // declared after folder, so it is built from folder once folder is initialised.
    juce::File folder = juce::File::createTempFile ("vornix-listing");
    DiskPath path { folder };
};
} // namespace

TEST (FolderListingTest, EachEntryComesWithItsBytesItsCheckedTextAndItsKind)
{
    ListingScene scene;
    const auto listing = listFolder (scene.folder);
    EXPECT_TRUE (listing.isWhole);
    EXPECT_FALSE (listing.namesAreAllUtf8());
    EXPECT_EQ (listing.entries.size(), getForeignNames().size() + 5);

    for (const auto& name : getForeignNames())
    {
        SCOPED_TRACE (name.what);
        const auto* entry = scene.find (listing, name.bytes);
        ASSERT_NE (entry, nullptr);
        // A foreign name maps to no juce::File, yet reading through its bytes finds the contents
        // makeFileNamed wrote, name.what.
        EXPECT_FALSE (entry->isUtf8());
        EXPECT_EQ (entry->kind, EntryKind::file);
        EXPECT_EQ (entry->getText(), juce::String (juce::CharPointer_UTF8 (name.shownAs.c_str())));
        EXPECT_EQ (entry->locateIn (scene.folder), juce::File()) << "no juce::File names it";
        EXPECT_EQ (readFileAt (scene.path.getChild (entry->name)), std::string (name.what)) << "its bytes do";
    }

    const auto* foreignFolder = scene.find (listing, "Bass \xe9t\xe9");
    ASSERT_NE (foreignFolder, nullptr);
    EXPECT_EQ (foreignFolder->kind, EntryKind::folder);
    EXPECT_EQ (foreignFolder->getText(), juce::String (juce::CharPointer_UTF8 ("Bass \xc3\x9at\xc3\x9a")));

    const auto* plain = scene.find (listing, "Plain.syn");
    ASSERT_NE (plain, nullptr);
    EXPECT_TRUE (plain->isUtf8());
    EXPECT_EQ (plain->locateIn (scene.folder), scene.folder.getChildFile ("Plain.syn"));

    for (const auto* link : { "to a folder", "to nowhere" })
    {
        const auto* entry = scene.find (listing, link);
        ASSERT_NE (entry, nullptr) << link;
        EXPECT_EQ (entry->kind, EntryKind::link) << link;
    }
    // Following the links: the link to a folder reports folder, the dangling link reports other,
    // and a folder that is not a link stays folder.
    EXPECT_EQ (findKindFollowingLink (scene.path, *scene.find (listing, "to a folder")), EntryKind::folder);
    EXPECT_EQ (findKindFollowingLink (scene.path, *scene.find (listing, "to nowhere")), EntryKind::other);
    EXPECT_EQ (findKindFollowingLink (scene.path, *scene.find (listing, "Plain folder")), EntryKind::folder);
}

TEST (FolderListingTest, AFolderThatCannotBeReadIsNeverTakenForAnEmptyOne)
{
    ListingScene scene;
    const auto closed = scene.folder.getChildFile ("Plain folder");
    closed.getChildFile ("My note.txt").replaceWithText ("note");
    // With mode 0 the folder cannot be read, so the listing must say it is not whole rather than
    // pass for an empty folder. The mode is restored to 0755 so that deleteTree in the destructor
    // can remove it.
    ASSERT_EQ (::chmod (closed.getFullPathName().toRawUTF8(), 0), 0);
    {
        ScopedPermissionsBindThisThread permissions;
        ASSERT_TRUE (permissions.isBinding());
        const auto listing = listFolder (closed);
        EXPECT_FALSE (listing.isWhole);
        EXPECT_TRUE (listing.entries.empty());
    }
    ::chmod (closed.getFullPathName().toRawUTF8(), 0755);

    // A missing path and a regular file are also reported as not whole.
    EXPECT_FALSE (listFolder (scene.folder.getChildFile ("missing")).isWhole);
    EXPECT_FALSE (listFolder (scene.folder.getChildFile ("Plain.syn")).isWhole);
    // The folder with the foreign name is empty but readable: no entries, and the listing is
    // whole.
    EXPECT_FALSE (listFolder (DiskPath::fromBytes (scene.path.getBytes() + "/Bass \xe9t\xe9")).entries.size());
    EXPECT_TRUE (listFolder (DiskPath::fromBytes (scene.path.getBytes() + "/Bass \xe9t\xe9")).isWhole);
}

TEST (FolderListingTest, APathKeepsItsBytesAndBecomesAFileOnlyWhenItIsUtf8)
{
    // getChild appends "/" and the raw child bytes. toFile gives an empty juce::File when the
    // bytes are not UTF-8, while the text comes from the checked conversion.
    const auto folder = DiskPath::fromBytes ("/home/student/Presets");
    const auto foreign = folder.getChild ("Caf\xe9.syn");
    EXPECT_EQ (foreign.getBytes(), "/home/student/Presets/Caf\xe9.syn");
    EXPECT_FALSE (foreign.isUtf8());
    EXPECT_EQ (foreign.toFile(), juce::File());
    EXPECT_EQ (foreign.getNameText(), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\x9a.syn")));
    EXPECT_EQ (foreign.getText(), juce::String (juce::CharPointer_UTF8 ("/home/student/Presets/Caf\xc3\x9a.syn")));

    const auto plain = folder.getChild ("~Bass.syn");
    EXPECT_EQ (plain.toFile().getFullPathName(), "/home/student/Presets/~Bass.syn");
    // A UTF-8 path converts to a juce::File and back to an equal DiskPath.
    EXPECT_EQ (DiskPath (plain.toFile()), plain);
}

TEST (FolderListingTest, AWalkVisitsATreeOfAnyDepthWithOneFolderOpen)
{
    ListingScene scene;
    auto deep = scene.path;
    // Builds 300 nested folders with alternating names. Together with the scene's two other
    // folders, the walk must count 302.
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_TRUE (makeFolderNamed (deep, i % 2 == 0 ? "d" : "\xe9"));
        deep = deep.getChild (i % 2 == 0 ? "d" : "\xe9");
    }
    ASSERT_TRUE (makeFileNamed (deep, "bottom", "12345"));

    int folders = 0;
    juce::int64 bytes = 0;
    // The callback returns true to keep walking, and visitTree is expected to return true.
    EXPECT_TRUE (visitTree (scene.path, [&] (const DiskPath&, const FolderEntry& entry, const struct stat& status) {
        folders += entry.isFolder() ? 1 : 0;
        // Only regular files add to the byte count: "plain" and "12345" give 5 each, and each
        // foreign file adds the length of its contents.
        bytes += S_ISREG (status.st_mode) ? (juce::int64) status.st_size : 0;
        return true;
    }));
    EXPECT_EQ (folders, 302); // the deep chain, "Plain folder" and "Bass ete"
    juce::int64 expectedBytes = 5 + 5; // "plain", "12345"
    for (const auto& name : getForeignNames())
        expectedBytes += (juce::int64) std::strlen (name.what);
    EXPECT_EQ (bytes, expectedBytes);
}
