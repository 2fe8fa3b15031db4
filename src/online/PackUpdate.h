#pragma once

#include "online/DownloadRecord.h"
#include "online/InstallFolders.h"

#include <juce_core/juce_core.h>

/*  An update of an installed pack, from the click on UPDATE until the new
    version is installed whole or given up. The installed version's items that
    the new pack list no longer names with the same address ("replaced") are
    set aside, moved into a folder beside the install folders
    (InstallFolders::forSetAside), never deleted, while a run of the update
    fetches: so an update whose archive can never install puts the installed
    version back byte for byte, and a run that the network or a pause cuts
    short puts back each replaced item whose new version has not arrived, so
    the student keeps every lesson until CONTINUE fetches the rest.

    The record holds the update (kPendingUpdateTag), so it lasts across download
    windows and starts of the program; the files are the record's to find, and
    nothing is moved while the pack's download thread runs. Message thread.
*/
class PackUpdate
{
public:
    /** `pack` is the server's pack element the update installs. */
    PackUpdate (DownloadRecord& record, const juce::XmlElement& pack, const InstallFolders& folders);

    /** Whether an update of the pack is pending in the record. */
    bool isPending() const;

    /** Starts the update to `pack`, or carries a pending one on to it: the recorded items it no
        longer lists become replaced items (an item an earlier run of the update installed is
        simply deleted), and each is set aside. */
    void begin();

    /** Before a run of a pending update: sets aside each replaced item that lies in its place. */
    void setAsideReplacedItems();

    /** After a run of a pending update that was cut short, or on opening the window after a
        killed run: each replaced item whose place is empty goes back into it, unrecorded, so the
        next run fetches its new version. */
    void putBackWherePlacesAreEmpty();

    /** The new version is installed whole: the set-aside items go and the update ends. */
    void complete();

    /** The update can never install: what it installed goes, with its copies, every replaced item
        goes back into its place and its record, and the record is at the installed version again. */
    void abandon();

private:
    struct ReplacedItem;
    juce::Array<ReplacedItem> readReplacedItems() const;
    void removeSetAsideFolders();

    DownloadRecord& record;
    const juce::XmlElement& pack;
    const juce::String packName;
    const InstallFolders folders;
    const InstallFolders setAside;

    JUCE_DECLARE_NON_COPYABLE (PackUpdate)
};
