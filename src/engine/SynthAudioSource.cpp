/*
 * Plays a loaded MIDI clip, with metronome clicks, through the synth on the audio thread, and
 * passes wheel and controller moves back to the panels. Clips travel through three slots: a load
 * puts a new clip in pendingSequence, serveRequests swaps it in at the start of a block and parks
 * the old one in retiredSequence, and serviceAudioThreadEvents deletes that one, which frees the
 * slot for the next swap. Transport changes are atomic flags that togglePlayback raises and
 * getNextAudioBlock consumes. Each block collects live MIDI, serves requests, adds due clicks and
 * clip events, merges the on-screen keyboard, then renders the synth and the metronome.
 */
#include "engine/SynthAudioSource.h"

#include "engine/ClipEvents.h"
#include "engine/MetronomeSound.h"
#include "engine/MetronomeVoice.h"
#include "engine/ProgramMidiControllerMap.h"
#include "engine/SynthSound.h"
#include "engine/WavetableBank.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    const juce::String kPitchWheelName ("pbSlider");
    const juce::String kModWheelName ("mwSlider");

    constexpr int kAllNotesOffController = 123;
    constexpr int kMidiChannels = 16;

    // Packs three fields into one int so a single atomic carries a whole move: controller 7,
    // parameter 12 and value 100 give (12 << 16) | (7 << 8) | 100 = 788324, which
    // serviceAudioThreadEvents splits back into 7, 12 and 100; only the value's low eight bits are
    // kept.
    int packController (int controllerNumber, int parameterIndex, int value) noexcept
    {
        return (parameterIndex << 16) | (controllerNumber << 8) | (value & 0xff);
    }

    bool isChannelMessage (const juce::MidiMessage& message) noexcept
    {
        // Status bytes 0x80 to 0xEF are the channel voice messages; system, system-exclusive and
        // meta messages fall outside.
        const auto status = *message.getRawData();
        return status >= 0x80 && status < 0xf0;
    }

    /** Bytes of one channel message in a MIDI buffer: position, size and up to three data bytes. */
    constexpr int kChannelEventBytes = (int) (sizeof (juce::int32) + sizeof (juce::uint16)) + 3;

    /** Adds a channel message at a position no earlier than any event in the buffer, in constant
        time: MidiBuffer::addEvent searches its insertion point from the start, which makes a block
        of many simultaneous events quadratic. Other messages, and earlier positions, take the
        framework's sorted insertion. */
    void addEventInOrder (juce::MidiBuffer& buffer, const juce::MidiMessage& message, int position, int lastPosition)
    {
        const auto* raw = message.getRawData();
        const int size = message.getRawDataSize();

        // Anything but a complete channel message of one to three bytes, or any position earlier
        // than the latest event already in the buffer, takes the framework's sorted insertion.
        if (position < lastPosition || size < 1 || size > 3 || raw[0] < 0x80 || raw[0] >= 0xf0
            || size != juce::MidiMessage::getMessageLengthFromFirstByte (raw[0]))
        {
            buffer.addEvent (message, position);
            return;
        }

        const auto time = (juce::int32) position;
        const auto length = (juce::uint16) size;
        auto& bytes = buffer.data;
        const int start = bytes.size();
        // The event is appended in MidiBuffer's own layout, a 32-bit position, a 16-bit size and
        // the message bytes; appending keeps the order because position is no earlier than
        // lastPosition.
        bytes.insertMultiple (start, 0, (int) (sizeof time + sizeof length) + size);
        auto* d = bytes.getRawDataPointer() + start;
        std::memcpy (d, &time, sizeof time);
        std::memcpy (d + sizeof time, &length, sizeof length);
        std::memcpy (d + sizeof time + sizeof length, raw, (size_t) size);
    }
}

