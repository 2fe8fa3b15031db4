#include "online/DownloadRowText.h"

#include "gui/TranslatedSentence.h"
#include "online/packs/PackList.h"

#include <cstdio>

juce::String barWord (const juce::String& word)
{
    return juce::translate (word).toUpperCase();
}

namespace
{
/** Sizes from this many megabytes up show in whole megabytes, smaller ones in tenths. */
constexpr float kWholeMegabytesFromMB = 10.0f;

/** A size with its unit, as the bar shows it: "13 mb", "0.8 mb". */
juce::String megabytesText (const juce::String& amount)
{
    return amount + " " + TRANS ("mb");
}

/** Bar values from 1 up draw the animated bar: a full one stops just short. */
constexpr double kFullBar = 0.9999;
} // namespace

juce::String formatPackSize (float megabytes)
{
    if (megabytes >= kWholeMegabytesFromMB)
        return juce::String ((int) megabytes);

    // The sizes come cut down to tenths; rounding only undoes the float error of that cut.
    const auto tenths = juce::jmax (1, juce::roundToInt (megabytes * 10.0f));
    return juce::String (tenths / 10) + "." + juce::String (tenths % 10);
}

namespace
{
/** The paused row: what is installed out of the total it shows, the bar as full as the text says. */
RowDisplay describePausedRow (float installedMB, float shownTotalMB)
{
    RowDisplay display;
    display.primaryKind = "continue";
    display.secondaryKind = "remove";
    display.barText = formatPackSize (installedMB) + " / " + megabytesText (formatPackSize (shownTotalMB)) + " ("
                      + barWord ("PAUSED") + ")";
    display.barValue = juce::jmin (kFullBar, (double) installedMB / (double) shownTotalMB);
    return display;
}
} // namespace

RowDisplay describeRow (int state, float totalMB, float installedMB)
{
    const auto installedText = formatPackSize (installedMB);

    // A partly installed pack misses something, so the text counts some of it still to come: at
    // least a tenth in a pack small enough to show in tenths, else at least a megabyte. The bar
    // fills as far as the text says.
    const auto missing = cutToTenth (totalMB - installedMB);
    const auto packTotal = installedMB + juce::jmax (0.1f, missing);
    const auto shownTotal = packTotal < kWholeMegabytesFromMB ? packTotal : installedMB + juce::jmax (1.0f, missing);

    RowDisplay display;
    switch (state)
    {
        case partlyInstalledRow:
            display = describePausedRow (installedMB, shownTotal);
            break;

        case installedRow:
            display.primaryKind = "remove";
            display.barText = megabytesText (installedText) + " (" + barWord ("INSTALLED") + ")";
            display.barValue = kFullBar;
            break;

        case updateAvailableRow:
            // The installed version is whole: the bar is full, as the installed row's is.
            display.primaryKind = "remove";
            display.secondaryKind = "update";
            display.barText = megabytesText (installedText);
            display.barValue = kFullBar;
            display.secondaryLabel = juce::translate ("Update Available");
            display.nameSuffix = " (" + barWord ("INSTALLED") + ")";
            break;

        default:
            display.primaryKind = "download";
            display.barText = megabytesText (formatPackSize (cutToTenth (totalMB - installedMB)));
            break;
    }
    return display;
}

RowDisplay describeUpdateAwaitingSwapRow (float readyMB)
{
    return describePausedRow (readyMB, readyMB);
}

RowDisplay describeRefusedRow()
{
    RowDisplay display;
    display.barText = barWord ("CANNOT BE INSTALLED");
    return display;
}

RowDisplay describeRefusedUpdateRow (float totalMB, float installedMB)
{
    auto display = describeRow (updateAvailableRow, totalMB, installedMB);
    display.secondaryKind.clear();
    display.secondaryLabel = juce::translate ("Update Cannot Be Installed");
    return display;
}

