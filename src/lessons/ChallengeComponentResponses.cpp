/*  What the challenge says back to the user: the spoken response to a
    rating, and its texts in the header's status line and the lesson's guide
    line. Message thread only; the response sounds play through the shell's
    mixer on the audio thread.
*/

#include "lessons/ChallengeComponent.h"

#include "controls/SupportContact.h"
#include "lessons/LessonComponent.h"
#include "media/ScreenHost.h"
#include "shared/ResourcePaths.h"
#include "users/UserProfile.h"

namespace
{
const char* const kResponseFiles[] = { "Response0Stars.mp3", "Response1Star.mp3", "Response2Stars.mp3",
                                       "Response3Stars.mp3" };
} // namespace

juce::Array<juce::File> ChallengeComponent::getResponseSoundFiles()
{
    juce::Array<juce::File> files;
    for (auto* name : kResponseFiles)
        files.add (juce::File (gAudioResourcesPath + name));
    return files;
}

void ChallengeComponent::playResponse (int stars)
{
    if (responsePlayer->play (juce::jlimit (0, 3, stars), profile().getResponseVolume()))
        return;

    ShellDialogs::Alert notice;
    notice.title = TRANS ("The audio response file is missing");
    notice.message = TRANS (getSupportRequest());
    owner.getDialogs().showAlert (notice);
}

void ChallengeComponent::setStatus (const juce::String& text)
{
    owner.setStatusText (text, juce::dontSendNotification, false);
}

void ChallengeComponent::setChallengeGuide (const juce::String& text)
{
    if (auto* lesson = findLesson())
        lesson->setChallengeGuide (text);
}

void ChallengeComponent::hideHeaderStars()
{
    owner.clearStarRating();
}
