#!/usr/bin/env python3
"""Writes the metronome's click, resources/Resources/Audio/Woodblock.wav.

A woodblock is a short hollow knock: a few inharmonic resonances that die
within tens of milliseconds, struck by a brief noise burst. The sound is
synthesised here from those ingredients (44100 Hz, mono, 16 bit, 150 ms), so
the program carries no recorded sample. Run from the repository root:
    tools/make-woodblock.py
"""

import math
import random
import struct
import wave
from pathlib import Path

SAMPLE_RATE = 44100
LENGTH_SECONDS = 0.15
PEAK = 0.9

# (frequency in Hz, relative level, decay time constant in seconds)
MODES = [
    (1120.0, 1.00, 0.030),
    (1745.0, 0.45, 0.018),
    (2590.0, 0.25, 0.011),
    (3710.0, 0.12, 0.007),
]
STRIKE_SECONDS = 0.002
ONSET_SECONDS = 0.0004


def synthesise():
    generator = random.Random(74)  # fixed seed: the file is reproducible
    count = int(SAMPLE_RATE * LENGTH_SECONDS)
    samples = []
    for i in range(count):
        t = i / SAMPLE_RATE
        onset = min(1.0, t / ONSET_SECONDS)
        body = sum(level * math.exp(-t / decay) * math.sin(2.0 * math.pi * freq * t)
                   for freq, level, decay in MODES)
        strike = generator.uniform(-1.0, 1.0) * 0.35 * math.exp(-t / (STRIKE_SECONDS / 3.0))
        samples.append(onset * (body + strike))
    fade = int(0.01 * SAMPLE_RATE)
    for k in range(fade):
        samples[count - 1 - k] *= k / fade
    peak = max(abs(s) for s in samples)
    return [s / peak * PEAK for s in samples]


def main():
    target = Path(__file__).resolve().parent.parent / "resources" / "Resources" / "Audio" / "Woodblock.wav"
    target.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(target), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in synthesise()))
    print(target)


if __name__ == "__main__":
    main()
