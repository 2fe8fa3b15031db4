/*
 * Runs one POST at a time on a Worker thread while a 100 ms timer on the message thread animates
 * the label; once the thread has ended, the timer restores the label and hands the outcome on. The
 * worker writes `response` just before run returns, and the timer reads it only after
 * isThreadRunning turns false, which orders the two threads. A request arriving during a transfer
 * only redirects where that transfer's outcome goes.
 */
#include "online/OnlineConnector.h"

#include "controls/MyAlertWindow.h"
#include "controls/SupportContact.h"

OnlineConnector::OnlineConnector (OnlineConnectorListener* listenerToUse, juce::Label* defaultLabelToUse,
                                  ErrorPresenter presenter)
    : defaultLabel (defaultLabelToUse),
      connectingText (TRANS ("Connecting")),
      listener (listenerToUse),
      presentError (std::move (presenter)),
      worker (std::make_unique<Worker> (*this))
{
    // Without a presenter, errors go to the program's own alert window.
    if (! presentError)
        presentError = [] (const juce::String& title, const juce::String& message) {
            bool answer = false;
            MyAlertWindow alert (false, title, "close", message, &answer, "stay");
        };
}

OnlineConnector::~OnlineConnector()
{
    // The worker goes first: its destructor cancels and joins the thread, so no run can still
    // write `response` while the connector is torn down.
    worker.reset();
    stopTimer();
}

bool OnlineConnector::isRequestRunning() const
{
    // The timer counts too, because between the thread's end and the next tick the outcome has not
    // been delivered yet.
    return worker->isThreadRunning() || isTimerRunning();
}

void OnlineConnector::sendRequest (const OnlineRequest& request)
{
    if (request.label != nullptr)
    {
        label = request.label;
        maxTextLength = request.maxTextLength;
    }
    else
    {
        label = defaultLabel;
        maxTextLength = kDefaultMaxTextLength;
    }

    if (label != nullptr)
    {
        savedLabelText = label->getText();
        label->setText (connectingText, juce::dontSendNotification);
    }

    showErrors = request.showErrors;
    resultName = request.resultName;

    // A transfer still running finishes on its own; its reply goes to this request.
    if (! worker->isThreadRunning())
    {
        response.clear();
        worker->startRequest (request.url);
    }

    startTimer (kTickMs);
}

void OnlineConnector::timerCallback()
{
    if (worker->isThreadRunning())
    {
        if (label != nullptr)
        {
            auto text = label->getText() + ">";
            // With the untranslated "Connecting" (10 characters) and the default limit of 20, each
            // tick adds a ">"; the eleventh tick would make 21 characters, so the text drops back
            // to "Connecting".
            if (text.length() > maxTextLength)
                text = connectingText;
            label->setText (text, juce::sendNotification);
        }
        return;
    }

    stopTimer();
    if (label != nullptr)
        label->setText (savedLabelText, juce::dontSendNotification);

    // A failed connection is stored as the text "error", so a server reply of exactly "error"
    // takes this path as well; errors never reach the listener, even when they are not shown.
    if (response == "error")
    {
        if (showErrors)
            presentError (TRANS ("There was a problem connecting online"),
                          getRetryRequest());
        return;
    }

    if (listener != nullptr)
        listener->onlineRequestFinished (resultName, response);
}

bool OnlineConnector::postAndRead (const juce::URL& url, juce::String& reply,
                                   const std::function<void (juce::WebInputStream*)>& onStream)
{
    // The second argument makes this a POST, with the URL's parameters as its body.
    juce::WebInputStream stream (url, true);
    stream.withConnectionTimeout (kTimeoutMs).withNumRedirectsToFollow (kMaximumRedirects);
    // onStream runs before connect, so another thread can cancel a connection that is still
    // waiting.
    if (onStream)
        onStream (&stream);

    // With curl a refused connection still "connects", with status 0.
    if (! stream.connect (nullptr) || stream.getStatusCode() == 0)
        return false;
    reply = stream.readEntireStreamAsString();
    return true;
}

//==============================================================================
OnlineConnector::Worker::Worker (OnlineConnector& owner) : juce::Thread ("onlineConnector"), connector (owner)
{
}

OnlineConnector::Worker::~Worker()
{
    // Quitting must not wait for a slow server: the transfer is cancelled.
    signalThreadShouldExit();
    // The flag covers a stream that run has not published yet: the onStream callback checks it
    // under the same lock and cancels at once.
    cancelled = true;
    {
        const std::lock_guard<std::mutex> lock (streamLock);
        if (stream != nullptr)
            stream->cancel();
    }
    // Waits up to 2 s for run to return after the cancel.
    stopThread (2000);
}

void OnlineConnector::Worker::startRequest (const juce::URL& urlToPost)
{
    url = urlToPost;
    startThread();
}

void OnlineConnector::Worker::run()
{
    juce::String reply;
    const bool connected = postAndRead (url, reply, [this] (juce::WebInputStream* opened) {
        const std::lock_guard<std::mutex> lock (streamLock);
        // The pointer is valid only while postAndRead runs; it is published under the lock so the
        // destructor can cancel it.
        stream = opened;
        if (cancelled)
            opened->cancel();
    });
    {
        const std::lock_guard<std::mutex> lock (streamLock);
        // Cleared under the lock before the stream is destroyed, so the destructor never cancels a
        // dead stream.
        stream = nullptr;
    }

    // Stored before run returns: the thread's end is what tells the connector the request is over.
    connector.response = connected ? reply : juce::String ("error");
}
