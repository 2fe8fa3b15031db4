#pragma once

#include "online/DownloadRowText.h"
#include "online/packs/DownloadRecord.h"
#include "online/packs/InstallFolders.h"
#include "online/packs/StartNotices.h"

#include <juce_core/juce_core.h>

/*  What the download record keeps for the student to be told once (StartNotices): what a start
    of the program finished of packs' updates and removals that kills had cut short, and what a
    run finished but was killed before its alert had been shown. Read after the start has finished
    them, told once the program's window shows, each taken out of the record once its alert has
    been shown: a program that ends before that tells those not yet told at its next start.
    Message thread only.
*/
class PackStartNotices
{
public:
    /** The notices of `record`, each as its alert, the student's places found in `folders`. */
    PackStartNotices (const DownloadRecord& record, const InstallFolders& folders);

    bool isEmpty() const { return alerts.isEmpty(); }

    /** One alert a notice, in the order the record holds them. */
    const juce::Array<AlertText>& getAlerts() const { return alerts; }

    /** Takes the notice of alert `index` out of the record, once that alert has been shown. Should
        the record not take it, it is told again at the next start. */
    void forget (int index);

    /** Whether a notice tells that `packName` is removed. */
    bool tellsRemovalOf (const juce::String& packName) const;

private:
    juce::File recordFile;
    juce::Array<StartNotice> notices;
    juce::Array<AlertText> alerts;

    JUCE_DECLARE_NON_COPYABLE (PackStartNotices)
};
