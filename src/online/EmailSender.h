#pragma once

#include <juce_core/juce_core.h>

/*  Posts one feedback or score report to the web site's "sendFeedback.php" on
    its own thread ("Email Sender"). The form sets the e-mail address and the
    message before it starts the thread and reads the outcome only after
    isFinished(); the address travels in the post and nowhere else (never in
    a log). A send counts as delivered only on a 2xx reply that does not read
    "Connection failed". cancel() ends a send in progress; the destructor
    cancels and waits for the thread, never killing it.
*/
class EmailSender final : public juce::Thread
{
public:
    /** A general feedback sender: the attached files, no lesson or score. */
    EmailSender (const juce::String& storedEmail, const juce::StringArray& filesToAttach);

    /** A score-report sender with the lesson path and the score. */
    EmailSender (const juce::String& storedEmail, const juce::StringArray& filesToAttach,
                 const juce::String& levelLessonPath, float scoreToSend);

    ~EmailSender() override;

    /** Sets the texts of the next send; only while no send runs. */
    void prepare (const juce::String& emailToSend, const juce::String& messageToSend);

    /** Ends a send in progress as quickly as the connection allows. */
    void cancel();

    bool isFinished() const { return finished.load(); }

    /** Whether the last send was delivered (valid once finished). */
    bool wasDelivered() const { return delivered.load(); }

    /** The server's whole reply, or "Connection failed" (valid once finished). */
    juce::String getReply() const { return reply; }

    const juce::StringArray& getFiles() const { return files; }
    const juce::String& getEmail() const { return email; }

    static constexpr const char* kConnectionFailed = "Connection failed";
    static constexpr int kTimeoutMs = 10000;
    static constexpr int kMaximumRedirects = 5;

    /** The form fields and files of a post, in the order they are sent. */
    juce::URL makePost() const;

private:
    void run() override;

    juce::String email, message, reply;
    const juce::String levelLesson;
    const juce::StringArray files;
    const float score = 0.0f;
    const bool isScoreReport = false;
    std::atomic<bool> finished { true }, delivered { false };

    juce::CriticalSection streamLock;
    std::unique_ptr<juce::WebInputStream> replyStream;
    bool cancelled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmailSender)
};
