#pragma once

#include <juce_core/juce_core.h>

/*  The three lesson cursors: the current section, level and lesson elements of
    the loaded user's course outline. They own nothing and are null while no user
    file is loaded. Only UserProfile moves them, and it resets or re-finds all
    three whenever it replaces its document, so they never point into a freed
    tree. One profile exists per run; the screens read the current lesson through them.
    Message thread only.
*/
extern juce::XmlElement* gCurrentSectionElement;
extern juce::XmlElement* gCurrentLevelElement;
extern juce::XmlElement* gCurrentLessonElement;
