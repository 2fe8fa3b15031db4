#pragma once

#include <vector>

/*  The band-limited wavetables every oscillator reads: for each of the 88 piano
    keys (A0 to C8) a saw, a reversed saw and a triangle whose harmonics stop
    below 22000 Hz at that key's pitch (the triangle's odd series overshoots by
    design), plus one sine table. Each table holds 1024 samples of one cycle and
    a guard sample equal to the first, so linear interpolation never wraps.

    Built once (about a million floats) on a worker thread, then shared
    read-only by every voice and by the engine's pan law.
*/
class WavetableBank
{
public:
    static constexpr int kTableSize = 1024;
    static constexpr int kTableLength = kTableSize + 1;
    static constexpr int kKeyCount = 88;
    /** 2 pi / 1024 in single precision. */
    static constexpr float kPhaseStep = 0.0061359233f;

    enum Kind
    {
        sawKind = 0,
        reversedSawKind = 1,
        noKind = 2,
        triangleKind = 3,
        sineKind = 4
    };

    WavetableBank();

    /** The first table of a set (tables follow each other every kTableLength floats);
        null for noKind or any unknown kind. */
    const float* getTables (int kind) const noexcept;

    const int tableSize = kTableSize;
    const float phaseStep = kPhaseStep;

    /** Harmonics of the saw table of key k (0..87): trunc(22000 / f(k)). */
    static int getHarmonicCount (int key) noexcept;

private:
    static void normaliseTable (float* table, int count) noexcept;
    void buildSineTable();
    void buildSawTables();
    void buildReversedSawTables();
    void buildTriangleTables();

    std::vector<float> sawTables, reversedSawTables, triangleTables, sineTable;
};
