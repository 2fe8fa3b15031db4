#!/usr/bin/env bash
# Writes the small video fixtures of the media tests into tests/fixtures/media.
# Every picture and sound is drawn here; run again only to change them.
set -euo pipefail
cd "$(dirname "$0")/.."

out=tests/fixtures/media
font=resources/fonts/DejaVuSans-Bold.ttf
mkdir -p "$out"

encode=(-c:v libx264 -preset veryslow -pix_fmt yuv420p -g 25 -movflags +faststart -map_metadata -1 -fflags +bitexact)
aac=(-c:a aac -b:a 32k -ac 2 -ar 48000)

# 5 s at 25 fps: the frame number drawn large, the colour turning every second;
# sound 440 Hz for 2.5 s then 660 Hz, peak -12 dBFS (the sine source peaks at 1/8).
ffmpeg -y -loglevel error \
  -f lavfi -i "color=c=0xC03030:s=644x454:r=25:d=5,hue=h=floor(t)*72,drawtext=fontfile=$font:text='%{frame_num}':fontsize=150:fontcolor=white:x=(w-tw)/2:y=(h-th)/2" \
  -f lavfi -i "sine=frequency=440:duration=2.5:sample_rate=48000" \
  -f lavfi -i "sine=frequency=660:duration=2.5:sample_rate=48000" \
  -filter_complex "[1:a][2:a]concat=n=2:v=0:a=1,volume=2.0[a]" \
  -map 0:v -map "[a]" "${encode[@]}" -b:v 60k "${aac[@]}" -t 5 "$out/countdown-5s.mp4"

# 3 s of a wide picture, to check that the players fit and centre it.
ffmpeg -y -loglevel error \
  -f lavfi -i "color=c=0x3060C0:s=1280x720:r=25:d=3,drawtext=fontfile=$font:text='%{frame_num}':fontsize=200:fontcolor=white:x=(w-tw)/2:y=(h-th)/2" \
  -f lavfi -i "sine=frequency=550:duration=3:sample_rate=48000" \
  -map 0:v -map 1:a "${encode[@]}" -b:v 120k "${aac[@]}" -af volume=2.0 -t 3 "$out/wide-3s.mp4"

# 2 s without a sound track.
ffmpeg -y -loglevel error \
  -f lavfi -i "color=c=0x30A040:s=644x454:r=25:d=2,drawtext=fontfile=$font:text='%{frame_num}':fontsize=150:fontcolor=white:x=(w-tw)/2:y=(h-th)/2" \
  -map 0:v "${encode[@]}" -b:v 60k -t 2 "$out/silent-2s.mp4"

# The countdown cut short, and bytes that are no video at all.
head -c 30000 "$out/countdown-5s.mp4" > "$out/truncated.mp4"
python3 -c "import random,sys; random.seed(18); sys.stdout.buffer.write(bytes(random.getrandbits(8) for _ in range(20000)))" > "$out/not-a-video.mp4"

ls -l "$out"
