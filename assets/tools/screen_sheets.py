#!/usr/bin/env python3
"""Screenshots of every screen and key moment at the screen sizes we ship for, through the headless
runner, and contact sheets of them (imagemagick `montage`), for looking at the game as a parent would.

Each moment is one deterministic run of `flindle --headless` on a fresh documents folder. Where a
moment depends on what the game deals or when it speaks (which cards to tap, when the praise comes),
the script first runs the same lines with `dump`s and reads the answer, then runs again to the
moment: the same options and script always give the same output, so the second run meets the same
board at the same time.

    assets/tools/screen_sheets.py build/flindle /tmp/flindle-sheets/after

writes OUT/WxH/NN-moment.png for every size, OUT/sheet-WxH.png (every moment at one size) and
OUT/sheet-MOMENT.png for the moments worth comparing across sizes.

A phone held upright shows the "turn me" cover over the game, which takes every touch. At such a
size the sheet shows the cover at launch and over a board, and reaches every other moment with the
phone turned on its side once the first screen is up (the runner's `resize`), as a child turns it:
those moments are labelled "turned", and a board turned upright and back again shows the game laid
out anew.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

SIZES = ("1024x768", "960x640", "1920x1080", "2436x1125", "2048x1536", "1125x2436")
# The glass of the sizes that stand for a real device, in millimetres (`--screen-mm`): a 6-inch
# phone either way up and a 10-inch tablet. The others leave it unsaid, as a desktop window may.
GLASS_MM = {"2436x1125": "138.4x63.9", "1125x2436": "63.9x138.4", "2048x1536": "202.8x152.1"}
# The record of a family that has seen both upfront offers, so the title comes up plain.
SEEN_OFFERS = {"enableSounds": True, "enableMusic": True, "enableVoice": True, "enablePromo": True,
               "appOpenNum": 0, "showPopupAt": 0, "showPromoUpfront": False, "showRateUpfront": False}
# The fifth launch, which brings the rating offer.
RATING_LAUNCH = dict(SEEN_OFFERS, appOpenNum=4, showRateUpfront=True)
WHITE_PICTURES = {"cardItem44", "sock", "elephant", "cloud"}
GATE_WORDS = {"ZERO": "0", "ONE": "1", "TWO": "2", "THREE": "3", "FOUR": "4", "FIVE": "5", "SIX": "6",
              "SEVEN": "7", "EIGHT": "8", "NINE": "9"}
# The five games: the select-screen group, the game button and the range where the game has one.
GAMES = (("numbers", "colors", "numChosen", "upToThree"),
         ("numbers-and-groups", "colors", "numGroupChosen", "upToFive"),
         ("groups", "colors", "groupsChosen", "upToTen"),
         ("pictures", "shapes", "picturesChosen", None),
         ("colours", "shapes", "colorsChosen", None))
# Long enough for each screen's entrance, as the scenario scripts wait.
TITLE_MS, SELECT_MS, MATCH_MS, CHOICE_MS, DEAL_MS = 4000, 3500, 1500, 800, 6500


class Script:
    """Script lines with the virtual time they reach (taps and screenshots take none)."""

    def __init__(self, lines=(), ms=0):
        self.lines = list(lines)
        self.ms = ms

    def then(self, *lines):
        out = Script(self.lines, self.ms)
        for line in lines:
            out.lines.append(line)
            if line.startswith("wait "):
                out.ms += int(line.split()[1])
        return out

    def wait(self, ms):
        return self.then(f"wait {max(0, int(ms))}") if ms > 0 else self


def turned(lines, turn):
    """The script with the device turned once its first wait is over. The turn takes no virtual
    time, so every time read from a dump of the turned script holds for it too."""
    for index, line in enumerate(lines):
        if line.startswith("wait "):
            return lines[:index + 1] + [turn] + lines[index + 1:]
    return [turn] + lines


class Runner:
    def __init__(self, flindle, size, work, resources=None):
        self.flindle = flindle
        self.size = size
        self.work = work
        self.resources = resources
        width, height = size.split("x")
        self.upright = f"resize {width} {height}"
        self.on_its_side = f"resize {height} {width}"
        # Where the turn-me cover hides the game, every script but the upright ones turns the device.
        self.turn = None
        if int(height) > int(width) and self.covered():
            self.turn = self.on_its_side

    def covered(self):
        """Whether the first screen at this size is the turn-me cover."""
        dump = self.last_dump(Script().then(f"wait {TITLE_MS}"), upright=True)
        return any(thing["name"] == "turnMe" and thing["alpha"] > 0 for thing in dump["objects"])

    def run(self, script, saved=SEEN_OFFERS, edition=None, upright=False):
        """Runs a script on a fresh documents folder; returns the JSON lines. A failed line is fatal.
        Where the cover is up the script is played turned on its side unless it asks to stay upright."""
        lines = script.lines if upright or not self.turn else turned(script.lines, self.turn)
        documents = os.path.join(self.work, "documents")
        shutil.rmtree(documents, ignore_errors=True)
        os.makedirs(documents)
        if saved is not None:
            with open(os.path.join(documents, "savedData.txt"), "w") as handle:
                json.dump(saved, handle)
        path = os.path.join(self.work, "script.txt")
        with open(path, "w") as handle:
            handle.write("\n".join(lines) + "\n")
        command = [self.flindle, "--headless", "--script", path, "--screen", self.size, "--documents", documents]
        if self.size in GLASS_MM:
            command += ["--screen-mm", GLASS_MM[self.size]]
        if self.resources:
            command += ["--resources", self.resources]
        if edition:
            command += ["--edition", edition]
        result = subprocess.run(command, capture_output=True, text=True,
                                env=dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy"))
        if result.returncode != 0:
            raise RuntimeError(f"{self.size}: {result.stderr.strip()}\nscript:\n" + "\n".join(lines))
        return [json.loads(line) for line in result.stdout.splitlines() if line.startswith("{")]

    def dumps(self, script, **kw):
        return [line for line in self.run(script, **kw) if line["type"] == "dump"]

    def last_dump(self, script, **kw):
        return self.dumps(script.then("dump"), **kw)[-1]

    def first_sound(self, script, clip, within_ms=40000, **kw):
        """The virtual time of the first play of `clip` after the script's end."""
        for line in self.run(script.wait(within_ms), **kw):
            if line["type"] == "audio" and line.get("op") == "play" and line.get("clip") == clip and line["t"] >= script.ms:
                return line["t"]
        raise RuntimeError(f"{self.size}: {clip} never played")

    def until(self, script, settled, step_ms=250, within_ms=40000, **kw):
        """The script waited on, in steps, to the first dump where `settled(dump)` holds."""
        probe = script
        for _ in range(within_ms // step_ms):
            probe = probe.then(f"wait {step_ms}", "dump")
        for dump in self.dumps(probe, **kw):
            if dump["t"] > script.ms and settled(dump):
                return script.wait(dump["t"] - script.ms)
        raise RuntimeError(f"{self.size}: the awaited moment never came")


def to_game(group, game, range_button, mode):
    script = Script().then(f"wait {TITLE_MS}", "tap play", f"wait {SELECT_MS}", f"tap {group}", f"wait {MATCH_MS}",
                           f"tap {game}", f"wait {CHOICE_MS}")
    if range_button:
        script = script.then(f"tap {range_button}", f"wait {CHOICE_MS}")
    return script.then(f"tap {mode}", f"wait {DEAL_MS}")


def board_ready(dump):
    cards = dump["cards"]
    return dump["buttonsActive"] and cards and not any(card["removing"] for card in cards)


def solve_board(runner, script):
    """Taps every pair of the board on screen; ends on the last tap."""
    pairs = {}
    for card in runner.last_dump(script)["cards"]:
        pairs.setdefault(card["pair"], []).append(card["id"])
    for number, (first, second) in enumerate(pairs.values()):
        if number:
            script = script.then("wait 1600")
        script = script.then(f"tap card{first}", "wait 400", f"tap card{second}")
    return script


def next_board(runner, script):
    return runner.until(script.then("wait 1000"), board_ready)


class Moments:
    """Every moment to look at, in sheet order, each a list of (name, script, run options)."""

    def __init__(self, runner):
        self.runner = runner

    def menus(self):
        title = Script().then(f"wait {TITLE_MS}")
        select = title.then("tap play", f"wait {SELECT_MS}")
        numbers = select.then("tap colors", f"wait {MATCH_MS}")
        ranges = numbers.then("tap numGroupChosen", f"wait {CHOICE_MS}")
        mode = ranges.then("tap upToFive", f"wait {CHOICE_MS}")
        pictures = select.then("tap shapes", f"wait {MATCH_MS}")
        return [("title", title, {}), ("select", select, {}), ("choose-numbers-game", numbers, {}),
                ("choose-range", ranges, {}), ("choose-mode", mode, {}), ("choose-pictures-game", pictures, {})]

    def boards(self):
        shots = []
        for name, group, game, range_button in GAMES:
            shots.append((f"{name}-face-down", to_game(group, game, range_button, "traditionalChosen"), {}))
            shots.append((f"{name}-turned", to_game(group, game, range_button, "showMeChosen"), {}))
        return shots

    def white_pictures(self):
        """Boards of the colours game (shown turned) until every white picture has been on one."""
        script = to_game("shapes", "colorsChosen", None, "showMeChosen")
        unseen, shots = set(WHITE_PICTURES), []
        for _ in range(17):
            dealt = {card["name"] for card in self.runner.last_dump(script)["cards"]}
            if unseen & dealt:
                unseen -= dealt
                shots.append(("colours-white-pictures" + (f"-{len(shots) + 1}" if shots else ""), script, {}))
            if not unseen:
                return shots
            script = next_board(self.runner, solve_board(self.runner, script))
        raise RuntimeError(f"the colours game never dealt {', '.join(sorted(unseen))}")

    def reward(self):
        """The call to pop, the balloons in the air and the closing praise of the fourth board."""
        script = to_game("shapes", "picturesChosen", None, "showMeChosen")
        for board in range(4):
            script = solve_board(self.runner, script)
            if board < 3:
                script = next_board(self.runner, script)
        call = self.runner.first_sound(script, "Audio/popThoseBalloons1.mp3")
        praise = self.runner.first_sound(script, "Audio/youreDoingGreat.mp3")
        in_air = self.runner.until(script, lambda dump: sum(40 < b["y"] < 340 for b in dump["balloons"]) >= 5)
        return [("pop-those-balloons", script.wait(call + 700 - script.ms), {}),
                ("balloon-party", in_air.wait(600), {}),
                ("praise-banner", script.wait(praise + 700 - script.ms), {})]

    def parents(self):
        gate = Script().then(f"wait {TITLE_MS}", "tap openParentsMenu", "wait 1500")
        words = [t["text"] for t in self.runner.last_dump(gate)["texts"]
                 if t["text"] and all(word in GATE_WORDS for word in t["text"].split())]
        if not words:
            raise RuntimeError("the gate shows no number words")
        menu = gate.then(*[f"tap {GATE_WORDS[word]}" for word in words[0].split()]).then("wait 2000")
        return [("parental-gate", gate, {}), ("parents-menu", menu, {})]

    def offers(self):
        first_launch = Script().then(f"wait {TITLE_MS}", "expect-state PromoMenu")
        rating = Script().then("wait 5000", "expect-state RateMenu")
        # An edition that advertises, whichever one this build ships as.
        return [("promotion-offer", first_launch, {"saved": None, "edition": "Google Play"}),
                ("rating-offer", rating, {"saved": RATING_LAUNCH, "edition": "Google Play"})]

    def upright_launch(self):
        """An upright phone at launch: the cover over the title."""
        if not self.runner.turn:
            return []
        return [("turn-me", Script().then(f"wait {TITLE_MS}"), {"upright": True})]

    def turned_upright(self):
        """A board turned upright mid-game (the cover again), then back on its side."""
        if not self.runner.turn:
            return []
        board = to_game("shapes", "picturesChosen", None, "showMeChosen")
        upright = board.then(self.runner.upright, "wait 700")
        return [("turn-me-mid-game", upright, {"ends_upright": True}),
                ("turned-back", upright.then(self.runner.on_its_side, "wait 700"), {})]

    def all(self):
        return (self.upright_launch() + self.menus() + self.boards() + self.white_pictures() + self.reward()
                + self.parents() + self.offers() + self.turned_upright())


# Moments that get a sheet of their own across the sizes.
COMPARED = ("colours-white-pictures", "colours-white-pictures-2", "colours-turned", "praise-banner", "parents-menu", "rating-offer")


def montage(files, labels, out, tile):
    command = ["montage", "-font", "DejaVu-Sans", "-pointsize", "14", "-background", "#d9d9d9"]
    for path, label in zip(files, labels):
        command += ["-label", label, path]
    command += ["-geometry", f"{tile}>+6+6", "-tile", "4x", out]
    subprocess.run(command, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("flindle", help="the built program")
    parser.add_argument("out", help="folder for the screenshots and sheets")
    parser.add_argument("--resources", help="resource folder (default: the program's own)")
    parser.add_argument("--sizes", default=",".join(SIZES), help="comma-separated WxH screen sizes")
    args = parser.parse_args()
    if not shutil.which("montage"):
        print("screen_sheets: imagemagick's montage is missing", file=sys.stderr)
        return 1
    flindle = os.path.abspath(args.flindle)
    resources = os.path.abspath(args.resources) if args.resources else None
    out = os.path.abspath(args.out)
    by_moment = {}
    with tempfile.TemporaryDirectory() as work:
        for size in args.sizes.split(","):
            runner = Runner(flindle, size, work, resources)
            folder = os.path.join(out, size)
            os.makedirs(folder, exist_ok=True)
            shots = []
            for number, (name, script, options) in enumerate(Moments(runner).all(), 1):
                path = os.path.join(folder, f"{number:02d}-{name}.png")
                options = dict(options)
                # A moment turned on its side and back upright is shown upright, as is one never turned.
                shown_upright = options.pop("ends_upright", False) or options.get("upright", False)
                runner.run(script.then(f"screenshot {path}"), **options)
                label = f"{name} (turned)" if runner.turn and not shown_upright else name
                shots.append((path, label))
                by_moment.setdefault(name, []).append((path, f"{size} turned" if runner.turn else size))
            montage([p for p, _ in shots], [n for _, n in shots], os.path.join(out, f"sheet-{size}.png"), "480x360")
            print(f"screen_sheets: {size}: {len(shots)} moments")
    for name in COMPARED:
        shots = by_moment.get(name, [])
        montage([p for p, _ in shots], [s for _, s in shots], os.path.join(out, f"sheet-{name}.png"), "1024x768")
    print(f"screen_sheets: sheets in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
