#include "engine/SynthFilter.h"
#include "engine/FastMath.h"
#include "engine/SynthParameters.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
/*  b^e for the cutoff curve (0 < b < 1): the engine's short series stay within about 1e-12 of
    the exact value, so once the result is rounded to single precision it equals the library's
    pow in all but rare last-bit cases, at a fraction of the cost of the call that would
    otherwise run for every sample and filter while the cutoff is modulated. */
double powerOf (double b, double e) noexcept
{
    return b > 0.0 ? FastMath::exp2 (e * FastMath::log2 (b)) : 0.0;
}

#if defined(__SSE2__)
/** powerOf for two pairs in double lanes: the same steps, so the same results. */
__m128d powerOf (__m128d b, __m128d e) noexcept
{
    // A lane with b = 0 computes nonsense that the mask then clears.
    const __m128d power = FastMath::exp2 (_mm_mul_pd (e, FastMath::log2 (b)));
    return _mm_and_pd (_mm_cmpgt_pd (b, _mm_setzero_pd()), power);
}
#endif

/** The cutoff curve's input: the control value within 0 .. kMaximumControl (NaN gives 0). */
float curveInput (float c) noexcept
{
    if (c > SynthFilter::kMaximumControl)
        return SynthFilter::kMaximumControl;

    return c > 0.0f ? c : 0.0f;
}

/** The cutoff curve's exponent at input b. */
double curveExponent (float b) noexcept
{
    if (b >= 0.8f)
        return 4.75 - (double) (b - 0.8f) / 0.159999988079071 * 4.74;
    if (b <= 0.5f)
        return 2.0 * b * 2.75 + 2.0;
    return 4.75;
}
}

SynthFilter::SynthFilter() noexcept
{
    // A filter that never receives a resonance (the second low-pass stage) runs at resonance 0.
    updateResonance();
    updateCoefficient();
}

void SynthFilter::setSampleRate (double rate) noexcept
{
    if (rate > 0.0)
        rateFactor = 44100.0 / rate;

    updateCoefficient();
}

void SynthFilter::setInputs (const float* envelope, const float* globalLfo, const float* voiceLfo) noexcept
{
    envelopeInput = envelope;
    globalLfoInput = globalLfo;
    voiceLfoInput = voiceLfo;
}

float SynthFilter::getControlValue() const noexcept
{
    return envOffset + cutoff + lfoGlobalValue + lfoVoiceValue + velocityCutoffOffset + wheelCutoffOffset;
}

void SynthFilter::updateCoefficient() noexcept
{
    g = coefficientFor (getControlValue());
}

float SynthFilter::coefficientFor (float c) const noexcept
{
    const float b = curveInput (c);
    return scaleCoefficient (powerOf ((double) b, curveExponent (b)));
}

void SynthFilter::coefficientsFor (const float* controls, const int* points, int count, float* values) const noexcept
{
    int k = 0;

#if defined(__SSE2__)
    for (; k + 2 <= count; k += 2)
    {
        const float b0 = curveInput (controls[points[k]]), b1 = curveInput (controls[points[k + 1]]);
        alignas (16) double powers[2];
        _mm_store_pd (powers, powerOf (_mm_setr_pd (b0, b1), _mm_setr_pd (curveExponent (b0), curveExponent (b1))));
        values[k] = scaleCoefficient (powers[0]);
        values[k + 1] = scaleCoefficient (powers[1]);
    }
#endif

    for (; k < count; ++k)
        values[k] = coefficientFor (controls[points[k]]);
}

float SynthFilter::scaleCoefficient (double power) const noexcept
{
    float coefficient = (float) ((double) (float) power * rateFactor);

    if (keyTrackingOn)
        coefficient *= keyFactor;

    switch (type)
    {
        case lowPass:
        case lowPassAlt: coefficient = std::min (coefficient, kLowPassCeiling); break;
        case highPass:   coefficient = std::min (coefficient, kHighPassCeiling); break;
        case bandPass:   coefficient = std::min (coefficient, kBandPassCeiling); break;
        default:         break;
    }

    return std::max (coefficient, kMinimumCoefficient);
}

