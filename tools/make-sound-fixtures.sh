#!/usr/bin/env bash
# Writes the sound files the decoding tests read, each with what sox decodes
# from it: NAME.ref (stereo 32-bit float, the first two channels) and
# NAME.dur (soxi's duration in seconds).
# Usage: tools/make-sound-fixtures.sh OUTDIR
set -euo pipefail
out="$1"
mkdir -p "$out"
cd "$out"
stereo=(synth 2 sine 300-900 sine 500 gain -3)
mono=(synth 2 sine 440-660 gain -3)

sox -n -r 22050 -b 8 -c 1 w8m.wav "${mono[@]}"
sox -n -r 44100 -b 16 -c 2 w16s.wav "${stereo[@]}"
sox -n -r 44100 -b 16 -c 1 w16m.wav "${mono[@]}"
sox -n -r 48000 -b 24 -c 2 w24s.wav "${stereo[@]}"
sox -n -r 44100 -b 32 -e signed-integer -c 2 w32s.wav "${stereo[@]}"
sox -n -r 44100 -b 32 -e floating-point -c 2 wf32s.wav "${stereo[@]}"
sox -n -r 44100 -b 16 -c 2 --comment "korvid" LOOP.WAV "${stereo[@]}"
sox -n -r 44100 -b 16 -c 2 a16s.aiff "${stereo[@]}"
sox -n -r 32000 -b 24 -c 1 a24m.aif "${mono[@]}"
sox -n -r 44100 -b 16 -c 2 -t aifc c16s.aifc "${stereo[@]}"
sox -n -r 44100 -b 32 -e floating-point -c 2 -t aifc cf32s.aifc "${stereo[@]}"
mv c16s.aifc c16s.aif
mv cf32s.aifc cf32s.aif
sox -n -r 44100 -b 16 -c 4 q4.wav synth 1 sine 200 sine 400 sine 600 sine 800 gain -6
# An "acid" chunk and a LIST/INFO chunk in front of the samples.
python3 - <<'PY'
import struct
data = open('w16s.wav', 'rb').read()
fmt_end = 12 + 8 + struct.unpack('<I', data[16:20])[0]
acid = b'acid' + struct.pack('<I', 24) + struct.pack('<IHHfIHHf', 1, 60, 0x8000, 0, 4, 4, 4, 120.0)
info = b'INFO' + b'SND_' + struct.pack('<I', 6) + b'S-0042'
lst = b'LIST' + struct.pack('<I', len(info)) + info
body = data[12:fmt_end] + acid + lst + data[fmt_end:]
open('tagged.wav', 'wb').write(b'RIFF' + struct.pack('<I', 4 + len(body)) + b'WAVE' + body)
PY

# MP3: constant bitrate behind an ID3v2 tag, and variable bitrate mono with
# a Xing table of contents.
lame --quiet -b 128 --add-id3v2 --tt "Korvid test" w16s.wav Stereo.Mp3
lame --quiet -V 4 -m m w16m.wav vbr-mono.mp3
sox -n -r 44100 -b 16 -c 2 long.tmp.wav synth 5 sine 300-900 sine 500 gain -3
lame --quiet -b 128 long.tmp.wav long.mp3
rm long.tmp.wav
sox -n -r 44100 -b 16 -c 2 f.flac "${stereo[@]}"
sox -n -r 44100 -c 2 o.ogg "${stereo[@]}"
sox -n -r 48000 -b 16 -c 4 q4.flac synth 1 sine 200 sine 400 sine 600 sine 800 gain -6
printf 'not a sound' > junk.ogg
# Short seeds of every format for the fuzz test: WAV, 24-bit AIFF, VBR MP3
# with a Xing tag, FLAC and Ogg Vorbis.
sox -n -r 22050 -b 16 -c 2 fuzz.wav synth 0.3 sine 300-900 sine 500 gain -3
lame --quiet -V 6 fuzz.wav fuzz.mp3
sox fuzz.wav -b 24 fuzz.aif
sox fuzz.wav fuzz.flac
sox fuzz.wav fuzz.ogg
# Damaged streams: random bytes behind the first 20 000 (FLAC) or 8 000 (Ogg).
python3 - <<'PY'
import random
random.seed(1)
for name, keep in (('f.flac', 20000), ('o.ogg', 8000)):
    data = bytearray(open(name, 'rb').read())
    for i in range(keep, len(data)):
        data[i] = random.randrange(256)
    open('damaged.' + name.split('.')[1], 'wb').write(data)
PY

for f in *.wav *.WAV *.aif *.aiff *.Mp3 *.mp3 *.flac *.ogg; do
  [[ "$f" == junk.ogg || "$f" == damaged.* ]] && continue
  sox "$f" -t raw -e floating-point -b 32 "$f.ref" remix 1 "$(( $(soxi -c "$f") > 1 ? 2 : 1 ))"
  soxi -D "$f" > "$f.dur"
done
