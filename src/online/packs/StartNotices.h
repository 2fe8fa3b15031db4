#pragma once

#include "online/packs/KeptFiles.h"

#include <juce_core/juce_core.h>

/*  What a pack's update or removal did, kept in the download record until the student has been
    told of it, once:

    <startNotice pack="..." displayName="..." kind="updated|removed" finishedInRun="true" partly="true">
      <place key="..." path="..." for="..."/>   where files of the student's now are
    </startNotice>

    A journal's commit writes its notice in the same save, so that a kill before the student is
    told leaves it for the next start: a journal a start finished, or one that the run finished
    ("finishedInRun") and was killed before its alert had been shown. The run that lives on to tell
    the student takes the notice out once its alert has been shown; a start, once it has shown its
    own.
*/
struct StartNotice
{
    enum class Kind
    {
        updated,
        removed
    };

    juce::String packName;
    Kind kind = Kind::updated;
    /** Where the student's files that the journal kept beside or left in place now are. */
    juce::Array<KeptFile> studentsPlaces;
    /** The pack's name as the student reads it, as the record listed it when the journal ended:
        once a pack is removed, the record no longer has it. The pack's name where none was kept. */
    juce::String displayName;
    /** The run that began the journal made its commit: nothing of it was cut short but the telling. */
    bool finishedInRun = false;
    /** A removal that could not take every item: what it could not stays installed. */
    bool partly = false;
};

/** Adds `notice` to the record's root, with the display name of the pack's record item, which
    the root must still hold. */
void addStartNotice (juce::XmlElement& root, const StartNotice& notice);

/** The notices in the record's root, in the order they were added; rows that are not safe are left out. */
juce::Array<StartNotice> readStartNotices (const juce::XmlElement& root);

/** Takes the notices of `packName` of `kind` out of the record's root, once the student has been
    told of them. Answers whether there was any. */
bool forgetStartNotice (juce::XmlElement& root, const juce::String& packName, StartNotice::Kind kind);
