#pragma once

#include "online/DownloadRowText.h"
#include "online/packs/DownloadRecord.h"
#include "online/packs/InstallFolders.h"

#include <juce_core/juce_core.h>

/*  What a start of the program finished of packs' updates and removals that kills had cut short,
    as the start noted it in the download record (StartNotices), to be told to the student once:
    read after the start has finished them, told once the program's window shows, then taken out
    of the record. A notice stays in the record until it has been told, so a program that ends
    before that tells it at its next start. Message thread only.
*/
class PackStartNotices
{
public:
    /** The notices of `record`, each as its alert, the student's places found in `folders`. */
    PackStartNotices (const DownloadRecord& record, const InstallFolders& folders);

    bool isEmpty() const { return alerts.isEmpty(); }

    /** One alert a notice, in the order the start noted them. */
    const juce::Array<AlertText>& getAlerts() const { return alerts; }

    /** Takes the notices out of the record, once they have been told. Should the record not take
        it, they are told again at the next start. */
    void forget();

private:
    juce::File recordFile;
    juce::Array<AlertText> alerts;

    JUCE_DECLARE_NON_COPYABLE (PackStartNotices)
};
