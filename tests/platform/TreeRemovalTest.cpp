#include "platform/TreeRemoval.h"

#include <gtest/gtest.h>

/*  deleteTree takes a tree whole and never what a link in it leads to: a link to a folder outside,
    one to a file, and one that leads nowhere go as links, wherever they stand in the tree, and a
    link given as the tree itself goes alone.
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
