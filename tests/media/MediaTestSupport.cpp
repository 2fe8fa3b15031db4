/*
 * Measures how much of a screen region shows video by sampling every fourth pixel in each
 * direction, and waits for a picture to appear or leave by capturing the display again and again
 * while pumping the message loop between looks. The two share functions return fractions from 0 to
 * 1; the waiting helpers call the caller's area function on every look, so a window that moves or
 * resizes is followed, and they judge each capture with those share functions. moveWindow runs an
 * external command and reports only whether it succeeded.
 */
#include "media/MediaTestSupport.h"

#include "support/DisplayCapture.h"
#include "support/TestSupport.h"

juce::File MediaTest::fixture (const juce::String& name)
{
    return getFixturesFolder().getChildFile ("media").getChildFile (name);
}

double MediaTest::videoShare (const juce::Image& screen, juce::Rectangle<int> area)
{
    // Clipping first keeps getPixelAt inside the image; an area lying wholly off the capture gives
    // 0 rather than a division by zero.
    area = area.getIntersection (screen.getBounds());
    if (area.isEmpty())
        return 0.0;

    int coloured = 0, counted = 0;
    // A 4-pixel grid: a 200×150 area is sampled at 50 columns by 38 rows (y = 0, 4, …, 148), 1900
    // pixels.
    for (int y = area.getY(); y < area.getBottom(); y += 4)
    {
        for (int x = area.getX(); x < area.getRight(); x += 4)
        {
            const auto pixel = screen.getPixelAt (x, y);
            ++counted;
            // The countdown's colours are saturated; its digits are white.
            if ((pixel.getSaturation() > 0.35f && pixel.getBrightness() > 0.25f) || pixel.getBrightness() > 0.9f)
                ++coloured;
        }
    }

    return counted > 0 ? (double) coloured / counted : 0.0;
}

double MediaTest::nonBlackShare (const juce::Image& picture)
{
    int lit = 0, counted = 0;
    for (int y = 0; y < picture.getHeight(); y += 4)
    {
        for (int x = 0; x < picture.getWidth(); x += 4)
        {
            ++counted;
            // Looser than videoShare: any pixel above 0.15 brightness counts, whatever its colour.
            if (picture.getPixelAt (x, y).getBrightness() > 0.15f)
                ++lit;
        }
    }

    return counted > 0 ? (double) lit / counted : 0.0;
}

double MediaTest::millisecondsUntilPictureShown (const std::function<juce::Rectangle<int>()>& area, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();

    for (;;)
    {
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        // Asked afresh on each look; an empty area, such as one not placed yet, just waits for the
        // next look.
        const auto where = area();
        if (! where.isEmpty() && nonBlackShare (captureDisplayArea (where)) > 0.5)
            return elapsed;
        // The look comes before the timeout check, so a picture present at the deadline still
        // counts; -1 tells the caller it never showed.
        if (elapsed > timeoutMs)
            return -1.0;

        // Five milliseconds of message handling between looks lets the player and windows move on
        // while this waits.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
}

static juce::Image captureWhenVideoShare (const std::function<juce::Rectangle<int>()>& area,
                                          const std::function<bool (double)>& isWanted, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        auto screen = captureDisplay();

        // The caller gets the last capture whatever ended the wait (no valid capture, the wanted
        // share, or the deadline), so it must still check the share itself.
        if (! screen.isValid() || isWanted (MediaTest::videoShare (screen, area()))
            || juce::Time::getMillisecondCounter() >= deadline)
            return screen;

        pumpMessagesFor (150);
    }
}

juce::Image MediaTest::captureWhenPictureShown (const std::function<juce::Rectangle<int>()>& area, int timeoutMs)
{
    // Above 0.8 here and below 0.3 in captureWhenPictureGone, so an area half covered by video
    // satisfies neither wait.
    return captureWhenVideoShare (area, [] (double share) { return share > 0.8; }, timeoutMs);
}

juce::Image MediaTest::captureWhenPictureGone (const std::function<juce::Rectangle<int>()>& area, int timeoutMs)
{
    return captureWhenVideoShare (area, [] (double share) { return share < 0.3; }, timeoutMs);
}

bool MediaTest::moveWindow (void* nativeHandle, int x, int y)
{
    juce::ChildProcess xdotool;
    // The X window id is the handle's integer value written in decimal.
    const auto id = juce::String ((juce::int64) (juce::pointer_sized_uint) nativeHandle);
    // With --sync the command waits for the move to happen; success needs it to start, finish
    // within 5 s and exit with code 0.
    return xdotool.start (juce::StringArray { "xdotool", "windowmove", "--sync", id, juce::String (x), juce::String (y) })
        && xdotool.waitForProcessToFinish (5000) && xdotool.getExitCode() == 0;
}
