/*
 * Finds the user's folders by the XDG conventions. HOME and XDG_CONFIG_HOME are used only when
 * they are absolute, and the framework's defaults are used otherwise. Named folders come from
 * user-dirs.dirs in the config home, with a fixed name under home as the fallback.
 */
#include "platform/PlatformFolders.h"

namespace
{
juce::String environmentValue (const char* name)
{
    if (const char* value = std::getenv (name))
        return juce::String::fromUTF8 (value);

    return {};
}

juce::File homeFolder()
{
    const auto home = environmentValue ("HOME");

    // An empty or relative HOME is ignored in favour of the framework's own home location.
    if (juce::File::isAbsolutePath (home))
        return juce::File (home);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File configHome()
{
    const auto configured = environmentValue ("XDG_CONFIG_HOME");

    // An unset or relative XDG_CONFIG_HOME falls back to ".config" under home.
    if (juce::File::isAbsolutePath (configured))
        return juce::File (configured);

    return homeFolder().getChildFile (".config");
}

/*  Reads one entry of user-dirs.dirs, e.g. XDG_DOCUMENTS_DIR="$HOME/Documents".
    Only "$HOME/..." and absolute values are accepted, as the format allows. */
juce::File userDirectory (const juce::String& key, const juce::String& fallbackName)
{
    juce::StringArray lines;
    configHome().getChildFile ("user-dirs.dirs").readLines (lines);

    for (const auto& rawLine : lines)
    {
        const auto line = rawLine.trim();

        // The first matching line with an accepted value wins; a line whose value is in neither
        // form is skipped, and later lines are still tried.
        if (! line.startsWith (key + "="))
            continue;

        auto value = line.fromFirstOccurrenceOf ("=", false, false).trim().unquoted();

        // For example, "$HOME/Documents" gives home's child Documents, because substring (6) drops
        // the six characters of "$HOME/".
        if (value.startsWith ("$HOME/"))
            return homeFolder().getChildFile (value.substring (6));

        if (juce::File::isAbsolutePath (value))
            return juce::File (value);
    }

    // Reached when no line gives an accepted value, including when the file yields no lines.
    return homeFolder().getChildFile (fallbackName);
}
} // namespace

juce::File getDocumentsFolder()        { return userDirectory ("XDG_DOCUMENTS_DIR", "Documents"); }
juce::File getApplicationDataFolder()  { return configHome(); }
juce::File getDesktopFolder()          { return userDirectory ("XDG_DESKTOP_DIR", "Desktop"); }

juce::File getFolderToChooseFilesIn()
{
    // Desktop is tried first, then Documents; the first that exists as a folder is used.
    for (const auto& folder : { getDesktopFolder(), getDocumentsFolder() })
        if (folder.isDirectory())
            return folder;

    return homeFolder();
}

juce::File getProgramFolder()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
}

juce::File getProgramResourcesFolder()
{
    return getProgramFolder().getChildFile ("Resources");
}

bool fileExists (const juce::File& file)
{
    return file.existsAsFile();
}