SynthAudioSource::SynthAudioSource (SynthSourceHost* hostToUse, juce::MidiKeyboardState* keyboardStateToUse,
                                    double initialSampleRate)
    : keyboardState (keyboardStateToUse),
      sampleRate (initialSampleRate),
      host (hostToUse)
{
    // The wavetables are made first because the synth is given a pointer to them.
    wavetables = std::make_unique<WavetableBank>();
    synth = std::make_unique<MySynth> (this, wavetables.get());
    synth->createVoices (kInitialVoiceCount, sampleRate);
    synth->clearSounds();
    synth->addSound (new SynthSound());

    metronome.addVoice (new MetronomeVoice());
    loadMetronomeSound();
    metronome.synth = synth.get();

    midiCollector.reset (sampleRate);
    synth->setCurrentPlaybackSampleRate (sampleRate);
    metronome.setCurrentPlaybackSampleRate (sampleRate);

    // Both MIDI buffers get their storage up front; playEvents keeps blockMidi within
    // kMidiBufferBytes.
    blockMidi.ensureSize (kMidiBufferBytes);
    clickMidi.ensureSize (kMidiBufferBytes);
    updateLoopLength();

    serviceTimer.startTimer (kServiceIntervalMs);
}

SynthAudioSource::~SynthAudioSource()
{
    // The timer stops before the clips are deleted, so no tick runs during their teardown.
    serviceTimer.stopTimer();
    // Each of the three clip slots is freed; deleting an empty slot's null pointer does nothing.
    delete pendingSequence.exchange (nullptr);
    delete retiredSequence.exchange (nullptr);
    delete currentSequence;
}

//==============================================================================
void SynthAudioSource::prepareToPlay (int, double newSampleRate)
{
    sampleRate = newSampleRate;
    updateLoopLength();
    midiCollector.reset (newSampleRate);
    synth->setCurrentPlaybackSampleRate (newSampleRate);
    metronome.setCurrentPlaybackSampleRate (newSampleRate);
}

void SynthAudioSource::computeLoopLength (double lastTimestamp, double clipTempo, double rate, juce::int64& loopLength,
                                          juce::int64& beatLength) noexcept
{
    const auto last = (float) lastTimestamp;
    const auto beats = (float) (last / 60.0 * clipTempo);
    double loopBeats = 0.0;

    // Rounds the clip's length up to 4, 8, 16 or 24 beats, and anything beyond 24 to at least 32:
    // a last event at 5 s at tempo 120 is 10 beats, giving a 16-beat loop of 16 / 120 * 60 * 44100
    // = 352800 samples with 22050 samples per beat, while 40 beats stay 40.
    if (beats <= 4.0f)
        loopBeats = 4.0;
    else if (beats <= 8.0f)
        loopBeats = 8.0;
    else if (beats <= 16.0f)
        loopBeats = 16.0;
    else if (beats <= 24.0f)
        loopBeats = 24.0;
    else
        loopBeats = juce::jmax (32.0, (double) beats);

    // Clips are bounded at load, so the length is far inside the counters' range at any rate.
    const double samples = loopBeats / clipTempo * 60.0 * rate;
    // A non-finite length falls back to one sample, and both lengths are at least 1, so playClicks
    // always moves nextClickSample forward.
    loopLength = std::isfinite (samples) ? juce::jmax ((juce::int64) 1, (juce::int64) samples) : 1;
    beatLength = juce::jmax ((juce::int64) 1, (juce::int64) ((float) loopLength / (float) loopBeats));
}

void SynthAudioSource::updateLoopLength() noexcept
{
    // Without a clip, the loop is four beats at the default tempo.
    const double clipTempo = currentSequence != nullptr ? currentSequence->tempo : kDefaultTempo;
    const double last = currentSequence != nullptr ? currentSequence->lastTimestamp : 0.0;
    computeLoopLength (last, clipTempo, sampleRate, loopLengthSamples, samplesPerBeat);
}

int SynthAudioSource::getEventCount() const noexcept
{
    return currentSequence != nullptr ? currentSequence->events.getNumEvents() : 0;
}

