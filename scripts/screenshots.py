#!/usr/bin/env python3
"""Takes the window screenshots of docs/pictures/: the game in its window on a virtual X
display, played by an automation script, in English, French and German.

    python3 scripts/screenshots.py [--app build/release/src/app/dressup] [--out docs/pictures]

For each language the game opens its window (540 x 960) on a fresh data folder and plays the
doll selection, a full-body tab, the hair tab, the unlock dialog and the colour panel; while the
script holds each screen the window is captured from the display and written at half its size
as <screen>-<language>.png. Needs Xvfb, ImageMagick and xdotool (Debian: xvfb, imagemagick,
xdotool) and a built game (scripts/play.sh builds the release one).
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
LANGUAGES = ["en", "fr", "de"]
DISPLAY = ":93"
HOLD_SECONDS = 2.5

# Each screen: how the script gets there from the one before. A screen is captured while the
# script holds it (the "wait-seconds" after it, whose log line says the screen is up).
SCREENS = [
    ("selection", ["wait-seconds 7"]),
    ("full-body", ["press DollCard1", "wait-seconds 1", "press BtnItemGroup4",
                   "wait-seconds 1", "press BtnItem1", "wait-seconds 1"]),
    ("hair", ["press BtnItemGroup0", "wait-seconds 1.5"]),
    ("unlock", ["press BtnGroupsRight", "wait-seconds 1.5", "press BtnItemGroup6",
                "wait-seconds 1", "press Lock3", "wait-seconds 1"]),
    ("colour", ["press BtnNoThanks", "wait-seconds 1", "press BtnItemGroup4", "wait-seconds 1",
                "press BtnColour", "wait-seconds 1"]),
]


def script_text():
    """The automation script, and the line number of each screen's hold."""
    lines, holds = [], {}
    for name, steps in SCREENS:
        lines += steps
        lines.append(f"wait-seconds {HOLD_SECONDS}")
        holds[name] = len(lines)
    lines.append("quit")
    return "\n".join(lines) + "\n", holds


def window_id():
    for _ in range(100):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Dress"],
                               capture_output=True, text=True, env=display_env())
        if found.stdout.strip():
            return found.stdout.split()[0]
        time.sleep(0.1)
    sys.exit("the game's window did not open")


def display_env():
    env = dict(os.environ)
    env["DISPLAY"] = DISPLAY
    return env


def wait_for(log, marker, process):
    while True:
        if log.exists() and marker in log.read_text(errors="replace"):
            return
        if process.poll() is not None:
            sys.exit(f"the game ended before {marker!r}:\n{log.read_text(errors='replace')}")
        time.sleep(0.05)


def shoot(app, language, out, work):
    script, holds = script_text()
    script_file = work / "screens.script"
    script_file.write_text(script)
    log = work / f"{language}.log"
    data = work / f"data-{language}"
    game = subprocess.Popen([str(app), "--content", str(ROOT / "content"), "--data-dir",
                             str(data), "--script", str(script_file), "--lang", language,
                             "--log", str(log)], env=display_env(),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = window_id()
        for name, _ in SCREENS:
            wait_for(log, f"screens.script:{holds[name]}: wait-seconds", game)
            time.sleep(1.0)  # the hold's first frames are drawn and shown
            raw = work / f"{name}-{language}-raw.png"
            subprocess.run(["import", "-window", window, str(raw)], check=True,
                           env=display_env())
            # Half size, few colours: small files that still read well.
            subprocess.run(["convert", str(raw), "-resize", "50%", "-colors", "96", "-strip",
                            "-define", "png:compression-level=9",
                            str(out / f"{name}-{language}.png")], check=True)
        game.wait(timeout=60)
    finally:
        if game.poll() is None:
            game.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--app", default=str(ROOT / "build/release/src/app/dressup"))
    parser.add_argument("--out", default=str(ROOT / "docs/pictures"))
    args = parser.parse_args()
    for tool in ("Xvfb", "import", "convert", "xdotool"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing (Debian: apt-get install xvfb imagemagick xdotool)")
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    server = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "800x1100x24", "-nolisten",
                               "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        with tempfile.TemporaryDirectory() as work:
            for language in LANGUAGES:
                shoot(pathlib.Path(args.app), language, out, pathlib.Path(work))
                print(f"{language}: {', '.join(name for name, _ in SCREENS)}")
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
