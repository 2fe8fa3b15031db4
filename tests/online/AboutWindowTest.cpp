/*
 * Opens the about window on a twenty-line pack list and closes it three ways: by the title bar, by
 * Escape and by its close key. The driver's callback runs inside the window's constructor and
 * checks the text, layout and scroll bar before closing; checked being true afterwards proves it
 * ran. The constructor returning within five seconds with the window hidden shows that each way of
 * closing ended it.
 */
#include "online/AboutWindow.h"
#include "shell/ModalDriver.h"
#include "shell/SettingsFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
juce::String makeLongPackList()
{
    // A header and twenty lines are more than the box shows at once, which is what makes the
    // scroll bar appear.
    auto text = juce::String ("Installed Lesson Packs\n\n");
    for (int i = 1; i <= 20; ++i)
        text << "Pack " << i << "...v1.0." << i << "\n";
    return text;
}
} // namespace

TEST (AboutWindow, ALongListScrollsReadOnlyAndEachCloseEndsTheWindow)
{
    enum class Close { titleBar, escape, closeKey };

    for (const auto how : { Close::titleBar, Close::escape, Close::closeKey })
    {
        ModalDriver driver;
        bool checked = false;
        driver.then<AboutWindow> ([&] (AboutWindow& window) {
            auto* about = window.getAboutComponent();
            auto& box = about->aboutTextEditor;
            EXPECT_EQ (box.getText(), makeLongPackList());
            EXPECT_TRUE (box.isReadOnly());
            // A typed key is sent straight to the editor to show that a read-only box ignores it.
            box.keyPressed (juce::KeyPress ('x', 0, 'x'));
            EXPECT_EQ (box.getText(), makeLongPackList()) << "the text cannot be edited";
            EXPECT_EQ (about->versionLabell.getText(), "Version " + getVersionString());
            EXPECT_EQ (about->getBounds().getWidth(), 600);
            EXPECT_EQ (about->closeButton.getPosition(), juce::Point<int> (515, 260));
            EXPECT_LE (about->closeButton.getBottom(), 300) << "the close key is not cut off";

            // A list taller than the box shows the vertical scroll bar.
            juce::ScrollBar* verticalBar = nullptr;
            // The scroll bar belongs to the editor's viewport child; the last viewport found is
            // the one checked.
            for (auto* child : box.getChildren())
                if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
                    verticalBar = &viewport->getVerticalScrollBar();
            ASSERT_NE (verticalBar, nullptr);
            EXPECT_TRUE (verticalBar->isVisible());
            if (how == Close::titleBar)
                saveScreenshot (window, "about_window");
            checked = true;

            switch (how)
            {
                case Close::titleBar: window.closeButtonPressed(); break;
                case Close::escape: static_cast<juce::Component&> (window).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); break;
                case Close::closeKey: about->closeButton.triggerClick(); break;
            }
        });

        const auto started = juce::Time::getMillisecondCounter();
        std::unique_ptr<AboutWindow> window;
        window = std::make_unique<AboutWindow> (makeLongPackList(), nullptr);
        EXPECT_TRUE (checked);
        EXPECT_FALSE (window->isVisible()) << "hidden when the constructor returns";
        // Unsigned compare: the counter difference is a uint32.
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u);
    }
}