//==============================================================================
void SynthAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // Denormals are flushed for the block, so decaying states do not slow the render.
    juce::ScopedNoDenormals noDenormals;

    if (info.buffer == nullptr || info.numSamples <= 0)
        return;

    // The region is cleared first, so what follows renders into silence.
    info.clearActiveBufferRegion();
    const int n = info.numSamples;

    blockMidi.clear();
    clickMidi.clear();
    // Live MIDI from the collector comes first; clip events are then merged into the buffer after
    // it, in order.
    midiCollector.removeNextBlockOfMessages (blockMidi, n);

    // Requests are served before playback, so a newly swapped clip or a rewind takes effect in
    // this block.
    serveRequests();

    if (stopRequested.load())
    {
        // A stop sends All Notes Off on all 16 channels at the block start and rewinds the clip
        // and click counters; the metronome is told to restart its LFO with its next click.
        metronome.resetLfoOnNextClick.store (true);
        addAllNotesOff (blockMidi);
        rewind();
        stopRequested.store (false);
    }
    else if (playing.load())
    {
        playClicks (n);
        playEvents (n);
    }
    else if (allNotesOffPending.exchange (false))
    {
        // A pending All Notes Off from togglePlayback goes out only in a block that is not
        // playing, and the exchange clears it so it is sent once.
        addAllNotesOff (blockMidi);
    }

    if (keyboardState != nullptr)
        keyboardState->processNextMidiBuffer (blockMidi, 0, n, true);

    // The block's region as a buffer of its own, so the MIDI positions count from 0.
    juce::AudioBuffer<float> region (info.buffer->getArrayOfWritePointers(), info.buffer->getNumChannels(),
                                     info.startSample, n);

    // The synth can be switched off while the metronome keeps clicking.
    if (synthEnabled.load())
        synth->renderNextBlock (region, blockMidi, 0, n);

    metronome.renderNextBlock (region, clickMidi, 0, n);
}

void SynthAudioSource::serveRequests() noexcept
{
    // A replaced clip is retired only once the message thread has freed the previous one.
    if (pendingSequence.load() != nullptr && retiredSequence.load() == nullptr)
    {
        // The exchange, not the load above, takes the clip, because a load may replace and delete
        // the pending one meanwhile; rewind and updateLoopLength then start the new clip from its
        // beginning with its own loop length.
        if (auto* next = pendingSequence.exchange (nullptr))
        {
            retiredSequence.store (currentSequence);
            currentSequence = next;
            eventCount = getEventCount();
            rewind();
            updateLoopLength();
        }
    }

    // A stop request rewinds everything, while a start request only resets the loop offset, which
    // neither a stop nor the end of a clip clears.
    if (transportStopRequested.exchange (false))
        rewind();

    if (transportStartRequested.exchange (false))
        loopOffsetSamples = 0;
}

void SynthAudioSource::rewind() noexcept
{
    // Clip and click counters are rewound together, so clicks stay on the loop's beats.
    nextEventIndex = 0;
    playPosition = nextEventSample = 0;
    loopOffsetSamples = nextClickSample = clickPosition = 0;
}

void SynthAudioSource::addAllNotesOff (juce::MidiBuffer& midi) noexcept
{
    for (int channel = 1; channel <= kMidiChannels; ++channel)
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, kAllNotesOffController, 0), 0);
}

void SynthAudioSource::playClicks (int n) noexcept
{
    // nextClickSample and clickPosition count samples from the loop start; each click due before
    // the block's end is added at its offset in the block (or at 0 if late), and the next one
    // follows samplesPerBeat later.
    while (playing.load() && nextClickSample - clickPosition < n)
    {
        clickMidi.addEvent (juce::MidiMessage::noteOn (1, kClickNote, (juce::uint8) kClickVelocity),
                            (int) juce::jmax ((juce::int64) 0, nextClickSample - clickPosition));
        nextClickSample += samplesPerBeat;
    }

    clickPosition += n;

    // When the next click lies past the loop end, both counters move back by one loop: with 352800
    // samples per loop and 22050 per beat, the click at 352800 still plays, and the next one at
    // 374850 becomes 22050.
    if (nextClickSample > loopLengthSamples)
    {
        nextClickSample -= loopLengthSamples;
        clickPosition -= loopLengthSamples;
    }
}

