#!/usr/bin/env python3
"""Encodes the course videos that `VornixCourse write` planned.

Usage: make_media.py <staging folder>

Reads <staging>/media-plan.json. For every scene the narration is spoken by
espeak-ng (en-us), narration and the scene's rendered clip are brought to the
same peak level (at most -12 dBFS, so the players' volume boost stays clean)
and joined with short pauses; the scene's still frame lasts as long as its
sound; the finished video's decoded sound peaks at most at -12 dBFS. Each video is encoded as H.264 (still-image tune, 10 fps, yuv420p) with
AAC-LC 48 kHz mono audio in an MP4 with faststart; one thread and bit-exact
flags make a second run byte-identical. Videos go to <staging>/<output path>,
and <staging>/media-outputs.json lists them for `VornixCourse sync`.
Fails when a video is longer than its limit, larger than 1 MB, or when all
media together exceed the course budget.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

PEAK_DBFS = -13.5          # every narration and clip is levelled to this peak before encoding
PEAK_LIMIT_DBFS = -12.0    # the decoded sound of a finished video peaks no higher
PAUSE_SECONDS = 0.4
FILE_LIMIT_BYTES = 1024 * 1024
TOTAL_LIMIT_BYTES = 12 * 1024 * 1024
VOICE = ["espeak-ng", "-v", "en-us", "-s", "160"]


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr))
    return result.stdout


def seconds_of(path):
    return float(run(["soxi", "-D", path]).strip())


def level(source, target):
    """Mono, 48 kHz, 16 bit, peak at PEAK_DBFS, no dither (dither is random)."""
    run(["sox", "-D", source, "-r", "48000", "-c", "1", "-b", "16", target, "gain", "-n", str(PEAK_DBFS)])


def scene_audio(scene, folder, name):
    pause = os.path.join(folder, "pause.wav")
    if not os.path.exists(pause):
        run(["sox", "-D", "-n", "-r", "48000", "-c", "1", "-b", "16", pause, "trim", "0", str(PAUSE_SECONDS)])

    parts = [pause]
    if scene["say"]:
        spoken = os.path.join(folder, name + "-voice-raw.wav")
        run(VOICE + ["-w", spoken, scene["say"]])
        voice = os.path.join(folder, name + "-voice.wav")
        level(spoken, voice)
        parts += [voice, pause]
    if scene["music"]:
        music = os.path.join(folder, name + "-music16.wav")
        level(scene["music"], music)
        parts += [music, pause]

    joined = os.path.join(folder, name + ".wav")
    run(["sox", "-D"] + parts + [joined])
    return joined


def encode(video, staging):
    folder = os.path.dirname(video["scenes"][0]["image"])
    sounds, durations = [], []

    for index, scene in enumerate(video["scenes"]):
        sound = scene_audio(scene, folder, "scene-%02d" % index)
        sounds.append(sound)
        durations.append(seconds_of(sound))

    joined = os.path.join(folder, "joined.wav")
    run(["sox", "-D"] + sounds + [joined])

    pictures = os.path.join(folder, "pictures.txt")
    with open(pictures, "w") as listing:
        for scene, duration in zip(video["scenes"], durations):
            listing.write("file '%s'\nduration %.3f\n" % (scene["image"], duration))
        listing.write("file '%s'\n" % video["scenes"][-1]["image"])

    target = os.path.join(staging, video["output"])
    os.makedirs(os.path.dirname(target), exist_ok=True)

    # The AAC encoder overshoots sharp waves by up to a few dB at this rate: the decoded peak is
    # measured and the whole soundtrack (narration and clips alike) turned down until it fits.
    trim = 0.0
    for _ in range(4):
        soundtrack = os.path.join(folder, "soundtrack.wav")
        run(["sox", "-D", joined, soundtrack, "gain", "%.2f" % trim])
        encode_video(pictures, soundtrack, target)
        peak = decoded_peak(target)
        if peak <= PEAK_LIMIT_DBFS:
            break
        trim -= peak - PEAK_LIMIT_DBFS + 0.2
    else:
        sys.exit("%s: the sound still peaks at %.1f dBFS" % (video["output"], peak))

    seconds = float(run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                         "default=noprint_wrappers=1:nokey=1", target]).strip())
    return target, seconds


def decoded_peak(video):
    """The peak of the video's decoded sound in dBFS."""
    report = subprocess.run(["ffmpeg", "-nostdin", "-v", "info", "-i", video, "-af", "volumedetect", "-f", "null", "-"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True).stderr
    for line in report.splitlines():
        if "max_volume:" in line:
            return float(line.split("max_volume:")[1].split()[0])
    sys.exit("%s: no sound measured" % video)


def encode_video(pictures, soundtrack, target):
    run(["ffmpeg", "-y", "-v", "error", "-f", "concat", "-safe", "0", "-i", pictures, "-i", soundtrack,
         "-map", "0:v", "-map", "1:a", "-vf", "fps=10,format=yuv420p",
         "-c:v", "libx264", "-preset", "medium", "-tune", "stillimage", "-crf", "26", "-threads", "1",
         "-c:a", "aac", "-b:a", "48k", "-ar", "48000", "-ac", "1",
         "-movflags", "+faststart", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
         "-map_metadata", "-1", "-map_chapters", "-1", "-shortest", target])


def sha256_of(path):
    try:
        with open(path, "rb") as data:
            return hashlib.sha256(data.read()).hexdigest()
    except OSError:
        return None


def reuse_committed(video, staging, committed):
    """The committed video when it and all its sources are as the manifest recorded them.

    The engine mixes its noise floor (-82 dB) from a clock-seeded generator, so a
    fresh render differs from the last one far below hearing; a video whose
    sources did not change is therefore kept, not made again."""
    entry = committed.get(video["output"])
    if entry is None or "seconds" not in entry or sha256_of(video["output"]) != entry["sha256"]:
        return None
    recorded = {source["path"]: source["sha256"] for source in entry["sources"]}
    if sorted(recorded) != sorted(video["sources"]):
        return None
    if any(sha256_of(path) != digest for path, digest in recorded.items()):
        return None
    target = os.path.join(staging, video["output"])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(video["output"], target)
    return target, float(entry["seconds"])


def main():
    staging = sys.argv[1]
    force = len(sys.argv) > 2 and sys.argv[2] == "--force"
    with open(os.path.join(staging, "media-plan.json")) as plan_file:
        plan = json.load(plan_file)

    committed = {}
    if os.path.exists("content/manifest.json"):
        with open("content/manifest.json") as manifest:
            committed = {entry["path"]: entry for entry in json.load(manifest)["files"]}

    outputs, problems, total = [], [], 0

    for video in plan:
        kept = None if force else reuse_committed(video, staging, committed)
        target, seconds = kept if kept else encode(video, staging)
        size = os.path.getsize(target)
        total += size
        print("%-90s %6.1f s %5d KB" % (video["output"], seconds, size // 1024))

        if seconds > float(video["maxSeconds"]):
            problems.append("%s lasts %.1f s, more than %s s" % (video["output"], seconds, video["maxSeconds"]))
        if size > FILE_LIMIT_BYTES:
            problems.append("%s is %d KB, more than 1 MB" % (video["output"], size // 1024))

        outputs.append({"path": video["output"], "sources": video["sources"], "seconds": round(seconds, 2)})

    print("%d videos, %d KB in all" % (len(plan), total // 1024))

    if total > TOTAL_LIMIT_BYTES:
        problems.append("the videos take %d KB, more than the 12 MB budget" % (total // 1024))

    with open(os.path.join(staging, "media-outputs.json"), "w") as listing:
        json.dump(outputs, listing, indent=1)

    if problems:
        sys.exit("\n".join(problems))


if __name__ == "__main__":
    main()
