#include "online/packs/Downloader.h"

#include "online/packs/ArchiveDirectory.h"
#include "online/packs/InstalledItemPlace.h"
#include "online/packs/PackOwnership.h"
#include "platform/SafeFileWriter.h"
#include "platform/PlatformFolders.h"
#include "shared/ServiceAddresses.h"

#include <set>
#include <zlib.h>

namespace
{
constexpr int kChunkBytes = 64 * 1024;
constexpr juce::int64 kLengthAllowanceBytes = 1000000;
constexpr juce::int64 kUnpackFactor = 32;
constexpr juce::int64 kUnpackAllowanceBytes = 16 * 1000 * 1000;
constexpr int kMaximumEntries = 100000;
/** Where what stood of the pack's in an item's place goes, inside the item's staging folder. */
constexpr const char* kSetAsideName = "replaced";

void writeLog (juce::FileLogger* log, const juce::String& line)
{
    if (log != nullptr)
        log->logMessage (line);
}

bool isPrivateHeader (const juce::String& key)
{
    const auto lower = key.toLowerCase();
    return lower.contains ("cookie") || lower.contains ("authorization") || lower.contains ("token");
}

juce::String getHeader (const juce::StringPairArray& headers, const juce::String& key)
{
    for (const auto& name : headers.getAllKeys())
        if (name.equalsIgnoreCase (key))
            return headers[name].trim();
    return {};
}

/** The absolute address a "Location" header names, relative to the address that sent it. */
juce::String resolveRedirect (const juce::String& address, const juce::String& location)
{
    if (location.contains ("://"))
        return location;

    const auto origin = address.upToFirstOccurrenceOf ("://", true, false)
                        + address.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    if (location.startsWithChar ('/'))
        return origin + location;
    return address.upToFirstOccurrenceOf ("?", false, false).upToLastOccurrenceOf ("/", true, false) + location;
}

/** An entry of the item's own: its index, the same in juce::ZipFile and ArchiveDirectory, and
    the name it unpacks under. */
struct OwnEntry
{
    int index;
    juce::String name;

    bool isFolder() const { return name.endsWithChar ('/'); }
};

/** Why an archive, or an entry of it, cannot be installed; an empty reason when it can. */
struct ArchiveFault
{
    RefusalKind kind = RefusalKind::unreadable;
    juce::String reason;

