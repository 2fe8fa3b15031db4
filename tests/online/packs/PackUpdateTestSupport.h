#pragma once

#include "online/OnlineTestSupport.h"
#include "online/packs/PackUpdate.h"

#include <csignal>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

/*  A pack "Demo" at two versions, installed at version 1 into a fixture's folders, with files of
    the student's beside it, and the steps a download thread takes for an update run.

    Version 1: two lessons, and a preset that copies itself into the presets folder.
    Version 2: Lesson2 from a new archive, the preset dropped, Lesson3 added in a group of its own.
*/
class DemoPackVersions
{
public:
    /** The versions' text; "https://x/" stands for the root their archives are served from. */
    static constexpr const char* kVersion1 =
        "<item name=\"Demo\" displayName=\"Demo Pack\" version=\"1\">"
        "<installGroup dir=\"library\" path=\"Challenges/Demo\">"
        "<installItem name=\"Lesson1\" url=\"https://x/1.zip\" size=\"1\"/>"
        "<installItem name=\"Lesson2\" url=\"https://x/2.zip\" size=\"1\"/>"
        "</installGroup>"
        "<installGroup dir=\"documents\" path=\"Demo/Sounds\">"
        "<installItem name=\"Warm\" url=\"https://x/w.zip\" size=\"1\" fileExtension=\"syn\" copyTo=\"globalPresets\"/>"
        "</installGroup></item>";

    static constexpr const char* kVersion2 =
        "<item name=\"Demo\" displayName=\"Demo Pack\" version=\"2\">"
        "<installGroup dir=\"library\" path=\"Challenges/Demo\">"
        "<installItem name=\"Lesson1\" url=\"https://x/1.zip\" size=\"1\"/>"
        "<installItem name=\"Lesson2\" url=\"https://x/2b.zip\" size=\"1\"/>"
        "</installGroup>"
        "<installGroup dir=\"library\" path=\"Challenges/Demo/Extra\">"
        "<installItem name=\"Lesson3\" url=\"https://x/3.zip\" size=\"1\"/>"
        "</installGroup></item>";

    /** `newLessonName` names the lesson version 2 adds ("Lesson3"). */
    DemoPackVersions (const InstallFolders& foldersToUse, DownloadRecord& recordToUse,
                      const juce::String& archiveRoot = "https://x/", const juce::String& newLessonName = "Lesson3")
        : folders (foldersToUse),
          record (recordToUse),
          version1 (juce::parseXML (juce::String (kVersion1).replace ("https://x/", archiveRoot))),
          version2 (juce::parseXML (juce::String (kVersion2).replace ("https://x/", archiveRoot)
                                        .replace ("\"Lesson3\"", "\"" + newLessonName + "\"")))
    {
    }

    /** Version 1 installed as the download thread installs it, with the student's own files beside. */
    void installVersion1()
    {
        record.copyPackToRecord (*version1);
        for (const auto& item : itemsOf (*version1))
            install (folders, item, "version 1 of " + item.name, [this] (const InstallItem& installed, const SecondCopy& copy) {
                record.recordInstalledItem ("Demo", installed, copy);
            });

        folders.library.getChildFile ("Challenges/Demo/Notes.txt").replaceWithText ("mine");
        folders.presets.getChildFile ("Mine.syn").replaceWithText ("mine");
    }

    /** Stages `name` of version 2 as an update's run does: in the staging area, then recorded. */
    void stage (PackUpdate& update, const juce::String& name) const
    {
        install (update.getStagingFolders(), itemNamed (*version2, name), "version 2 of " + name,
                 [&update] (const InstallItem& item, const SecondCopy& copy) { update.recordStagedItem (item, copy); });
    }

    static juce::Array<InstallItem> itemsOf (const juce::XmlElement& pack)
    {
        return makeInstallItems (pack, [] (auto&, auto&, auto&) { return false; });
    }

    static InstallItem itemNamed (const juce::XmlElement& pack, const juce::String& name)
    {
        for (const auto& item : itemsOf (pack))
            if (item.name == name)
                return item;
        ADD_FAILURE() << "no item " << name;
        return {};
    }

    /** Writes `text` as the whole of `file`, in place: replaceWithText's temporary file beside a
        name of near 255 bytes would need a longer name than the file system takes. */
    static bool writeInPlace (const juce::File& file, const juce::String& text)
    {
        juce::FileOutputStream out (file);
        return out.openedOk() && out.setPosition (0) && out.truncate().wasOk()
               && out.writeText (text, false, false, nullptr);
    }

