/*
 * Builds the text and bar value of a pack's row, and the title and message of the alerts around
 * installing, updating and removing, from states, sizes and outcomes alone. describeRow picks a
 * RowDisplay by PackRowState, and the other row builders start from it or from the paused layout.
 * Sizes pass through formatPackSize, in tenths or whole megabytes, so that every state of a row
 * shows the same figure. describeProgress recomputes the bar during a download. The alert builders
 * join translated lines with newlines and end with where the student's own files are, through
 * listPlacesAsFound.
 */
#include "online/DownloadRowText.h"

#include "gui/TranslatedSentence.h"
#include "online/PlacesAsFound.h"
#include "online/packs/PackList.h"

#include <cmath>
#include <cstdio>

juce::String barWord (const juce::String& word)
{
    // Translates first and then upper-cases, so the translated text is upper-cased too.
    return juce::translate (word).toUpperCase();
}

namespace
{
/** Sizes from this many megabytes up show in whole megabytes, smaller ones in tenths. */
constexpr float kWholeMegabytesFromMB = 10.0f;

/** A size with its unit, as the bar shows it: "13 mb", "0.8 mb". */
juce::String megabytesText (const juce::String& amount)
{
    // The unit is translated apart from the amount.
    return amount + " " + TRANS ("mb");
}

/** Bar values from 1 up draw the animated bar: a full one stops just short. */
constexpr double kFullBar = 0.9999;
} // namespace

// Examples: 13.7 gives "13", cut rather than rounded; 0.84 gives 8 tenths, "0.8"; 0.02 rounds to 0
// tenths and is raised to 1, "0.1".
juce::String formatPackSize (float megabytes)
{
    if (megabytes >= kWholeMegabytesFromMB)
        return juce::String ((int) megabytes);

    // The sizes come cut down to tenths; rounding only undoes the float error of that cut.
    const auto tenths = juce::jmax (1, juce::roundToInt (megabytes * 10.0f));
    // Integer division and remainder write the tenths without float formatting: 67 tenths gives
    // "6" and "7", so "6.7".
    return juce::String (tenths / 10) + "." + juce::String (tenths % 10);
}

// Example: a total of 5.3 and 5.2 installed give 53 − 52 = 1 tenth, so 0.1. An installed size
// above the total gives 0.
float getMissingMB (float totalMB, float installedMB)
{
    // Both are counted in tenths: their float difference can fall a hair below the tenth it is.
    const auto tenths = juce::roundToInt (totalMB * 10.0f) - juce::roundToInt (installedMB * 10.0f);
    return (float) juce::jmax (0, tenths) / 10.0f;
}

namespace
{
/** The paused row: what is installed out of the total it shows, the bar as full as the text says. */
RowDisplay describePausedRow (float installedMB, float shownTotalMB)
{
    // Example: 2.0 installed of 4.0 gives "2.0 / 4.0 mb (PAUSED)" and a bar of 0.5. A total of 0
    // or less draws the full bar, and the bar is never above kFullBar.
    RowDisplay display;
    display.primaryKind = "continue";
    display.secondaryKind = "remove";
    display.barText = formatPackSize (installedMB) + " / " + megabytesText (formatPackSize (shownTotalMB)) + " ("
                      + barWord ("PAUSED") + ")";
    display.barValue = shownTotalMB > 0.0f ? juce::jmin (kFullBar, (double) installedMB / (double) shownTotalMB) : kFullBar;
    return display;
}
} // namespace

// Any state other than the three handled, notInstalledRow included, shows a download key and the
// size still missing, with barValue left at 0.
RowDisplay describeRow (int state, float totalMB, float installedMB)
{
    const auto installedText = formatPackSize (installedMB);

    RowDisplay display;
    switch (state)
    {
        case partlyInstalledRow:
            // Out of the pack's size as the window shows it in every other state: what is still to
            // come is what is missing, however little that is.
            display = describePausedRow (installedMB, totalMB);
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
            display.barText = megabytesText (formatPackSize (getMissingMB (totalMB, installedMB)));
            break;
    }
    return display;
}

// The ready size serves as both installed and total, so the bar is full and the text reads, for
// example, "4.2 / 4.2 mb (PAUSED)".
RowDisplay describeUpdateAwaitingSwapRow (float readyMB)
{
    return describePausedRow (readyMB, readyMB);
}

// No keys are set and barValue stays 0: only the text shows.
RowDisplay describeRefusedRow()
{
    RowDisplay display;
    display.barText = barWord ("CANNOT BE INSTALLED");
    return display;
}