    bool exists() const { return reason.isNotEmpty(); }
};

/** The item's own entries when every entry of the archive may be unpacked; else why not. */
struct EntryJudgement
{
    juce::Array<OwnEntry> ownEntries;
    ArchiveFault refusal;
};

/** Why an entry, unpacked under `name` (which ends in "/" for a folder), cannot be unpacked as the
    plain file or folder it must be: a method the framework would inflate as Deflate, encryption it
    knows nothing of, a Unix file type (a link, device or socket) it would unpack as an empty file,
    or a folder that holds data, which would be made empty and its bytes lost; the archive
    contradicts itself there, as a damaged one does. None when it can. */
ArchiveFault findUnpackingFault (const ArchiveDirectoryEntry& entry, const juce::String& name)
{
    if (entry.isEncrypted())
        return { RefusalKind::encrypted, "is encrypted" };
    if (! entry.hasSupportedMethod())
        return { RefusalKind::unsupportedMethod, "is compressed with " + entry.getMethodName() + ", which cannot be unpacked" };
    if (const auto type = entry.describeSpecialFileType(); type.isNotEmpty())
        return { RefusalKind::specialFile, "is " + type };
    if (name.endsWithChar ('/') && entry.uncompressedSize > 0)
        return { RefusalKind::damaged, "is a folder that holds " + juce::String (entry.uncompressedSize) + " bytes" };
    return {};
}

/** The item's own entry was not found: which name was looked for, and the first few names the
    archive holds at its top, as they were read, so that its maker can see the two differ. */
juce::String describeMissingItem (const juce::String& ownName, const juce::StringArray& topLevelNames, int namesToTell)
{
    auto reason = "the item's entry " + ownName.quoted() + " is missing; the archive holds ";
    if (topLevelNames.isEmpty())
        return reason + "nothing";

    juce::StringArray told;
    for (int i = 0; i < juce::jmin (namesToTell, topLevelNames.size()); ++i)
        told.add (topLevelNames[i].quoted());
    if (topLevelNames.size() > namesToTell)
        told.add ("...");
    return reason + told.joinIntoString (", ");
}

/** Why two of the entries would land on one another (a name given twice, or both to a file and
    to a folder); empty when none would. */
juce::String findNameClash (const juce::Array<OwnEntry>& entries)
{
    std::set<juce::String> files, folders;
    for (const auto& entry : entries)
    {
        const auto path = entry.isFolder() ? entry.name.dropLastCharacters (1) : entry.name;
        for (auto slash = path.indexOfChar ('/'); slash >= 0; slash = path.indexOfChar (slash + 1, '/'))
            folders.insert (path.substring (0, slash));

        if (entry.isFolder())
            folders.insert (path);
        else if (! files.insert (path).second)
            return path.quoted() + " appears twice";
    }

    for (const auto& file : files)
        if (folders.count (file) > 0)
            return file.quoted() + " is both a file and a folder";
    return {};
}

/** Judges every entry of `zip` before anything is written, from the bytes of `directory`, which
    must be the directory the framework read: every stored name decodes to the name it reports. */
EntryJudgement judgeEntries (juce::ZipFile& zip, const std::vector<ArchiveDirectoryEntry>& directory,
                             const juce::String& ownName, juce::int64 limit)
{
    EntryJudgement judgement;
    auto refuse = [&judgement] (RefusalKind kind, const juce::String& reason) {
        judgement.ownEntries.clear();
        judgement.refusal = { kind, reason };
        return judgement;
    };

    if ((int) directory.size() != zip.getNumEntries())
        return refuse (RefusalKind::unreadable, "the archive's directory cannot be read");

    constexpr int kTopLevelNamesTold = 3;
    juce::StringArray topLevelNames; // one more than are told, to tell that there are more
    juce::int64 declared = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        const auto& stored = directory[(size_t) i];
        if (juce::String::fromUTF8 (stored.name.bytes.data(), (int) stored.name.bytes.size()) != entry->filename)
            return refuse (RefusalKind::unreadable, "the archive's directory cannot be read");
        if (isArchiveRootEntry (stored.name))
            continue;

        const auto name = stored.decodeName();
        if (! name.has_value() || ! isSafeArchiveEntryName (*name))
            return refuse (RefusalKind::unsafeName, "unsafe entry " + entry->filename.quoted());

        const auto unpackedName = juce::String::fromUTF8 (name->data(), (int) name->size());
        if (const auto fault = findUnpackingFault (stored, unpackedName); fault.exists())
            return refuse (fault.kind, unpackedName.quoted() + " " + fault.reason);

        declared += juce::jmax ((juce::int64) 0, entry->uncompressedSize);
        // The list and the archive may spell the same name in different Unicode forms.
        const auto topLevelName = unpackedName.upToFirstOccurrenceOf ("/", false, false);
        if (topLevelName == ownName)
            judgement.ownEntries.add ({ i, unpackedName });
        else if (topLevelNames.size() <= kTopLevelNamesTold)
            topLevelNames.addIfNotAlreadyThere (topLevelName);
    }

    if (judgement.ownEntries.isEmpty())
        return refuse (RefusalKind::itemMissing, describeMissingItem (ownName, topLevelNames, kTopLevelNamesTold));
    if (declared > limit)
        return refuse (RefusalKind::tooLarge, "too large");
    if (const auto clash = findNameClash (judgement.ownEntries); clash.isNotEmpty())
        return refuse (RefusalKind::doubledName, clash);
    return judgement;
}

constexpr int kStagingAttempts = 3;

juce::String makeItemKey (const InstallItem& item)
{
    return item.dir + "\n" + item.path + "\n" + item.name;
}

/** The item's own folder under the staging root: the same for every run, a plain name whatever the item is called. */
juce::String makeStagingName (const InstallItem& item)
{
    return "item-" + juce::String::toHexString (makeItemKey (item).hashCode64());
}

