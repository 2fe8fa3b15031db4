#include "online/DownloadRowText.h"

#include "online/PackList.h"

#include <cstdio>

juce::String barWord (const juce::String& word)
{
    return juce::translate (word).toUpperCase();
}

namespace
{
/** A size in whole megabytes with its unit, as the bar shows it: "13 mb". */
juce::String megabytesText (const juce::String& amount)
{
    return amount + " " + TRANS ("mb");
}
} // namespace

RowDisplay describeRow (int state, float totalMB, float installedMB)
{
    const auto wholeInstalled = juce::String ((int) installedMB);
    const auto remaining = juce::jmax (1.0f, cutToTenth (totalMB - installedMB));
    const auto partial = (double) installedMB / (double) (installedMB + remaining);

    RowDisplay display;
    switch (state)
    {
        case partlyInstalledRow:
            display.primaryKind = "continue";
            display.secondaryKind = "remove";
            display.barText = wholeInstalled + " / " + megabytesText (juce::String ((int) (installedMB + remaining))) + " ("
                              + barWord ("PAUSED") + ")";
            display.barValue = partial;
            break;

        case installedRow:
            display.primaryKind = "remove";
            display.barText = megabytesText (wholeInstalled) + " (" + barWord ("INSTALLED") + ")";
            display.barValue = 0.9999;
            break;

        case updateAvailableRow:
            display.primaryKind = "remove";
            display.secondaryKind = "update";
            display.barText = megabytesText (wholeInstalled);
            display.barValue = partial;
            display.secondaryLabel = juce::translate ("Update Available");
            display.nameSuffix = " (" + barWord ("INSTALLED") + ")";
            break;

        default:
            display.primaryKind = "download";
            display.barText = megabytesText (juce::String ((int) cutToTenth (totalMB - installedMB)));
            break;
    }
    return display;
}

juce::String formatRemainingTime (int seconds)
{
    if (seconds < 60)
        return juce::String (seconds) + " " + TRANS ("Sec");
    return juce::String (seconds / 60 + 1) + " " + TRANS ("Min");
}

juce::String formatMegabytes (float megabytes)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.6g", (double) megabytes);
    juce::String result (text);
    return result.containsChar ('.') ? result : result + ".0";
}

ProgressDisplay describeProgress (float toFetchMB, float remainingMB, float resumedInstalledMB, bool resumed,
                                  juce::uint32 elapsedMs)
{
    ProgressDisplay display;
    const auto done = cutToTenth (toFetchMB - remainingMB);
    if (done <= 0.0f)
        return display;

    display.changed = true;
    const auto installedBefore = resumed ? resumedInstalledMB : 0.0f;
    const auto doneText = formatMegabytes (resumed ? (float) (int) installedBefore + done : done);
    const auto totalText = juce::String ((int) toFetchMB + (resumed ? (int) installedBefore : 0));

    if (toFetchMB - done < 0.0f)
    {
        display.barValue = 1.1;
        display.barText = barWord ("FINISHING");
        return display;
    }

    display.barValue = (double) (installedBefore + done) / (double) (installedBefore + toFetchMB);
    const auto rate = (double) done / (double) juce::jmax ((juce::uint32) 1, elapsedMs);
    const auto seconds = (int) ((juce::int64) ((double) remainingMB / rate) / 1000);
    display.barText = doneText + " / " + megabytesText (totalText) + " (" + formatRemainingTime (seconds) + ")";
    return display;
}
