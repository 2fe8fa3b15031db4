#include "platform/XmlReader.h"

#include <benchmark/benchmark.h>

/*  Reading a user file as the program does at every start, compared with the
    framework's own parser that the reader replaced. The document has the shape
    of a user file after years of use: the course outline with scores and a few
    hundred saved challenge records, about 1 MB.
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
} // namespace