bool createStagingFolder (const juce::File& staging)
{
    // Another run may remove the shared staging root, once it is empty, between the
    // moment it is made here and the moment the item's folder is made in it.
    for (int attempt = 0; attempt < kStagingAttempts; ++attempt)
        if (staging.createDirectory())
            return true;
    return false;
}
} // namespace

juce::File getDownloadLogFolder (const juce::File& fallback)
{
    const auto desktop = getDesktopFolder();
    return desktop.isDirectory() ? desktop : fallback;
}

juce::String describeUrlForLog (const juce::String& url)
{
    return url.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
}

//==============================================================================
Downloader::Downloader (DownloaderOwner& ownerToUse, Settings settingsToUse)
    : juce::Thread ("Download Thread"), owner (ownerToUse), settings (std::move (settingsToUse))
{
}

Downloader::~Downloader()
{
    requestStop();
    stopThread (2000);
}

void Downloader::setWorkList (const juce::Array<InstallItem>& items)
{
    jassert (! isThreadRunning());
    workList = items;
}

void Downloader::setInstallFolders (const InstallFolders& folders)
{
    jassert (! isThreadRunning());
    settings.folders = folders;
}

void Downloader::startDownload()
{
    jassert (! isThreadRunning());
    status = Status::running;
    finishing = false;
    currentIndex = -1;
    startThread();
}

void Downloader::requestStop()
{
    signalThreadShouldExit();
    const std::lock_guard<std::mutex> lock (streamLock);
    if (currentStream != nullptr)
        currentStream->cancel();
}

void Downloader::setCurrentStream (std::unique_ptr<juce::WebInputStream> stream)
{
    std::unique_ptr<juce::WebInputStream> previous;
    {
        const std::lock_guard<std::mutex> lock (streamLock);
        previous = std::move (currentStream);
        currentStream = std::move (stream);
        if (currentStream != nullptr && threadShouldExit())
            currentStream->cancel();
    }
}

float Downloader::getRemainingMB() const
{
    if (! fetching.load())
        return -1.0f;

    const auto index = currentIndex.load();
    const auto total = totalLength.load();
    float remaining = (float) ((double) (total - bytesRead.load()) / kBytesPerMegabyte);
    if (total < 0)
        remaining = (float) ((double) (-1 - bytesRead.load()) / kBytesPerMegabyte);

    for (int i = index + 1; i < workList.size(); ++i)
        if (! workList.getReference (i).alreadyInstalled)
            remaining += workList.getReference (i).size;
    return remaining;
}

juce::String Downloader::getCurrentItemName() const
{
    const auto index = currentIndex.load();
    if (index < 0 || index >= workList.size())
        return {};
    return workList.getReference (index).name;
}

juce::String Downloader::getStatusText (Status value)
{
    switch (value)
    {
        case Status::running:             return "running";
        case Status::finishedWithMissing: return "finishedWithMissing";
        case Status::finishedNoInternet:  return "finishedNoInternet";
        case Status::finishedRefused:     return "finishedRefused";
        case Status::finished:            break;
    }
    return "finished";
}

bool Downloader::isArchiveUrlAllowed (const juce::String& url) const
{
    const auto scheme = url.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    if (! url.contains ("://"))
        return false;
    if (scheme == "https")
        return true;
    // Plain http only reaches a service on this machine, and only while the site is one too.
    return scheme == "http" && isLoopbackAddress (url) && isLoopbackAddress (settings.webSiteRoot);
}

