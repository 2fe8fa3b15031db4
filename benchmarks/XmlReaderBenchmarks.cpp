#include "lessons/ChallengeDefinition.h"
#include "lessons/QuizComponent.h"
#include "online/packs/DownloadRecord.h"
#include "platform/XmlReader.h"
#include "shell/SettingsFile.h"
#include "synthpanel/PresetFile.h"
#include "users/UserFileXml.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

/*  Reading a user file as the program does at every start, compared with the
    framework's own parser that the reader replaced. The document has the shape
    of a user file after years of use: the course outline with scores and a few
    hundred saved challenge records, about 1 MB.

    Then every reader of the program at its size cap, with each shape that is
    hardest for building a tree: elements with as many attributes as the reader
    takes, a flat list of tiny elements, chains nested as deep as allowed and
    tiny text pieces, each as many as the reader accepts. One read, the tree
    freed, must stay under 0.3 s.
*/

namespace
{
juce::String makeUserFileText()
{
    juce::XmlElement props ("props");
    props.setAttribute ("username", "Ann");
    auto* section = props.createNewChildElement ("master")->createNewChildElement ("section");
    section->setAttribute ("name", "Brimvale");

    for (int l = 0; l < 40; ++l)
    {
        auto* level = section->createNewChildElement ("level");
        level->setAttribute ("name", juce::String (l + 1) + ". Level");
        level->setAttribute ("path", juce::String (l + 1).paddedLeft ('0', 2) + " Level");

        for (int n = 0; n < 50; ++n)
        {
            auto* lesson = level->createNewChildElement ("lesson");
            lesson->setAttribute ("name", "Lesson " + juce::String (n));
            lesson->setAttribute ("path", juce::String (n).paddedLeft ('0', 2) + " Challenge");
            lesson->setAttribute ("score", n % 4);
            lesson->setAttribute ("finished", n % 3 == 0 ? "true" : "false");
            lesson->setAttribute ("ul", "true");

            if (n % 10 == 0)
                for (int p = 0; p < 8; ++p)
                    lesson->createNewChildElement ("progress")->setAttribute ("p" + juce::String (p), p * 0.125);
        }
    }

    return props.toString();
}

const juce::String& userFileText()
{
    static const auto text = makeUserFileText();
    return text;
}

void BM_XmlReader_UserFile (benchmark::State& state)
{
    const auto& text = userFileText();
    const auto utf8 = text.toStdString();

    for (auto _ : state)
    {
        juce::String error;
        auto root = readXmlBytes (utf8.data(), utf8.size(), "bench", error);
        benchmark::DoNotOptimize (root);
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) utf8.size());
}
BENCHMARK (BM_XmlReader_UserFile)->Unit (benchmark::kMillisecond);

void BM_FrameworkXmlDocument_UserFile (benchmark::State& state)
{
    const auto& text = userFileText();

    for (auto _ : state)
    {
        auto root = juce::XmlDocument::parse (text);
        benchmark::DoNotOptimize (root);
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.getNumBytesAsUTF8());
}
BENCHMARK (BM_FrameworkXmlDocument_UserFile)->Unit (benchmark::kMillisecond);

//==============================================================================
constexpr int kAttributesPerElement = 4096;
constexpr int kDeepestNesting = kMaximumXmlDepth;

enum class Shape
{
    manyAttributes,
    manySiblings,
    deepNesting,
    textPieces
};

/** One repeated piece of a shape and how many elements, attributes and text pieces it adds. */
struct Piece
{
    std::string text;
    int nodes = 0;
};

Piece makePiece (Shape shape, const std::string& childName)
{
    Piece piece;

    switch (shape)
    {
        case Shape::manyAttributes:
            piece.text = "<" + childName;
            for (int i = 0; i < kAttributesPerElement; ++i)
                piece.text += " a" + std::to_string (i) + "=\"1\"";
            piece.text += "/>";
            piece.nodes = 1 + kAttributesPerElement;
            break;

        case Shape::manySiblings:
            piece.text = "<" + childName + "/>";
            piece.nodes = 1;
            break;

        case Shape::deepNesting:
            // Below the root: the deepest chain the reader accepts.
            for (int i = 1; i < kDeepestNesting; ++i)
                piece.text += "<" + childName + ">";
            for (int i = 1; i < kDeepestNesting; ++i)
                piece.text += "</" + childName + ">";
            piece.nodes = kDeepestNesting - 1;
            break;

        case Shape::textPieces:
            piece.text = "<" + childName + ">x</" + childName + ">";
            piece.nodes = 2;
            break;
    }

    return piece;
}

