"""Drawn-in-code SVG for the families of images that differ only in their words or colours."""


def svg(entry):
    raise ValueError(f"no drawing for {entry['name']}")
