#include "FuzzSupport.h"
#include "lessons/ChallengeDefinition.h"

// A challenge lesson's Index.xml as the lesson and challenge screens read it: the
// document element alone, then the whole definition. Lesson packs are downloads, so
// every patch, clip and reset file a definition names must lie directly inside the
// lesson's own "Presets" or "Midi" folder.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();
    const auto indexFile = writeLessonIndex (data, size);
    const auto lessonFolder = indexFile.getParentDirectory();

    if (auto root = ChallengeDefinition::readRoot (indexFile))
    {
        root->getBoolAttribute ("noVid");
        root->getIntAttribute ("vidY");
    }

    const auto definition = ChallengeDefinition::read (indexFile);

    if (definition == nullptr)
        return 0;

    const auto presets = lessonFolder.getChildFile ("Presets");
    const auto clips = lessonFolder.getChildFile ("Midi");

    for (int i = 0; i < definition->getPatchCount(); ++i)
    {
        requireDirectlyInsideOrNone (definition->getPatchFile (i), presets);
        requireDirectlyInsideOrNone (definition->getMidiFile (i), clips);
        requireDirectlyInsideOrNone (definition->getResetFile (i), presets);
    }

    return 0;
}