void SynthFilter::updateResonance() noexcept
{
    const float x = std::clamp (wheelResonanceOffset + resonance, 0.0f, kMaximumResonance);
    damping = (float) (1.0 - std::pow ((double) x, 0.6));
    inputGain = std::sqrt (damping + 0.1f);
}

void SynthFilter::updateEffectiveEnvAmount() noexcept
{
    effectiveEnvAmount = velocityEnvOffset + envAmount;

    if (effectiveEnvAmount + cutoff > kMaximumControl)
        effectiveEnvAmount = kMaximumControl - cutoff;

    if (! envConnected)
        envOffset = frozenEnvValue * effectiveEnvAmount;
}

bool SynthFilter::computeDirty (bool includeEnvelope) const noexcept
{
    return (includeEnvelope && envConnected && envAmount > 0.0f)
        || lfoGlobalOn || lfoVoiceOn || cutoffRamping || envAmountRamping || wheelCutoffRamping
        || velocityEnvOffset != 0.0f;
}

void SynthFilter::takeInputsAt (int i) noexcept
{
    if (envConnected && envelopeInput != nullptr)
        envOffset = envelopeInput[i] * effectiveEnvAmount;

    if (lfoGlobalOn && globalLfoInput != nullptr)
        lfoGlobalValue = globalLfoInput[i];
    if (lfoVoiceOn && voiceLfoInput != nullptr)
        lfoVoiceValue = voiceLfoInput[i];
}

SynthFilter::ControlStep SynthFilter::stepControls (int i) noexcept
{
    if (cutoffRamping)
    {
        cutoff += cutoffRamp.rampStep;

        if (--cutoffRamp.rampRemaining <= 0)
        {
            cutoff = cutoffRamp.target;
            cutoffRamping = false;
            rampEnded = true;
        }

        updateEffectiveEnvAmount();
    }

    if (envAmountRamping)
    {
        envAmount += envAmountRamp.rampStep;

        if (--envAmountRamp.rampRemaining <= 0)
        {
            envAmount = envAmountRamp.target;
            envAmountRamping = false;
            rampEnded = true;
        }

        updateEffectiveEnvAmount();
    }

    if (wheelCutoffRamping)
    {
        wheelCutoffOffset += wheelRampStep;

        if (--wheelRampRemaining <= 0)
        {
            wheelCutoffRamping = false;
            rampEnded = true;
        }
    }

    if (wheelResonanceRamping)
    {
        wheelResonanceOffset += wheelRampStep;
        updateResonance();

        if (--wheelRampRemaining <= 0)
            wheelResonanceRamping = false;
    }

    takeInputsAt (i);

    if (! dirty)
        return ControlStep::steady;

    if (! rampEnded)
        return ControlStep::moving;

    dirty = computeDirty (true);
    rampEnded = false;
    return ControlStep::rampEnd;
}

