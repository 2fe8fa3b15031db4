/*
 * Checks that the factory, given no shell, returns a MissingVideoPlayer that tracks loaded paths,
 * hides on request and paints a light message in its middle.
 */
#include "media/DemonstrationPlayer.h"
#include "media/MissingVideoPlayer.h"

#include <gtest/gtest.h>

// Without a shell the factory gives the stand-in, which loads only files that
// exist and says so where the video would play.
TEST (DemonstrationPlayer, StandInLoadsOnlyExistingFilesAndSaysTheVideoIsMissing)
{
    auto player = createDemonstrationPlayer (nullptr, 1);
    ASSERT_NE (player, nullptr);
    auto* standIn = dynamic_cast<MissingVideoPlayer*> (player.get());
    ASSERT_NE (standIn, nullptr);

    juce::TemporaryFile video (".mp4");
    ASSERT_TRUE (video.getFile().replaceWithText ("not a video"));

    standIn->loadVideoIfExists (video.getFile().getFullPathName(), false);
    EXPECT_EQ (standIn->getLoadedPath(), video.getFile().getFullPathName());

    // A missing path clears the path loaded before rather than keeping it.
    standIn->loadVideoIfExists (video.getFile().getSiblingFile ("absent.mp4").getFullPathName(), true);
    EXPECT_TRUE (standIn->getLoadedPath().isEmpty());

    player->setBounds (0, 0, 645, 527);
    player->setVisible (true);
    player->hidePanel();
    EXPECT_FALSE (player->isVisible());

    juce::Image image (juce::Image::RGB, 645, 527, true);
    juce::Graphics g (image);
    // The panel is hidden by now, yet painting it directly still draws its message.
    player->paintEntireComponent (g, false);
    int lightPixels = 0;
    // Samples a 245 x 27 band around the centre (322, 263) of the 645 x 527 image, 6615 pixels in
    // all.
    for (int y = 250; y < 277; ++y)
        for (int x = 200; x < 445; ++x)
            lightPixels += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT (lightPixels, 100) << "the message is drawn in the middle";
}
