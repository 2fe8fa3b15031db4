#pragma once

#include <juce_core/juce_core.h>
#include <optional>

/*  The lesson-pack list the web service sends: a root, one child per pack
    ("name", "displayName", "version", "minimumVornixVersion", "description"),
    install groups ("dir", "path") and install items ("name", "url", "size" in
    MB, "makeDir", "copyTo", "fileExtension"). Levels are walked by child
    position, never by element name.

    Server text never chooses where we write or delete: a pack is usable only
    when its name, every item's name, makeDir and fileExtension are single safe
    path components, every group's path is relative with safe components, and
    every dir (and copyTo) is one of the four install-folder keys.
*/

/** The built-in pack: it is never listed as a download and never announced. */
constexpr const char* kBuiltInPackName = "Brimvale";

/** Server sizes are multiplied by this wherever they are summed, recorded or compared. */
constexpr float kSizeAllowance = 1.04f;

/** Bytes per megabyte when sizes are compared with downloaded bytes. */
constexpr double kBytesPerMegabyte = 1000000.0;

/** A file a pack wrote as its archive gave it: its path below the folder that holds the item
    (starting with the item's installed name, parts joined by "/"), its size and its CRC-32; or a
    folder its archive made (`isFolder`, empty or not), which has no size or CRC-32. */
struct WrittenFile
{
    juce::String path;
    juce::int64 size = 0;
    juce::uint32 crc = 0;
    bool isFolder = false;
};

/** One install item as the download thread works on it. */
struct InstallItem
{
    juce::String name, url, dir, path, makeDir, copyTo, fileExtension;
    /** Server size in MB times kSizeAllowance. */
    float size = 0.0f;
    bool alreadyInstalled = false;
    /** The files the install wrote, in its place and in its copy alike; none before it is installed,
        and for an item found on disk rather than installed. */
    std::optional<juce::Array<WrittenFile>> writtenFiles;

    /** The installed file or folder's name (makeInstalledName). */
    juce::String getInstalledName() const;
};

/** The name an item stands under in its place: `name`, or name + "." + `fileExtension`. */
juce::String makeInstalledName (const juce::String& name, const juce::String& fileExtension);

/** What tells a copy as the pack made it from one the student has changed since: its bytes, and
    the latest modification time of it or of anything in it. */
struct CopyFingerprint
{
    juce::int64 bytes = 0;
    juce::int64 modifiedMs = 0;

    /** The fingerprint of a file, or of a folder and everything in it (links are not followed). */
    static CopyFingerprint of (const juce::File& copy);

    bool operator== (const CopyFingerprint& other) const
    {
        return bytes == other.bytes && modifiedMs == other.modifiedMs;
    }
};

/** The copy an installed item made in its second folder ("copyTo"). */
struct SecondCopy
{
    bool made = false;
    /** Nothing stood where the copy went: the copy is the pack's own and goes with the pack. A
        copy written over a file, or into a folder, that stood there may hold the user's files. */
    bool whereNothingStood = false;
    /** The copy as it was made, so a copy the student has changed since is never taken away. */
    std::optional<CopyFingerprint> fingerprint;
};

/** A name from the server that can only name one visible entry directly inside a folder: a safe
    path component that does not start with a dot (hidden entries and our staging folder). */
bool isSafeInstallName (const juce::String& text);

/** Empty, or components joined by "/" that are each safe path components. */
bool isSafeRelativePath (const juce::String& text);

/** One of "library", "documents", "globalPresets", "globalPresetsPC64". */
bool isKnownInstallKey (const juce::String& key);

/** Whether every name, path and key of a pack element is safe as described above. */
bool isSafePack (const juce::XmlElement& pack);

/** The packs of a list that get a row: safe, and not the built-in pack. */
juce::Array<const juce::XmlElement*> getDownloadablePacks (const juce::XmlElement& listRoot);

/** The element's "size" as a float, 0 when missing. */
float getSizeAttribute (const juce::XmlElement& element);

/** `megabytes` cut down to a multiple of 0.1, in single precision; held within +-1e8 MB, 0 for NaN. */
float cutToTenth (float megabytes);

/** The sum of the pack's item sizes times kSizeAllowance, cut down to a tenth. */
float getTotalSizeMB (const juce::XmlElement& pack);

/** The size of the pack's items that `counts` takes (each named by its place in the work list
    of makeInstallItems), reckoned as getTotalSizeMB reckons all of them: the listed sizes summed,
    then times kSizeAllowance, then cut down to a tenth. So all the items come to the total
    exactly, which a sum of sizes that each carry the allowance can miss by a tenth. */
float getSizeOfItemsMB (const juce::XmlElement& pack, const std::function<bool (int itemIndex)>& counts);

/** The work list of a pack: one InstallItem per item of every group, in order; `isRecorded`
    answers the already-installed flag from (dir, path, name). */
juce::Array<InstallItem> makeInstallItems (
    const juce::XmlElement& pack,
    const std::function<bool (const juce::String& dir, const juce::String& path, const juce::String& name)>& isRecorded);
