#!/usr/bin/env python3
"""Encodes the course videos that `VornixCourse write` planned.

Usage: make_media.py <staging folder> [--force | --check]

Reads <staging>/media-plan.json. For every scene the narration is spoken by
Festival with the HTS voice cmu_us_slt_arctic_hts (a natural female US voice at
32 kHz); narration and the scene's rendered clip are each brought to the same
loudness (EBU R128) under a peak ceiling (PEAK_DBFS, a look-ahead limiter
shaves the few peaks above it), so a student hears the teacher and the examples
equally loud, and joined with short pauses; the scene's still frame lasts as
long as its sound. That loudness is the one of the lesson's challenge patches
as the synthesizer renders them (the plan's "levelTo"), so the demonstration,
played as it is on both channels, sounds as loud as the challenge after it;
videos outside a challenge are levelled to DEFAULT_LUFS. The finished video's
decoded sound peaks at most at -12 dBFS.

Each video is encoded as H.264 (still-image tune, 10 fps, yuv420p) with AAC-LC
48 kHz mono audio in an MP4 with faststart, single-threaded with bit-exact flags
and then remuxed without metadata: no encoder name, version or time stamp is
written, so a second run makes the same bytes. Videos go to
<staging>/<output path>; <staging>/media-outputs.json lists them, with their
length and where their narration and their clips sound, for `VornixCourse sync`.

A video is keyed on everything that makes it: its staged frames and clip
renders, the text of its narration, this encoder and the versions of the tools
that shape its bytes (ffmpeg, x264, sox, Festival and its voice). The manifest
records that key ("inputs"); a video whose key and sources are as recorded is
copied from the project instead of made again (speaking takes a while). --force
makes every video again; --check makes none and fails when one would be made
again (the tools' versions are left out there: a machine that only checks needs
no voice). Fails when a video is longer than its limit, larger than 1 MB, or
when all media together exceed the course budget.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

SAMPLE_RATE = 48000
DEFAULT_LUFS = -27.0       # narration and clips of a video outside a challenge (EBU R128)
LOUDNESS_TOLERANCE = 0.3   # LU from the target that a levelled part may keep
PEAK_DBFS = -13.5          # every part is limited to this peak before encoding
PEAK_LIMIT_DBFS = -12.0    # the decoded sound of a finished video peaks no higher
PAUSE_SECONDS = 0.4
FILE_LIMIT_BYTES = 1024 * 1024
TOTAL_LIMIT_BYTES = 12 * 1024 * 1024
VOICE = ["text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)"]
# The Debian packages whose versions shape a video's bytes: the encoders (ffmpeg and its
# H.264 library), the levelling and joining (sox) and the narration (Festival and its voice).
TOOL_PACKAGES = ["ffmpeg", "libx264-*", "sox", "festival", "festvox-us-slt-hts"]
TOOLS_KEY = "tools"


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr))
    return result.stdout


def samples_of(path):
    return int(run(["soxi", "-s", path]).strip())


def measure(path):
    """Integrated loudness (LUFS) and sample peak (dBFS) of a sound file, by ffmpeg's ebur128."""
    report = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", path, "-vn",
                             "-af", "ebur128=peak=sample:framelog=verbose", "-f", "null", "-"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True).stderr
    loudness = peak = None
    for line in report[report.rfind("Summary:"):].splitlines():
        fields = line.split()
        if fields[:1] == ["I:"]:
            loudness = float(fields[1])
        elif fields[:1] == ["Peak:"]:
            peak = float(fields[1])
    if loudness is None or peak is None:
        sys.exit("%s: no loudness measured" % path)
    return loudness, peak


def level(source, target, wanted):
    """Mono, 48 kHz, 16 bit, at `wanted` LUFS with no peak above PEAK_DBFS.

    The gain brings the part to the target; the limiter then shaves the peaks above the
    ceiling, which lowers the loudness a little, so the gain is raised by what was lost
    and the part limited again until it is within the tolerance. No dither (it is random)."""
    prepared = target + ".float.wav"
    run(["sox", "-D", source, "-r", str(SAMPLE_RATE), "-c", "1", "-b", "32", "-e", "floating-point", prepared])
    loudness, _ = measure(prepared)
    gain = wanted - loudness
    ceiling = 10.0 ** (PEAK_DBFS / 20.0)

    for _ in range(8):
        run(["ffmpeg", "-nostdin", "-y", "-v", "error", "-i", prepared, "-af",
             "volume=%.3fdB,alimiter=limit=%.6f:attack=5:release=60:level=false:latency=true" % (gain, ceiling),
             "-c:a", "pcm_s16le", target])
        loudness, _ = measure(target)
        if abs(loudness - wanted) <= LOUDNESS_TOLERANCE:
            break
        gain += wanted - loudness
    else:
        sys.exit("%s: levelled to %.1f LUFS, not %.1f" % (source, loudness, wanted))


