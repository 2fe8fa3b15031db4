#pragma once

#include "online/packs/InstallFolders.h"
#include "online/packs/KeptFiles.h"
#include "online/packs/WrittenFiles.h"

#include <functional>
#include <map>
#include <juce_core/juce_core.h>
#include <optional>
#include <unordered_map>
#include <vector>

/** Called with a step's name at every boundary between steps of a pack's journal that write the
    record or move files, so that a test can stop the program there. */
using PackUpdateStepObserver = std::function<void (const juce::String& step)>;

/*  The renames of one pack's journal, a swap's or a removal's: between the install folders
    ("installed") and the areas of the one update folder that the journal's record names
    (`.vornix-update/<pack>/<id>/<area>`, see PackAreas), or within the install folders to keep
    something of the student's beside a place of the pack and to give it its name back. Each
    is read from and written to the record, made in order at most once, and undone the last
    first.

    A journal is only as good as the file it was read from, which a student may edit by hand: a
    move is made or undone only when `accepts` does, the journal's one acceptance rule.

    Message thread.
*/
class PackJournal
{
public:
    /** Hashes a String for the journal's look-ups, whose keys are long paths with long common
        beginnings that ordered comparison would read again and again. */
    struct StringHash
    {
        size_t operator() (const juce::String& text) const noexcept { return text.hash(); }
    };

    /** One rename, below the folder of one install key in two areas. */
    struct Move
    {
        juce::String key, fromArea, fromPath, toArea, toPath;
        /** A required move's source must be there: the journal cannot go on without it. */
        bool required = false;
        /** The item a removal's move serves: a move of it that cannot be made leaves that item
            whole. Empty for a swap's moves and for a name given back. */
        juce::String item;

        static std::optional<Move> read (const juce::XmlElement& element);
        std::unique_ptr<juce::XmlElement> makeElement() const;
    };

    /** The moves a journal's record element holds, in order. */
    static juce::Array<Move> readMoves (const juce::XmlElement& journal);
    static void writeMoves (juce::XmlElement& journal, const juce::Array<Move>& moves);

    /** `observer` is read at each step, so it may be set after the journal is made. */
    PackJournal (const InstallFolders& folders, const juce::String& packName, const juce::String& areaId,
                 const PackUpdateStepObserver& observer);

    /** Where a side of a move lies; a null File where it cannot lie inside its folder. */
    juce::File resolve (const juce::String& area, const juce::String& key, const juce::String& path) const;

    /** The journal's one acceptance rule. A move between an area and the install folders is
        accepted only where its installed side is an item's place or own copy (isPlaceOfThePack),
        never a "(your own)" name or a path inside an item, at the same path in the area. A move
        within the install folders only keeps an entry of such a place beside it, at its path in
        the "(your own)" folder beside the place, or gives a "(your own)" thing its name back: a
        place of the pack's, or one that `noted` records as kept. The places are those of
        `recordItem` (the installed version) and `newItem` (an update's new version). */
    bool accepts (const Move& move, const juce::XmlElement* recordItem, const juce::XmlElement* newItem,
                  const juce::Array<KeptFile>& noted) const;

    /** The index of the first move the rule refuses, or -1. */
    int findRefused (const juce::Array<Move>& moves, const juce::XmlElement* recordItem,
                     const juce::XmlElement* newItem, const juce::Array<KeptFile>& noted) const;

    /** The moves of a journal, resolved once, and which of them are made: judged from what stands
        on disk, so after a kill too. */
    class Progress
    {
    public:
        Progress (const PackJournal& journal, const juce::Array<Move>& moves);

        /** Whether move `index` is made, judged by where it went: its target stands as the move
            left it (never before an earlier move empties it): in an area, or at a name kept beside,
            which only the journal fills, whatever stands at its source again; at a place anyone may
            take (an item's place, a name given back), with its source gone. Or its target went on
            with a later move that is made. */
        bool isDone (int index) const;

        /** Makes move `index`: true when made, or when its source is gone and it is not required.
            Its rename survives a power loss once syncRenames has run; a move that takes an item or
            copy whole between the install folders and an area syncs what came before it and itself,
            so what was kept beside it is on the disk before it goes, and it before what follows. */
        bool make (int index) const;

