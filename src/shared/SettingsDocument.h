#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/*  The application-wide settings document ("UsersMaster.xml", root "users"),
    parsed once at start-up and kept for the whole run, and the file it is
    read from and written back to. The shell's settings file (shell/SettingsFile)
    owns both and offers the functions that read and change them. Message
    thread only; the audio thread never touches them.
*/

/** The parsed settings document's root element; null until loaded and after shut-down. */
extern std::unique_ptr<juce::XmlElement> gSettingsXml;

/** The settings file; set by the shell's SettingsHolder when it reads the settings. */
extern juce::File gSettingsFile;

/** The settings file's usual place: "Vornix/UsersMaster.xml" in the roaming application-data folder. */
juce::File getDefaultSettingsFile();
