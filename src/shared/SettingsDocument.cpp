/*
 * Defines the settings document and its file, and builds the file's usual location.
 */
#include "shared/SettingsDocument.h"

#include "platform/PlatformFolders.h"

std::unique_ptr<juce::XmlElement> gSettingsXml;
juce::File gSettingsFile;

juce::File getDefaultSettingsFile()
{
    return getApplicationDataFolder().getChildFile ("Vornix").getChildFile ("UsersMaster.xml");
}