void SynthAudioSource::playEvents (int n) noexcept
{
    bool endedInThisBlock = false;
    bool wrappedInThisBlock = false;
    int taken = 0;
    // lastPosition starts at the latest live event, so clip events appended after it keep the
    // buffer sorted.
    int lastPosition = blockMidi.getLastEventTime();

    // Each pass recomputes nextEventSample for the event at nextEventIndex; a pass whose event
    // lies beyond the block continues only so that this check ends the loop on the new value.
    while (playing.load() && nextEventSample - playPosition < n)
    {
        // A burst of events takes at most its share of a block; the rest follow in the next
        // blocks. This bounds the block's work and keeps the buffer within its storage.
        if (taken == kMaximumClipEventsPerBlock || blockMidi.data.size() + kChannelEventBytes > kMidiBufferBytes)
            break;

        if (eventCount == 0)
        {
            // An empty clip plays nothing: it ends at once, or only its clicks loop.
            if (! loopPlayback.load())
            {
                endSequence();
                endedInThisBlock = true;
            }

            break;
        }

        const auto& message = currentSequence->events.getEventPointer (nextEventIndex)->message;
        // loopOffsetSamples is where the current pass's time 0 lies relative to playPosition's
        // origin, so after a wrap the same timestamps land one loop later.
        nextEventSample = (juce::int64) (sampleRate * message.getTimeStamp() + (double) loopOffsetSamples);
        const juce::int64 offset = nextEventSample - playPosition;

        if (offset >= n)
            continue;

        // Only channel messages reach the engine and the keyboard. A file's meta events (names,
        // texts, its tempo map) and system-exclusive messages mean nothing to them, and reading
        // one longer than eight bytes back out of the buffer would allocate on this thread.
        if (isChannelMessage (message))
        {
            // An event that is already late lands at the block's start.
            const int position = (int) juce::jmax ((juce::int64) 0, offset);
            addEventInOrder (blockMidi, message, position, lastPosition);
            lastPosition = juce::jmax (lastPosition, position);
        }

        // Skipped non-channel events count towards the block's share too, so a long run of meta
        // events is also spread over blocks.
        ++taken;

        if (++nextEventIndex < eventCount)
            continue;

        if (loopPlayback.load())
        {
            // The wrap moves time 0 to the loop's end: from an offset of 0, with a 352800-sample
            // loop and playPosition at 352000, the offset becomes 800 and playPosition restarts at
            // 0, so the first event falls 800 samples in, beyond a 512-sample block, and plays 288
            // samples into the next block.
            loopOffsetSamples += loopLengthSamples - playPosition;
            nextEventIndex = 0;
            nextEventSample = playPosition = 0;

            // A loop shorter than the block wraps once per block, never endlessly.
            if (wrappedInThisBlock)
                break;

            wrappedInThisBlock = true;
        }
        else
        {
            endSequence();
            endedInThisBlock = true;
        }
    }

    playPosition += n;

    // After the clip ends, the counters return to 0, so the next start plays from the top; the
    // loop offset is reset by that start request.
    if (endedInThisBlock)
    {
        nextEventIndex = 0;
        nextEventSample = playPosition = 0;
        nextClickSample = clickPosition = 0;
    }
}

void SynthAudioSource::endSequence() noexcept
{
    // Only the call that actually turns playing off raises sequenceEnded, so the panels are told
    // once.
    if (playing.exchange (false))
        sequenceEnded.store (true);
}

//==============================================================================
void SynthAudioSource::serviceAudioThreadEvents()
{
    // Deleting the retired clip frees the slot that serveRequests waits on before swapping in the
    // next one.
    delete retiredSequence.exchange (nullptr);
    gMidiControllerMap.serviceCompletedLearn();

    // The buttons are reset only if playback has not been restarted since the clip ended.
    if (sequenceEnded.exchange (false) && ! playing.load() && host != nullptr)
    {
        if (auto* playButtons = host->getPlayButtonHost())
        {
            playButtons->updatePlayButtons (true);
            playButtons->setPlayButtonsPlaying (false);
        }
    }

    // Each pending value is taken even without a host, so none lingers; only the newest value
    // stored since the last call survives.
    const int pitchWheel = pendingPitchWheel.exchange (kNothingPending);
    const int modWheel = pendingModWheel.exchange (kNothingPending);
    const int controller = pendingController.exchange (kNothingPending);

    if (host == nullptr)
        return;

    if (pitchWheel != kNothingPending)
        host->wheelMoved (kPitchWheelName, pitchWheel);

    if (modWheel != kNothingPending)
        host->wheelMoved (kModWheelName, modWheel);

    // The newest controller move of the interval; the panel moves its control from here on.
    if (controller != kNothingPending)
        host->midiControllerMoved ((controller >> 8) & 0xff, controller >> 16, controller & 0xff);
}