/** The hardest document of `shape` the reader still accepts: pieces under the root `rootName`
    until the next would pass the byte cap or the limit on pieces, then one text of character
    references (each a call into the builder) up to the cap. */
std::string makeDocument (Shape shape, const std::string& rootName, const std::string& childName, size_t bytes)
{
    const auto piece = makePiece (shape, childName);
    const auto open = "<" + rootName + ">";
    const auto close = "</" + rootName + ">";
    const std::string reference = "&#38;";
    std::string document = open;
    document.reserve (bytes);
    int nodes = 2; // the root and the closing text

    while (document.size() + piece.text.size() + close.size() <= bytes && nodes + piece.nodes <= kMaximumXmlNodes)
    {
        document += piece.text;
        nodes += piece.nodes;
    }

    while (document.size() + reference.size() + close.size() <= bytes)
        document += reference;

    return document + close;
}

struct Reader
{
    const char* name;
    const char* rootName;
    /** The user file's reader does more when the file holds challenge records. */
    const char* childName;
    juce::int64 capBytes;
    std::function<std::unique_ptr<juce::XmlElement> (const juce::File&)> read;
};

std::unique_ptr<juce::XmlElement> readCapped (const juce::File& file, juce::int64 capBytes)
{
    juce::String error;
    return readXmlFile (file, capBytes, error);
}

const std::vector<Reader>& getReaders()
{
    static const std::vector<Reader> readers {
        { "Preset", PresetFile::kRootName, "e", PresetFile::kMaxPresetFileBytes,
          [] (const juce::File& f) { return PresetFile::read (f); } },
        { "ChallengeIndex", "challenge", "e", ChallengeDefinition::kMaxIndexFileBytes,
          [] (const juce::File& f) { return readCapped (f, ChallengeDefinition::kMaxIndexFileBytes); } },
        { "Quiz", "quiz", "e", QuizComponent::kMaximumQuizFileBytes,
          [] (const juce::File& f) { return readCapped (f, QuizComponent::kMaximumQuizFileBytes); } },
        { "Settings", "users", "e", kMaximumSettingsFileBytes,
          [] (const juce::File& f) { return readCapped (f, kMaximumSettingsFileBytes); } },
        { "UserFile", "props", "progress", kMaximumUserFileBytes,
          [] (const juce::File& f) {
              juce::String error;
              return readUserFile (f, error);
          } },
        { "CourseOutline", "props", "e", kMaximumUserFileBytes,
          [] (const juce::File& f) { return readCapped (f, kMaximumUserFileBytes); } },
        { "DownloadRecord", "downloads", "e", DownloadRecord::kMaximumFileBytes,
          [] (const juce::File& f) { return readCapped (f, DownloadRecord::kMaximumFileBytes); } },
    };
    return readers;
}

void readAtCap (benchmark::State& state, const Reader& reader, Shape shape)
{
    const juce::TemporaryFile temporary (".xml");
    const auto& file = temporary.getFile();
    const auto document = makeDocument (shape, reader.rootName, reader.childName, (size_t) reader.capBytes);

    if (! file.replaceWithData (document.data(), document.size()))
        return state.SkipWithError ("could not write the document");

    for (auto _ : state)
    {
        auto root = reader.read (file);

        if (root == nullptr)
            return state.SkipWithError ("the reader refused a document within its limits");

        benchmark::DoNotOptimize (root);
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) document.size());
}

const bool registered = [] {
    const std::pair<const char*, Shape> shapes[] = { { "ManyAttributes", Shape::manyAttributes },
                                                     { "ManySiblings", Shape::manySiblings },
                                                     { "DeepNesting", Shape::deepNesting },
                                                     { "TextPieces", Shape::textPieces } };

    for (const auto& reader : getReaders())
        for (const auto& [shapeName, shape] : shapes)
            benchmark::RegisterBenchmark (("BM_ReaderAtCap/" + std::string (reader.name) + "/" + shapeName).c_str(),
                                          [&reader, shape = shape] (benchmark::State& state) { readAtCap (state, reader, shape); })
                ->Unit (benchmark::kMillisecond);

    return true;
}();
} // namespace
