#pragma once

/*  Ends the framework's message loop, from any callback of the message thread.

    The framework's quit message only sets a flag, which its Linux run loop reads after a pass
    over its descriptors that it believes called something. A pass whose callback ran a modal
    loop (each question the program asks runs one) takes that belief from the modal loop's own
    last look, which is mostly empty; and from the quit on, the framework refuses every new
    message. A quit message delivered later within such a pass therefore left the loop asleep
    with the flag set until something came from the display: after answering a question, the
    program stayed open with nothing on the screen moving.

    With the quit, a descriptor of this object becomes ready and is never read, so every later
    pass calls something: the loop ends with the pass that delivers the quit message, or at the
    latest with the next one.

    Message thread only. The descriptor is closed when the object goes, after the loop has ended.
*/
class MessageLoopQuit
{
public:
    MessageLoopQuit() = default;
    ~MessageLoopQuit();

    /** Posts the framework's quit message and keeps the message loop awake until it has ended. */
    void quit();

private:
    int readyDescriptor = -1;

    MessageLoopQuit (const MessageLoopQuit&) = delete;
    MessageLoopQuit& operator= (const MessageLoopQuit&) = delete;
};
