/*
 * Walks and edits course-outline XML by tag: it collects children with a given tag, finds one by
 * name, inserts lessons or siblings at positions counted among all children, and counts lessons
 * and stars through a filter. The pack-specific counts are the general ones with isLessonOfPack as
 * the filter.
 */
#include "users/CourseOutline.h"

namespace
{
juce::Array<juce::XmlElement*> getChildrenTagged (const juce::XmlElement& parent, juce::StringRef tag)
{
    juce::Array<juce::XmlElement*> children;

    for (auto* child : parent.getChildWithTagNameIterator (tag))
        children.add (child);

    return children;
}

// Position in the parent's list of children as insertChildElement counts it.
int indexOfChild (const juce::XmlElement& parent, const juce::XmlElement* child)
{
    int index = 0;

    for (auto* element = parent.getFirstChildElement(); element != nullptr; element = element->getNextElement(), ++index)
        if (element == child)
            return index;

    // Returns -1 when child is not a child of parent.
    return -1;
}
} // namespace

juce::Array<juce::XmlElement*> getSections (const juce::XmlElement& master)  { return getChildrenTagged (master, "section"); }
juce::Array<juce::XmlElement*> getLevels (const juce::XmlElement& section)   { return getChildrenTagged (section, "level"); }
juce::Array<juce::XmlElement*> getLessons (const juce::XmlElement& level)    { return getChildrenTagged (level, "lesson"); }

juce::XmlElement* findNamedChild (const juce::XmlElement& parent, juce::StringRef tag, const juce::String& name)
{
    for (auto* child : parent.getChildWithTagNameIterator (tag))
        if (child->getStringAttribute ("name") == name)
            return child;

    return nullptr;
}

void insertLessonAtPosition (juce::XmlElement& level, juce::XmlElement* lesson, int position)
{
    const auto lessons = getLessons (level);

    // The position counts lessons only, and indexOfChild turns it into an index among all
    // children, so a non-lesson child keeps its place; for example, children note, lesson A,
    // lesson B with position 1 insert at index 2, before B.
    if (position >= 0 && position < lessons.size())
        level.insertChildElement (lesson, indexOfChild (level, lessons[position]));
    else
        level.addChildElement (lesson);
}

void insertChildAfter (juce::XmlElement& parent, const juce::XmlElement& existingChild, juce::XmlElement* newChild)
{
    const auto index = indexOfChild (parent, &existingChild);
    // When existingChild is not found, -1 makes insertChildElement append newChild at the end.
    parent.insertChildElement (newChild, index < 0 ? -1 : index + 1);
}

int getIntAttributeOr (const juce::XmlElement& element, juce::StringRef name, int fallback)
{
    // An attribute that is present but not a number is parsed as getIntAttribute does (0 when no
    // digits lead), not replaced by the fallback.
    return element.hasAttribute (name) ? element.getIntAttribute (name) : fallback;
}

bool isLessonOfPack (const juce::XmlElement& lesson, const juce::String& packName)
{
    // A lesson without an integration attribute is built in and belongs to every pack; an
    // integrated one belongs only to the pack its lessonPack names, compared exactly.
    return ! lesson.hasAttribute ("integration") || lesson.getStringAttribute ("lessonPack") == packName;
}

int countLevelStars (const juce::XmlElement& level, const LessonFilter& counts)
{
    constexpr int kStarsPerLesson = 3;
    int stars = 0;

    for (auto* lesson : getLessons (level))
        if (counts (*lesson) && lesson->getStringAttribute ("type") != "task")
            stars += kStarsPerLesson;

    return stars;
}

int getLevelStarsOfPack (const juce::XmlElement& level, const juce::String& packName)
{
    return countLevelStars (level, [&packName] (const juce::XmlElement& lesson) { return isLessonOfPack (lesson, packName); });
}

int countLessons (const juce::XmlElement& section, const LessonFilter& counts)
{
    int count = 0;

    for (auto* level : getLevels (section))
        for (auto* lesson : getLessons (*level))
            if (counts (*lesson))
                ++count;

    return count;
}

int countLessonsOfPack (const juce::XmlElement& section, const juce::String& packName)
{
    return countLessons (section, [&packName] (const juce::XmlElement& lesson) { return isLessonOfPack (lesson, packName); });
}