namespace
{
/** One channel through the two passes per sample; Type picks the output. */
template <int Type>
void filterChannel (float* samples, int n, const float* coefficients, float damping, float inputGain,
                    float& low, float& high, float& band) noexcept
{
    float l = low, h = high, b = band;

    for (int i = 0; i < n; ++i)
    {
        const float g = coefficients[i];
        const float x = (float) ((double) samples[i] * 0.1);

        for (int pass = 0; pass < 2; ++pass)
        {
            const float clipped = b - b * b * b * g;
            l = g * clipped + l;
            h = x * inputGain - l - damping * clipped;
            b = g * h + clipped;
        }

        const float output = Type == SynthFilter::highPass ? h : (Type == SynthFilter::bandPass ? b : l);
        samples[i] = (float) ((double) output * 10.0);
    }

    low = l;
    high = h;
    band = b;
}

#if defined(__SSE2__)
/** Both channels side by side in two SIMD lanes: the same single-precision steps as filterChannel,
    lane by lane, so the result is identical. */
template <int Type>
void filterChannelPair (float* left, float* right, int n, const float* coefficients, float damping, float inputGain,
                        float* low, float* high, float* band) noexcept
{
    const auto pair = [] (float a, float b) { return _mm_unpacklo_ps (_mm_set_ss (a), _mm_set_ss (b)); };

    __m128 l = pair (low[0], low[1]), h = pair (high[0], high[1]), b = pair (band[0], band[1]);
    const __m128 d = _mm_set1_ps (damping), gainIn = _mm_set1_ps (inputGain), ten = _mm_set1_ps (10.0f);
    const __m128d tenth = _mm_set1_pd (0.1);

    for (int i = 0; i < n; ++i)
    {
        const __m128 g = _mm_set1_ps (coefficients[i]);
        const __m128 x = _mm_cvtpd_ps (_mm_mul_pd (_mm_cvtps_pd (pair (left[i], right[i])), tenth));

        for (int pass = 0; pass < 2; ++pass)
        {
            const __m128 clipped = _mm_sub_ps (b, _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (b, b), b), g));
            l = _mm_add_ps (_mm_mul_ps (g, clipped), l);
            h = _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (x, gainIn), l), _mm_mul_ps (d, clipped));
            b = _mm_add_ps (_mm_mul_ps (g, h), clipped);
        }

        // output x 10 in double precision and rounded back equals the single-precision product.
        const __m128 y = _mm_mul_ps (Type == SynthFilter::highPass ? h : (Type == SynthFilter::bandPass ? b : l), ten);
        _mm_store_ss (left + i, y);
        _mm_store_ss (right + i, _mm_shuffle_ps (y, y, 1));
    }

    float lanes[4];
    _mm_storeu_ps (lanes, l);
    low[0] = lanes[0];
    low[1] = lanes[1];
    _mm_storeu_ps (lanes, h);
    high[0] = lanes[0];
    high[1] = lanes[1];
    _mm_storeu_ps (lanes, b);
    band[0] = lanes[0];
    band[1] = lanes[1];
}
#endif
}

void SynthFilter::filterBlock (float* buffer, int n, const float* coefficients) noexcept
{
#if defined(__SSE2__)
    if (channels == 2)
    {
        float* right = buffer + kMaxBlock;

        switch (type)
        {
            case highPass: filterChannelPair<highPass> (buffer, right, n, coefficients, damping, inputGain, low, high, band); break;
            case bandPass: filterChannelPair<bandPass> (buffer, right, n, coefficients, damping, inputGain, low, high, band); break;
            default:       filterChannelPair<lowPass> (buffer, right, n, coefficients, damping, inputGain, low, high, band); break;
        }

        return;
    }
#endif

    for (int channel = 0; channel < channels; ++channel)
        filterSamples (buffer + channel * kMaxBlock, n, coefficients, channel);
}

void SynthFilter::process (float* buffer, int n) noexcept
{
    n = std::clamp (n, 0, kMaxBlock);

    if (wheelResonanceRamping)
    {
        // The resonance moves every sample: the damping and input gain with it.
        for (int i = 0; i < n; ++i)
        {
            if (stepControls (i) != ControlStep::steady)
                updateCoefficient();

            float coefficient[1] = { g };

            for (int channel = 0; channel < channels; ++channel)
                filterSamples (buffer + channel * kMaxBlock + i, 1, coefficient, channel);
        }
    }
    else
    {
        float coefficients[kMaxBlock];
        prepareCoefficients (coefficients, n);
        filterBlock (buffer, n, coefficients);
    }

    finishBlock (n);
}

bool SynthFilter::controlsMove() const noexcept
{
    return dirty || cutoffRamping || envAmountRamping || wheelCutoffRamping || envConnected || lfoGlobalOn
           || lfoVoiceOn;
}

void SynthFilter::prepareCoefficients (float* coefficients, int n) noexcept
{
    if (controlsMove())
    {
        ControlRun run;
        stepControlRun (run, n);
        computeCoefficients (run, coefficients, n);
    }
    else
    {
        std::fill (coefficients, coefficients + n, g);
    }
}

