#pragma once

#include "online/packs/InstallFolders.h"

/*  What the download window works with besides the pack list: where packs
    install, the web-site root its threads probe, where its logs go, and the
    program's version number that a pack may require.
*/
struct DownloadEnvironment
{
    InstallFolders folders;
    juce::String webSiteRoot;
    juce::File logFolder;
    juce::File recordFile;
    int programVersion = 0;

    /** The running program's: the shell's folders, the configured service, logs on the desktop
        (beside the settings file without one). */
    static DownloadEnvironment forProgram();
};
