/*
 * Defines the three outline cursors; each starts null and owns nothing.
 */
#include "shared/OutlineCursors.h"

juce::XmlElement* gCurrentSectionElement = nullptr;
juce::XmlElement* gCurrentLevelElement = nullptr;
juce::XmlElement* gCurrentLessonElement = nullptr;
