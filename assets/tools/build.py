#!/usr/bin/env python3
"""Builds the resource directory from assets/manifest.json.

Every output is made by one job whose key hashes its manifest entry, the generator code it runs and
the source files it reads. A job whose key matches the one recorded in the cache file is skipped, so
an unchanged rebuild only hashes. Jobs run in parallel on a thread pool; the heavy lifting happens in
child processes (rsvg-convert, festival, sox, lame, ffmpeg) or in our own generator processes.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)

import art  # noqa: E402
import sound  # noqa: E402


class Context:
    def __init__(self, assets, out, work, node_modules):
        self.assets = assets
        self.out = out
        self.work = work
        self.node_modules = node_modules

    def source(self, relative):
        return os.path.join(self.assets, relative)


_file_digests = {}


def file_digest(path):
    """Content hash of a source file, computed once per run (many jobs share the emoji set)."""
    if path not in _file_digests:
        with open(path, "rb") as handle:
            _file_digests[path] = hashlib.sha256(handle.read()).hexdigest()
    return _file_digests[path]


class Job:
    """One unit of work: the files it writes, what it depends on, and how to make them."""

    def __init__(self, label, outputs, settings, inputs, run, weight=0):
        self.label = label
        self.outputs = outputs
        self.settings = settings  # what the key hashes besides the input files
        self.inputs = inputs
        self.run = run
        self.weight = weight  # rough cost, so the slow jobs start first

    def key(self):
        digest = hashlib.sha256(json.dumps(self.settings, sort_keys=True).encode())
        # contents only, so a checkout in another folder keeps its cache
        for path in sorted(set(self.inputs)):
            digest.update(file_digest(path).encode())
        return digest.hexdigest()


def tool(name):
    return os.path.join(TOOLS, name)


def image_jobs(manifest, ctx):
    art_code = [tool("art.py"), tool("outline.py")]
    jobs = []
    for entry in manifest["images"]:
        name = entry["name"]
        stem = name[: -len(".png")]
        outputs = [os.path.join(ctx.out, stem + suffix + ".png") for _, suffix in art.SCALES]
        inputs = art_code + art.inputs(entry, ctx)

        def run(entry=entry, outputs=outputs):
            w, h = entry["size"]
            for (scale, _), path in zip(art.SCALES, outputs):
                art.render(art.svg_for(entry, ctx, scale), w * scale, h * scale, path)

        jobs.append(Job(name, outputs, entry, inputs, run))
    return jobs


def font_jobs(manifest, ctx):
    jobs = []
    for entry in manifest["fonts"]:
        target = os.path.join(ctx.out, entry["name"])
        jobs.append(Job(entry["name"], [target], entry, [entry["file"]],
                        lambda entry=entry, target=target: shutil.copyfile(entry["file"], target)))
    return jobs


def sound_jobs(manifest, ctx):
    jobs = []
    for kind in ("voices", "effects", "music"):
        for entry in manifest.get(kind, []):
            target = os.path.join(ctx.out, entry["name"])
            inputs = [tool("sound.py")] + sound.inputs(kind, entry, ctx)
            jobs.append(Job(entry["name"], [target], dict(entry, kind=kind), inputs,
                            lambda kind=kind, entry=entry, target=target: sound.make(kind, entry, target, ctx),
                            sound.WEIGHTS[kind]))
    return jobs


def video_jobs(manifest, ctx):
    entry = manifest.get("video")
    if not entry:
        return []
    import video
    target = os.path.join(ctx.out, entry["name"])
    inputs = [tool("video.py"), tool("art.py")] + video.inputs(entry, ctx)
    return [Job(entry["name"], [target], entry, inputs, lambda: video.make(entry, target, ctx), 30)]


GENERATED_FOLDERS = ("Images", "Audio", "Fonts")


def prune(out, expected):
    """Removes generated files that the manifest no longer names, so a renamed resource cannot linger
    under its old name and hide a missing one. Shipped data at the root is left alone."""
    for folder in GENERATED_FOLDERS:
        for root, _, files in os.walk(os.path.join(out, folder)):
            for name in files:
                path = os.path.join(root, name)
                if path not in expected:
                    os.remove(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--cache", required=True, help="work directory kept between builds")
    parser.add_argument("--node-modules", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--only", default="", help="comma-separated kinds: images,fonts,sounds,video")
    args = parser.parse_args()
    # Under make, follow its job count (`make -j2` on a two-core machine means two jobs here too).
    make_jobs = re.search(r"(?:^|\s)-j\s*(\d+)", os.environ.get("MAKEFLAGS", ""))
    if make_jobs:
        args.jobs = int(make_jobs.group(1))

    os.makedirs(args.cache, exist_ok=True)
    ctx = Context(os.path.abspath(args.assets), os.path.abspath(args.out), os.path.abspath(args.cache),
                  os.path.abspath(args.node_modules))
    with open(ctx.source("manifest.json")) as handle:
        manifest = json.load(handle)

    emoji = os.path.join(ctx.node_modules, art.EMOJI_SET)
    if not os.path.exists(emoji):
        print(f"resources: {emoji} is missing; scripts/setup installs the npm packages", file=sys.stderr)
        return 1

    # rsvg-convert quietly substitutes a missing font, which would change every word we draw
    found = subprocess.run(["fc-match", "-f", "%{family}", "Andika:bold"], capture_output=True, text=True).stdout
    if "Andika" not in found:
        print("resources: the Andika font is not installed; scripts/setup installs it", file=sys.stderr)
        return 1

    makers = {"images": image_jobs, "fonts": font_jobs, "sounds": sound_jobs, "video": video_jobs}
    kinds = [k for k in args.only.split(",") if k] or list(makers)
    jobs = [job for kind in kinds for job in makers[kind](manifest, ctx)]

    record_path = os.path.join(ctx.work, "keys.json")
    try:
        with open(record_path) as handle:
            record = json.load(handle)
    except (OSError, ValueError):
        record = {}

    pending = []
    for job in jobs:
        key = job.key()
        if record.get(job.label) == key and all(os.path.exists(p) for p in job.outputs):
            continue
        pending.append((job, key))

    started = time.time()
    failures = []

    def execute(job):
        for path in job.outputs:
            os.makedirs(os.path.dirname(path), exist_ok=True)
        job.run()

    # Slow jobs first so the pool never ends waiting on one long straggler.
    pending.sort(key=lambda item: -item[0].weight)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(execute, job): (job, key) for job, key in pending}
        for future in concurrent.futures.as_completed(futures):
            job, key = futures[future]
            try:
                future.result()
                record[job.label] = key
            except Exception as error:  # report every failure, not just the first
                failures.append((job.label, error))
                record.pop(job.label, None)

    if not args.only:
        prune(ctx.out, {path for job in jobs for path in job.outputs})

    tmp = record_path + ".tmp"
    with open(tmp, "w") as handle:
        json.dump(record, handle, indent=0, sort_keys=True)
    os.replace(tmp, record_path)

    print(f"resources: {len(pending)} of {len(jobs)} jobs rebuilt in {time.time() - started:.1f} s, {args.jobs} at a time")
    for label, error in failures:
        print(f"resources: FAILED {label}: {error}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
