#include "engine/WavetableBank.h"

#include <cmath>

namespace
{
constexpr double kHighestHarmonicHz = 22000.0;

double getKeyFrequency (int key)
{
    return 440.0 * std::pow (2.0, (key - 48) / 12.0);
}

/*  Every table of a set is a prefix of one harmonic series (table k stops at
    harmonic n(k), and n falls as k rises). Summing the series once, harmonic by
    harmonic in the same order, and copying the running sum out whenever it
    reaches a table's last harmonic gives exactly the per-table sums at a
    fraction of the cost: each (harmonic, sample) term is evaluated once instead
    of once per table.
*/
template <typename TermFunction, typename LastHarmonicFunction>
void buildSeriesTables (float* tables, int seriesLength, TermFunction term, LastHarmonicFunction lastTermOfKey)
{
    constexpr int size = WavetableBank::kTableSize;
    constexpr int length = WavetableBank::kTableLength;
    std::vector<float> running ((size_t) size, 0.0f);

    // Keys sorted by falling number of terms is simply the key order reversed.
    int nextKey = WavetableBank::kKeyCount - 1;

    for (int termIndex = 1; termIndex <= seriesLength && nextKey >= 0; ++termIndex)
    {
        term (termIndex, running.data());

        while (nextKey >= 0 && lastTermOfKey (nextKey) == termIndex)
        {
            std::copy (running.begin(), running.end(), tables + nextKey * length);
            --nextKey;
        }
    }
}
}

int WavetableBank::getHarmonicCount (int key) noexcept
{
    return (int) (kHighestHarmonicHz / getKeyFrequency (key));
}

WavetableBank::WavetableBank()
    : sawTables ((size_t) (kKeyCount * kTableLength), 0.0f),
      reversedSawTables ((size_t) (kKeyCount * kTableLength), 0.0f),
      triangleTables ((size_t) (kKeyCount * kTableLength), 0.0f),
      sineTable ((size_t) kTableLength, 0.0f)
{
    buildSineTable();
    buildSawTables();
    buildReversedSawTables();
    buildTriangleTables();
}

const float* WavetableBank::getTables (int kind) const noexcept
{
    switch (kind)
    {
        case sawKind:         return sawTables.data();
        case reversedSawKind: return reversedSawTables.data();
        case triangleKind:    return triangleTables.data();
        case sineKind:        return sineTable.data();
        default:              return nullptr;
    }
}

void WavetableBank::normaliseTable (float* table, int count) noexcept
{
    float largest = 0.0f;

    for (int j = 0; j < count; ++j)
        largest = std::max (largest, std::abs (table[j]));

    if (largest > 0.0f)
    {
        const auto scale = (float) (1.0 / largest);

        for (int j = 0; j < count; ++j)
            table[j] *= scale;
    }

    table[count] = table[0];
}

void WavetableBank::buildSineTable()
{
    for (int j = 0; j < kTableSize; ++j)
        sineTable[(size_t) j] = (float) std::sin ((double) ((float) j * kPhaseStep));

    normaliseTable (sineTable.data(), kTableSize);
}

void WavetableBank::buildSawTables()
{
    const int lastHarmonic = getHarmonicCount (0);

    buildSeriesTables (sawTables.data(), lastHarmonic,
                       [] (int h, float* sum)
                       {
                           const auto hStep = (float) h * kPhaseStep;
                           const auto weight = (float) (1.0 / h);

                           for (int j = 0; j < kTableSize; ++j)
                               sum[j] += (float) std::sin ((double) (hStep * (float) j)) * weight;
                       },
                       [] (int key) { return getHarmonicCount (key); });

    for (int key = 0; key < kKeyCount; ++key)
        normaliseTable (sawTables.data() + key * kTableLength, kTableSize);
}

void WavetableBank::buildReversedSawTables()
{
    // The reversed saw subtracts the very terms the saw adds, in the same order;
    // float negation is exact, so every sum is the saw's sum negated.
    for (size_t i = 0; i < sawTables.size(); ++i)
        reversedSawTables[i] = -sawTables[i];
}

void WavetableBank::buildTriangleTables()
{
    const int lastTerm = getHarmonicCount (0);

    buildSeriesTables (triangleTables.data(), lastTerm,
                       [] (int termIndex, float* sum)
                       {
                           const int h = 2 * termIndex - 1;
                           const auto hStep = (float) h * kPhaseStep;
                           const auto weight = (float) (1.0 / ((double) h * (double) h));

                           for (int j = 0; j < kTableSize; ++j)
                               sum[j] += (float) std::cos ((double) (hStep * (float) j)) * weight;
                       },
                       [] (int key) { return getHarmonicCount (key); });

    for (int key = 0; key < kKeyCount; ++key)
        normaliseTable (triangleTables.data() + key * kTableLength, kTableSize);
}
