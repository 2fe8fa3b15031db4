#include "FuzzSupport.h"
#include "lessons/QuizComponent.h"
#include "lessons/QuizExamples.h"
#include "lessons/QuizProgress.h"
#include "platform/XmlReader.h"

namespace
{
void checkExamples (const juce::XmlElement& question, const juce::String& letter, const juce::File& lessonFolder)
{
    const auto files = getQuizExampleFiles (question, letter, lessonFolder);
    requireDirectlyInsideOrNone (files.preset, lessonFolder.getChildFile ("Presets"));
    requireDirectlyInsideOrNone (files.midi, lessonFolder.getChildFile ("Midi"));
}
} // namespace

// A quiz file as the quiz screen takes it: read with the quiz's size cap, then asked
// through to the end, each question's examples located for its answer (a text of the
// file) and for every letter. Quiz packs are downloads: an example is either no file
// or one directly inside the lesson's "Presets" or "Midi" folder.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();
    const auto indexFile = writeLessonIndex (data, size);
    const auto lessonFolder = indexFile.getParentDirectory();

    juce::String error;
    const auto quiz = readXmlFile (indexFile, QuizComponent::kMaximumQuizFileBytes, error);

    if (quiz == nullptr || ! quiz->hasTagName ("quiz"))
        return 0;

    QuizProgress progress (quiz->getNumChildElements());
    const int maximumSteps = 2 * progress.getQuestionCount() + 1;

    for (int step = 0;; ++step)
    {
        const auto next = progress.nextQuestion();

        if (next.finished)
            break;

        const auto* question = quiz->getChildElement (next.questionIndex);

        if (step >= maximumSteps || question == nullptr)
            __builtin_trap();

        const auto answer = question->getStringAttribute ("answer");
        checkExamples (*question, answer, lessonFolder);

        for (const auto* letter : { "a", "b", "c", "d" })
            checkExamples (*question, letter, lessonFolder);

        // Alternate right and wrong answers so that the retry pass is walked too.
        if (question->getStringAttribute ("type") == "audio" && answer.isEmpty())
            progress.skip();
        else
            progress.answer (step % 2 == 0);
    }

    const auto result = progress.getResult();

    if (result.average < 0 || result.average > QuizProgress::kRightScore)
        __builtin_trap();

    return 0;
}