//==============================================================================
void Downloader::run()
{
    std::unique_ptr<juce::FileLogger> log;
    if (settings.logFile != juce::File())
        log = std::make_unique<juce::FileLogger> (settings.logFile, "Downloader");

    writeLog (log.get(), "run");
    bool missing = false;
    bool refused = false;
    refusal = {};
    keptUserFiles.clear();

    // A run killed during a download leaves its item's staging folder behind; one whose item
    // the list no longer names would never be fetched, and so cleared, again.
    const auto now = juce::Time::getCurrentTime();
    for (const auto& base : settings.folders.getBases())
    {
        const auto sweep = removeAbandonedStaging (base, now);
        if (sweep.refusal.isNotEmpty())
            writeLog (log.get(), "staging left alone: " + getStagingFolder (base).getFullPathName() + " " + sweep.refusal);
        else if (sweep.removed > 0)
            writeLog (log.get(), "removed abandoned staging: " + juce::String (sweep.removed));
    }

    if (! probeWebSite (log.get()))
    {
        writeLog (log.get(), "finish");
        status = Status::finishedNoInternet;
        return;
    }

    for (int index = 0; index < workList.size() && ! threadShouldExit(); ++index)
    {
        currentIndex = index;
        const auto& item = workList.getReference (index);
        writeLog (log.get(), "index: " + juce::String (index));

        if (item.alreadyInstalled)
        {
            writeLog (log.get(), "already installed");
            continue;
        }

        writeLog (log.get(), "installing " + item.name + " - " + describeUrlForLog (item.url));
        const auto outcome = fetchAndInstall (item, index == workList.size() - 1, log.get());

        if (outcome == Outcome::stopped)
        {
            writeLog (log.get(), "break");
            break;
        }
        // The pack cannot be installed without this item, so nothing more of it is fetched.
        if (outcome == Outcome::refused)
        {
            refused = true;
            break;
        }
        if (outcome == Outcome::failed && ! scheduleRetry (item, index))
            missing = true;
    }

    fetching = false;
    writeLog (log.get(), "finish");
    status = refused ? Status::finishedRefused : missing ? Status::finishedWithMissing : Status::finished;
}

Downloader::Outcome Downloader::refuseArchive (const InstallItem& item, RefusalKind kind,
                                               const juce::String& reason, juce::FileLogger* log)
{
    writeLog (log, "Uncompress failed: " + reason);
    refusal = { item.name, kind, reason };
    return Outcome::refused;
}

bool Downloader::scheduleRetry (const InstallItem& item, int& index)
{
    // Within one downloader an item gets one retry in all: a second failure, in this
    // run or a later one, leaves it missing.
    const auto key = makeItemKey (item);
    if (failedKeys.contains (key))
        return false;
    failedKeys.add (key);
    --index;
    return true;
}

bool Downloader::probeWebSite (juce::FileLogger* log)
{
    auto stream = std::make_unique<juce::WebInputStream> (juce::URL (settings.webSiteRoot), true);
    stream->withConnectionTimeout (kConnectionTimeoutMs).withNumRedirectsToFollow (kMaximumRedirects);
    auto* raw = stream.get();
    setCurrentStream (std::move (stream));
    // With curl a refused connection still "connects", with status 0.
    const bool connected = ! threadShouldExit() && raw->connect (nullptr) && raw->getStatusCode() != 0;
    setCurrentStream (nullptr);

    writeLog (log, connected ? "good connection" : "bad connection");
    return connected;
}

Downloader::Outcome Downloader::fetchAndInstall (const InstallItem& item, bool isLast, juce::FileLogger* log)
{
    const auto base = settings.folders.resolve (item.dir);
    const auto destination = settings.folders.locateItem (item.dir, item.path, item.makeDir, item.getInstalledName());
    if (base == juce::File() || destination == juce::File())
    {
        writeLog (log, "DOWNLOAD FAIL FOR " + item.name + ": no safe destination");
        return Outcome::failed;
    }
    writeLog (log, "destPath: " + destination.getParentDirectory().getFullPathName());

    if (! isArchiveUrlAllowed (item.url))
    {
        writeLog (log, "DOWNLOAD FAIL FOR " + item.name + ": the archive address is not secure");
        return Outcome::failed;
    }

    // Each item stages in a folder of its own. What a killed run left of this item
    // is cleared here and never installed; the folders of other items, which another
    // run may be filling at this moment, are not touched.
    const auto stagingRoot = getStagingFolder (base);
    if (const auto fault = findStagingFolderFault (stagingRoot); fault.isNotEmpty())
    {
        writeLog (log, "DOWNLOAD FAIL FOR " + item.name + ": the staging folder " + stagingRoot.getFullPathName()
                           + " " + fault);
        return Outcome::failed;
    }

    // A link in the item's place goes as a link; nothing it leads to is touched.
    const auto staging = stagingRoot.getChildFile (makeStagingName (item));
    staging.deleteRecursively (false);
    if (! createStagingFolder (staging))
    {
        writeLog (log, "DOWNLOAD FAIL FOR " + item.name + ": no staging folder");
        return Outcome::failed;
    }

    const auto archive = staging.getChildFile ("archive.zip");
    const auto unpacked = staging.getChildFile ("unpacked");
    auto outcome = fetchArchive (item, archive, log);

    auto installed = item;
    installed.writtenFiles.emplace();
    if (outcome == Outcome::installed)
    {
        if (isLast)
            finishing = true;
        outcome = unpackOwnEntry (item, archive, unpacked, *installed.writtenFiles, log);
    }

    // Unpacked under the composed form of its name, installed under the name the list gives.
    if (outcome == Outcome::installed
        && ! installStaged (installed, unpacked.getChildFile (toComposedForm (item.getInstalledName())), destination,
                            staging, log))
        outcome = Outcome::failed;

    removeStaging (staging);
    return outcome;
}