def video_loudness(video, folder):
    """What the video's narration and clips are levelled to: the loudness of its lesson's
    challenge patches (rendered mono, joined), else DEFAULT_LUFS."""
    if not video.get("levelTo"):
        return DEFAULT_LUFS
    joined = os.path.join(folder, "challenge-joined.wav")
    run(["sox", "-D"] + video["levelTo"] + [joined])
    loudness, _ = measure(joined)
    return round(loudness, 1)


def speak(text, target):
    script = target + ".txt"
    with open(script, "w") as lines:
        lines.write(text + "\n")
    run(VOICE + ["-o", target, script])


def scene_audio(scene, folder, name, wanted):
    """The scene's sound file and its parts in order, as (kind, file): "pause", "narration", "clip"."""
    pause = os.path.join(folder, "pause.wav")
    if not os.path.exists(pause):
        run(["sox", "-D", "-n", "-r", str(SAMPLE_RATE), "-c", "1", "-b", "16", pause, "trim", "0", str(PAUSE_SECONDS)])

    parts = [("pause", pause)]
    if scene["say"]:
        spoken = os.path.join(folder, name + "-voice-raw.wav")
        speak(scene["say"], spoken)
        voice = os.path.join(folder, name + "-voice.wav")
        level(spoken, voice, wanted)
        parts += [("narration", voice), ("pause", pause)]
    if scene["music"]:
        music = os.path.join(folder, name + "-music16.wav")
        level(scene["music"], music, wanted)
        parts += [("clip", music), ("pause", pause)]

    joined = os.path.join(folder, name + ".wav")
    run(["sox", "-D"] + [path for _, path in parts] + [joined])
    return joined, parts


def encode(video, staging):
    folder = os.path.dirname(video["scenes"][0]["image"])
    sounds, durations = [], []
    spans = {"narration": [], "clip": []}
    position = 0
    wanted = video_loudness(video, folder)

    for index, scene in enumerate(video["scenes"]):
        sound, parts = scene_audio(scene, folder, "scene-%02d" % index, wanted)
        sounds.append(sound)
        durations.append(samples_of(sound) / SAMPLE_RATE)

        for kind, path in parts:
            length = samples_of(path)
            if kind in spans:
                spans[kind].append([round(position / SAMPLE_RATE, 3), round((position + length) / SAMPLE_RATE, 3)])
            position += length

    joined = os.path.join(folder, "joined.wav")
    run(["sox", "-D"] + sounds + [joined])

    pictures = os.path.join(folder, "pictures.txt")
    with open(pictures, "w") as listing:
        for scene, duration in zip(video["scenes"], durations):
            listing.write("file '%s'\nduration %.3f\n" % (scene["image"], duration))
        listing.write("file '%s'\n" % video["scenes"][-1]["image"])

    target = os.path.join(staging, video["output"])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    encoded = os.path.join(folder, "encoded.mp4")

    # The AAC encoder overshoots sharp waves by up to a few dB at this rate: the decoded peak is
    # measured and the whole soundtrack (narration and clips alike) turned down until it fits.
    trim = 0.0
    for _ in range(4):
        soundtrack = os.path.join(folder, "soundtrack.wav")
        run(["sox", "-D", joined, soundtrack, "gain", "%.2f" % trim])
        encode_video(pictures, soundtrack, encoded)
        _, peak = measure(encoded)
        if peak <= PEAK_LIMIT_DBFS:
            break
        trim -= peak - PEAK_LIMIT_DBFS + 0.2
    else:
        sys.exit("%s: the sound still peaks at %.1f dBFS" % (video["output"], peak))

    remux_without_metadata(encoded, target)
    seconds = float(run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                         "default=noprint_wrappers=1:nokey=1", target]).strip())
    return target, seconds, spans["narration"], spans["clip"]


def encode_video(pictures, soundtrack, target):
    # One thread and bit-exact flags: the same input gives the same bytes. The encoder's
    # own version message (an SEI unit) is dropped from the picture stream.
    run(["ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "concat", "-safe", "0", "-i", pictures, "-i", soundtrack,
         "-map", "0:v", "-map", "1:a", "-vf", "fps=10,format=yuv420p",
         "-c:v", "libx264", "-preset", "medium", "-tune", "stillimage", "-crf", "26", "-threads", "1",
         "-bsf:v", "filter_units=remove_types=6",
         "-c:a", "aac", "-b:a", "48k", "-ar", str(SAMPLE_RATE), "-ac", "1",
         "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
         "-map_metadata", "-1", "-map_chapters", "-1", "-shortest", target])


def remux_without_metadata(encoded, target):
    """The streams as they are, without the encoder name ffmpeg writes into an encoded stream."""
    run(["ffmpeg", "-nostdin", "-y", "-v", "error", "-i", encoded, "-map", "0", "-c", "copy",
         "-map_metadata", "-1", "-map_metadata:s:v", "-1", "-map_metadata:s:a", "-1", "-map_chapters", "-1",
         "-movflags", "+faststart", "-fflags", "+bitexact", target])


