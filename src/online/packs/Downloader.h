#pragma once

#include "online/packs/ArchiveRefusal.h"
#include "online/packs/InstallFolders.h"
#include "online/packs/KeptFiles.h"
#include "online/packs/PackList.h"

#include <atomic>
#include <functional>
#include <juce_core/juce_core.h>
#include <mutex>
#include <optional>

/** What a download thread needs of the pack row that owns it. */
class DownloaderOwner
{
public:
    virtual ~DownloaderOwner() = default;

    /** An item, with the list of what it wrote, is about to move into its place, and `copy`, the
        copy it made, into its second folder: record both, in place of any record of the item,
        before either moves, so that a kill never leaves the pack's files in place unrecorded.
        False when the record could not be written: nothing moves then. Called again without the
        copy when the copy could not be moved after all. Called on the download thread. */
    virtual bool recordInstalledItem (const InstallItem& item, const SecondCopy& copy) = 0;

    /** An item recorded by recordInstalledItem could not be moved into place after all, and what
        stood there is as it was: forget it. Called on the download thread. */
    virtual void forgetInstalledItem (const InstallItem& item) = 0;

    /** The run is about to keep something of the student's beside an item or its copy; note it in
        the record before anything moves. Called on the download thread. A run into an update's
        area never keeps anything (nothing there is the student's), so its owner need not. */
    virtual void noteKeptFile (const KeptFile& kept) { juce::ignoreUnused (kept); }

    /** The renames of a keep noted by noteKeptFile could not all be made and were undone: forget
        it. Called on the download thread. */
    virtual void forgetKeptFile (const KeptFile& kept) { juce::ignoreUnused (kept); }
};

/*  The "Download Thread" of one pack row: probes the web site, then fetches
    every item of its work list that is not installed yet and installs it.

    An archive streams in chunks into a staging folder directly inside its
    install base and is installed only when everything about it checks out: a
    2xx reply, a known length equal to the bytes read and at most twice the
    listed size plus 1 MB, bytes that end as a ZIP archive does, and ZIP
    entries whose names, decoded as the archive stores them (see
    ArchiveEntryNames), are all plain relative names (no
    absolute name, empty, "." or ".." component, or backslash, which names
    made on Windows have as "/"), plain files or folders (no link, device or
    socket), stored or Deflate-compressed and not encrypted, in an archive
    that needs no ZIP64 and has no bytes before it that its offsets do not
    count (see ArchiveDirectory), unpacking to at most 32 times the archive
    plus 16 MB.
    Only the item's own top-level entry (name, or name.ext, compared in
    composed Unicode form) is unpacked, no two of its entries may land on one
    another, each file must match its CRC-32, and it is renamed into place once
    complete, with the list of the files it wrote (name, size and CRC-32, and
    each folder its archive made). What stands in its place, in any folder,
    is judged by that list (sortByOwner): what is as this run installs it
    (what a killed run of the pack's own left) is replaced, and what is the
    student's is kept beside under a name that says so (planKeepingBeside),
    noted in the record through the owner before it moves
    (getKeptUserFiles). In an update's area nothing is the student's. A copy
    into a second folder is made in a staging folder there, its place judged
    by the same list, and renamed into place the same way, so a kill never
    leaves half a copy where the student looks. Once both places are
    cleared, the item is recorded, with its list and its copy, before either
    moves, as a journal is written before its moves: a kill leaves nothing
    of the pack's in place that the record does not list. (A kill between
    the item's rename and its copy's leaves the item recorded with its copy
    not made: nothing of the pack's is unrecorded, and the copy comes with
    the item's next version, or its next download.)
    Every refusal is written to the log with its reason. A failed item gets one
    retry per downloader; a second failure ends the run "finishedWithMissing".
    An archive refused for what it holds, rather than for how it arrived, is
    the same bytes on every try: it gets no retry and ends the run at once
    "finishedRefused" (see getRefusal); the pack cannot be installed until its
    maker makes it again. What the run installed stays recorded, with the
    copies it made in the items' second folders ("copyTo"), so that the row
    takes back the same set as a removal does. Failing to write what was
    unpacked is a fault of this machine's disk, not of the archive, and counts
    as an ordinary failure.
    Each item has a staging folder of its own, which goes after the item, and a
    killed run's when that item is next fetched or, whatever the item, once it
    has lain untouched for a day; so nothing half-installed is ever in place or
    recorded, staging does not pile up, and runs fetching different items at
    once leave each other's staging alone. A staging folder that is a link or
    not a folder is neither used nor swept, and no deletion follows a link.

    Progress, status and the finishing flag are atomics the row polls;
    `requestStop` cancels the current transfer, so a pause or quit acts
    within a second and drops the partly read item.
*/
class Downloader : public juce::Thread
{
public:
    enum class Status
    {
        running,
        finished,
        finishedWithMissing,
        finishedNoInternet,
        /** An item's archive can never be installed as it is (see getRefusal). */
        finishedRefused
    };

    struct Settings
    {
        InstallFolders folders;
        /** Probed for connectivity before any item; also decides whether http archives are allowed. */
        juce::String webSiteRoot;
        /** The plain-text log of the run; none when null. */
        juce::File logFile;
        /** Called on the download thread with a step's name at every boundary between a record
            write and a move, so that a test can stop the run there. */
        std::function<void (const juce::String& step)> stepObserver;
    };

    static constexpr int kConnectionTimeoutMs = 10000;
    static constexpr int kMaximumRedirects = 5;

    Downloader (DownloaderOwner& owner, Settings settings);
    ~Downloader() override;

    /** Replaces the work list; only while the thread is not running. */
    void setWorkList (const juce::Array<InstallItem>& items);

