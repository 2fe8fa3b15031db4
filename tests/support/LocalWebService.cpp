/*
 * Talks to a local HTTP test service through its control endpoint. Each instance owns a random
 * path prefix. It scripts replies for paths under that prefix by POSTing JSON descriptions, with
 * base64 bodies and an optional fault object, and it reads back the requests recorded there. The
 * ports come from two environment variables, read again on every call, so isAvailable should be
 * checked before anything else. reply, replyData and replyZip all go through post, which yields an
 * empty var when no connection is made; getRequests decodes the recorded list into Request values.
 */
#include "support/LocalWebService.h"

namespace
{
// Reads the variable as an integer; an unset or non-numeric variable yields 0, which isAvailable
// treats as absent.
int getPort (const char* variable)
{
    return juce::SystemStats::getEnvironmentVariable (variable, {}).getIntValue();
}

// Builds the JSON "fault" object with only the fields that differ from WebServiceFault's defaults,
// so a default Fault becomes an empty object and the reply goes out plainly. Example: stallAfter =
// 1024 with everything else default gives {"stall_after": 1024}; stallAfter = 0 is also sent,
// since only negative values count as unset.
juce::var describeFault (const LocalWebService::Fault& fault)
{
    auto* object = new juce::DynamicObject();
    if (fault.bytesPerSecond > 0)   object->setProperty ("bytes_per_second", fault.bytesPerSecond);
    if (fault.stallAfter >= 0)      object->setProperty ("stall_after", fault.stallAfter);
    if (fault.cutAfter >= 0)        object->setProperty ("cut_after", fault.cutAfter);
    if (fault.announcedLength >= 0) object->setProperty ("length", fault.announcedLength);
    if (fault.noLength)             object->setProperty ("no_length", true);
    if (fault.failOnce)             object->setProperty ("fail_once", true);
    if (fault.redirects > 0)        object->setProperty ("redirects", fault.redirects);
    return juce::var (object);
}
} // namespace

LocalWebService::LocalWebService()
    : space ("t" + juce::Uuid().toString())
{
}

// Both ports must be set and positive; a missing variable reads as 0 and makes this false.
bool LocalWebService::isAvailable()
{
    return getPort ("VORNIX_TEST_SERVICE_HTTP_PORT") > 0 && getPort ("VORNIX_TEST_SERVICE_HTTPS_PORT") > 0;
}

juce::String LocalWebService::getRoot (bool secure) const
{
    // With no port variable the port reads as 0, and the URL then names port 0.
    const auto port = getPort (secure ? "VORNIX_TEST_SERVICE_HTTPS_PORT" : "VORNIX_TEST_SERVICE_HTTP_PORT");
    return juce::String (secure ? "https" : "http") + "://127.0.0.1:" + juce::String (port) + "/" + space + "/";
}

juce::String LocalWebService::getClosedPortRoot()
{
    // Bind a port, then free it: nothing listens there for the moment after.
    juce::StreamingSocket socket;
    // Port 0 lets the system pick a free port, and getBoundPort reports which one it chose.
    socket.createListener (0, "127.0.0.1");
    const auto port = socket.getBoundPort();
    // Closing releases the port, so a connection attempted shortly after finds no listener;
    // another process may take the port later.
    socket.close();
    return "http://127.0.0.1:" + juce::String (port) + "/";
}

juce::String LocalWebService::getControlRoot() const
{
    // The control endpoint always uses the plain HTTP port, even for tests that fetch over TLS. It
    // sits under "/_control/<prefix>/", so each action applies to this instance's namespace only.
    return "http://127.0.0.1:" + juce::String (getPort ("VORNIX_TEST_SERVICE_HTTP_PORT")) + "/_control/" + space + "/";
}

juce::var LocalWebService::post (const juce::String& action, const juce::var& body) const
{
    // The description is sent as compact JSON (the true argument asks for a single line) in the
    // POST body.
    const auto url = juce::URL (getControlRoot() + action).withPOSTData (juce::JSON::toString (body, true));
    auto stream = url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inPostData)
                                             .withConnectionTimeoutMs (10000));
    // A failed connection or a 10 s timeout yields an undefined var, so callers that test
    // hasProperty on the result see false.
    if (stream == nullptr)
        return {};
    return juce::JSON::parse (stream->readEntireStreamAsString());
}

bool LocalWebService::reply (const juce::String& path, const juce::String& body, int status,
                             const Fault& fault, const juce::String& contentType)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("path", path);
    object->setProperty ("status", status);
    object->setProperty ("content_type", contentType);
    // The body travels as base64 of its UTF-8 bytes, so non-ASCII text reaches the service byte
    // for byte.
    object->setProperty ("body_base64", juce::Base64::toBase64 (body.toRawUTF8(), body.getNumBytesAsUTF8()));
    object->setProperty ("fault", describeFault (fault));
    // Success means the answer carries a "size" field; an empty or error answer gives false.
    return post ("reply", juce::var (object)).hasProperty ("size");
}

