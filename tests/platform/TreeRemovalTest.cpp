#include "platform/TreeRemoval.h"
#include "support/ForeignNames.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

/*  deleteTree takes a tree whole and never what a link in it leads to: a link to a folder outside,
    one to a file, and one that leads nowhere go as links, wherever they stand in the tree, and a
    link given as the tree itself goes alone. Names that are no UTF-8 go as any other, a tree deeper
    than the open-file limit goes whole, and what cannot go makes it answer false.
*/
namespace
{
struct Scene
{
    Scene()
    {
        outside.getChildFile ("Thesis.odt").create();
        tree.getChildFile ("Slide 1/Deep/Slide.png").create();
        tree.getChildFile ("Slide 2").createDirectory();
        // The framework makes a link from what it leads to.
        outside.createSymbolicLink (tree.getChildFile ("Slide 1/to outside"), true);
        outside.getChildFile ("Thesis.odt").createSymbolicLink (tree.getChildFile ("to the thesis"), true);
        root.getChildFile ("gone").createSymbolicLink (tree.getChildFile ("Slide 2/to nowhere"), true);
    }

    ~Scene() { root.deleteRecursively(); }

    juce::File root = juce::File::createTempFile ("vornix-tree");
    juce::File outside = root.getChildFile ("Outside");
    juce::File tree = root.getChildFile ("Area");
};
} // namespace

TEST (TreeRemovalTest, ATreeGoesWholeAndNothingALinkInItLeadsTo)
{
    Scene scene;
    for (const auto* link : { "Slide 1/to outside", "to the thesis", "Slide 2/to nowhere" })
        ASSERT_TRUE (scene.tree.getChildFile (link).isSymbolicLink()) << link;

    EXPECT_TRUE (deleteTree (scene.tree));
    EXPECT_FALSE (scene.tree.exists() || scene.tree.isSymbolicLink());
    EXPECT_TRUE (scene.outside.getChildFile ("Thesis.odt").existsAsFile());
    EXPECT_TRUE (deleteTree (scene.tree)) << "nothing there is nothing left";
}

TEST (TreeRemovalTest, ALinkGivenAsTheTreeGoesAlone)
{
    Scene scene;
    const auto link = scene.root.getChildFile ("Area link");
    ASSERT_TRUE (scene.outside.createSymbolicLink (link, true));

    EXPECT_TRUE (deleteTree (link));
    EXPECT_FALSE (link.isSymbolicLink());
    EXPECT_TRUE (scene.outside.getChildFile ("Thesis.odt").existsAsFile());
}

namespace
{
/** Lowers the soft limit of open files to a desktop session's while it lives. */
class ScopedOpenFileLimit
{
public:
    explicit ScopedOpenFileLimit (rlim_t limit)
    {
        ::getrlimit (RLIMIT_NOFILE, &saved);
        auto lowered = saved;
        lowered.rlim_cur = std::min (limit, saved.rlim_max);
        applied = ::setrlimit (RLIMIT_NOFILE, &lowered) == 0 && lowered.rlim_cur == limit;
    }

    ~ScopedOpenFileLimit() { ::setrlimit (RLIMIT_NOFILE, &saved); }

    bool isApplied() const { return applied; }

private:
    rlimit saved {};
    bool applied = false;
};

/** A chain of `depth` folders below `top`, made one inside the other without long paths. */
bool makeChain (const juce::File& top, int depth)
{
    int folder = ::open (top.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && folder >= 0; ++i)
    {
        const auto* name = i % 3 == 0 ? "d" : (i % 3 == 1 ? "\xe9" : "\x80");
        const int inner = ::mkdirat (folder, name, 0755) == 0 ? ::openat (folder, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        // A file beside the way down, at every level.
        const int file = ::openat (folder, "note", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file >= 0)
            ::close (file);
        ::close (folder);
        folder = inner;
    }
    if (folder < 0)
        return false;
    ::close (folder);
    return true;
}
} // namespace

TEST (TreeRemovalTest, ATreeDeeperThanTheOpenFileLimitGoesWhole)
{
    Scene scene;
    const auto deep = scene.root.getChildFile ("Deep");
    ASSERT_TRUE (deep.createDirectory());
    ASSERT_TRUE (makeChain (deep, 1500));

    ScopedOpenFileLimit limit (1024);
    ASSERT_TRUE (limit.isApplied());
    EXPECT_TRUE (deleteTree (deep));
    EXPECT_FALSE (deep.exists());
}

TEST (TreeRemovalTest, NamesThatAreNoUtf8GoAsAnyOther)
{
    Scene scene;
    const DiskPath tree (scene.tree);
    for (const auto& name : getForeignNames())
    {
        ASSERT_TRUE (makeFileNamed (tree, name.bytes, "x")) << name.what;
        ASSERT_TRUE (makeFolderNamed (tree, name.bytes + " folder")) << name.what;
        ASSERT_TRUE (makeFileNamed (tree.getChild (name.bytes + " folder"), name.bytes, "y")) << name.what;
    }

    EXPECT_TRUE (deleteTree (scene.tree));
    EXPECT_FALSE (scene.tree.exists());
}

TEST (TreeRemovalTest, AFolderThatCannotBeReadStaysAndTheAnswerSaysSo)
{
    Scene scene;
    const auto closed = scene.tree.getChildFile ("Slide 1/Deep");
    closed.getChildFile ("My note.txt").replaceWithText ("note");
    ASSERT_EQ (::chmod (closed.getFullPathName().toRawUTF8(), 0), 0);
    {
        ScopedPermissionsBindThisThread permissions;
        ASSERT_TRUE (permissions.isBinding());
        EXPECT_FALSE (deleteTree (scene.tree));
    }
    ::chmod (closed.getFullPathName().toRawUTF8(), 0755);
    EXPECT_TRUE (closed.getChildFile ("My note.txt").existsAsFile());
    EXPECT_FALSE (scene.tree.getChildFile ("Slide 2").exists()) << "the rest is gone";
    EXPECT_TRUE (scene.outside.getChildFile ("Thesis.odt").existsAsFile());
}
