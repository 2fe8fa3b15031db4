#pragma once

#include <cstring>

#include <juce_core/juce_core.h>

/*  The test side of tests/support/local_web_service.py, which scripts/test
    starts on 127.0.0.1 before the tests run. Each object is a namespace of
    its own on the service (a path prefix), so tests running at the same time
    never see each other's replies or requests. It scripts the reply of a path
    (text or a ZIP archive built from a description, with optional faults) and
    reads back every request the namespace received.
*/

/** Ways a scripted reply misbehaves; the defaults send it plainly. */
struct WebServiceFault
{
    int bytesPerSecond = 0;
    juce::int64 stallAfter = -1;
    juce::int64 cutAfter = -1;
    juce::int64 announcedLength = -1;
    bool noLength = false;
    bool failOnce = false;
    int redirects = 0;
};

/** One entry of a ZIP archive: a text file, a file of `size` bytes, a folder (name ending
    in "/") or a symbolic link to `symlinkTarget`. */
struct WebServiceZipEntry
{
    juce::String name;
    juce::String text;
    juce::int64 size = -1;
    bool randomContent = false;
    juce::String symlinkTarget;
    /** When set, the bytes the archive stores as the name (any bytes, UTF-8 or not). */
    juce::MemoryBlock storedName;
    /** Whether the entry carries the UTF-8 flag (general-purpose bit 11), whatever its name. */
    bool utf8Flag = false;
};

/** A text file of the archive. */
inline WebServiceZipEntry textEntry (const juce::String& name, const juce::String& text = "content")
{
    WebServiceZipEntry entry;
    entry.name = name;
    entry.text = text;
    return entry;
}

/** A text file whose name in the archive is exactly these bytes. */
inline WebServiceZipEntry storedNameEntry (const char* bytes)
{
    WebServiceZipEntry entry;
    entry.storedName = juce::MemoryBlock (bytes, std::strlen (bytes));
    entry.name = juce::String::repeatedString ("_", (int) entry.storedName.getSize());
    entry.text = "content";
    return entry;
}

/** A text file whose name in the archive is exactly these bytes, flagged as UTF-8. */
inline WebServiceZipEntry flaggedStoredNameEntry (const char* bytes)
{
    auto entry = storedNameEntry (bytes);
    entry.utf8Flag = true;
    return entry;
}

/** A file of `size` random bytes, which no compression shrinks. */
inline WebServiceZipEntry randomEntry (const juce::String& name, juce::int64 size)
{
    WebServiceZipEntry entry;
    entry.name = name;
    entry.size = size;
    entry.randomContent = true;
    return entry;
}

class LocalWebService
{
public:
    using Fault = WebServiceFault;
    using ZipEntry = WebServiceZipEntry;

    struct Request
    {
        juce::String method, path, query;
        juce::StringPairArray headers;
        juce::MemoryBlock body;

        /** The form fields of a POST body, in order. */
        juce::StringPairArray getFormFields() const;
    };

    LocalWebService();

    /** Whether scripts/test started the service (its ports are in the environment). */
    static bool isAvailable();

    /** "http://127.0.0.1:<port>/<namespace>/"; with `secure` the TLS port's (self-signed). */
    juce::String getRoot (bool secure = false) const;

    /** A root on 127.0.0.1 where nothing listens. */
    static juce::String getClosedPortRoot();

    /** Scripts the reply of `path` (relative to the root); false when the service refused. */
    bool reply (const juce::String& path, const juce::String& body, int status = 200,
                const Fault& fault = {}, const juce::String& contentType = "text/xml");

    /** Scripts any bytes (an archive made elsewhere, say) as the reply of `path`; false when the
        service refused. */
    bool replyData (const juce::String& path, const juce::MemoryBlock& data,
                    const juce::String& contentType = "application/zip");

    /** Scripts a ZIP archive built from `entries` as the reply of `path`; returns its size in
        bytes, or -1 when the service refused. */
    juce::int64 replyZip (const juce::String& path, const juce::Array<ZipEntry>& entries,
                          const Fault& fault = {});

    /** Every request this namespace has received, oldest first. */
    juce::Array<Request> getRequests() const;

    /** The requests for one path. */
    juce::Array<Request> getRequests (const juce::String& path) const;

private:
    juce::var post (const juce::String& action, const juce::var& body) const;
    juce::String getControlRoot() const;

    juce::String space;
};
