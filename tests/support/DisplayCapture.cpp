/*
 * Copies pixels of the X root window into a juce::Image. Each call opens its own display
 * connection, reads the area with XGetImage and unpacks every pixel through the visual's red,
 * green and blue masks; captureDisplay asks for the whole screen.
 */
#include "support/TestSupport.h"
#include "support/DisplayCapture.h"

// Kept apart from the test files: the X headers define names that clash with the test framework's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// Counts the zero bits below a mask's lowest set bit, which is the shift that moves that channel
// down to bit 0. A mask of 0xff0000 gives 16, and a zero mask gives 0.
int shiftOf (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}
} // namespace

juce::Image captureDisplay()
{
    return captureDisplayArea ({});
}

juce::Image captureDisplayArea (juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    const auto root = DefaultRootWindow (display);
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, root, &attributes);

    const juce::Rectangle<int> screen (attributes.width, attributes.height);
    // An empty area means the whole screen; any other is cut to the screen, so an area lying
    // wholly off it ends empty and yields a null image.
    area = area.isEmpty() ? screen : area.getIntersection (screen);
    juce::Image image;

    if (area.isEmpty())
    {
        XCloseDisplay (display);
        return image;
    }

    if (auto* xImage = XGetImage (display, root, area.getX(), area.getY(), (unsigned int) area.getWidth(),
                                  (unsigned int) area.getHeight(), AllPlanes, ZPixmap))
    {
        // Only a visual with all three masks is unpacked; otherwise the image stays null.
        if (xImage->red_mask != 0 && xImage->green_mask != 0 && xImage->blue_mask != 0)
        {
            const int redShift = shiftOf (xImage->red_mask), greenShift = shiftOf (xImage->green_mask),
                      blueShift = shiftOf (xImage->blue_mask);
            image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < area.getHeight(); ++y)
            {
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    const auto value = XGetPixel (xImage, x, y);
                    pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((value & xImage->red_mask) >> redShift),
                                                               (juce::uint8) ((value & xImage->green_mask) >> greenShift),
                                                               (juce::uint8) ((value & xImage->blue_mask) >> blueShift)));
                }
            }
        }

        XDestroyImage (xImage);
    }

    XCloseDisplay (display);
    return image;
}
