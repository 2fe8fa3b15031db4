#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <unistd.h>

/*  The JACK tests rely on meeting no JACK client but their own. JACK names a client's
    socket in /dev/shm after the client and the user, not the server, so a client named
    like ours on any other server in the same /dev/shm can take our client's socket while
    it opens. scripts/test gives each run a /dev/shm of its own where the system allows
    that; every running server leaves its "freewheel" semaphore file there.
*/
namespace
{
/** The servers that keep files in /dev/shm for this user. */
juce::StringArray findJackServersInSharedMemory()
{
    const juce::String prefix = "jack_sem." + juce::String ((int)getuid()) + "_";
    const juce::String suffix = "_freewheel";
    juce::StringArray servers;

    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File ("/dev/shm"), false, prefix + "*" + suffix, juce::File::findFiles))
    {
        const auto name = entry.getFile().getFileName();
        servers.add (name.substring (prefix.length(), name.length() - suffix.length()));
    }

    return servers;
}
} // namespace

TEST (TestEnvironmentJack, TheRunsJackServerIsTheOnlyOneItsClientsCanMeet)
{
    const auto ourServer = juce::SystemStats::getEnvironmentVariable ("JACK_DEFAULT_SERVER", {});
    if (ourServer.isEmpty())
        GTEST_SKIP() << "needs the JACK server that scripts/test starts";
    // What counts is whether this run got its own /dev/shm, not whether it could have: ctest
    // started by hand, even by a user allowed to mount, shares the machine's.
    if (juce::SystemStats::getEnvironmentVariable ("VORNIX_TEST_OWN_SHM", {}) != "1")
        GTEST_SKIP() << "this run has no /dev/shm of its own";

    EXPECT_EQ (findJackServersInSharedMemory().joinIntoString (", "), ourServer);
}
