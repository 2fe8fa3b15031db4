#pragma once

#include "online/packs/DownloadRecord.h"

#include <juce_core/juce_core.h>
#include <optional>

/*  The pack-list request and the start-up notice of new and updated packs.
    The notice's bookkeeping lives in the download record: the tracker's
    "pack" entries (packs seen or announced as new) and each item's
    "lastNotifiedVersion" (the server version last announced as an update),
    so each pack and each server version is announced once across restarts.
*/

/** The result name that opens the download window; "###" and a pack name start that pack. */
constexpr const char* kLaunchDownloadResult = "launchDownload";

/** The pack-list request: "scripts/app/infoRetriever.php" under the web-site root with the
    form fields "filePrefix" = "downloadAll" and "language" = "english". */
juce::URL makePackListUrl();

/** Posts the pack-list request and waits for the reply (blocking, 10 s time-out); the empty
    text when no connection could be made. */
juce::String fetchLessonPackInfo();

/** Parses a pack-list reply with the program's hardened reader; null when it is no XML document. */
std::unique_ptr<juce::XmlElement> readPackList (const juce::String& text);

/** The download record of the program: "localDownloadRecord.xml" in the resources folder. */
juce::File getDownloadRecordFile();

struct PackNotice
{
    bool isUpdate = false;
    juce::String displayName;

    juce::String getTitle() const;
    juce::String getMessage() const;
};

/** Chooses at most one notice, in list order: a pack the tracker does not hold yet (only once
    the tracker exists), else an installed pack whose server version is above both the recorded
    and the last announced version. Records the choice in `record` (and saves it). */
std::optional<PackNotice> chooseNewPackNotice (const juce::XmlElement& listRoot, DownloadRecord& record);

/** The title and message of the alert for a pack list that could not be obtained or read. */
juce::String getPackListProblemTitle();
juce::String getPackListProblemMessage();