Downloader::Outcome Downloader::fetchArchive (const InstallItem& item, const juce::File& archive, juce::FileLogger* log)
{
    bytesRead = 0;
    totalLength = -1;
    fetching = true;

    auto finish = [this] (Outcome outcome) {
        setCurrentStream (nullptr);
        return outcome;
    };

    // Redirects are followed here, not by the transfer library, so that every address on
    // the way must pass the same rules as the listed one.
    auto address = item.url;
    juce::WebInputStream* web = nullptr;
    for (int hop = 0;; ++hop)
    {
        auto stream = std::make_unique<juce::WebInputStream> (juce::URL (address), false);
        stream->withConnectionTimeout (kConnectionTimeoutMs).withNumRedirectsToFollow (0);
        web = stream.get();
        setCurrentStream (std::move (stream));

        if (threadShouldExit())
            return finish (Outcome::stopped);

        if (! web->connect (nullptr) || web->getStatusCode() == 0)
        {
            if (threadShouldExit())
                return finish (Outcome::stopped);
            writeLog (log, "DOWNLOAD FAIL: no inputstream for " + item.name);
            return finish (Outcome::failed);
        }

        const auto code = web->getStatusCode();
        if (code < 300 || code > 399)
            break;

        const auto location = getHeader (web->getResponseHeaders(), "location");
        if (hop >= kMaximumRedirects || location.isEmpty())
        {
            writeLog (log, "DOWNLOAD FAIL FOR " + item.name + ": too many redirects");
            return finish (Outcome::failed);
        }

        address = resolveRedirect (address, location);
        if (! isArchiveUrlAllowed (address))
        {
            writeLog (log, "DOWNLOAD FAIL FOR " + item.name + ": redirected to an address that is not secure");
            return finish (Outcome::failed);
        }
    }

    const auto statusCode = web->getStatusCode();
    writeLog (log, "statusCode: " + juce::String (statusCode));
    const auto headers = web->getResponseHeaders();
    for (const auto& key : headers.getAllKeys())
        if (! isPrivateHeader (key))
            writeLog (log, key + " -> " + headers[key]);

    const auto length = web->getTotalLength();
    const auto listedBytes = (juce::int64) ((double) item.size / kSizeAllowance * kBytesPerMegabyte);
    if (statusCode < 200 || statusCode > 299 || length < 0 || length > 2 * listedBytes + kLengthAllowanceBytes)
    {
        writeLog (log, "DOWNLOAD FAIL FOR " + item.name + ": status " + juce::String (statusCode) + ", length "
                           + juce::String (length));
        return finish (Outcome::failed);
    }
    totalLength = length;

    juce::FileOutputStream out (archive);
    if (out.failedToOpen())
        return finish (Outcome::failed);

    juce::HeapBlock<char> buffer (kChunkBytes);
    juce::int64 received = 0;
    while (received < length && ! threadShouldExit())
    {
        const auto wanted = (int) juce::jmin ((juce::int64) kChunkBytes, length - received);
        const auto got = web->read (buffer, wanted);
        if (got <= 0)
            break;
        if (! out.write (buffer, (size_t) got))
            return finish (Outcome::failed);
        received += got;
        bytesRead = received;
    }
    out.flush();

    if (threadShouldExit())
    {
        writeLog (log, "break 1");
        return finish (Outcome::stopped);
    }

    // More bytes than announced count as a wrong length just as fewer do.
    const bool overrun = received == length && web->read (buffer, 1) > 0;
    if (received != length || overrun || out.getStatus().failed())
    {
        writeLog (log, "DOWNLOAD FAIL FOR " + item.name + ": streamSize is " + juce::String (length)
                           + " download size is " + juce::String (received));
        return finish (Outcome::failed);
    }

    writeLog (log, "streamSize: " + juce::String (length));
    return finish (Outcome::installed);
}

