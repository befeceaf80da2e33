"""Our own rounded stroke letters, for the title "Dress Up Studio" (no font is used).

Each letter is a set of stroke paths on a grid: baseline at y = 0, x-height 50, cap height 80
(y down), with its advance width. Strokes are drawn thick with round ends.
"""
from svgkit import circle, g, n, stroke_path

LETTERS = {
    "D": (52, ["M0 -80L0 0", "M0 -80L16 -80C66 -80 66 0 16 0L0 0"]),
    "U": (52, ["M0 -80L0 -28C0 -8 12 0 26 0C40 0 52 -8 52 -28L52 -80"]),
    "S": (50, ["M47 -68C41 -78 33 -81 24 -81C11 -81 2 -73 2 -61C2 -36 50 -46 50 -20"
               "C50 -7 40 1 26 1C15 1 6 -3 0 -12"]),
    "r": (32, ["M0 -50L0 0", "M0 -26C4 -44 18 -52 32 -48"]),
    "e": (44, ["M2 -25L44 -25C44 -44 33 -52 22 -52C8 -52 0 -40 0 -25C0 -9 10 0 24 0"
               "C33 0 39 -3 43 -9"]),
    "s": (38, ["M37 -44C33 -50 26 -52 19 -52C8 -52 2 -46 2 -38C2 -23 38 -29 38 -14"
               "C38 -4 30 0 19 0C11 0 4 -3 0 -9"]),
    "p": (46, ["M0 -50L0 30", "M0 -25C0 -42 10 -52 23 -52C37 -52 46 -40 46 -25C46 -10 37 0 23 0"
               "C10 0 0 -8 0 -25"]),
    "t": (32, ["M12 -72L12 -14C12 -4 16 0 24 0C28 0 31 -1 33 -3", "M0 -50L30 -50"]),
    "u": (42, ["M0 -50L0 -22C0 -7 8 0 20 0C32 0 42 -8 42 -24", "M42 -50L42 0"]),
    "d": (46, ["M46 -82L46 0", "M46 -25C46 -42 36 -52 23 -52C9 -52 0 -40 0 -25C0 -10 9 0 23 0"
               "C36 0 46 -8 46 -25"]),
    "i": (0, ["M0 -50L0 0"]),
    "o": (46, ["M23 -52C37 -52 46 -40 46 -25C46 -10 37 0 23 0C9 0 0 -10 0 -25C0 -40 9 -52 23 -52Z"]),
}
DOTS = {"i": (0, -74)}
SPACE = 34


def layout(text, weight=18, gap=14):
    """[(letter, x offset)] and the total width, for one line."""
    out = []
    x = 0.0
    for ch in text:
        if ch == " ":
            x += SPACE
            continue
        w, _ = LETTERS[ch]
        out.append((ch, x))
        x += w + weight + gap
    return out, x - weight - gap


def word(text, cx, baseline, size=1.0, weight=18, colours=("#ffffff",), outline="#8a3a7a",
         outline_w=10, shadow="#5a2a6a", bounce=6, tilt=5, fit=None):
    """The text centred at cx, as thick strokes with an outline and a soft drop shadow;
    `fit`: the most width the whole word may take, outline included (it shrinks to fit)."""
    placed, width = layout(text, weight)
    if fit is not None:
        size = min(size, fit / (width + weight + 2 * outline_w))
    left = cx - width * size / 2
    layers = {"shadow": [], "outline": [], "core": [], "shine": []}
    for i, (ch, x) in enumerate(placed):
        w, strokes = LETTERS[ch]
        dy = -bounce if i % 2 else 0
        rot = tilt if i % 2 else -tilt
        tr = (f"translate({n(left + x * size)} {n(baseline + dy * size)}) scale({n(size)}) "
              f"rotate({n(rot)} {n(w / 2)} -30)")
        colour = colours[i % len(colours)]
        for key, col, sw, dx in (("shadow", shadow, weight + 2 * outline_w, 5),
                                 ("outline", outline, weight + 2 * outline_w, 0),
                                 ("core", colour, weight, 0)):
            items = [stroke_path(d, col, sw) for d in strokes]
            if ch in DOTS:
                items.append(circle(DOTS[ch][0], DOTS[ch][1], sw / 2, fill=col))
            trk = tr if not dx else f"translate({n(dx * size / 2)} {n(dx * size)}) " + tr
            layers[key].append(g(items, transform=trk))
        layers["shine"].append(g([stroke_path(strokes[0], "#ffffff", weight * 0.28,
                                              opacity="0.55", transform="translate(-3 -3)")],
                                 transform=tr))
    return [g(layers["shadow"], opacity="0.35"), g(layers["outline"]), g(layers["core"]),
            g(layers["shine"])]