bool SynthAudioSource::isPlayable (const juce::MidiFile& file) noexcept
{
    // Every event is checked, not just the last: a sequence sorts a NaN time first.
    return file.getNumTracks() > 0 && ClipEvents::areTimesWithin (*file.getTrack (0), kMaximumClipSeconds);
}

bool SynthAudioSource::loadMidiSequence (juce::MidiFile file)
{
    // Playback is stopped, and the buttons are updated, before the clip is replaced.
    if (playing.load())
        togglePlayback (true, true);

    // A file without tracks leaves the current clip in place.
    if (file.getNumTracks() == 0)
        return false;

    // A clip with a time the player cannot reach is refused like a missing one; an empty clip
    // takes its place, so playing it (if a caller starts it anyway) plays nothing.
    if (! isPlayable (file))
    {
        // With sequenceLoaded false, togglePlayback refuses to start.
        sequenceLoaded.store (false);
        delete retiredSequence.exchange (nullptr);
        delete pendingSequence.exchange (new PlayerSequence());
        return false;
    }

    // The earliest tempo event across all tracks sets the tempo: 0.5 seconds per quarter note is
    // 120 beats per minute, which is then kept between kMinimumTempo and kMaximumTempo.
    double secondsPerQuarterNote = 0.0;
    double earliestTempoTime = std::numeric_limits<double>::max();

    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        for (const auto* holder : *file.getTrack (t))
        {
            const auto& message = holder->message;

            if (message.isTempoMetaEvent() && message.getTimeStamp() < earliestTempoTime)
            {
                earliestTempoTime = message.getTimeStamp();
                secondsPerQuarterNote = message.getTempoSecondsPerQuarterNote();
            }
        }
    }

    // A clip without a tempo plays at the default tempo; odd tempos are kept in range.
    double clipTempo = kDefaultTempo;

    // The finiteness test refuses a positive value so small that its tempo overflows to infinity.
    if (secondsPerQuarterNote > 0.0 && std::isfinite (60.0 / secondsPerQuarterNote))
        clipTempo = juce::jlimit (kMinimumTempo, kMaximumTempo, 60.0 / secondsPerQuarterNote);

    // A clip read by readMidiClip has its note-offs already and is taken over as it is.
    auto& track = ClipEvents::trackOf (file, 0);
    auto next = std::make_unique<PlayerSequence>();

    if (ClipEvents::needsNoteOffs (track))
        ClipEvents::appendWithNoteOffs (track, next->events);
    else
        next->events.swapWith (track);

    ClipEvents::linkNoteOffs (next->events);
    next->tempo = clipTempo;
    // An empty clip gets lastTimestamp 0, so its loop is the shortest, four beats.
    next->lastTimestamp = next->events.getNumEvents() > 0 ? next->events.getEndTime() : 0.0;

    tempo.store (clipTempo);
    // The retired clip is freed, and any clip still pending is replaced and deleted, so only the
    // newest load reaches the audio thread.
    delete retiredSequence.exchange (nullptr);
    delete pendingSequence.exchange (next.release());
    return true;
}