Downloader::Outcome Downloader::unpackOwnEntry (const InstallItem& item, const juce::File& archive,
                                                const juce::File& unpacked, juce::Array<WrittenFile>& written,
                                                juce::FileLogger* log)
{
    // Whatever is refused while the archive is read or unpacked is refused for what it holds;
    // only a failure to write what it holds lies with this machine.
    auto refuse = [this, &item, log] (RefusalKind kind, const juce::String& reason) {
        return refuseArchive (item, kind, reason, log);
    };
    auto failToWrite = [log] (const juce::String& reason) {
        writeLog (log, "Uncompress failed: " + reason);
        return Outcome::failed;
    };

    // A reply of the announced length that is no ZIP archive at all (a page served in its place,
    // or an archive cut short by a server that announced too little) did not bring the archive:
    // nothing it holds can be judged, and another try may bring it.
    const auto directory = ArchiveDirectory::read (archive);
    if (! directory.endsAsAnArchive)
    {
        writeLog (log, "DOWNLOAD FAIL FOR " + item.name + ": the reply holds no ZIP archive");
        return Outcome::failed;
    }
    if (directory.fault.isNotEmpty())
        return refuse (RefusalKind::unreadable, directory.fault);

    juce::ZipFile zip (archive);
    if (zip.getNumEntries() > kMaximumEntries)
        return refuse (RefusalKind::tooLarge, "too many entries");

    const auto limit = kUnpackFactor * archive.getSize() + kUnpackAllowanceBytes;
    const auto judgement = judgeEntries (zip, directory.entries, toComposedForm (item.getInstalledName()), limit);
    if (judgement.refusal.exists())
        return refuse (judgement.refusal.kind, judgement.refusal.reason);

    writeLog (log, "uncompress");
    juce::HeapBlock<char> buffer (kChunkBytes);
    juce::int64 unpackedBytes = 0;
    for (const auto& own : judgement.ownEntries)
    {
        if (threadShouldExit())
            return Outcome::stopped;

        // Every name was judged to be relative, without "." or "..", so the target lies
        // inside the folder by construction; checked again so that no fault in that
        // judgement can ever write elsewhere.
        const auto target = unpacked.getChildFile (own.name);
        if (! target.isAChildOf (unpacked))
            return refuse (RefusalKind::unsafeName, own.name.quoted() + " lies outside its folder");

        // Listed under the name the item is installed under, as its place will hold it.
        const auto listedPath = item.getInstalledName()
                                + own.name.trimCharactersAtEnd ("/").fromFirstOccurrenceOf ("/", true, false);
        if (own.isFolder())
        {
            if (! target.createDirectory())
                return failToWrite ("the folder " + own.name.quoted() + " cannot be made");
            written.add ({ listedPath, 0, 0, true });
            continue;
        }

        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (own.index));
        if (in == nullptr)
            return refuse (RefusalKind::damaged, "the entry " + own.name.quoted() + " cannot be read");
        if (! target.getParentDirectory().createDirectory())
            return failToWrite ("the folder of " + own.name.quoted() + " cannot be made");

        juce::FileOutputStream out (target);
        if (out.failedToOpen())
            return failToWrite (own.name.quoted() + " cannot be written");

        // The sizes in the archive's directory are not trusted: reading stops at the
        // declared size, and an entry that holds more is refused. The framework checks
        // no CRC, so a wrong decode of the right length is caught here.
        const auto declaredSize = zip.getEntry (own.index)->uncompressedSize;
        juce::int64 entryBytes = 0;
        auto crc = crc32 (0, Z_NULL, 0);
        for (;;)
        {
            const auto got = in->read (buffer, kChunkBytes);
            if (got <= 0)
                break;
            entryBytes += got;
            unpackedBytes += got;
            if (entryBytes > declaredSize || unpackedBytes > limit)
                return refuse (RefusalKind::damaged, own.name.quoted() + " holds more than it declares");
            if (! out.write (buffer, (size_t) got))
                return failToWrite (own.name.quoted() + " cannot be written");
            crc = crc32 (crc, reinterpret_cast<const Bytef*> (buffer.get()), (uInt) got);
            if (threadShouldExit())
                return Outcome::stopped;
        }

        out.flush();
        if (out.getStatus().failed())
            return failToWrite (own.name.quoted() + " cannot be written");
        if (entryBytes != declaredSize)
            return refuse (RefusalKind::damaged, own.name.quoted() + " is damaged");
        if (crc != directory.entries[(size_t) own.index].crc)
            return refuse (RefusalKind::damaged, own.name.quoted() + " does not match its CRC");

        written.add ({ listedPath, entryBytes, (juce::uint32) crc });
    }
    return Outcome::installed;
}

