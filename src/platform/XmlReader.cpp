#include "platform/XmlReader.h"

#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace
{
constexpr size_t kReadChunkBytes = 64 * 1024;

// Ours carry a few hundred; a cap keeps one element from holding a whole file's worth.
constexpr int kMaximumAttributesPerElement = 4096;

/*  juce::XmlElement appends an attribute only after looking through the ones the
    element has for the same name, and a child only after walking to the last
    one, so building an element of n attributes or n children the public way
    costs n * n / 2 steps: seconds for a file of large elements. Expat has
    refused every repeated attribute name by the time we see them, so the reader
    appends at the tail of both lists instead, with the appender the framework's
    own parser uses. The lists are private to XmlElement; an explicit
    instantiation is where the language leaves a member's access unchecked, and
    these two only hand out the lists. They reach the lists by the names and
    types of the framework version checked below; another version may rename,
    retype or relink them, so the build stops until someone has compared.
*/
static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5,
               "XmlReader appends to juce::XmlElement's private attribute and child lists as JUCE 7.0.5 "
               "lays them out: check them in this JUCE version, then update this check");

struct AttributesTag {};
struct ChildrenTag {};

auto& listOf (AttributesTag, juce::XmlElement& element);
auto& listOf (ChildrenTag, juce::XmlElement& element);

template <typename Tag, auto listMember>
struct ListAccess
{
    friend auto& listOf (Tag, juce::XmlElement& element) { return element.*listMember; }
};

template struct ListAccess<AttributesTag, &juce::XmlElement::attributes>;
template struct ListAccess<ChildrenTag, &juce::XmlElement::firstChildElement>;

using AttributeList = std::remove_reference_t<decltype (listOf (AttributesTag {}, std::declval<juce::XmlElement&>()))>;
using AttributeNode = std::remove_pointer_t<decltype (std::declval<AttributeList&>().get())>;
using ChildList = juce::LinkedListPointer<juce::XmlElement>;

bool isXmlWhitespace (const std::string& text)
{
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;

    return true;
}

/*  Builds the element tree from expat's events. Each element joins its parent
    as soon as it starts, at the tail of the parent's children, so the root owns
    everything built so far; a document with a million siblings or attributes
    costs linear time, and nothing here recurses.
*/
class TreeBuilder
{
public:
    explicit TreeBuilder (XML_Parser p) : parser (p)
    {
        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, onStartElement, onEndElement);
        XML_SetCharacterDataHandler (parser, onCharacters);
        XML_SetCdataSectionHandler (parser, onStartCdata, onEndCdata);
        XML_SetStartDoctypeDeclHandler (parser, onStartDoctype);
        XML_SetEntityDeclHandler (parser, onEntityDeclaration);
        XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);
    }

    /** Set when one of our own rules stopped the parser; expat's own reason otherwise. */
    juce::String refusal;

    /** The whole tree; null when the document was refused. */
    std::unique_ptr<juce::XmlElement> takeRoot() { return std::move (root); }

