/*
 * Test helpers for driving the synth engine. SourceRig owns a SynthAudioSource wired to a
 * RecordingHost. The host logs every callback and maps controller moves back onto the source's
 * parameters. The rig renders any sequence of block sizes and appends both channels to growing
 * vectors for later measurement. makeClip builds MIDI files from beat-based notes. The free
 * functions measure pitch by autocorrelation, RMS, peak and onsets on the collected samples.
 */
#include "engine/EngineTestSupport.h"

#include "engine/MidiControllerMap.h"

#include <cmath>

void RecordingHost::midiControllerMoved (int controller, int parameter, int value)
{
    // Logged as "controller:parameter=value", in call order.
    controllerMoves.add (juce::String (controller) + ":" + juce::String (parameter) + "=" + juce::String (value));

    if (source != nullptr)
    {
        // parameter must be a valid index into kParameterRanges; the value maps linearly, so on a
        // 0..10 range a value of 127 gives 10 and 64 gives about 5.04.
        const auto& range = kParameterRanges[(size_t) parameter];
        source->setParameter (parameter, range.minimum + (range.maximum - range.minimum) * (float) value / 127.0f);
    }
}

PresetValues makeTestPatch (int voices)
{
    auto patch = makeDefaultPresetValues();
    patch[SynthParameter::osc1On] = 1.0f;
    patch[SynthParameter::poly] = 1.0f;
    patch[SynthParameter::voiceCount] = (float) voices;
    return patch;
}

SourceRig::SourceRig (double rate, const PresetValues& patch)
    : sampleRate (rate)
{
    source = std::make_unique<SynthAudioSource> (&host, &keyboardState, rate);
    // Lets controller moves reach the source; the destructor clears this again.
    host.source = source.get();
    source->prepareToPlay (512, rate);
    source->applyPresetValues (patch);
    source->synthEnabled = true;
    // renderBlock writes up to n frames into this buffer, so n must not exceed 8192.
    block.setSize (2, 8192);
}

SourceRig::~SourceRig()
{
    // The destructor body runs before the members are destroyed, so the host stops pointing at the
    // source before the source goes away.
    host.source = nullptr;
}

void SourceRig::renderBlock (int n)
{
    // Each block starts from silence, so the appended samples hold only this block's output.
    block.clear();
    juce::AudioSourceChannelInfo info (&block, 0, n);
    source->getNextAudioBlock (info);

    left.insert (left.end(), block.getReadPointer (0), block.getReadPointer (0) + n);
    right.insert (right.end(), block.getReadPointer (1), block.getReadPointer (1) + n);
}

void SourceRig::render (int total, const std::vector<int>& blockSizes)
{
    size_t next = 0;

    while (total > 0)
    {
        // blockSizes must not be empty. Example: total 1000 with { 512, 128 } renders 512, 128,
        // then 360.
        const int n = std::min (total, blockSizes[next++ % blockSizes.size()]);
        renderBlock (n);
        total -= n;
    }
}

void SourceRig::sendToCollector (const juce::MidiMessage& message)
{
    auto timed = message;
    // The collector expects timestamps in seconds on the high-resolution millisecond clock, so the
    // message counts as arriving now.
    timed.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
    source->midiCollector.addMessageToQueue (timed);
}

juce::MidiFile makeClip (const std::vector<ClipNote>& notes, double bpm)
{
    constexpr int ticksPerBeat = 960;
    juce::MidiMessageSequence track;

    if (bpm > 0.0)
        track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (60.0e6 / bpm)), 0.0);

    for (const auto& n : notes)
    {
        // Positions are in ticks: a start beat of 1.5 becomes 1440.
        track.addEvent (juce::MidiMessage::noteOn (1, n.note, (juce::uint8) 100), n.startBeat * ticksPerBeat);
        track.addEvent (juce::MidiMessage::noteOff (1, n.note), (n.startBeat + n.lengthBeats) * ticksPerBeat);
    }

    track.updateMatchedPairs();
    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerBeat);
    file.addTrack (track);
    // Converting the ticks to seconds uses the tempo event.
    file.convertTimestampTicksToSeconds();
    return file;
}

double estimateFrequency (const float* signal, int length, double sampleRate)
{
    // At 48000 Hz the lags run from 12 samples (4000 Hz) to 960 (50 Hz), or to half the length if
    // that is shorter.
    const int minLag = (int) (sampleRate / 4000.0);
    const int maxLag = std::min (length / 2, (int) (sampleRate / 50.0));
    // Two extra slots, so the lag one past maxLag exists as the right neighbour of the last peak
    // test.
    std::vector<double> correlation ((size_t) maxLag + 2, 0.0);

    for (int lag = minLag; lag <= maxLag + 1; ++lag)
    {
        double sum = 0.0;
        for (int i = 0; i + lag < length; ++i)
            sum += (double) signal[i] * signal[i + lag];
        // Dividing by the overlap count keeps long lags from scoring lower just because fewer
        // products add up.
        correlation[(size_t) lag] = sum / (length - lag);
    }

    // The first lag whose correlation comes close to the best one is the period.
    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, correlation[(size_t) lag]);

    for (int lag = minLag + 1; lag <= maxLag; ++lag)
    {
        const double c = correlation[(size_t) lag];
        // Taking the first local peak within 90% of the best, not the best itself, keeps a
        // multiple of the period from winning.
        if (c > 0.9 * best && c >= correlation[(size_t) lag - 1] && c >= correlation[(size_t) lag + 1])
        {
            const double a = correlation[(size_t) lag - 1], b = correlation[(size_t) lag + 1];
            // A parabola through the three values refines the peak between lags; a flat triple
            // divides by zero, and the non-finite shift then counts as 0.
            const double shift = (a - b) / (2.0 * (a - 2.0 * c + b));
            return sampleRate / (lag + (std::isfinite (shift) ? shift : 0.0));
        }
    }

    // No qualifying peak, such as with silence, gives 0.
    return 0.0;
}

double getRms (const float* signal, int length)
{
    double sum = 0.0;
    for (int i = 0; i < length; ++i)
        sum += (double) signal[i] * signal[i];
    // An empty signal gives 0.
    return length > 0 ? std::sqrt (sum / length) : 0.0;
}

float getPeak (const float* signal, int length)
{
    float peak = 0.0f;
    for (int i = 0; i < length; ++i)
        peak = std::max (peak, std::abs (signal[i]));
    return peak;
}

std::vector<int> findOnsets (const std::vector<float>& signal, float threshold, int gap)
{
    std::vector<int> onsets;
    // Starting at gap lets a loud first sample count as an onset.
    int quiet = gap;

    for (int i = 0; i < (int) signal.size(); ++i)
    {
        if (std::abs (signal[(size_t) i]) > threshold)
        {
            // With gap 3, loud samples at 0 and 3 give one onset, because only 2 quiet samples lie
            // between them.
            if (quiet >= gap)
                onsets.push_back (i);
            quiet = 0;
        }
        else
        {
            ++quiet;
        }
    }

    return onsets;
}
