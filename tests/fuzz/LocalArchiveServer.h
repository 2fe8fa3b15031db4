#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

/*  A web server on this machine for one archive: every request for the archive's
    path is answered with its bytes and their length, any other with a short page.
    It answers one connection at a time on its own thread, which is all a
    downloader asks of it. The archive can be changed between downloads.
*/
class LocalArchiveServer : private juce::Thread
{
public:
    static constexpr const char* kArchivePath = "/pack.zip";

    LocalArchiveServer();
    ~LocalArchiveServer() override;

    /** The server's root address, "http://127.0.0.1:<port>/". */
    juce::String getRootAddress() const;

    void setArchive (const void* data, size_t size);

private:
    void run() override;
    void answer (juce::StreamingSocket& connection);

    juce::StreamingSocket listener;
    std::mutex archiveLock;
    juce::MemoryBlock archive;
};