private:
    /** Where the next child of an element still open goes. */
    struct OpenElement
    {
        explicit OpenElement (juce::XmlElement& element) : children (listOf (ChildrenTag {}, element)) {}

        ChildList::Appender children;
    };

    XML_Parser parser;
    // Appenders cannot move, so not a vector; never deeper than kMaximumXmlDepth.
    std::deque<OpenElement> open;

    // Names repeat throughout a document; each is turned into the framework's
    // pooled identifier once per document, not once per use.
    std::unordered_map<std::string, juce::Identifier> tagNames;
    std::unordered_map<std::string, juce::Identifier> attributeNames;
    std::unique_ptr<juce::XmlElement> root;
    std::string pendingText;
    int nodes = 0;
    bool insideCdata = false;
    bool stopped = false;

    const juce::Identifier& tagName (const XML_Char* name)
    {
        auto [entry, isNew] = tagNames.try_emplace (name);

        if (isNew)
            entry->second = juce::Identifier (juce::String::fromUTF8 (name));

        return entry->second;
    }

    const juce::Identifier& attributeName (const XML_Char* name)
    {
        auto [entry, isNew] = attributeNames.try_emplace (name);

        if (isNew)
            entry->second = juce::Identifier (juce::String::fromUTF8 (name));

        return entry->second;
    }

    // Expat still reports the events it has in hand after XML_StopParser (the end
    // of an empty element whose start was refused, for one), so a refused document
    // drops what was built and every later event is ignored.
    void refuse (const juce::String& reason)
    {
        if (refusal.isEmpty())
            refusal = reason;

        stopped = true;
        open.clear();
        root.reset();
        pendingText.clear();
        XML_StopParser (parser, XML_FALSE);
    }

    /** Counts one more element, attribute or text piece; false (the document refused) past the limit. */
    bool addNode()
    {
        if (++nodes <= kMaximumXmlNodes)
            return true;

        refuse ("more than " + juce::String (kMaximumXmlNodes) + " elements, attributes and text pieces");
        return false;
    }

    void flushText()
    {
        const bool keep = insideCdata ? ! pendingText.empty() : ! isXmlWhitespace (pendingText);

        if (keep && ! open.empty() && addNode())
            open.back().children.append (juce::XmlElement::createTextElement (
                juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size())));

        pendingText.clear();
    }

    // Both start by ending the text before them, which can meet the limit on pieces and refuse
    // the document; nothing of it is left to change then.
    void startElement (const XML_Char* name, const XML_Char** attributes)
    {
        flushText();

        if (stopped)
            return;

        if ((int) open.size() >= kMaximumXmlDepth)
            return refuse ("elements nested deeper than " + juce::String (kMaximumXmlDepth));

        if (! addNode())
            return;

        auto* element = new juce::XmlElement (tagName (name));

        if (open.empty())
            root.reset (element);
        else
            open.back().children.append (element);

        AttributeList::Appender appender (listOf (AttributesTag {}, *element));
        int count = 0;

        for (auto** attribute = attributes; *attribute != nullptr; attribute += 2)
        {
            if (++count > kMaximumAttributesPerElement)
                return refuse ("more than " + juce::String (kMaximumAttributesPerElement) + " attributes on one element");

            if (! addNode())
                return;

            appender.append (new AttributeNode (attributeName (attribute[0]), juce::String::fromUTF8 (attribute[1])));
        }

        open.emplace_back (*element);
    }

    void endElement()
    {
        flushText();

        if (! stopped)
            open.pop_back();
    }

    /** The builder behind expat's user data; null once the document was refused. */
    static TreeBuilder* building (void* userData)
    {
        auto* builder = static_cast<TreeBuilder*> (userData);
        return builder->stopped ? nullptr : builder;
    }

    static void XMLCALL onStartElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        if (auto* builder = building (userData))
            builder->startElement (name, attributes);
    }

    static void XMLCALL onEndElement (void* userData, const XML_Char*)
    {
        if (auto* builder = building (userData))
            builder->endElement();
    }

    static void XMLCALL onCharacters (void* userData, const XML_Char* text, int length)
    {
        if (auto* builder = building (userData))
            builder->pendingText.append (text, (size_t) length);
    }

    static void XMLCALL onStartCdata (void* userData)
    {
        if (auto* builder = building (userData))
        {
            builder->flushText();
            builder->insideCdata = true;
        }
    }

    static void XMLCALL onEndCdata (void* userData)
    {
        if (auto* builder = building (userData))
        {
            builder->flushText();
            builder->insideCdata = false;
        }
    }

    static void XMLCALL onStartDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        if (auto* builder = building (userData))
            builder->refuse ("a document type declaration is not accepted");
    }

    static void XMLCALL onEntityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int,
                                             const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        if (auto* builder = building (userData))
            builder->refuse ("an entity declaration is not accepted");
    }
};

/*  One whole document parsed by expat. The encoding is fixed to UTF-8 whatever
    the document declares: the program writes nothing else, and text in another
    encoding would otherwise be read as something it is not.
*/
class DocumentParser
{
public:
    explicit DocumentParser (XML_Parser expatParser) : parser (expatParser), builder (parser) {}

    bool parse (const void* data, size_t size)
    {
        if (size > (size_t) std::numeric_limits<int>::max())
            return fail ("document too large");

        if (XML_Parse (parser, static_cast<const char*> (data), (int) size, XML_TRUE) == XML_STATUS_OK)
            return true;

        const auto where = " at line " + juce::String ((juce::int64) XML_GetCurrentLineNumber (parser))
                         + ", column " + juce::String ((juce::int64) XML_GetCurrentColumnNumber (parser));

        if (builder.refusal.isNotEmpty())
            return fail (builder.refusal + where);

        return fail (juce::String (XML_ErrorString (XML_GetErrorCode (parser))) + where);
    }

    bool fail (const juce::String& reason)
    {
        if (error.isEmpty())
            error = reason;

        return false;
    }

    std::unique_ptr<juce::XmlElement> finish()
    {
        auto root = builder.takeRoot();

        if (root == nullptr)
            fail ("no element found");

        return root;
    }