void SynthFilter::finishBlock (int n) noexcept
{
    // Decaying states would otherwise sink into denormals during silence; a state
    // that is no longer finite would keep the voice silent for good.
    for (int c = 0; c < 2; ++c)
    {
        for (float* state : { &low[c], &high[c], &band[c] })
            if (! (std::abs (*state) > kStateFloor) || ! std::isfinite (*state))
                *state = 0.0f;
    }

    if (envEnded)
    {
        envConnected = false;
        envEnded = false;

        if (envelopeInput != nullptr && n > 0)
            frozenEnvValue = envelopeInput[n - 1];

        dirty = computeDirty (false);
    }
}

#if defined(__SSE2__)
/*  Each stage's recursion is one long chain of dependent steps; two stages in series are two
    such chains. Run side by side in SIMD lanes, the second stage one sample behind the first (it
    takes the first's output of the sample before), they overlap. A lane set carries two channels,
    the two of a stereo voice or the one of each of two mono voices, in the lanes (first stage of
    channel a, of channel b, second stage of channel a, of channel b). Several lane sets run in one
    loop, so their chains overlap too. Every lane takes the same single-precision steps as
    filterChannel, so the result is identical.
*/
struct SynthFilter::SeriesLanes
{
    struct Channel
    {
        SynthFilter* first;
        SynthFilter* second;
        int index;                       // the channel in both filters
        float* samples;                  // kMaxBlock samples, filtered in place
        const float* firstCoefficients;  // kMaxBlock each
        const float* secondCoefficients;
    };

    Series series[2];
    int seriesCount = 0;
    Channel channels[2];
    int channelCount = 0;
    float coefficients[2][2][kMaxBlock]; // each series' first and second stage
    // The samples and coefficients of a lane pair that carries no channel: zeros, which its
    // lanes keep.
    float idle[kMaxBlock] {};
    __m128 damping, inputGain, onlyFirst;

    /** The lanes' recursion states and last output. The loop keeps them in locals of its own:
        members would be stored and loaded again around every sample written, since a float
        store may alias them, and that would lengthen the chain of dependent steps. */
    struct State
    {
        __m128 l, h, b, previousOutput;
    };

    bool hasRoomForMono() const noexcept { return channelCount == 1 && series[0].first->channels == 1; }

    /** Adds a series: a stereo one fills the set, a mono one half of it. */
    void add (const Series& s, int n)
    {
        auto& stages = coefficients[seriesCount];
        prepareCoefficients (*s.first, *s.second, stages[0], stages[1], n);
        series[seriesCount++] = s;

        for (int index = 0; index < s.first->channels; ++index)
            channels[channelCount++] = { s.first, s.second, index, s.buffer + index * kMaxBlock, stages[0], stages[1] };
    }

    State begin()
    {
        if (channelCount == 1)
            channels[1] = { nullptr, nullptr, 0, idle, idle, idle };

        const auto pack = [this] (auto value)
        {
            float lanes[4] {};

            for (int c = 0; c < channelCount; ++c)
            {
                lanes[c] = value (*channels[c].first, channels[c].index);
                lanes[2 + c] = value (*channels[c].second, channels[c].index);
            }

            return _mm_loadu_ps (lanes);
        };

        const State state { pack ([] (const SynthFilter& f, int c) { return f.low[c]; }),
                            pack ([] (const SynthFilter& f, int c) { return f.high[c]; }),
                            pack ([] (const SynthFilter& f, int c) { return f.band[c]; }), _mm_setzero_ps() };
        damping = pack ([] (const SynthFilter& f, int) { return f.damping; });
        inputGain = pack ([] (const SynthFilter& f, int) { return f.inputGain; });
        onlyFirst = _mm_castsi128_ps (_mm_setr_epi32 (-1, -1, 0, 0));
        return state;
    }