RowDisplay describeRemovalUnderWayRow()
{
    RowDisplay display;
    display.primaryKind = "remove";
    display.barText = barWord ("REMOVED AT NEXT START");
    return display;
}

// Starts from the update row and clears only its update key, keeping the remove key, the full bar
// and the name suffix.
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
    // unreadable breaks out to the generic line after the switch, as does any value the switch
    // does not name.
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
/** `lead`, then where the student finds their files, one place a line. */
juce::String tellWhereTheyAre (const juce::String& lead, const juce::Array<juce::File>& places,
                               const InstallFolders& folders)
{
    return lead + "\n" + TRANS ("You find them here:") + "\n" + listPlacesAsFound (places, folders);
}
} // namespace

namespace
{
/** Why a removal took nothing or was left to the next start, and which of the two. */
juce::String describeRemovalLeftUndone (const RemovalOutcome& removal)
{
    // The failure text comes first, then a line for whichever of the two undone results it was.
    return removal.failure + "\n"
           + (removal.result == RemovalOutcome::Result::nothingRemoved
                  ? TRANS ("Nothing of it was removed.")
                  : TRANS ("Vornix finishes removing it when it starts next."));
}

bool isLeftUndone (const RemovalOutcome& removal)
{
    return removal.result == RemovalOutcome::Result::nothingRemoved
           || removal.result == RemovalOutcome::Result::finishesAtNextStart;
}
} // namespace

// Builds the lines in order: the reason; then the undone text, or the retry line for a removal
// that took only part; then the student's places, or, for a whole removal that kept none of them,
// that nothing was kept. Each of these paths adds the line about the maker exactly once.
AlertText describeRefusedPack (const juce::String& packDisplayName, RefusalKind kind, const RemovalOutcome& removal,
                               const InstallFolders& folders)
{
    AlertText text;
    text.title = translateWithName ("<pack> cannot be installed", "pack", packDisplayName);
    juce::StringArray lines { describeRefusalReason (kind) };
    const bool removedWhole = removal.result == RemovalOutcome::Result::removed;
    if (isLeftUndone (removal))
        lines.add (TRANS ("The pack's maker must make it again.") + "\n" + describeRemovalLeftUndone (removal));
    else if (! removedWhole)
        lines.add (TRANS ("The pack's maker must make it again. Vornix could not remove all of what arrived, "
                          "and what it could not stays. Press Remove to try again."));
    if (removal.studentsPlaces.isEmpty())
    {
        if (removedWhole)
            lines.add (TRANS ("The pack's maker must make it again. Nothing of it was kept."));
    }
    else
    {
        lines.add (tellWhereTheyAre (removedWhole ? TRANS ("The pack's maker must make it again. Your own files stay.")
                                                  : TRANS ("Your own files and changes stay."),
                                     removal.studentsPlaces, folders));
    }
    text.message = lines.joinIntoString ("\n");
    return text;
}