    /** Where the next runs install (an update's staging area, or the install folders); only while
        the thread is not running. */
    void setInstallFolders (const InstallFolders& folders);
    const juce::Array<InstallItem>& getWorkList() const { return workList; }

    /** Starts a run over the work list. */
    void startDownload();

    /** Asks the run to end now: the transfer in hand is cancelled and its item dropped. */
    void requestStop();

    Status getStatus() const { return status.load(); }

    /** MB still to fetch: the current item's unread bytes plus the later items not installed;
        -1 when no item is being fetched. */
    float getRemainingMB() const;

    /** The current item's name; empty before the first item. */
    juce::String getCurrentItemName() const;

    /** Set when the last item's archive has been read and is being installed. */
    bool isFinishing() const { return finishing.load(); }

    /** Set once an item named "Launch" has been installed and recorded. */
    bool hasRecordedLaunchItem() const { return launchRecorded.load(); }

    /** Why the run ended "finishedRefused"; read only once the thread has ended. */
    const Refusal& getRefusal() const { return refusal; }

    /** Where the student's files that stood where the last run installed now are: each
        "<name> (your own)" beside an item or a copy; read only once the thread has ended. */
    const juce::Array<juce::File>& getKeptUserFiles() const { return keptUserFiles; }

    static juce::String getStatusText (Status status);

    void run() override;

private:
    enum class Outcome
    {
        installed,
        failed,
        /** The archive arrived whole but can never be installed. */
        refused,
        stopped
    };

    bool probeWebSite (juce::FileLogger* log);
    Outcome fetchAndInstall (const InstallItem& item, bool isLast, juce::FileLogger* log);
    Outcome fetchArchive (const InstallItem& item, const juce::File& archive, juce::FileLogger* log);
    /** Unpacks the item's own entries into `unpacked`, listing in `written` each file it wrote. */
    Outcome unpackOwnEntry (const InstallItem& item, const juce::File& archive, const juce::File& unpacked,
                            juce::Array<WrittenFile>& written, juce::FileLogger* log);
    /** A copy made in the staging folder of its second folder, its place cleared. */
    struct StagedCopy
    {
        juce::File staging, staged, target;
    };

    /** Puts `staged`, unpacked and listed in `item`, into `destination`, with its copy: both
        places cleared, then the item recorded with its copy, then both renamed into place. False
        when the item could not be put in place: nothing of it is then, nor recorded. */
    bool installStaged (const InstallItem& item, const juce::File& staged, const juce::File& destination,
                        const juce::File& staging, juce::FileLogger* log);
    /** Leaves `destination` (below the folder of `key`) empty for what this run installs by `list`:
        what of the student's stands there kept beside, what of the pack's set aside into
        `staging`. False when it could not be; what of the student's was kept beside then stays
        kept, noted and told (getKeptUserFiles). */
    bool clearPlace (const juce::String& key, const juce::File& destination, const juce::Array<WrittenFile>& list,
                     const juce::File& staging);
    /** Puts what clearPlace set aside into `staging` back into the empty `destination`. */
    static void putBackSetAside (const juce::File& destination, const juce::File& staging);
    /** Renames `staged` into the cleared `destination`, making the folders on the way. False when
        it could not: what clearPlace set aside is back in place. */
    static bool moveIntoPlace (const juce::File& staged, const juce::File& destination, const juce::File& staging);
    /** Makes the copy of `item` from `staged` in the staging folder of its second folder, and
        clears the copy's place; none when the item makes no copy or it could not be made. */
    std::optional<StagedCopy> stageCopy (const InstallItem& item, const juce::File& staged, juce::FileLogger* log);
    /** Deletes an item's staging folder, then the staging root when that is empty. */
    static void removeStaging (const juce::File& staging);
    void reachStep (const juce::String& step) const;
    /** Leaves `place` holding only what is the pack's by `list`: the student's entries go beside it
        under a name that says so, noted first. False, with everything put back, when a rename
        could not be made. */
    bool keepStudentsEntriesBeside (const juce::String& key, const juce::File& place,
                                    const juce::Array<WrittenFile>& list);
    /** Notes why `item`'s archive can never be installed; answers Outcome::refused. */
    Outcome refuseArchive (const InstallItem& item, RefusalKind kind, const juce::String& reason,
                           juce::FileLogger* log);
    /** Steps `index` back for one more try of a failed item; false when it had its try. */
    bool scheduleRetry (const InstallItem& item, int& index);
    bool isArchiveUrlAllowed (const juce::String& url) const;
    void setCurrentStream (std::unique_ptr<juce::WebInputStream> stream);

    DownloaderOwner& owner;
    Settings settings;
    juce::Array<InstallItem> workList;
    juce::StringArray failedKeys;
    Refusal refusal;                // written by the run before it publishes its status
    juce::Array<juce::File> keptUserFiles; // likewise

    std::atomic<Status> status { Status::finished };
    std::atomic<int> currentIndex { -1 };
    std::atomic<bool> fetching { false };
    std::atomic<juce::int64> bytesRead { 0 };
    std::atomic<juce::int64> totalLength { -1 };
    std::atomic<bool> finishing { false };
    std::atomic<bool> launchRecorded { false };

    std::mutex streamLock;
    std::unique_ptr<juce::WebInputStream> currentStream;

    JUCE_DECLARE_NON_COPYABLE (Downloader)
};

/** The folder logs of the download manager go to: the desktop when it exists, else `fallback`. */
juce::File getDownloadLogFolder (const juce::File& fallback);

/** A URL for a log line: without its query or fragment. */
juce::String describeUrlForLog (const juce::String& url);