    /** Step j of 0 .. n: the first stages take sample j (while j < n), the second stages sample
        j - 1 (from j = 1). At the edges (j = 0, j = n) one stage has nothing to do and its lanes
        keep their state. */
    template <bool Edge>
    [[gnu::always_inline]] void step (int j, int n, State& state)
    {
        const auto& [channelA, channelB] = channels;
        float* const a = channelA.samples;
        float* const c = channelB.samples;
        const bool firstWorks = ! Edge || j < n, secondWorks = ! Edge || j > 0;
        // The first stages take sample j's coefficient, the second sample j - 1's; 0 at the edges
        // for the stage with nothing to do.
        const __m128 g = _mm_setr_ps (firstWorks ? channelA.firstCoefficients[j] : 0.0f,
                                      firstWorks ? channelB.firstCoefficients[j] : 0.0f,
                                      secondWorks ? channelA.secondCoefficients[j - 1] : 0.0f,
                                      secondWorks ? channelB.secondCoefficients[j - 1] : 0.0f);
        const __m128 fresh = firstWorks ? _mm_unpacklo_ps (_mm_set_ss (a[j]), _mm_set_ss (c[j])) : _mm_setzero_ps();
        auto& [l, h, b, previousOutput] = state;
        const __m128 input = _mm_movelh_ps (fresh, previousOutput);
        const __m128d tenth = _mm_set1_pd (0.1);
        const __m128 x = _mm_movelh_ps (_mm_cvtpd_ps (_mm_mul_pd (_mm_cvtps_pd (input), tenth)),
                                        _mm_cvtpd_ps (_mm_mul_pd (_mm_cvtps_pd (_mm_movehl_ps (input, input)), tenth)));

        __m128 nl = l, nh = h, nb = b;

        for (int pass = 0; pass < 2; ++pass)
        {
            const __m128 clipped = _mm_sub_ps (nb, _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (nb, nb), nb), g));
            nl = _mm_add_ps (_mm_mul_ps (g, clipped), nl);
            nh = _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (x, inputGain), nl), _mm_mul_ps (damping, clipped));
            nb = _mm_add_ps (_mm_mul_ps (g, nh), clipped);
        }

        if constexpr (Edge)
        {
            const __m128 worked = firstWorks ? onlyFirst : _mm_andnot_ps (onlyFirst, _mm_castsi128_ps (_mm_set1_epi32 (-1)));
            l = _mm_or_ps (_mm_and_ps (worked, nl), _mm_andnot_ps (worked, l));
            h = _mm_or_ps (_mm_and_ps (worked, nh), _mm_andnot_ps (worked, h));
            b = _mm_or_ps (_mm_and_ps (worked, nb), _mm_andnot_ps (worked, b));
        }
        else
        {
            l = nl;
            h = nh;
            b = nb;
        }

        // output x 10 in double precision and rounded back equals the single-precision product.
        previousOutput = _mm_mul_ps (nl, _mm_set1_ps (10.0f));

        if (secondWorks)
        {
            _mm_store_ss (a + j - 1, _mm_movehl_ps (previousOutput, previousOutput));
            _mm_store_ss (c + j - 1, _mm_shuffle_ps (previousOutput, previousOutput, _MM_SHUFFLE (3, 3, 3, 3)));
        }
    }

    void end (const State& state, int n)
    {
        alignas (16) float lanes[3][4];
        _mm_store_ps (lanes[0], state.l);
        _mm_store_ps (lanes[1], state.h);
        _mm_store_ps (lanes[2], state.b);

        for (int c = 0; c < channelCount; ++c)
        {
            auto& first = *channels[c].first;
            auto& second = *channels[c].second;
            const int index = channels[c].index;
            std::tie (first.low[index], first.high[index], first.band[index]) = std::tie (lanes[0][c], lanes[1][c], lanes[2][c]);
            std::tie (second.low[index], second.high[index], second.band[index])
                = std::tie (lanes[0][2 + c], lanes[1][2 + c], lanes[2][2 + c]);
        }

        for (int s = 0; s < seriesCount; ++s)
        {
            series[s].first->finishBlock (n);
            series[s].second->finishBlock (n);
        }
    }
};

template <int Count>
void SynthFilter::runSeries (SeriesLanes* sets, int n) noexcept
{
    typename SeriesLanes::State states[Count];

    for (int s = 0; s < Count; ++s)
        states[s] = sets[s].begin();

    for (int s = 0; s < Count; ++s)
        sets[s].template step<true> (0, n, states[s]);

    for (int j = 1; j < n; ++j)
        for (int s = 0; s < Count; ++s)
            sets[s].template step<false> (j, n, states[s]);

    for (int s = 0; s < Count; ++s)
        sets[s].template step<true> (n, n, states[s]);

    for (int s = 0; s < Count; ++s)
        sets[s].end (states[s], n);
}
#endif

