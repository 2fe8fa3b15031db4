#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/*  Small walks over a course outline ("master" > "section" > "level" > "lesson")
    shared by the profile, the migration steps and pack integration. Children are
    picked by tag, so anything else a file holds in between is passed over and kept.
*/

juce::Array<juce::XmlElement*> getSections (const juce::XmlElement& master);
juce::Array<juce::XmlElement*> getLevels (const juce::XmlElement& section);
juce::Array<juce::XmlElement*> getLessons (const juce::XmlElement& level);

/** Whether the lesson belongs to the pack: a built-in lesson belongs to every pack, one an integration added only to its own. */
bool isLessonOfPack (const juce::XmlElement& lesson, const juce::String& packName);

/** Which lessons a count takes. */
using LessonFilter = std::function<bool (const juce::XmlElement& lesson)>;

/** How many lessons of the section the filter takes. */
int countLessons (const juce::XmlElement& section, const LessonFilter& counts);

/** How many lessons of the section belong to the pack: counted by isLessonOfPack. */
int countLessonsOfPack (const juce::XmlElement& section, const juce::String& packName);

/** The stars a level can give (its "totalStars"): 3 for each of its lessons that the filter takes
    and that is not a task. */
int countLevelStars (const juce::XmlElement& level, const LessonFilter& counts);

/** The stars a level can give in the pack: countLevelStars of the lessons of the pack, so a lesson
    an add-on pack merges into the level counts too. */
int getLevelStarsOfPack (const juce::XmlElement& level, const juce::String& packName);

/** The first child with this tag whose "name" equals `name` exactly, or null. */
juce::XmlElement* findNamedChild (const juce::XmlElement& parent, juce::StringRef tag, const juce::String& name);

/** Inserts `lesson` before the lesson at `position` (counting lessons from 0); appends beyond the end. */
void insertLessonAtPosition (juce::XmlElement& level, juce::XmlElement* lesson, int position);

/** Inserts `newChild` directly after `existingChild` of `parent`. */
void insertChildAfter (juce::XmlElement& parent, const juce::XmlElement& existingChild, juce::XmlElement* newChild);

/** The attribute's text read as a whole number, or `fallback` when the attribute is absent. */
int getIntAttributeOr (const juce::XmlElement& element, juce::StringRef name, int fallback);
