#!/usr/bin/env python3
"""Writes the challenge's response sounds into resources/Resources/Audio.

Each is a short phrase of soft bell tones synthesised here (a sine with two
quieter partials and an exponential decay), so the program carries no recorded
sample: "Correct.aif" (a bright rising pair), "Incorrect.mp3" (a low falling
pair), and one phrase per star rating, "Response0Stars.mp3" to
"Response3Stars.mp3", from a low falling minor third to a rising major triad.
Needs ffmpeg (MP3 via libmp3lame). Run from the repository root:
    tools/make-response-sounds.py
"""

import math
import struct
import subprocess
import tempfile
import wave
from pathlib import Path

SAMPLE_RATE = 44100
PEAK = 0.8
OUT = Path("resources/Resources/Audio")

# A phrase: (start in seconds, MIDI note, length in seconds), plus a decay time constant.
PHRASES = {
    "Correct.aif":        ([(0.00, 84, 0.35), (0.09, 91, 0.55)], 0.16),
    "Incorrect.mp3":      ([(0.00, 55, 0.35), (0.16, 49, 0.60)], 0.20),
    "Response0Stars.mp3": ([(0.00, 62, 0.40), (0.22, 59, 0.80)], 0.30),
    "Response1Star.mp3":  ([(0.00, 72, 0.90)], 0.30),
    "Response2Stars.mp3": ([(0.00, 72, 0.40), (0.16, 79, 0.90)], 0.30),
    "Response3Stars.mp3": ([(0.00, 72, 0.40), (0.13, 76, 0.40), (0.26, 79, 0.40), (0.39, 84, 1.10)], 0.35),
}

PARTIALS = [(1.0, 1.0), (2.0, 0.25), (3.0, 0.08)]
ONSET_SECONDS = 0.004


def render(notes, decay):
    length = max(start + duration for start, _, duration in notes) + 0.05
    samples = [0.0] * int(length * SAMPLE_RATE)

    for start, note, duration in notes:
        frequency = 440.0 * 2.0 ** ((note - 69) / 12.0)
        first = int(start * SAMPLE_RATE)

        for i in range(int(duration * SAMPLE_RATE)):
            t = i / SAMPLE_RATE
            envelope = min(1.0, t / ONSET_SECONDS) * math.exp(-t / decay)
            fade = min(1.0, (duration - t) / 0.02)  # no click at the note's end
            value = sum(level * math.sin(2.0 * math.pi * frequency * ratio * t) for ratio, level in PARTIALS)
            samples[first + i] += envelope * fade * value

    peak = max(abs(s) for s in samples) or 1.0
    return [s * PEAK / peak for s in samples]


def write_wav(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def main():
    OUT.mkdir(parents=True, exist_ok=True)

    with tempfile.TemporaryDirectory() as scratch:
        for name, (notes, decay) in PHRASES.items():
            wav = Path(scratch) / "phrase.wav"
            write_wav(wav, render(notes, decay))
            codec = ["-c:a", "libmp3lame", "-b:a", "128k"] if name.endswith(".mp3") else ["-c:a", "pcm_s16be"]
            subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", str(wav), *codec,
                            "-map_metadata", "-1", "-fflags", "+bitexact", str(OUT / name)], check=True)
            print(OUT / name)


if __name__ == "__main__":
    main()
