#!/usr/bin/env bash
# Writes the files the property and scan tests read: WAV files with and
# without tags, damaged files, FLAC, Ogg Vorbis and MP3 files each with
# NAME.soxi ("rate channels bits seconds" as soxi reads them), and a folder
# whose sub-folder holds a symbolic link back up (a loop).
# Usage: library/tests/make-scan-fixtures.sh OUTDIR
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

python3 - <<'PY'
import struct

def chunk(cid, body):
    return cid + struct.pack('<I', len(body)) + body + (b'\0' if len(body) % 2 else b'')

def fmt(channels=2, rate=44100, bits=16):
    align = channels * bits // 8
    return chunk(b'fmt ', struct.pack('<HHIIHH', 1, channels, rate, rate * align, align, bits))

def acid(note, tempo):
    return chunk(b'acid', struct.pack('<IHHfIHHf', 1, note, 0x8000, 0, 4, 4, 4, tempo))

def sound_id(text):
    return chunk(b'LIST', b'INFO' + chunk(b'SND_', text))

def wav(name, *chunks, data=4400):
    body = b'WAVE' + b''.join(chunks) + chunk(b'data', bytes(data))
    open(name, 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)

wav('id10.wav', fmt(), acid(61, 120.0), sound_id(b'AB12345678'))
wav('id9.wav', fmt(), sound_id(b'AB1234567'))
wav('hyphen.wav', fmt(), sound_id(b'AB12345-78'))
wav('tempo0.wav', fmt(), acid(61, 0.0))
wav('temponeg.wav', fmt(), acid(62, -3.0))
wav('plain.wav', fmt(), data=441000)
wav('mono8.wav', fmt(channels=1, rate=22050, bits=8))
open('truncated.wav', 'wb').write(open('id10.wav', 'rb').read()[:30])
# STREAMINFO with a sample rate of 0.
open('zerorate.flac', 'wb').write(b'fLaC' + bytes([0x80, 0, 0, 34]) + bytes(34))
open('noframe.mp3', 'wb').write(b'ID3 this is no MPEG audio at all ' * 64)
open('refused.xyz', 'wb').write(open('plain.wav', 'rb').read())
PY

sox -n -r 48000 -b 24 -c 2 f24.flac synth 1.5 sine 300-900 sine 500 gain -3
sox -n -r 22050 -b 16 -c 1 f16m.flac synth 1 sine 440 gain -3
sox -n -r 44100 -c 2 o.ogg synth 2 sine 300-900 sine 500 gain -3
sox -n -r 32000 -c 1 om.ogg synth 1 sine 440 gain -3
sox -n -r 44100 -b 16 -c 1 mono.tmp.wav synth 2 sine 440 gain -3
sox -n -r 44100 -b 16 -c 2 stereo.tmp.wav synth 2 sine 300 sine 500 gain -3
# The 24-bit FLAC again with the STREAMINFO total cleared (a stream written
# without knowing its length).
python3 - <<'PY'
data = bytearray(open('f24.flac', 'rb').read())
info = 8  # after "fLaC" and the block header
data[info + 13] &= 0xF0
data[info + 14:info + 18] = bytes(4)
open('nototal.flac', 'wb').write(data)
PY
lame --quiet -b 64 -m m mono.tmp.wav mono.mp3
lame --quiet -b 128 -m j stereo.tmp.wav joint.mp3
rm ./*.tmp.wav
for f in *.flac *.ogg *.mp3; do
  [[ "$f" == noframe.mp3 || "$f" == zerorate.flac || "$f" == nototal.flac ]] && continue
  echo "$(soxi -r "$f") $(soxi -c "$f") $(soxi -b "$f") $(soxi -D "$f")" > "$f.soxi"
done

mkdir -p loop/Sub
cp plain.wav loop/Sub/a.wav
ln -s .. loop/Sub/up