bool Downloader::keepStudentsEntriesBeside (const juce::String& key, const juce::File& place,
                                            const juce::Array<WrittenFile>& list)
{
    // Judged by what this very run installs there: what a killed run of the pack's own left is
    // byte for byte the same, and is replaced with the rest; anything else is the student's.
    const auto contents = sortByOwner (place, list, settings.folders);
    if (contents.isAllThePacks())
        return true;

    juce::StringArray taken;
    const auto keeping = planKeepingBeside (place, contents, taken);
    const auto kept = makeKeptFile (settings.folders, key, place, keeping.keptAs);
    // Noted before anything moves, so whatever a kill leaves, the record names the kept place.
    if (kept.has_value())
        owner.noteKeptFile (*kept);

    juce::Array<KeepingMove> made;
    for (const auto& move : keeping.moves)
    {
        if (renameMakingFolders (move.from, move.to))
        {
            made.add (move);
            continue;
        }

        // Put back as it stood: the item is not installed, and nothing of the student's has moved.
        juce::Array<juce::File> madeFolders { keeping.keptAs };
        for (int i = made.size(); --i >= 0;)
        {
            renameWithoutReplacing (made[i].to, made[i].from);
            for (auto folder = made[i].to.getParentDirectory(); folder.isAChildOf (keeping.keptAs);
                 folder = folder.getParentDirectory())
                madeFolders.add (folder);
        }
        removeEmptyFolders (madeFolders);
        if (kept.has_value())
            owner.forgetKeptFile (*kept);
        return false;
    }
    keptUserFiles.add (keeping.keptAs);
    return true;
}

bool Downloader::installStaged (const InstallItem& item, const juce::File& staged, const juce::File& destination,
                                const juce::File& staging, juce::FileLogger* log)
{
    auto fail = [&item, log] (const juce::String& reason) {
        writeLog (log, "DOWNLOAD FAIL FOR " + item.name + ": " + reason);
        return false;
    };
    const auto& list = *item.writtenFiles;
    if (! staged.exists() || ! clearPlace (item.dir, destination, list, staging))
        return fail ("could not move it into place");

    // Its copy is made, and the copy's place cleared, before anything is recorded: a kill while the
    // copy is made leaves nothing moved, and nothing recorded.
    const auto copy = stageCopy (item, staged, log);
    const juce::ScopeGuard dropCopyStaging { [&copy] {
        if (copy.has_value())
            removeStaging (copy->staging);
    } };
    SecondCopy made;
    if (copy.has_value())
    {
        made.made = true;
        made.whereNothingStood = true; // whatever of the student's stood there is kept beside
        made.fingerprint = CopyFingerprint::of (copy->staged); // a rename keeps what it reads
    }

    // Recorded with its list, and its copy, before either moves: a kill from here on leaves nothing
    // of the pack's in place that the record does not list.
    if (! owner.recordInstalledItem (item, made))
    {
        putBackSetAside (destination, staging);
        if (copy.has_value())
            putBackSetAside (copy->target, copy->staging);
        return fail ("the download record cannot be written");
    }
    writeLog (log, "recordDownload");
    reachStep ("recorded " + item.name);

    if (! moveIntoPlace (staged, destination, staging))
    {
        if (copy.has_value())
            putBackSetAside (copy->target, copy->staging);
        owner.forgetInstalledItem (item);
        return fail ("could not move it into place");
    }
    writeLog (log, "uncompressed");
    reachStep ("moved " + item.name);

    if (copy.has_value())
    {
        if (moveIntoPlace (copy->staged, copy->target, copy->staging))
        {
            reachStep ("copied " + item.name);
        }
        else
        {
            // Recorded as it stands: without the copy.
            writeLog (log, "copy failed");
            owner.recordInstalledItem (item, {});
        }
    }
    if (item.name == "Launch")
        launchRecorded = true;
    return true;
}

