#include "media/VideoSpeedBox.h"
#include "shell/InterfaceLanguage.h"

#include <gtest/gtest.h>

// The caption under both players' speed box speaks the interface language, and each
// language's word stands whole in the room the box gives it.
TEST (VideoSpeedBox, CaptionSpeaksTheInterfaceLanguageAndStandsWholeUnderTheBox)
{
    struct Case { const char* locale; const char* caption; };

    for (const auto& language : { Case { "C", "SPEED" }, Case { "es_ES.UTF-8", "VELOCIDAD" } })
    {
        installInterfaceLanguage (language.locale);
        VideoSpeedBox box;
        box.placeWithCaption (100, 50);
        auto& caption = box.caption;

        EXPECT_EQ (caption.getText(), language.caption);
        const auto room = caption.getBorderSize().subtractedFrom (caption.getLocalBounds());
        EXPECT_LE (caption.getFont().getStringWidthFloat (caption.getText()), (float) room.getWidth())
            << language.caption << " in " << room.getWidth() << " px";
        EXPECT_EQ (caption.getBounds().getCentreX(), box.getBounds().getCentreX()) << "centred under the box";
        EXPECT_GT (caption.getY(), box.getBottom()) << "below the box";
    }

    installInterfaceLanguage ("C");
}
