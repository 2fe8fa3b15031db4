/*
 * Sends one feedback or score report as a multipart web post on a background thread. prepare sets
 * the texts and resets the flags. run builds the post, reads the reply and sets the delivered and
 * finished flags. cancel may run on another thread: streamLock guards the shared stream and the
 * cancelled flag.
 */
#include "online/EmailSender.h"

#include "platform/ProgramVersion.h"
#include "shared/ServiceAddresses.h"

namespace
{
/** Long enough for any cancelled request to return; the thread is never killed. */
constexpr int kStopWaitMs = -1;
} // namespace

EmailSender::EmailSender (const juce::String& storedEmail, const juce::StringArray& filesToAttach)
    : juce::Thread ("Email Sender"), email (storedEmail), files (filesToAttach)
{
}

EmailSender::EmailSender (const juce::String& storedEmail, const juce::StringArray& filesToAttach,
                          const juce::String& levelLessonPath, float scoreToSend)
    : juce::Thread ("Email Sender"),
      email (storedEmail),
      levelLesson (levelLessonPath),
      files (filesToAttach),
      score (scoreToSend),
      isScoreReport (true)
{
}

EmailSender::~EmailSender()
{
    cancel();
    stopThread (kStopWaitMs);
}

// Clearing finished here, before startThread, keeps a poller from reading the previous outcome.
void EmailSender::prepare (const juce::String& emailToSend, const juce::String& messageToSend)
{
    jassert (! isThreadRunning());
    email = emailToSend;
    message = messageToSend;
    finished = false;
    delivered = false;
    const juce::ScopedLock lock (streamLock);
    cancelled = false;
}

// Setting cancelled under the lock stops run from opening a stream. It also cancels any stream
// already connecting.
void EmailSender::cancel()
{
    signalThreadShouldExit();
    const juce::ScopedLock lock (streamLock);
    cancelled = true;
    if (replyStream != nullptr)
        replyStream->cancel();
}

juce::URL EmailSender::makePost() const
{
    auto post = getServiceAddresses()
                    .getWebSiteUrl ("sendFeedback.php")
                    .withParameter ("blank", "blank")
                    .withParameter ("email", email)
                    .withParameter ("message", message)
                    .withParameter ("language", "english")
                    .withParameter ("version", getVersionString() + " RELEASE")
                    .withParameter ("numOfFiles", juce::String (files.size()));

    // Only score reports add the lesson path and score. Both kinds attach every file as "file0",
    // "file1" and so on.
    if (isScoreReport)
        post = post.withParameter ("levelLesson", levelLesson).withParameter ("score", juce::String (score));

    for (int i = 0; i < files.size(); ++i)
        post = post.withFileToUpload ("file" + juce::String (i), juce::File (files[i]), "text/xml");

    return post;
}

void EmailSender::run()
{
    reply = {};
    juce::WebInputStream* stream = nullptr;
    {
        const juce::ScopedLock lock (streamLock);
        // A send cancelled before it starts leaves stream null. The reply becomes "Connection
        // failed" and delivered is false.
        if (! cancelled)
        {
            replyStream = std::make_unique<juce::WebInputStream> (makePost(), true);
            replyStream->withConnectionTimeout (kTimeoutMs).withNumRedirectsToFollow (kMaximumRedirects);
            stream = replyStream.get();
        }
    }

    bool connected = false;
    if (stream != nullptr && stream->connect (nullptr) && stream->getStatusCode() > 0)
    {
        connected = true;
        reply = stream->readEntireStreamAsString();
    }

    if (! connected || threadShouldExit())
        reply = kConnectionFailed;

    const auto status = stream != nullptr ? stream->getStatusCode() : 0;
    // A 2xx reply that reads "Connection failed\n" still counts as undelivered. finished is set
    // last, so a poller sees a complete outcome.
    delivered = connected && status >= 200 && status < 300 && reply.trimCharactersAtEnd ("\n") != kConnectionFailed;
    finished = true;
}