void SynthAudioSource::togglePlayback (bool updateButtons, bool setButtonsPlaying)
{
    // Without a loaded clip, the transport does nothing.
    if (! sequenceLoaded.load())
        return;

    auto* playButtons = host != nullptr ? host->getPlayButtonHost() : nullptr;

    if (playing.load())
    {
        // Stopping silences the voices at once, asks the audio thread to rewind, and queues an All
        // Notes Off that getNextAudioBlock sends in its first block that is not playing.
        synth->stopAllVoicesQuickly();
        transportStopRequested.store (true);
        playing.store (false);
        allNotesOffPending.store (true);

        if (setButtonsPlaying && playButtons != nullptr)
            playButtons->setPlayButtonsPlaying (false);

        if (host != nullptr)
            host->recentreWheels();

        if (updateButtons && playButtons != nullptr)
            playButtons->updatePlayButtons (true);
    }
    else
    {
        // Starting raises the request that resets the loop offset, restarts the global LFOs, and
        // then sets playing.
        transportStartRequested.store (true);
        synth->requestGlobalLfoRestart();
        playing.store (true);

        if (setButtonsPlaying && playButtons != nullptr)
            playButtons->setPlayButtonsPlaying (true);

        if (updateButtons && playButtons != nullptr)
            playButtons->updatePlayButtons (false);
    }
}

void SynthAudioSource::releaseKeyboardNotes()
{
    // Channel 0 turns off held notes on every channel of the keyboard state.
    if (keyboardState != nullptr)
        keyboardState->allNotesOff (0);
}

bool SynthAudioSource::isAnyVoiceActive() const noexcept
{
    return synth->isAnyVoiceActive();
}

juce::File SynthAudioSource::getDefaultClickFile()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getChildFile ("Resources")
        .getChildFile ("Audio")
        .getChildFile ("Woodblock.wav");
}

void SynthAudioSource::loadMetronomeSound()
{
    loadMetronomeSound (getDefaultClickFile());
}

void SynthAudioSource::loadMetronomeSound (const juce::File& clickFile)
{
    // Sounds are cleared first, so a missing or unreadable file leaves the metronome silent rather
    // than keeping the old click.
    metronome.clearSounds();

    if (! clickFile.existsAsFile())
        return;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (clickFile));

    if (reader == nullptr)
        return;

    juce::BigInteger allNotes;
    // The click answers all 128 notes, so any kClickNote in 0..127 triggers it.
    allNotes.setRange (0, 128, true);
    metronome.addSound (new MetronomeSound ("woodblock", *reader, allNotes, 0.0, 0.0, kMaximumClickSeconds));
}

//==============================================================================
void SynthAudioSource::setParameter (int index, float value)
{
    // The synth takes the value first and the index second.
    synth->setParameter (value, index);
}

void SynthAudioSource::applyPendingParameters()
{
    // Queued changes are applied by the render on the audio thread; applying them here,
    // on the message thread, would race with it.
}

void SynthAudioSource::wheelMoved (juce::String wheelName, int value)
{
    // Names other than the two wheels are ignored; a new value overwrites one not yet sent.
    if (wheelName == kPitchWheelName)
        pendingPitchWheel.store (value);
    else if (wheelName == kModWheelName)
        pendingModWheel.store (value);
}

void SynthAudioSource::controllerMoved (int controllerNumber, int value)
{
    // Controllers outside the map's range are ignored.
    if (controllerNumber < 0 || controllerNumber >= MidiControllerMap::kControllerCount)
        return;

    gMidiControllerMap.completeLearn (controllerNumber);
    const int parameterIndex = gMidiControllerMap.getBoundParameter (controllerNumber);

    // A controller with no bound parameter is not forwarded; the lookup runs after completeLearn,
    // so it sees any binding that call made.
    if (parameterIndex >= 0)
        pendingController.store (packController (controllerNumber, parameterIndex, value));
}

void SynthAudioSource::stopAllVoicesQuickly()
{
    synth->stopAllVoicesQuickly();
}

void SynthAudioSource::restartAudioDevice()
{
    // Without a host, this and the other forwarding calls below do nothing.
    if (host != nullptr)
        host->restartAudioDevice();
}

void SynthAudioSource::applyPresetValues (const PresetValues& values)
{
    synth->applyPresetValues (values.data());
}

void SynthAudioSource::setKeyboardVelocityColours (bool on)
{
    if (host != nullptr)
        host->setKeyboardVelocityColours (on);
}

void SynthAudioSource::showTemporaryStatus (juce::String text)
{
    if (host != nullptr)
        host->showTemporaryStatus (text);
}

void SynthAudioSource::restoreStatus()
{
    if (host != nullptr)
        host->restoreStatus();
}
