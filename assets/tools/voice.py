"""Spoken clips: Festival's HTS voice, edges found and faded (edges.py), levelled, MP3.

The voice speaks at its own pitch, a little slower than its own rate for young listeners. Festival's
HTS engine honours only the rate (`-r`), so a pitch change is made with sox afterwards. A manifest
entry may set its own `speed` (HTS rate, 1 = the voice's own), `pitch` (semitones; a few short
words are told apart better a little lower) and `lexicon` entries for words the voice's lexicon
lacks.
"""
import os
import subprocess

import edges
import loudness

VOICE = "voice_cmu_us_slt_arctic_hts"
SPEED = 0.9
PITCH = 0.0  # semitones


def festival_arguments(entry):
    speed = entry.get("speed", SPEED)
    engine = f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {speed}))))'
    # lexicon entries use Festival's syntax: ("word" nil (((phones) stress) ...))
    lexicon = [arg for word in entry.get("lexicon", []) for arg in ("-eval", f"(lex.add.entry '{word})")]
    return ["-eval", f"({VOICE})", "-eval", engine, *lexicon]


def make_voice(entry, target, work, encode_mp3):
    raw = os.path.join(work, "raw.wav")
    word = os.path.join(work, "word.wav")
    level = os.path.join(work, "level.wav")
    subprocess.run(["text2wave", *festival_arguments(entry), "-o", raw],
                   input=entry["text"], text=True, check=True, capture_output=True)
    pitch = entry.get("pitch", PITCH)
    if pitch:
        shifted = os.path.join(work, "shifted.wav")
        # -R seeds sox's dither with a fixed number: the same word on every machine, so the
        # recogniser's verdict does not change from build to build.
        subprocess.run(["sox", "-R", raw, shifted, "pitch", str(round(pitch * 100))], check=True,
                       capture_output=True)
        raw = shifted
    rate = edges.trim_word(raw, word)
    loudness.level(word, level, loudness.VOICE_LUFS, rate)
    encode_mp3(level, target, 64)