AlertText describeRefusedUpdate (const juce::String& packDisplayName, RefusalKind kind)
{
    AlertText text;
    // Needs no removal outcome, since the installed version is left in place.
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

AlertText describeKeptUserFiles (const juce::String& packDisplayName, const juce::Array<juce::File>& keptPlaces,
                                 const InstallFolders& folders)
{
    AlertText text;
    text.title = translateWithName ("Your own files are kept beside <pack>", "pack", packDisplayName);
    text.message = tellWhereTheyAre (TRANS ("They stood where the pack installs its own."), keptPlaces, folders);
    return text;
}

// The title follows each of the four results. A whole removal adds no line of its own, so its
// message is empty unless files of the student's stay.
AlertText describeRemovedPack (const juce::String& packDisplayName, const RemovalOutcome& removal,
                               const InstallFolders& folders)
{
    using Result = RemovalOutcome::Result;
    AlertText text;
    switch (removal.result)
    {
        case Result::removed:
            text.title = translateWithName ("<pack> is removed", "pack", packDisplayName);
            break;
        case Result::partlyRemoved:
            text.title = translateWithName ("<pack> is not wholly removed", "pack", packDisplayName);
            break;
        case Result::nothingRemoved:
            text.title = translateWithName ("<pack> is not removed", "pack", packDisplayName);
            break;
        case Result::finishesAtNextStart:
            text.title = translateWithName ("Removing <pack> is not finished", "pack", packDisplayName);
            break;
    }

    juce::StringArray lines;
    if (removal.result == Result::partlyRemoved)
        lines.add (TRANS ("Vornix could not remove all of it, and what it could not stays installed. Press Remove to try again."));
    else if (isLeftUndone (removal))
        lines.add (describeRemovalLeftUndone (removal));
    if (! removal.studentsPlaces.isEmpty())
        lines.add (tellWhereTheyAre (TRANS ("Your own files and changes stay."), removal.studentsPlaces, folders));
    text.message = lines.joinIntoString ("\n");
    return text;
}

// False only for a whole removal that left no places, the one case where describeRemovedPack
// writes an empty message.
bool isRemovalWorthTelling (const RemovalOutcome& removal)
{
    return removal.result != RemovalOutcome::Result::removed || ! removal.studentsPlaces.isEmpty();
}

AlertText describeFinishedAtStart (const juce::String& packDisplayName, StartNotice::Kind kind,
                                   const juce::Array<juce::File>& studentsPlaces, const InstallFolders& folders,
                                   bool finishedInRun, bool partlyRemoved)
{
    const bool removed = kind == StartNotice::Kind::removed;
    AlertText text;
    // Any kind other than removed is titled as a finished update.
    text.title = ! removed      ? translateWithName ("The update of <pack> is finished", "pack", packDisplayName)
                 : partlyRemoved ? translateWithName ("<pack> is not wholly removed", "pack", packDisplayName)
                                 : translateWithName ("<pack> is removed", "pack", packDisplayName);
    juce::StringArray lines;
    // A run that had already finished the work itself leaves out the line about being cut short.
    if (! finishedInRun)
        lines.add (removed ? TRANS ("Removing it was cut short. Vornix finished it as it started.")
                           : TRANS ("The update was cut short. Vornix finished it as it started."));
    if (removed && partlyRemoved)
        lines.add (TRANS ("Vornix could not remove all of it, and what it could not stays installed. Press Remove to try again."));
    if (! studentsPlaces.isEmpty())
        lines.add (tellWhereTheyAre (removed ? TRANS ("Your own files and changes stay.")
                                             : TRANS ("Your own files are kept beside the pack."),
                                     studentsPlaces, folders));
    text.message = lines.joinIntoString ("\n");
    return text;
}

// Examples: 59 gives "59 Sec"; 60 and 119 both give "2 Min"; 120 gives "3 Min".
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
    // %.6g leaves no trailing zeros, so 12 prints as "12" and gains ".0", while 3.4 stays "3.4".
    return result.containsChar ('.') ? result : result + ".0";
}

// Example: 20 MB to fetch, 15 still to come, not resumed, 10000 ms elapsed. done is 5.0, the bar
// is 0.25, the rate is 0.0005 MB per ms, so 30000 ms remain, and the text reads "5.0 / 20 mb (30
// Sec)".
ProgressDisplay describeProgress (float toFetchMB, float remainingMB, float resumedInstalledMB, bool resumed,
                                  juce::uint32 elapsedMs)
{
    ProgressDisplay display;
    const auto done = cutToTenth (toFetchMB - remainingMB);
    // Until something has arrived, changed stays false and the row keeps what it shows.
    if (done <= 0.0f)
        return display;

    display.changed = true;
    const auto installedBefore = resumed ? resumedInstalledMB : 0.0f;
    // A resumed download adds the whole megabytes installed before: 12.7 installed with 1.5 done
    // gives 12 + 1.5, "13.5".
    auto doneText = formatMegabytes (resumed ? (float) (int) installedBefore + done : done);
    // The pack's size as the row shows it before and after: what was installed and what is fetched
    // come to it (to the tenth, which the float sum may miss by a hair).
    const auto totalText = formatPackSize (std::round ((installedBefore + toFetchMB) * 10.0f) / 10.0f);

    // A download small enough to show in tenths counts what was installed before in tenths too.
    if (installedBefore + toFetchMB < kWholeMegabytesFromMB)
        doneText = formatPackSize (installedBefore + done);

    // More arrived than was to be fetched, so the bar switches to the animated FINISHING one, with
    // a value above 1.
    if (toFetchMB - done < 0.0f)
    {
        display.barValue = 1.1;
        display.barText = barWord ("FINISHING");
        return display;
    }

    display.barValue = (double) (installedBefore + done) / (double) (installedBefore + toFetchMB);
    // elapsedMs is raised to at least 1 so the division never fails. done is above 0 here, so the
    // rate is never 0 either.
    const auto rate = (double) done / (double) juce::jmax ((juce::uint32) 1, elapsedMs);
    // The milliseconds left are cut to whole numbers, then to whole seconds.
    const auto seconds = (int) ((juce::int64) ((double) remainingMB / rate) / 1000);
    display.barText = doneText + " / " + megabytesText (totalText) + " (" + formatRemainingTime (seconds) + ")";
    return display;
}