bool SynthFilter::canRunInSeries (const Series& series) noexcept
{
#if defined(__SSE2__)
    const auto outputsLow = [] (const SynthFilter& f) { return f.type == lowPass || f.type == lowPassAlt; };
    const auto& first = *series.first;
    const auto& second = *series.second;
    return ! first.wheelResonanceRamping && ! second.wheelResonanceRamping && first.channels == second.channels
           && outputsLow (first) && outputsLow (second);
#else
    return false;
#endif
}

void SynthFilter::processInSeries (SynthFilter& first, SynthFilter& second, float* buffer, int n) noexcept
{
    const Series series { &first, &second, buffer };
    processInSeries (&series, 1, n);
}

void SynthFilter::processInSeries (const Series* series, int count, int n) noexcept
{
    n = std::clamp (n, 0, kMaxBlock);

#if defined(__SSE2__)
    SeriesLanes sets[kLaneSetsTogether];
    int setCount = 0;

    const auto runSets = [&]
    {
        switch (setCount)
        {
            case 1: runSeries<1> (sets, n); break;
            case 2: runSeries<2> (sets, n); break;
            case 3: runSeries<3> (sets, n); break;
            default: break;
        }

        for (int s = 0; s < setCount; ++s)
            sets[s].seriesCount = sets[s].channelCount = 0;

        setCount = 0;
    };
#endif

    for (int k = 0; k < count; ++k)
    {
        const auto& s = series[k];

        if (n < 2 || ! canRunInSeries (s))
        {
            s.first->process (s.buffer, n);
            s.second->process (s.buffer, n);
            continue;
        }

#if defined(__SSE2__)
        // Two mono voices share a lane set.
        if (! (setCount > 0 && s.first->channels == 1 && sets[setCount - 1].hasRoomForMono()))
        {
            if (setCount == kLaneSetsTogether)
                runSets();

            ++setCount;
        }

        sets[setCount - 1].add (s, n);
#endif
    }

#if defined(__SSE2__)
    runSets();
#endif
}

void SynthFilter::stepControlRun (ControlRun& run, int n) noexcept
{
    // The coefficient moves while something modulates the cutoff: the samples that would
    // compute it form the start of the block (a ramp ending is the only way out of that within
    // a block). Along that run it is computed exactly at the run's ends, every
    // kCoefficientInterval samples, at a ramp's last step and on both sides of every jump of
    // the control value (a sample-and-hold step, an instant attack), and interpolated linearly
    // in between.
    auto& controls = run.controls;
    auto& exact = run.exact;
    run.length = 0;

    if (dirty && ! (cutoffRamping || envAmountRamping || wheelCutoffRamping))
    {
        // Only the envelope and the LFOs move: every sample follows them.
        run.length = fillControls (controls, n);

        for (int i = 0; i < n; ++i)
            exact[i] = i % kCoefficientInterval == 0;
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const auto step = stepControls (i);

            if (step == ControlStep::steady)
                break;

            controls[i] = getControlValue();
            exact[i] = step == ControlStep::rampEnd || i % kCoefficientInterval == 0;
            run.length = i + 1;
        }

        // Once the coefficient stays, nothing ramps any more: only the inputs' last values count.
        if (run.length + 1 < n)
            takeInputsAt (n - 1);
    }

    for (int i = 1; i < run.length; ++i)
        if (std::abs (controls[i] - controls[i - 1]) > kControlJump)
            exact[i] = exact[i - 1] = true;

    if (run.length > 0)
        exact[run.length - 1] = true;
}

