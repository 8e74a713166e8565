"""Voices, effects and music."""


def inputs(kind, entry, ctx):
    return []


def weight(spec):
    return 0


def make(kind, entry, target, ctx):
    raise NotImplementedError(kind)
