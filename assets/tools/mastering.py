"""Masters music to its loudness: the gain is chosen for the whole score (every layer of the game
music together, as heard once the last layer has come in), and each layer's file gets that same
gain, so the layers keep their balance and the full mix sits at loudness.MUSIC_LUFS.

Each track of a score is rendered once per build and shared by the layer jobs that need it.
"""
import json
import math
import os
import threading

import loudness
import synth

_lock = threading.Lock()
_tracks = {}  # (score text, track, loop) -> (lock, samples)


def _track(score, name, loop):
    key = (json.dumps(score, sort_keys=True), name, loop)
    with _lock:
        slot = _tracks.setdefault(key, [threading.Lock(), None])
    with slot[0]:
        if slot[1] is None:
            slot[1] = synth.render_named_track(score, name, loop)
        return slot[1]


def _sum(score, names, loop):
    mix = [0.0] * synth.score_length(score)
    for name in names:
        for i, s in enumerate(_track(score, name, loop)):
            mix[i] += s
    return mix


def mastered(score, tracks, loop, work):
    """The named tracks (all when None) with the gain that brings the whole score to MUSIC_LUFS."""
    whole = _sum(score, list(score["tracks"]), loop)
    probe = os.path.join(work, "whole.wav")
    synth.write_wav(probe, whole)
    gain = 10 ** ((loudness.MUSIC_LUFS - loudness.measured(probe)) / 20)
    part = whole if tracks is None else _sum(score, tracks, loop)
    peak = max(abs(s) for s in whole)
    if peak * gain > loudness.PEAK_LIMIT:
        raise ValueError(f"mastering would clip: peak {peak * gain:.2f}")
    return [s * gain for s in part]