void SynthFilter::computeCoefficients (const ControlRun& run, float* coefficients, int n) noexcept
{
    int points[kMaxBlock] {};
    float values[kMaxBlock];
    int count = 0;

    for (int i = 0; i < run.length; ++i)
        if (run.exact[i])
            points[count++] = i;

    coefficientsFor (run.controls, points, count, values);
    int previous = -1;
    float previousValue = g;

    for (int point = 0; point < count; ++point)
    {
        const int i = points[point];
        const float value = values[point];
        const float step = (value - previousValue) / (float) (i - previous);

        for (int k = previous + 1; k < i; ++k)
            coefficients[k] = previousValue + step * (float) (k - previous);

        coefficients[i] = value;
        previous = i;
        previousValue = value;
    }

    g = previousValue;
    std::fill (coefficients + run.length, coefficients + n, g);
}

bool SynthFilter::ControlRun::operator== (const ControlRun& other) const noexcept
{
    return length == other.length && std::equal (controls, controls + length, other.controls)
           && std::equal (exact, exact + length, other.exact);
}

bool SynthFilter::mapsControlsLike (const SynthFilter& other) const noexcept
{
    const auto ceilingClass = [] (int t) { return t == lowPassAlt ? (int) lowPass : t; };
    return g == other.g && rateFactor == other.rateFactor && keyTrackingOn == other.keyTrackingOn
           && (! keyTrackingOn || keyFactor == other.keyFactor) && ceilingClass (type) == ceilingClass (other.type);
}

void SynthFilter::prepareCoefficients (SynthFilter& first, SynthFilter& second, float* firstCoefficients,
                                       float* secondCoefficients, int n) noexcept
{
    if (! (first.controlsMove() && second.controlsMove()))
    {
        first.prepareCoefficients (firstCoefficients, n);
        second.prepareCoefficients (secondCoefficients, n);
        return;
    }

    // The second stage usually follows the very controls of the first: the same curve from
    // the same values then gives the same coefficients, computed once.
    ControlRun firstRun, secondRun;
    first.stepControlRun (firstRun, n);
    second.stepControlRun (secondRun, n);
    const bool alike = second.mapsControlsLike (first) && secondRun == firstRun;
    first.computeCoefficients (firstRun, firstCoefficients, n);

    if (alike)
    {
        std::copy (firstCoefficients, firstCoefficients + n, secondCoefficients);
        second.g = first.g;
    }
    else
    {
        second.computeCoefficients (secondRun, secondCoefficients, n);
    }
}

int SynthFilter::fillControls (float* controls, int n) noexcept
{
    // The sum in the order getControlValue forms it, with the inputs that do not move read once.
    const bool followEnvelope = envConnected && envelopeInput != nullptr;
    const bool followGlobal = lfoGlobalOn && globalLfoInput != nullptr;
    const bool followVoice = lfoVoiceOn && voiceLfoInput != nullptr;
    const float envelopeScale = effectiveEnvAmount;

    for (int i = 0; i < n; ++i)
    {
        const float env = followEnvelope ? envelopeInput[i] * envelopeScale : envOffset;
        const float global = followGlobal ? globalLfoInput[i] : lfoGlobalValue;
        const float voice = followVoice ? voiceLfoInput[i] : lfoVoiceValue;
        controls[i] = env + cutoff + global + voice + velocityCutoffOffset + wheelCutoffOffset;
    }

    if (n > 0)
        takeInputsAt (n - 1);

    return n;
}

void SynthFilter::filterSamples (float* samples, int n, const float* coefficients, int channel) noexcept
{
    auto& l = low[channel];
    auto& h = high[channel];
    auto& b = band[channel];

    switch (type)
    {
        case highPass: filterChannel<highPass> (samples, n, coefficients, damping, inputGain, l, h, b); break;
        case bandPass: filterChannel<bandPass> (samples, n, coefficients, damping, inputGain, l, h, b); break;
        default:       filterChannel<lowPass> (samples, n, coefficients, damping, inputGain, l, h, b); break;
    }
}