        /** Makes every rename so far survive a power loss: one sync of each install folder's file
            system, where two folder syncs a rename would cost thousands. Before the record is told
            that the moves are made. */
        void syncRenames() const;

    private:
        struct Sides
        {
            juce::File from, to;
            bool required, whole;
            /** Nothing but this move puts anything at its target. */
            bool targetIsTheJournals;
        };
        juce::Array<juce::File> bases;
        std::vector<Sides> sides;
        mutable bool renamedSinceSync = false;
        /** The moves from, and to, each place (full paths). */
        std::unordered_map<juce::String, std::vector<int>, StringHash> movesFrom, movesTo;
    };

    /** Moves a made move's target back to its source, where that is free. */
    void undo (const Move& move) const;

    /** Makes the moves that are not done yet, in order, each told as "moved <index>". Answers the
        index of the first that cannot be made, or -1 once all are done. */
    int performAll (const juce::Array<Move>& moves) const;

    /** Tells the step observer that `step` is reached. */
    void reachStep (const juce::String& step) const;

private:
    /** Whether `folder`, on the way to a side, is a link; asked once per folder. */
    bool isLinkOnTheWay (const juce::File& folder) const;

    const InstallFolders folders;
    const juce::String packName, areaId;
    const PackUpdateStepObserver& stepObserver;
    /** Each side resolved once, from its folder's resolution: a journal of many moves below the
        same folders would otherwise ask again and again whether a folder on the way is a link. */
    mutable std::unordered_map<juce::String, juce::File, StringHash> resolved;
    enum class FolderOnTheWay
    {
        absent,
        link,
        other
    };
    mutable std::unordered_map<juce::String, FolderOnTheWay, StringHash> foldersOnTheWay;
};

/** Whether `place`, in the install folders, is an item's place or own copy of `recordItem` (the
    installed version: its copy while the pack's own, see InstalledItemPlace::locateOwnCopy) or of
    `newItem` (an update's new version, its copy's place wherever that is). What a journal may move
    into an area or out of one (see PackJournal::accepts). */
bool isPlaceOfThePack (const juce::File& place, const juce::XmlElement* recordItem, const juce::XmlElement* newItem,
                       const InstallFolders& folders);

/** The keeps the record's root notes for `packName` (KeptFiles) that may take their names back:
    those noted with the mark their kept name carries, and those noted before marks were recorded
    beside a place of the pack's record item (an item's, or its copy's). Any other row no keep of
    the pack made, and renames nothing. */
juce::Array<KeptFile> readKeepsToGiveBack (const juce::XmlElement& root, const juce::String& packName,
                                           const InstallFolders& folders);

/** The moves of a journal as its plan makes them, with what of the student's they keep beside. */
class JournalPlan
{
public:
    explicit JournalPlan (const InstallFolders& foldersToUse) : folders (foldersToUse) {}

    /** Adds a move between two areas at the same `path` below the folder of `key`; `item` as
        Move::item. */
    void moveBetweenAreas (const juce::String& key, const juce::String& path, const juce::String& fromArea,
                           const juce::String& toArea, bool required = false, const juce::String& item = {});

    /** Keeps beside `place` (below the folder of `key`) what `contents`, as sortByOwner sorted it,
        names the student's (planKeepingBeside): one move per rename, and the kept thing noted.
        Answers whether the place is left holding only the pack's; false when it was the student's
        whole and goes to its "(your own)" name itself. */
    bool keepStudentsEntriesBeside (const juce::String& key, const juce::File& place, const ItemContents& contents,
                                    const juce::String& item = {});

    /** Adds a move that gives `kept` its name back, made where that name is free by then. */
    void giveNameBack (const KeptFile& kept);

    juce::Array<PackJournal::Move> moves;
    /** What the moves keep beside: where each goes ("path") and where it stood ("for"). */
    juce::Array<KeptFile> kept;

    /** The path of `file` below the folder of `key`, as a move names it. */
    juce::String pathBelow (const juce::String& key, const juce::File& file) const;

private:
    const InstallFolders folders;
    juce::StringArray takenNames;
};

/** What the student is told of a journal's move that cannot be made or is refused: the name of
    what it moves. */
juce::String describeMoveFailure (const PackJournal::Move& move);