namespace
{
juce::String describeRefusalReason (RefusalKind kind)
{
    using Kind = RefusalKind;
    switch (kind)
    {
        case Kind::unsupportedMethod: return TRANS ("Its archive is compressed in a way Vornix cannot unpack.");
        case Kind::encrypted:         return TRANS ("Its archive is encrypted.");
        case Kind::damaged:           return TRANS ("Its archive is damaged.");
        case Kind::unsafeName:        return TRANS ("Its archive holds a file name that is not safe.");
        case Kind::doubledName:       return TRANS ("Its archive holds the same name twice.");
        case Kind::specialFile:       return TRANS ("Its archive holds a link or another special file.");
        case Kind::tooLarge:          return TRANS ("Its archive is far too large once unpacked.");
        case Kind::itemMissing:       return TRANS ("Its archive lacks the files it should hold.");
        case Kind::unreadable:        break;
    }
    return TRANS ("Its archive cannot be read.");
}
} // namespace

namespace
{
/** The names of the folders that hold `files`, once each, joined by commas. */
juce::String listFolders (const juce::Array<juce::File>& files)
{
    juce::StringArray folders;
    for (const auto& file : files)
        folders.addIfNotAlreadyThere (file.getParentDirectory().getFileName());
    return folders.joinIntoString (", ");
}
} // namespace

AlertText describeRefusedPack (const juce::String& packDisplayName, RefusalKind kind,
                               const juce::Array<juce::File>& copiesThatStay)
{
    const auto keptIn = listFolders (copiesThatStay);

    AlertText text;
    text.title = translateWithName ("<pack> cannot be installed", "pack", packDisplayName);
    // One line each, as the alert's message has room for two.
    text.message = describeRefusalReason (kind) + "\n"
                   + (keptIn.isEmpty()
                          ? TRANS ("The pack's maker must make it again. Nothing of it was kept.")
                          : translateWithName ("Its maker must remake it. Its copies in <folder> stay.",
                                               "folder", keptIn));
    return text;
}

AlertText describeRefusedUpdate (const juce::String& packDisplayName, RefusalKind kind)
{
    AlertText text;
    text.title = translateWithName ("The update of <pack> cannot be installed", "pack", packDisplayName);
    text.message = describeRefusalReason (kind) + "\n"
                   + TRANS ("Its maker must make the update again. Your version stays as it was.");
    return text;
}

AlertText describeUpdateNotInstalled (const juce::String& packDisplayName, const juce::String& reason)
{
    AlertText text;
    text.title = translateWithName ("The update of <pack> cannot be installed", "pack", packDisplayName);
    text.message = reason + "\n" + TRANS ("Your version stays as it was.");
    return text;
}

AlertText describeUpdateLeftForNextStart (const juce::String& packDisplayName, const juce::String& reason)
{
    AlertText text;
    text.title = translateWithName ("The update of <pack> cannot be installed", "pack", packDisplayName);
    text.message = reason + "\n" + TRANS ("Vornix finishes the update when it starts next.");
    return text;
}

juce::String describeUndoneUpdateLabel()
{
    return juce::translate ("Update Undone, Try Again");
}

AlertText describeKeptUserFiles (const juce::String& packDisplayName, const juce::StringArray& keptNames)
{
    // The first name, and a sign that there are more: the alert has room for two lines.
    auto named = keptNames[0].quoted();
    if (keptNames.size() > 1)
        named << ", ...";

    AlertText text;
    text.title = translateWithName ("Your own files are kept beside <pack>", "pack", packDisplayName);
    text.message = TRANS ("They stood where the pack installs its own.") + "\n"
                   + translateWithName ("Now: <files>", "files", named);
    return text;
}

AlertText describeRemovedPack (const juce::String& packDisplayName, const juce::Array<juce::File>& whatStays)
{
    // The first, with the folder it is in, and a sign that there are more: the alert has room for two lines.
    auto named = whatStays[0].getFileName().quoted() + " (" + whatStays[0].getParentDirectory().getFileName() + ")";
    if (whatStays.size() > 1)
        named << ", ...";

    AlertText text;
    text.title = translateWithName ("<pack> is removed", "pack", packDisplayName);
    text.message = translateWithName ("These hold your files or changes and stay: <files>", "files", named);
    return text;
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
    auto doneText = formatMegabytes (resumed ? (float) (int) installedBefore + done : done);
    auto totalText = juce::String ((int) toFetchMB + (resumed ? (int) installedBefore : 0));

    // A download small enough to show in tenths counts what was installed before in tenths too.
    if (installedBefore + toFetchMB < kWholeMegabytesFromMB)
    {
        doneText = formatPackSize (installedBefore + done);
        totalText = formatPackSize (installedBefore + toFetchMB);
    }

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