    /** Installs `item` into `into` as the download thread does: its file, its copy, its record
        with the list of what it wrote. */
    static void install (const InstallFolders& into, const InstallItem& item, const juce::String& text,
                         const std::function<void (const InstallItem&, const SecondCopy&)>& recordIt)
    {
        const auto place = into.locateItem (item.dir, item.path, item.makeDir, item.getInstalledName());
        ASSERT_TRUE (place.getParentDirectory().createDirectory().wasOk()) << place.getFullPathName();
        ASSERT_TRUE (writeInPlace (place, text));
        copyAndRecord (into, item, place, recordIt);
    }

    /** What the download thread does once `item` stands at `place` in `into`: its copy, then its
        record with the list of what it wrote. */
    static void copyAndRecord (const InstallFolders& into, const InstallItem& item, const juce::File& place,
                               const std::function<void (const InstallItem&, const SecondCopy&)>& recordIt)
    {
        SecondCopy copy;
        if (item.copyTo.isNotEmpty())
        {
            const auto target = into.locateItem (item.copyTo, {}, {}, item.getInstalledName());
            ASSERT_TRUE (target.getParentDirectory().createDirectory().wasOk());
            copy.whereNothingStood = ! target.exists();
            copy.made = place.isDirectory() ? place.copyDirectoryTo (target) : place.copyFileTo (target);
            copy.fingerprint = CopyFingerprint::of (target);
        }
        auto installed = item;
        installed.writtenFiles = listFilesAsWritten (place);
        recordIt (installed, copy);
    }

    const InstallFolders folders;
    DownloadRecord& record;
    const std::unique_ptr<juce::XmlElement> version1, version2;
};

/** Records what a run of an update installs as staged, as a pack row does. */
class StagingOwner : public DownloaderOwner
{
public:
    explicit StagingOwner (PackUpdate& updateToUse) : update (updateToUse) {}

    bool recordInstalledItem (const InstallItem& item, const SecondCopy& copy) override
    {
        return update.recordStagedItem (item, copy);
    }

    void forgetInstalledItem (const InstallItem& item) override { update.forgetStagedItem (item); }

private:
    PackUpdate& update;
};

/** The files under `root` with their bytes, but for the download record, which tests compare
    on its own. */
inline juce::StringArray describeFilesButRecord (const juce::File& root)
{
    juce::StringArray lines;
    for (const auto& line : describeTree (root))
        if (! line.contains (DownloadRecord::kFileName) && ! line.startsWith ("VornixDownloaderLog"))
            lines.add (line);
    return lines;
}

/** `lines` of describeTree without those of the update folders. */
inline juce::StringArray withoutUpdateFolders (const juce::StringArray& lines)
{
    juce::StringArray kept;
    for (const auto& line : lines)
        if (! line.contains (".vornix-update"))
            kept.add (line);
    return kept;
}

/** The record's item of the pack, and any update of it, as one line each. */
inline juce::String describeRecordedPack (const DownloadRecord& record, const juce::String& packName = "Demo")
{
    const auto tree = record.copyTree();
    juce::String text;
    for (auto* element : tree->getChildIterator())
        if (element->getStringAttribute ("name") == packName || element->getStringAttribute ("pack") == packName)
            text << element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) << "\n";
    return text;
}

/*  A pack "Low End" of lesson folders at two versions, installed at version 100 as the download
    thread installs it, and the files of a student who keeps notes in lessons and presets of their
    own in and beside the pack's folders.

    Version 100: in the program's folder the lessons "05 Bass Waves" (6 files in 3 folders) and
    "Low End Quiz" (10 files); in the presets folder "Low End Bass" (3 presets, copied into
    Documents) and "Bass Patches" (2 presets).
    Version 101: "05 Bass Waves" from a new archive, "Low End Quiz" and "Low End Bass" dropped,
    "06 Final Challenge" added, "Bass Patches" kept.

    The student's: a note at the top of "05 Bass Waves" and one in its "Slides" folder, a preset
    saved in "Low End Bass", one preset of its copy changed, and their own "Bass Patches" that the
    download found where the pack's goes and kept beside as "Bass Patches (your own)".
*/
class LowEndPack
{
public:
    static constexpr const char* kVersion100 =
        "<item name=\"Low End\" displayName=\"Low End Course\" version=\"100\">"
        "<installGroup dir=\"library\" path=\"Challenges/Low End\">"
        "<installItem name=\"05 Bass Waves\" url=\"https://x/bw.zip\" size=\"0.1\"/>"
        "<installItem name=\"Low End Quiz\" url=\"https://x/q.zip\" size=\"0.1\"/>"
        "</installGroup>"
        "<installGroup dir=\"globalPresets\">"
        "<installItem name=\"Low End Bass\" url=\"https://x/b.zip\" size=\"0.1\" copyTo=\"documents\"/>"
        "<installItem name=\"Bass Patches\" url=\"https://x/p.zip\" size=\"0.1\"/>"
        "</installGroup></item>";