void SynthFilter::setParameter (const ParameterSlot::Snapshot& slot, bool ramp) noexcept
{
    const float target = slot.target;

    switch (slot.index)
    {
        case SynthParameter::filterType:
            type = std::isfinite (target) ? (int) std::clamp (target, (float) lowPass, (float) bandPass) : lowPass;
            updateCoefficient();
            break;

        case SynthParameter::key:
            keyTrackingOn = target > 0.0f;
            updateCoefficient();
            break;

        case SynthParameter::cutoff:
            if (ramp)
            {
                cutoffRamp = slot;
                cutoffRamp.value = cutoff;
                cutoffRamp.startRamp();
                cutoffRamping = true;
                dirty = computeDirty (true);
            }
            else
            {
                cutoffRamping = false;
                cutoff = target;
                updateEffectiveEnvAmount();
                updateCoefficient();
            }
            break;

        case SynthParameter::res:
            resonance = target;
            updateResonance();
            break;

        case SynthParameter::sFilEnv:
            frozenEnvValue = target;
            envOffset = effectiveEnvAmount * target;
            updateCoefficient();
            break;

        case SynthParameter::fEnvAmt:
            if (ramp)
            {
                envAmountRamp = slot;
                envAmountRamp.value = envAmount;
                envAmountRamp.startRamp();
                envAmountRamping = true;
                dirty = computeDirty (true);
            }
            else
            {
                envAmountRamping = false;
                envAmount = target;
                updateEffectiveEnvAmount();

                if (target != 0.0f)
                {
                    envConnected = true;
                    envEnded = false;
                    dirty = computeDirty (true);
                }
                else
                {
                    envOffset = 0.0f;
                    effectiveEnvAmount = 0.0f;
                    envEnded = true;
                }

                updateCoefficient();
            }
            break;

        default:
            break;
    }
}

void SynthFilter::reset() noexcept
{
    for (int c = 0; c < 2; ++c)
        low[c] = high[c] = band[c] = 0.0f;

    envOffset = 0.0f;
    updateCoefficient();
}

void SynthFilter::setChannels (int count) noexcept
{
    channels = count == 2 ? 2 : 1;
    reset();
}

void SynthFilter::setLfoConnected (bool voiceLfo, bool on) noexcept
{
    if (voiceLfo)
        lfoVoiceOn = on;
    else
        lfoGlobalOn = on;

    if (on)
        dirty = true;
}

void SynthFilter::clearLfoInput (bool voiceLfo) noexcept
{
    if (voiceLfo)
        lfoVoiceValue = 0.0f;
    else
        lfoGlobalValue = 0.0f;

    updateCoefficient();
}

void SynthFilter::setKeyFactor (float factor) noexcept
{
    keyFactor = factor;
    updateCoefficient();
}

void SynthFilter::setKeyTracking (bool on) noexcept
{
    keyTrackingOn = on;
    updateCoefficient();
}

void SynthFilter::setVelocityCutoffOffset (float offset) noexcept
{
    velocityCutoffOffset = offset;
    updateCoefficient();
}

void SynthFilter::setVelocityEnvOffset (float offset) noexcept
{
    velocityEnvOffset = offset;
    updateEffectiveEnvAmount();
    dirty = computeDirty (true);
}

void SynthFilter::setWheelCutoffOffset (float offset, bool ramp) noexcept
{
    if (ramp)
    {
        wheelRampRemaining = kRampSamplesForWheel;
        wheelRampStep = (offset - wheelCutoffOffset) * 0.001f;
        wheelCutoffRamping = true;
        wheelResonanceRamping = false;
        dirty = true;
    }
    else
    {
        wheelCutoffRamping = false;
        wheelCutoffOffset = offset;
        updateCoefficient();
    }
}

void SynthFilter::setWheelResonanceOffset (float offset, bool ramp) noexcept
{
    if (ramp)
    {
        wheelRampRemaining = kRampSamplesForWheel;
        wheelRampStep = (offset - wheelResonanceOffset) * 0.001f;
        wheelResonanceRamping = true;
        wheelCutoffRamping = false;
    }
    else
    {
        wheelResonanceRamping = false;
        wheelResonanceOffset = offset;
        updateResonance();
    }
}

void SynthFilter::connectEnvelope() noexcept
{
    envConnected = true;
    envEnded = false;
    dirty = computeDirty (true);
}
