#pragma once

#include "online/packs/ArchiveRefusal.h"
#include "online/packs/InstallFolders.h"
#include "online/packs/RemovalOutcome.h"
#include "online/packs/StartNotices.h"

#include <juce_core/juce_core.h>

/*  What a pack row shows, as pure functions of its state and sizes, so the
    texts can be checked without a window. Bar values outside 0..1 make the
    look and feel draw its animated bar.
*/

/** The row states. */
enum PackRowState
{
    notInstalledRow = 0,
    partlyInstalledRow = 1,
    installedRow = 2,
    updateAvailableRow = 3
};

struct RowDisplay
{
    juce::String primaryKind, secondaryKind;
    juce::String barText;
    double barValue = 0.0;
    juce::String secondaryLabel;
    /** Appended to the display name: " (INSTALLED)" in the update state. */
    juce::String nameSuffix;
};

/** The row of a pack of `totalMB` in `state`, of which `installedMB` is installed: the installed
    and update rows show what is installed, the partly installed one what is installed out of the
    pack's size, and the others what is still to come (getMissingMB), each in tenths as
    formatPackSize writes them. */
RowDisplay describeRow (int state, float totalMB, float installedMB);

/** An update that has every item in place or staged and waits only for its swap (a run was cut
    short there): paused, as a partly installed pack is, but with nothing of it still to come.
    `readyMB` is the size of what is ready. */
RowDisplay describeUpdateAwaitingSwapRow (float readyMB);

/** A pack whose download was refused, for as long as its window is open: nothing of it is
    installed and no key is offered, since fetching the same archive again cannot help. */
RowDisplay describeRefusedRow();

/** A pack whose removal the record holds under way (its commit could not be saved): its items are
    out of their places already and the next start finishes removing it. REMOVE finishes it now,
    should the record take it. */
RowDisplay describeRemovalUnderWayRow();

/** An installed pack whose update was refused, for as long as its window is open: the installed
    version as the update state shows it, but with no UPDATE key, and a label that says why. */
RowDisplay describeRefusedUpdateRow (float totalMB, float installedMB);

/** An alert's title and message. */
struct AlertText
{
    juce::String title, message;
};

/** What the student is told of a pack that can never be installed as it is: its name, the
    reason in a few words, that its maker must make it again, and what the removal of what arrived
    did (`removal`): none of it kept; or, where it could not take all of it, that Remove is offered
    again; or that nothing was removed, or that the next start finishes removing it, and why; then
    where the student finds their own files that stay (as describePlaceAsFound names them in
    `folders`), one place a line. */
AlertText describeRefusedPack (const juce::String& packDisplayName, RefusalKind kind, const RemovalOutcome& removal,
                               const InstallFolders& folders);

/** What the student is told of an update of an installed pack that can never be installed as it
    is: the reason, that its maker must make the update again, and that their version stays. */
AlertText describeRefusedUpdate (const juce::String& packDisplayName, RefusalKind kind);

/** What the student is told of an update that this machine could not put in place (a folder it
    cannot use, a file it cannot move, a record it cannot write): why, and that their version stays. */
AlertText describeUpdateNotInstalled (const juce::String& packDisplayName, const juce::String& reason);

/** What the student is told of an update that could neither be put in place nor undone (the
    record could not be written): why, and that the next start of the program finishes it. */
AlertText describeUpdateLeftForNextStart (const juce::String& packDisplayName, const juce::String& reason);

/** The label of an installed pack whose update a start of the program had to undo after a kill,
    until UPDATE is tried again. */
juce::String describeUndoneUpdateLabel();

/** What the student is told when a download or an update kept files of theirs that stood where the
    pack's go: where they find them now (`keptPlaces`, as describePlaceAsFound names them in
    `folders`), one place a line. */
AlertText describeKeptUserFiles (const juce::String& packDisplayName, const juce::Array<juce::File>& keptPlaces,
                                 const InstallFolders& folders);

/** What the student is told after REMOVE (`removal`): that all of the pack went; or what a
    removal could not move stays installed and Remove is offered again; or that nothing was removed,
    and why; or that the next start finishes removing it, and why; then where they find the files of
    theirs or their changes that stay (as describePlaceAsFound names them in `folders`), one place a
    line. */
AlertText describeRemovedPack (const juce::String& packDisplayName, const RemovalOutcome& removal,
                               const InstallFolders& folders);

/** Whether REMOVE has anything to tell the student: all but a whole removal that left nothing of theirs. */
bool isRemovalWorthTelling (const RemovalOutcome& removal);

/** What the student is told at a start, once, of a pack's update or removal that a kill had cut
    short and the start finished, or that the run before had finished (`finishedInRun`) but was
    killed before its alert had been shown: that it is done (for a removal that could not take
    every item, `partlyRemoved`, that what it could not stays installed), that it was cut short
    where it was, and where they find the files of theirs that it kept beside the pack or left
    (`studentsPlaces`), one place a line. */
AlertText describeFinishedAtStart (const juce::String& packDisplayName, StartNotice::Kind kind,
                                   const juce::Array<juce::File>& studentsPlaces, const InstallFolders& folders,
                                   bool finishedInRun = false, bool partlyRemoved = false);

/** What is still to come of a pack of `totalMB` of which `installedMB` is installed, both in tenths
    as the row counts them: their difference in tenths, never below 0. */
float getMissingMB (float totalMB, float installedMB);

/** "59 Sec" below a minute, else whole minutes plus one ("2 Min" for 60 seconds). */
juce::String formatRemainingTime (int seconds);

/** A pack's size as the row shows it: whole megabytes from 10 MB up ("13"), tenths below ("0.8",
    "6.7"). Never "0": every item of a pack is an archive with bytes, so a size that was cut down
    to nothing shows as "0.1". */
juce::String formatPackSize (float megabytes);

/** Six significant digits, ".0" appended to a whole number ("12.0", "3.4"). */
juce::String formatMegabytes (float megabytes);

struct ProgressDisplay
{
    /** False while nothing has arrived yet: the row keeps what it shows. */
    bool changed = false;
    double barValue = 0.0;
    juce::String barText;
};

/** The bar during a download: `toFetchMB` of this download, `remainingMB` still to come,
    `resumedInstalledMB` the installed size of a download continued from the partly installed
    state (0 otherwise), `elapsedMs` since the start. */
ProgressDisplay describeProgress (float toFetchMB, float remainingMB, float resumedInstalledMB, bool resumed,
                                  juce::uint32 elapsedMs);

/** An upper-cased translated word of the bar ("PREPARING", "PAUSED", ...). */
juce::String barWord (const juce::String& word);