    static constexpr const char* kVersion101 =
        "<item name=\"Low End\" displayName=\"Low End Course\" version=\"101\">"
        "<installGroup dir=\"library\" path=\"Challenges/Low End\">"
        "<installItem name=\"05 Bass Waves\" url=\"https://x/bw101.zip\" size=\"0.1\"/>"
        "<installItem name=\"06 Final Challenge\" url=\"https://x/f.zip\" size=\"0.1\"/>"
        "</installGroup>"
        "<installGroup dir=\"globalPresets\">"
        "<installItem name=\"Bass Patches\" url=\"https://x/p.zip\" size=\"0.1\"/>"
        "</installGroup></item>";

    LowEndPack (const InstallFolders& foldersToUse, DownloadRecord& recordToUse)
        : folders (foldersToUse),
          record (recordToUse),
          version100 (juce::parseXML (kVersion100)),
          version101 (juce::parseXML (kVersion101))
    {
    }

    /** The files of an item as a version's archive holds them, below the item's place. */
    static juce::StringArray filesOf (const juce::String& itemName)
    {
        if (itemName == "05 Bass Waves")
            return { "Master.xml", "Video.mp4", "Slides/1.png", "Slides/2.png", "Patches/Deep.syn", "Patches/Warm.syn" };
        if (itemName == "Low End Quiz")
        {
            juce::StringArray files { "Quiz.xml" };
            for (int question = 1; question <= 9; ++question)
                files.add ("Q" + juce::String (question) + ".wav");
            return files;
        }
        if (itemName == "Low End Bass")
            return { "Sub.syn", "Pad.syn", "Lead.syn" };
        if (itemName == "Bass Patches")
            return { "Growl.syn", "Wobble.syn" };
        return { "Master.xml", "Target.syn" };
    }

    /** What a version writes into a file of an item. */
    static juce::String textOf (const juce::XmlElement& pack, const juce::String& itemName, const juce::String& file)
    {
        return "version " + pack.getStringAttribute ("version") + " of " + itemName + "/" + file;
    }

    /** Version 100 installed, with the student's files in and beside it, and the record noting
        their own "Bass Patches" kept beside. */
    void install()
    {
        record.copyPackToRecord (*version100);
        for (const auto& item : DemoPackVersions::itemsOf (*version100))
            installItem (folders, *version100, item,
                         [this] (const InstallItem& installed, const SecondCopy& copy) {
                             record.recordInstalledItem ("Low End", installed, copy);
                         });

        write (lesson ("05 Bass Waves/My notes.txt"), "my notes on bass waves");
        write (lesson ("05 Bass Waves/Slides/Notes on slide 2.txt"), "the filter opens here");
        write (folders.presets.getChildFile ("Low End Bass/Mine.syn"), "my own bass");
        write (folders.documents.getChildFile ("Low End Bass/Sub.syn"), "a deeper sub, as I like it");
        write (folders.presets.getChildFile ("Bass Patches (your own)/Old Growl.syn"), "my growl from before");
        const auto kept = makeKeptFile (folders, "globalPresets", folders.presets.getChildFile ("Bass Patches"),
                                        folders.presets.getChildFile ("Bass Patches (your own)"));
        record.update ([&kept] (juce::XmlElement& root) {
            noteKeptFiles (root, "Low End", { *kept });
            return true;
        });
    }

    /** Stages `name` of version 101 as an update's run does. */
    void stage (PackUpdate& update, const juce::String& name) const
    {
        installItem (update.getStagingFolders(), *version101, DemoPackVersions::itemNamed (*version101, name),
                     [&update] (const InstallItem& item, const SecondCopy& copy) { update.recordStagedItem (item, copy); });
    }

    /** Stages what version 101 still needs. */
    void stageTheRest (PackUpdate& update) const
    {
        for (const auto& item : update.makeWorkList (*version101))
            if (! item.alreadyInstalled)
                stage (update, item.name);
    }

