/*
 * Starts the program with VornixApplication as JUCE's application class.
 */
#include "shell/VornixApplication.h"

START_JUCE_APPLICATION (VornixApplication)
