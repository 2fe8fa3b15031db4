/*
 * Checks where the program's folders resolve under a throwaway home: the plain fallbacks under it,
 * the XDG config variable with its user-dirs.dirs file, a relative variable that is ignored, and
 * the resources folder beside the program folder.
 */
#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST (PlatformFolders, FallBackToFoldersUnderHome)
{
    ScopedTemporaryHome home;
    const auto& h = home.getFolder();

    EXPECT_EQ (getDocumentsFolder(), h.getChildFile ("Documents"));
    EXPECT_EQ (getDesktopFolder(), h.getChildFile ("Desktop"));
    EXPECT_EQ (getApplicationDataFolder(), h.getChildFile (".config"));
}

TEST (PlatformFolders, FollowXdgSettings)
{
    ScopedTemporaryHome home;
    const auto& h = home.getFolder();
    const auto config = h.getChildFile ("cfg");
    config.createDirectory();
    setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);

    // The file is written after the variable is set and before any query, so it is read at call
    // time; a "$HOME/" prefix is expanded against the temporary home, while an absolute path is
    // taken as it stands.
    config.getChildFile ("user-dirs.dirs")
        .replaceWithText ("# written by xdg-user-dirs-update\n"
                          "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                          "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");

    EXPECT_EQ (getApplicationDataFolder(), config);
    EXPECT_EQ (getDesktopFolder(), h.getChildFile ("Schreibtisch"));
    EXPECT_EQ (getDocumentsFolder(), juce::File ("/srv/docs"));
}

TEST (PlatformFolders, RelativeXdgConfigHomeIsIgnored)
{
    ScopedTemporaryHome home;
    // Only an absolute value counts, so this one leaves the fallback under the home in place.
    setenv ("XDG_CONFIG_HOME", "relative/config", 1);

    EXPECT_EQ (getApplicationDataFolder(), home.getFolder().getChildFile (".config"));
}

TEST (PlatformFolders, ResourcesLieBesideTheExecutable)
{
    EXPECT_EQ (getProgramResourcesFolder().getParentDirectory(), getProgramFolder());
    EXPECT_TRUE (getProgramResourcesFolder().isDirectory());
    // The test expects fileExists to answer false for a folder, though isDirectory answers true.
    EXPECT_FALSE (fileExists (getProgramResourcesFolder()));
}