    juce::File lesson (const juce::String& path) const
    {
        return folders.library.getChildFile ("Challenges/Low End").getChildFile (path);
    }

    /** Installs `item` of `pack` into `into` as the download thread does: its files, its copy,
        its record with the list of what it wrote. */
    static void installItem (const InstallFolders& into, const juce::XmlElement& pack, const InstallItem& item,
                             const std::function<void (const InstallItem&, const SecondCopy&)>& recordIt)
    {
        const auto place = into.locateItem (item.dir, item.path, item.makeDir, item.getInstalledName());
        ASSERT_NE (juce::File(), place) << item.name << " has no place there";
        for (const auto& file : filesOf (item.name))
            write (place.getChildFile (file), textOf (pack, item.name, file));
        DemoPackVersions::copyAndRecord (into, item, place, recordIt);
    }

    static void write (const juce::File& file, const juce::String& text)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk()) << file.getFullPathName();
        ASSERT_TRUE (file.replaceWithText (text)) << file.getFullPathName();
    }

    const InstallFolders folders;
    DownloadRecord& record;
    const std::unique_ptr<juce::XmlElement> version100, version101;
};

/** The most steps a phase of a kill table may have before it counts as never ending. */
constexpr int kMostStepsOfAPhase = 60;

/** Runs `run` in a process of its own that kills itself at step `killAt` of those its observer is
    told of; answers whether it ended before that step. */
inline bool runKilledAtStep (const std::function<void (const PackUpdate::StepObserver&)>& run, int killAt)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        int steps = 0;
        run ([&steps, killAt] (const juce::String&) {
            if (steps++ == killAt)
                ::raise (SIGKILL);
        });
        std::_Exit (0);
    }
    int status = 0;
    ::waitpid (child, &status, 0);
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

/** Kills a phase at every step, 0, 1, ... until it ends before the step: `killedAt` runs it
    killed at one step, judges what the next start leaves, and answers whether it ended first.
    Answers how many kills there were. */
inline int killAtEveryStep (const char* phaseName, int fewestSteps, const std::function<bool (int killAt)>& killedAt)
{
    int kills = 0;
    int killAt = 0;
    for (bool ended = false; ! ended && killAt < kMostStepsOfAPhase; ++killAt)
    {
        SCOPED_TRACE (juce::String (phaseName) + ", killed at step " + juce::String (killAt));
        ended = killedAt (killAt);
        kills += ended ? 0 : 1;
    }
    EXPECT_LT (killAt, kMostStepsOfAPhase) << phaseName << " never ended";
    EXPECT_GT (killAt, fewestSteps) << phaseName << " has too few steps to kill it at";
    return kills;
}

/** Runs `run` in a process of its own as a user whom permissions bind, so that a folder it makes
    unreadable or unwritable under `tree` stays so for it: the superuser's process first gives
    `tree` to an unprivileged user and becomes that user. Answers what `run` answered, or nothing
    when the process did not end by itself. */
inline std::optional<juce::String> runAsPlainUser (const juce::File& tree, const std::function<juce::String()>& run)
{
    int answer[2];
    if (::pipe (answer) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close (answer[0]);
        if (::geteuid() == 0)
        {
            constexpr uid_t kUnprivileged = 65534;
            const std::filesystem::path top (tree.getFullPathName().toStdString());
            bool given = ::lchown (top.c_str(), kUnprivileged, kUnprivileged) == 0;
            for (const auto& entry : std::filesystem::recursive_directory_iterator (top))
                given = ::lchown (entry.path().c_str(), kUnprivileged, kUnprivileged) == 0 && given;
            if (! given || ::setgroups (0, nullptr) != 0 || ::setgid (kUnprivileged) != 0
                || ::setuid (kUnprivileged) != 0)
                std::_Exit (2);
        }
        const auto text = run();
        const auto bytes = text.getNumBytesAsUTF8();
        std::_Exit (::write (answer[1], text.toRawUTF8(), bytes) == (ssize_t) bytes ? 0 : 3);
    }
    ::close (answer[1]);
    juce::MemoryOutputStream received;
    char buffer[4096];
    for (ssize_t got; (got = ::read (answer[0], buffer, sizeof (buffer))) > 0;)
        received.write (buffer, (size_t) got);
    ::close (answer[0]);
    int status = 0;
    ::waitpid (child, &status, 0);
    if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return std::nullopt;
    return received.toUTF8();
}