    juce::String error;

private:
    XML_Parser parser;
    TreeBuilder builder;

    JUCE_DECLARE_NON_COPYABLE (DocumentParser)
};

/** Closes a POSIX file descriptor when it goes out of scope. */
struct FileDescriptor
{
    explicit FileDescriptor (int fd) : value (fd) {}
    ~FileDescriptor()
    {
        if (value >= 0)
            ::close (value);
    }

    const int value;
};

juce::String describeFileFailure (const DiskPath& file, const juce::String& reason)
{
    return file.getText() + ": " + reason;
}
} // namespace

std::unique_ptr<juce::XmlElement> readXmlBytes (const void* data, size_t size, const juce::String& sourceName,
                                                juce::String& error)
{
    // The program's files are UTF-8, which never holds a zero byte; a zero byte
    // means UTF-16 or binary data, which expat would otherwise take by its own guess.
    if (size > 0 && std::memchr (data, 0, size) != nullptr)
    {
        error = sourceName + ": contains a zero byte (not UTF-8 text)";
        return nullptr;
    }

    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype (&XML_ParserFree)>
        expat (XML_ParserCreate ("UTF-8"), &XML_ParserFree);

    if (expat == nullptr)
    {
        error = sourceName + ": out of memory";
        return nullptr;
    }

    DocumentParser parser (expat.get());

    if (parser.parse (data, size))
        if (auto root = parser.finish())
            return root;

    error = sourceName + ": " + parser.error;
    return nullptr;
}

std::unique_ptr<juce::XmlElement> readXmlText (const juce::String& text, juce::String& error)
{
    const auto utf8 = text.toUTF8();
    return readXmlBytes (utf8.getAddress(), utf8.sizeInBytes() - 1, "XML text", error);
}

bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents, juce::String& error)
{
    return readRegularFile (DiskPath (file), maxBytes, contents, error);
}

bool readRegularFile (const DiskPath& file, juce::int64 maxBytes, juce::MemoryBlock& contents, juce::String& error)
{
    contents.reset();

    // O_NONBLOCK: opening a named pipe with no writer must not wait. It has no
    // effect on reading a regular file.
    const FileDescriptor fd (::open (file.getRawPath(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));

    if (fd.value < 0)
    {
        error = describeFileFailure (file, "cannot open (" + juce::String (std::strerror (errno)) + ")");
        return false;
    }

    struct stat status {};

    if (::fstat (fd.value, &status) != 0 || ! S_ISREG (status.st_mode))
    {
        error = describeFileFailure (file, "not a regular file");
        return false;
    }

    const auto tooLarge = "larger than " + juce::String (maxBytes) + " bytes";

    if ((juce::int64) status.st_size > maxBytes)
    {
        error = describeFileFailure (file, tooLarge);
        return false;
    }

    // Room for the whole file at once, so the block is not copied as it grows. The
    // size seen above can change while reading; the cap holds on what is read.
    contents.ensureSize ((size_t) status.st_size);
    juce::MemoryOutputStream output (contents, false);
    std::vector<char> chunk (kReadChunkBytes);

    for (;;)
    {
        const auto wanted = (size_t) juce::jmin ((juce::int64) chunk.size(), maxBytes + 1 - output.getPosition());
        const auto got = ::read (fd.value, chunk.data(), wanted);

        if (got < 0)
        {
            if (errno == EINTR)
                continue;

            error = describeFileFailure (file, "read failed (" + juce::String (std::strerror (errno)) + ")");
            return false;
        }

        if (got == 0)
            break;

        output.write (chunk.data(), (size_t) got);

        if ((juce::int64) output.getPosition() > maxBytes)
        {
            error = describeFileFailure (file, tooLarge);
            return false;
        }
    }

    output.flush();
    return true;
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes, juce::String& error)
{
    return readXmlFile (DiskPath (file), maxBytes, error);
}

std::unique_ptr<juce::XmlElement> readXmlFile (const DiskPath& file, juce::int64 maxBytes, juce::String& error)
{
    juce::MemoryBlock contents;

    if (! readRegularFile (file, maxBytes, contents, error))
        return nullptr;

    return readXmlBytes (contents.getData(), contents.getSize(), file.getText(), error);
}

std::unique_ptr<juce::XmlElement> readXmlFileLoggingErrors (const juce::File& file, juce::int64 maxBytes)
{
    juce::String error;
    auto root = readXmlFile (file, maxBytes, error);

    if (root == nullptr)
        juce::Logger::writeToLog ("Could not read XML: " + error);

    return root;
}