bool Downloader::clearPlace (const juce::String& key, const juce::File& destination, const juce::Array<WrittenFile>& list,
                             const juce::File& staging)
{
    if (! keepStudentsEntriesBeside (key, destination, list))
        return false;
    // What still stands there is all the pack's: it goes with the staging folder.
    return ! standsThere (destination) || renameWithoutReplacing (destination, staging.getChildFile (kSetAsideName));
}

void Downloader::putBackSetAside (const juce::File& destination, const juce::File& staging)
{
    const auto setAside = staging.getChildFile (kSetAsideName);
    if (standsThere (setAside) && ! standsThere (destination))
        renameWithoutReplacing (setAside, destination);
}

bool Downloader::moveIntoPlace (const juce::File& staged, const juce::File& destination, const juce::File& staging)
{
    // The folders on the way are made only now, so a kill before leaves none of them (a pack's
    // folder among them, which the lesson-pack box would list) that the record does not name.
    if (destination.getParentDirectory().createDirectory().wasOk() && renameWithoutReplacing (staged, destination))
        return true;
    putBackSetAside (destination, staging);
    return false;
}

void Downloader::reachStep (const juce::String& step) const
{
    if (settings.stepObserver)
        settings.stepObserver (step);
}

std::optional<Downloader::StagedCopy> Downloader::stageCopy (const InstallItem& item, const juce::File& staged,
                                                             juce::FileLogger* log)
{
    if (item.copyTo.isEmpty())
        return std::nullopt;

    const auto target = settings.folders.locateItem (item.copyTo, {}, {}, item.getInstalledName());
    const auto stagingRoot = getStagingFolder (settings.folders.resolve (item.copyTo));
    writeLog (log, "copyToPath: " + target.getFullPathName());
    if (target == juce::File() || findStagingFolderFault (stagingRoot).isNotEmpty())
        return std::nullopt;

    // The copy is made beside its place and renamed into it whole, as the item is; its place is
    // judged by the item's list, which names the copy's entries alike. The preset folder is
    // normally read-only for users: a failed copy is not an error.
    writeLog (log, "copy");
    StagedCopy copy { stagingRoot.getChildFile (makeStagingName (item) + "-copy"), {}, target };
    copy.staging.deleteRecursively (false);
    copy.staged = copy.staging.getChildFile ("copy").getChildFile (item.getInstalledName());
    if (createStagingFolder (copy.staging) && copy.staged.getParentDirectory().createDirectory()
        && (staged.isDirectory() ? staged.copyDirectoryTo (copy.staged) : staged.copyFileTo (copy.staged))
        && clearPlace (item.copyTo, target, *item.writtenFiles, copy.staging))
        return copy;

    writeLog (log, "copy failed");
    putBackSetAside (target, copy.staging);
    removeStaging (copy.staging);
    return std::nullopt;
}

void Downloader::removeStaging (const juce::File& staging)
{
    staging.deleteRecursively (false);
    staging.getParentDirectory().deleteFile(); // the staging root, only when empty
}
