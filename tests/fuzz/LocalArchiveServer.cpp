/*
 * Serves one archive over HTTP on the loopback address. The constructor binds a free port and
 * starts a thread that accepts connections one at a time. Each connection's request line decides
 * whether it receives the archive or a two-byte page, followed by a reply header and the body.
 * setArchive swaps the bytes under a mutex, so a copy taken while answering is never half
 * replaced.
 */
#include "LocalArchiveServer.h"

namespace
{
constexpr int kRequestTimeoutMs = 5000;
constexpr int kMaximumRequestBytes = 64 * 1024;

/** The request's head, up to the blank line; empty when the peer sent none in time. */
juce::String readRequestHead (juce::StreamingSocket& connection)
{
    juce::MemoryOutputStream head;
    char byte = 0;

    // Reading one byte at a time consumes nothing past the blank line. The loop stops at 64 KiB,
    // after a 5-second wait with no data, or when the peer closes, giving an empty head.
    while (head.getDataSize() < (size_t) kMaximumRequestBytes && connection.waitUntilReady (true, kRequestTimeoutMs) == 1
           && connection.read (&byte, 1, true) == 1)
    {
        head.writeByte (byte);

        if (head.toString().endsWith ("\r\n\r\n"))
            return head.toString();
    }

    return {};
}

bool writeAll (juce::StreamingSocket& connection, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        // write may send fewer bytes than asked, so the loop advances past what went out; zero or
        // a failure gives up.
        const auto sent = connection.write (bytes, (int) size);

        if (sent <= 0)
            return false;

        bytes += sent;
        size -= (size_t) sent;
    }

    return true;
}
} // namespace

LocalArchiveServer::LocalArchiveServer() : juce::Thread ("Local archive server")
{
    if (! listener.createListener (0, "127.0.0.1"))
        __builtin_trap();

    startThread();
}

LocalArchiveServer::~LocalArchiveServer()
{
    signalThreadShouldExit();
    // Closing the listener wakes waitForNextConnection, so the thread can see the exit flag before
    // stopThread waits.
    listener.close();
    stopThread (5000);
}

juce::String LocalArchiveServer::getRootAddress() const
{
    return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/";
}

void LocalArchiveServer::setArchive (const void* data, size_t size)
{
    const std::lock_guard<std::mutex> lock (archiveLock);
    archive.replaceAll (data, size);
}

void LocalArchiveServer::run()
{
    while (! threadShouldExit())
    {
        // The accepted socket is owned here and closed once answered, before the next accept.
        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

        if (connection != nullptr)
            answer (*connection);
    }
}

void LocalArchiveServer::answer (juce::StreamingSocket& connection)
{
    const auto head = readRequestHead (connection);
    // The target is the text between the first two spaces, e.g. "GET /pack.zip HTTP/1.1" gives
    // "/pack.zip".
    const auto target = head.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);

    juce::MemoryBlock body;
    if (target == kArchivePath)
    {
        const std::lock_guard<std::mutex> lock (archiveLock);
        // The copy is taken under the lock so a concurrent setArchive cannot change it midway.
        body = archive;
    }
    else
    {
        body.append ("ok", 2);
    }

    const auto reply = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                       + juce::String ((juce::int64) body.getSize()) + "\r\nConnection: close\r\n\r\n";

    // The body follows only when the whole header was sent.
    if (writeAll (connection, reply.toRawUTF8(), reply.getNumBytesAsUTF8()))
        writeAll (connection, body.getData(), body.getSize());
}