bool LocalWebService::replyData (const juce::String& path, const juce::MemoryBlock& data,
                                 const juce::String& contentType)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("path", path);
    object->setProperty ("status", 200);
    object->setProperty ("content_type", contentType);
    object->setProperty ("body_base64", juce::Base64::toBase64 (data.getData(), data.getSize()));
    // A default Fault serialises to an empty object, so raw data is always served without faults.
    object->setProperty ("fault", describeFault ({}));
    return post ("reply", juce::var (object)).hasProperty ("size");
}

juce::int64 LocalWebService::replyZip (const juce::String& path, const juce::Array<ZipEntry>& entries,
                                       const Fault& fault)
{
    // Each entry becomes one JSON object, and its kind is chosen in a fixed order: a symlink
    // target wins, then a non-negative size filled with random or zero bytes, otherwise the text.
    // Example: randomEntry("a.bin", 4096) yields {"name":"a.bin","size":4096,"fill":"random"}.
    juce::Array<juce::var> described;
    for (const auto& entry : entries)
    {
        auto* item = new juce::DynamicObject();
        item->setProperty ("name", entry.name);
        // storedName goes as base64 so that bytes which are not valid UTF-8 survive JSON; the name
        // is sent alongside it.
        if (! entry.storedName.isEmpty())
            item->setProperty ("stored_name_base64", juce::Base64::toBase64 (entry.storedName.getData(), entry.storedName.getSize()));
        if (entry.utf8Flag)
            item->setProperty ("utf8_flag", true);
        if (entry.symlinkTarget.isNotEmpty())
            item->setProperty ("symlink", entry.symlinkTarget);
        else if (entry.size >= 0)
        {
            item->setProperty ("size", entry.size);
            item->setProperty ("fill", entry.randomContent ? "random" : "zero");
        }
        else
            item->setProperty ("text", entry.text);
        described.add (juce::var (item));
    }

    auto* object = new juce::DynamicObject();
    object->setProperty ("path", path);
    object->setProperty ("entries", described);
    object->setProperty ("fault", describeFault (fault));
    const auto answer = post ("zip", juce::var (object));
    // The answer's size is the byte length of the archive the service built; -1 marks a failed or
    // refused request.
    return answer.hasProperty ("size") ? (juce::int64) answer["size"] : -1;
}

juce::Array<LocalWebService::Request> LocalWebService::getRequests() const
{
    juce::Array<Request> result;
    // The list is read with a plain GET of "requests" under the control root; on connection
    // failure the result is simply empty.
    auto stream = juce::URL (getControlRoot() + "requests")
                      .createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                              .withConnectionTimeoutMs (10000));
    if (stream == nullptr)
        return result;

    const auto parsed = juce::JSON::parse (stream->readEntireStreamAsString());
    // An answer that is not a JSON array leaves the result empty; fields missing from an entry
    // become empty strings.
    if (auto* list = parsed.getArray())
        for (const auto& entry : *list)
        {
            Request request;
            request.method = entry["method"].toString();
            request.path = entry["path"].toString();
            request.query = entry["query"].toString();
            if (auto* headers = entry["headers"].getDynamicObject())
                for (const auto& property : headers->getProperties())
                    request.headers.set (property.name.toString(), property.value.toString());
            {
                // The inner scope ends the stream's life before the request is copied, so the
                // decoded bytes are settled in request.body by then.
                juce::MemoryOutputStream body (request.body, false);
                juce::Base64::convertFromBase64 (body, entry["body_base64"].toString());
            }
            result.add (request);
        }
    return result;
}

juce::Array<LocalWebService::Request> LocalWebService::getRequests (const juce::String& path) const
{
    juce::Array<Request> matching;
    // Fetches the whole list and keeps exact path matches, so the path must be spelled as the
    // service records it.
    for (const auto& request : getRequests())
        if (request.path == path)
            matching.add (request);
    return matching;
}

// Splits the body on "&", then each pair at its first "=", and URL-unescapes both sides. Example:
// "a=1&b=x%20y" gives a → "1" and b → "x y". A pair without "=" becomes a key with an empty value,
// and a repeated key keeps its last value.
juce::StringPairArray LocalWebService::Request::getFormFields() const
{
    juce::StringPairArray fields;
    for (const auto& pair : juce::StringArray::fromTokens (body.toString(), "&", {}))
        fields.set (juce::URL::removeEscapeChars (pair.upToFirstOccurrenceOf ("=", false, false)),
                    juce::URL::removeEscapeChars (pair.fromFirstOccurrenceOf ("=", false, false)));
    return fields;
}
