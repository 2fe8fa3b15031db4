#pragma once

#include <juce_core/juce_core.h>

/*  The one way the program replaces a file it owns (settings, user files and
    their backups, presets). The new content goes to a hidden temporary file in
    the same folder (".<name>.<8 hex digits>.tmp", so no chooser or preset list
    shows it), is synced to the disk, renamed over the target in one step and the
    folder is synced after the rename. A crash or a power loss at any moment
    leaves either the old file or the new one, never a mixture; a temporary file
    left by a crash is removed by removeStaleTemporaryFiles at the next start.
*/

/** Replaces `file` with `size` bytes; creates the folder when missing. The target keeps
    its permissions. True only when the new content is in place. */
bool replaceFileSafely (const juce::File& file, const void* data, size_t size);

/** Writes the element as a document in the program's format (XML header, UTF-8, CR LF
    line ends, no DTD unless `format` says otherwise) through replaceFileSafely. */
bool writeXmlFileSafely (const juce::XmlElement& root, const juce::File& file,
                         const juce::XmlElement::TextFormat& format = {});

/** Copies a regular file of at most `maxBytes` through replaceFileSafely. */
bool copyFileSafely (const juce::File& source, const juce::File& destination,
                     juce::int64 maxBytes = 256 * 1024 * 1024);

/** When a rename is made to survive a power loss: at once, by syncing both its folders, or
    later, with every other rename on its file system, by one syncFileSystemOf. */
enum class RenameSync
{
    now,
    later
};

/** Renames `source` to `target` in one step, never over anything that stands at `target`, and
    syncs both folders as `sync` says. The move of an install step, which a kill must leave either
    undone or done: false when `target` stands, lies on another file system, or the rename failed. */
bool renameWithoutReplacing (const juce::File& source, const juce::File& target, RenameSync sync = RenameSync::now);

/** Syncs the whole file system that holds `place` (syncfs): every rename made on it so far survives
    a power loss. One call where a journal makes thousands of renames, each of which would
    otherwise sync two folders. */
bool syncFileSystemOf (const juce::File& place);

/** Whether the name has the shape of the temporary files above. */
bool isSafeWriteTemporaryName (const juce::String& fileName);

/** Deletes every temporary file that the saves of `target` made beside it (names of the shape
    above, made from `target`'s name), whatever its age: for a file that only one running program
    saves, before that program saves it. Nothing else is touched. Answers how many were deleted. */
int removeTemporaryFilesOf (const juce::File& target);

/** Deletes the temporary files of the shape above in `folder` (not in its subfolders)
    that were last written more than `minimumAge` ago, so a save running in another
    instance of the program keeps its own. Answers how many were deleted. */
int removeStaleTemporaryFiles (const juce::File& folder,
                               juce::RelativeTime minimumAge = juce::RelativeTime::minutes (1));