def sha256_of(path):
    try:
        with open(path, "rb") as data:
            return hashlib.sha256(data.read()).hexdigest()
    except OSError:
        return None


def sha256_of_text(text):
    return hashlib.sha256(text.encode("utf-8")).hexdigest()


def tool_versions():
    """The installed version of each tool package, as "package": "version"."""
    listing = run(["dpkg-query", "-W", "-f", "${db:Status-Abbrev}\t${Package}\t${Version}\n"] + TOOL_PACKAGES)
    versions = {}
    for line in listing.splitlines():
        status, package, version = line.split("\t")
        if status.startswith("ii"):
            versions[package] = version
    return versions


def inputs_of(video, tools):
    """What makes a video, as the manifest records it: a hash of each scene's frame, clip render
    (None without one) and narration text, of each render of the challenge it is levelled to,
    the hash of this encoder and the tools' versions."""
    scenes = video["scenes"]
    inputs = {"frames": [sha256_of(scene["image"]) for scene in scenes],
              "clips": [sha256_of(scene["music"]) if scene["music"] else None for scene in scenes],
              "narration": [sha256_of_text(scene["say"]) for scene in scenes],
              "levelTo": [sha256_of(render) for render in video.get("levelTo", [])],
              "encoder": sha256_of(os.path.abspath(__file__))}
    if tools is not None:
        inputs[TOOLS_KEY] = tools
    return inputs


def differing_inputs(recorded, inputs):
    """The names of the inputs that differ from the recorded ones (only those `inputs` holds)."""
    recorded = recorded or {}
    return [name for name in inputs if recorded.get(name) != inputs[name]]


def reuse_committed(video, inputs, staging, committed):
    """The committed video when it, its sources and its inputs are as the manifest recorded them;
    otherwise None and the reasons."""
    entry = committed.get(video["output"])
    if entry is None or "seconds" not in entry or "narration" not in entry:
        return None, ["it is not in the manifest"]
    if sha256_of(video["output"]) != entry["sha256"]:
        return None, ["the file is not the one the manifest records"]
    recorded = {source["path"]: source["sha256"] for source in entry["sources"]}
    if sorted(recorded) != sorted(video["sources"]) \
            or any(sha256_of(path) != digest for path, digest in recorded.items()):
        return None, ["its sources changed"]
    differing = differing_inputs(entry.get("inputs"), inputs)
    if differing:
        return None, ["its %s changed" % name for name in differing]
    target = os.path.join(staging, video["output"])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(video["output"], target)
    return (target, float(entry["seconds"]), entry["narration"], entry.get("clips", []), entry["inputs"]), []


def main():
    staging = sys.argv[1]
    option = sys.argv[2] if len(sys.argv) > 2 else None
    force, check = option == "--force", option == "--check"
    with open(os.path.join(staging, "media-plan.json")) as plan_file:
        plan = json.load(plan_file)

    committed = {}
    if os.path.exists("content/manifest.json"):
        with open("content/manifest.json") as manifest:
            committed = {entry["path"]: entry for entry in json.load(manifest)["files"]}

    outputs, problems, total = [], [], 0
    tools = None if check else tool_versions()

    for video in plan:
        inputs = inputs_of(video, tools)
        kept, reasons = (None, ["--force"]) if force else reuse_committed(video, inputs, staging, committed)
        if kept:
            target, seconds, narration, clips, inputs = kept
        elif check:
            problems.append("%s would be made again: %s" % (video["output"], "; ".join(reasons)))
            # Listed as recorded, so the check of the files and the manifest that follows reports it once.
            entry = committed.get(video["output"])
            if entry is not None:
                outputs.append(dict(entry, sources=[source["path"] for source in entry["sources"]]))
            continue
        else:
            target, seconds, narration, clips = encode(video, staging)
        size = os.path.getsize(target)
        total += size
        print("%-90s %6.1f s %5d KB" % (video["output"], seconds, size // 1024))

        if seconds > float(video["maxSeconds"]):
            problems.append("%s lasts %.1f s, more than %s s" % (video["output"], seconds, video["maxSeconds"]))
        if size > FILE_LIMIT_BYTES:
            problems.append("%s is %d KB, more than 1 MB" % (video["output"], size // 1024))

        outputs.append({"path": video["output"], "sources": video["sources"], "seconds": round(seconds, 2),
                        "narration": narration, "clips": clips, "inputs": inputs})

    print("%d videos, %d KB in all" % (len(plan), total // 1024))

    if total > TOTAL_LIMIT_BYTES:
        problems.append("the videos take %d KB, more than the 12 MB budget" % (total // 1024))

    with open(os.path.join(staging, "media-outputs.json"), "w") as listing:
        json.dump(outputs, listing, indent=1)

    if problems:
        sys.exit("\n".join(problems))


if __name__ == "__main__":
    main()
