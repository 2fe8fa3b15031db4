#pragma once

#include <atomic>
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>
#include <mutex>

/** One form request for the OnlineConnector. */
struct OnlineRequest
{
    /** Address with its POST parameters, posted unchanged. */
    juce::URL url;
    /** Handed back with the reply; the listener dispatches on it. */
    juce::String resultName;
    /** A failed request raises the connection-error alert. */
    bool showErrors = true;
    /** The label that shows the animation; null: the connector's default label. */
    juce::Label* label = nullptr;
    /** Longest animated text before it starts again; used only with a non-null label. */
    int maxTextLength = 0;
};

class OnlineConnectorListener
{
public:
    virtual ~OnlineConnectorListener() = default;

    /** A request ended without error; message thread. */
    virtual void onlineRequestFinished (const juce::String& resultName, const juce::String& reply) = 0;
};

/*  The shell's asynchronous web-request service. A worker thread posts one
    form request and keeps the whole reply as text, while a label shows a
    growing "Connecting" text (a ">" per 100 ms tick). When the worker has
    ended, the label gets its text back and either the connection-error alert
    is raised (no connection, or the reply "error") or the reply goes to the
    listener. A second request while one runs takes over its label and result
    name but starts no second transfer.
*/
class OnlineConnector : private juce::Timer
{
public:
    /** Shows the connection-error alert (title, message); the program's alert by default. */
    using ErrorPresenter = std::function<void (const juce::String& title, const juce::String& message)>;

    static constexpr int kTimeoutMs = 10000;
    static constexpr int kMaximumRedirects = 5;
    static constexpr int kTickMs = 100;
    static constexpr int kDefaultMaxTextLength = 20;

    OnlineConnector (OnlineConnectorListener* listener, juce::Label* defaultLabel, ErrorPresenter presenter = {});
    ~OnlineConnector() override;

    void sendRequest (const OnlineRequest& request);

    bool isRequestRunning() const;

    /** Posts `url` (its parameters form the body) and reads the whole reply into `reply`; false
        when no connection could be made. Blocks; at most the time-out per stage. `onStream`
        sees the stream before it connects (to cancel it from elsewhere). */
    static bool postAndRead (const juce::URL& url, juce::String& reply,
                             const std::function<void (juce::WebInputStream*)>& onStream = {});

private:
    class Worker : public juce::Thread
    {
    public:
        explicit Worker (OnlineConnector& owner);
        ~Worker() override;

        void startRequest (const juce::URL& urlToPost);
        void run() override;

    private:
        OnlineConnector& connector;
        juce::URL url;
        std::mutex streamLock;
        juce::WebInputStream* stream = nullptr;
        std::atomic<bool> cancelled { false };
    };

    void timerCallback() override;

    juce::Label* defaultLabel;
    juce::Label* label = nullptr;
    bool showErrors = true;
    int maxTextLength = 0;
    juce::String resultName;
    juce::String savedLabelText;
    juce::String response;
    juce::String connectingText;
    OnlineConnectorListener* listener;
    ErrorPresenter presentError;
    std::unique_ptr<Worker> worker;

    JUCE_DECLARE_NON_COPYABLE (OnlineConnector)
};
