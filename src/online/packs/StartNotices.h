#pragma once

#include "online/packs/KeptFiles.h"

#include <juce_core/juce_core.h>

/*  What a start of the program finished of a pack's update or removal that a kill had cut short,
    kept in the download record until the student has been told of it, once:

    <startNotice pack="..." displayName="..." kind="updated|removed">
      <place key="..." path="..." for="..."/>   where files of the student's now are
    </startNotice>

    A journal's commit writes its notice in the same save, so that a kill before the student is
    told leaves it for the next start; a run that lives on to tell the student itself takes it out
    again. Whatever tells the student at a start takes the notices out of the record.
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
};

/** Adds `notice` to the record's root, with the display name of the pack's record item, which
    the root must still hold. */
void addStartNotice (juce::XmlElement& root, const StartNotice& notice);

/** The notices in the record's root, in the order they were added; rows that are not safe are left out. */
juce::Array<StartNotice> readStartNotices (const juce::XmlElement& root);

/** Takes every notice out of the record's root; answers whether there was any. */
bool forgetStartNotices (juce::XmlElement& root);

/** Takes the notices of `packName` of `kind` out of the record's root: the student was told in the
    run that finished it. Answers whether there was any. */
bool forgetStartNotice (juce::XmlElement& root, const juce::String& packName, StartNotice::Kind kind);
