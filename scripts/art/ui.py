"""Interface pictures: tab icons, buttons, panels, loading screen, title."""
import math

import lettering
from svgkit import (P, circle, clipped, darker, ellipse, g, heart, lighter, line,
                    linear_gradient, n, outlined, path, poly, rect, rounded_star, scale_about,
                    smooth, stroke_path, translate)

INK = "#5a3a6a"
TAB_ORDER = ["Hair", "Brows", "Eyes", "Smiles", "Dresses", "Shirts", "Skirts", "Shorts",
             "Trousers", "Leggings", "Shoes", "Hands", "Pets", "Costume", "Backgrounds"]

# ------------------------------------------------------------------ tab icons (128 x 128)


def _ol(shapes, w=5):
    return outlined(shapes, INK, w / 2 + 1)


def tab_icon(tab):
    c = 64
    if tab == "Hair":
        return [_ol([circle(64, 70, 40, fill="#ffdcc6"),
                     path("M22 84Q14 30 64 24Q114 30 106 84L92 84Q92 56 80 48Q64 62 40 56Q36 70 36 84Z",
                          fill="#ff8fb8")]),
                circle(50, 78, 4, fill=INK), circle(78, 78, 4, fill=INK),
                stroke_path("M56 92Q64 98 72 92", INK, 3),
                circle(96, 40, 10, fill="#ffd84a", stroke=INK, stroke_width="3")]
    if tab == "Brows":
        return [stroke_path("M18 54Q36 36 56 50", "#7a4a32", 10),
                stroke_path("M72 50Q92 36 110 54", "#7a4a32", 10),
                ellipse(38, 80, 9, 12, fill=INK), ellipse(90, 80, 9, 12, fill=INK),
                circle(35, 76, 3, fill="#ffffff"), circle(87, 76, 3, fill="#ffffff")]
    if tab == "Eyes":
        return [_ol([path("M12 66Q64 10 116 66Q64 118 12 66Z", fill="#ffffff")]),
                circle(64, 66, 26, fill="#4d9bff", stroke=INK, stroke_width="3"),
                circle(64, 68, 13, fill="#24306a"), circle(56, 58, 7, fill="#ffffff"),
                stroke_path("M100 44L112 32M88 34L94 20M110 58L122 52", INK, 5)]
    if tab == "Smiles":
        return [_ol([path("M18 50Q64 58 110 50Q106 110 64 110Q22 110 18 50Z", fill="#d8435a")]),
                path("M24 52Q64 60 104 52L100 66Q64 72 28 66Z", fill="#ffffff"),
                ellipse(64, 96, 24, 12, fill="#ff9aaa")]
    if tab == "Dresses":
        return [_ol([path("M48 14L80 14L84 44Q86 56 80 62L112 114L16 114L48 62Q42 56 44 44Z",
                          fill="#ff8fb8")]),
                rect(44, 56, 40, 8, fill="#ffd84a"),
                *[circle(x, y, 4, fill="#ffffff") for x, y in ((50, 90), (64, 100), (78, 86),
                                                              (40, 106), (90, 104))]]
    if tab == "Shirts":
        return [_ol([path("M40 18L52 24Q64 32 76 24L88 18L120 42L104 62L92 54L92 112L36 112"
                          "L36 54L24 62L8 42Z", fill="#6fb8ff")]),
                path(heart(64, 70, 34), fill="#ffffff")]
    if tab == "Skirts":
        return [_ol([path("M38 28L90 28L118 108Q64 122 10 108Z", fill="#c39bff")]),
                rect(38, 26, 52, 12, fill="#a07ae0"),
                *[stroke_path(f"M{P(64 + dx * 0.4, 40)}L{P(64 + dx, 112)}", "#8a5fd0", 4)
                  for dx in (-36, -12, 12, 36)]]
    if tab == "Shorts":
        return [_ol([path("M26 28L102 28L114 100L72 104L64 64L56 104L14 100Z",
                          fill="#4d8fe0")]),
                rect(26, 26, 76, 12, fill="#3a70c0"),
                stroke_path("M40 46Q48 60 60 56", "#bcd8ff", 3),
                stroke_path("M88 46Q80 60 68 56", "#bcd8ff", 3)]
    if tab == "Trousers":
        return [_ol([path("M36 10L92 10L104 118L74 118L64 46L54 118L24 118Z",
                          fill="#ff9f43")]),
                rect(36, 8, 56, 12, fill="#e07b25"),
                stroke_path("M64 22L64 44", "#c0621a", 3)]
    if tab == "Leggings":
        shape = [path("M38 10L90 10L88 118L70 118L64 46L58 118L40 118Z", fill="#ffffff")]
        return [_ol(shape), clipped(shape, [rect(0, y, 128, 9, fill="#ff7fae")
                                            for y in range(14, 124, 18)])]
    if tab == "Shoes":
        return [_ol([path("M14 88L18 46L48 46Q56 64 80 68L112 76Q118 88 114 100L14 100Z",
                          fill="#ffffff"),
                     rect(12, 96, 106, 14, rx=7, fill="#ff7fae")]),
                *[stroke_path(f"M{P(x, 56 + k)}L{P(x + 12, 54 + k)}", "#ff7fae", 4)
                  for x, k in ((46, 0), (54, 10))]]
    if tab == "Hands":
        return [stroke_path("M64 84Q56 104 68 122", INK, 4),
                _ol([path(heart(64, 52, 84), fill="#ff5f8f")]),
                ellipse(46, 36, 7, 11, fill="#ffffff", opacity="0.6", rot=-30)]
    if tab == "Pets":
        return [_ol([ellipse(64, 84, 30, 26, fill="#ffb35c"),
                     ellipse(30, 54, 12, 15, fill="#ffb35c", rot=-20),
                     ellipse(52, 32, 12, 15, fill="#ffb35c", rot=-8),
                     ellipse(78, 32, 12, 15, fill="#ffb35c", rot=8),
                     ellipse(99, 54, 12, 15, fill="#ffb35c", rot=20)])]
    if tab == "Costume":
        return [_ol([path("M10 52Q30 36 52 50Q64 58 76 50Q98 36 118 52Q116 84 86 84Q70 84 64 70"
                          "Q58 84 42 84Q12 84 10 52Z", fill="#b48cff")]),
                ellipse(40, 62, 12, 8, fill=INK), ellipse(88, 62, 12, 8, fill=INK),
                path(rounded_star(64, 30, 14, 6), fill="#ffd84a", stroke=INK, stroke_width="3"),
                stroke_path("M118 52Q122 80 110 100", "#ff7fae", 5)]
    if tab == "Backgrounds":
        pic = rect(12, 20, 104, 88, rx=12, fill="#8fd3ff")
        return [_ol([pic]),
                clipped([pic], [path("M12 108L44 60L70 92L86 72L118 108Z", fill="#6cc15a"),
                                circle(90, 46, 12, fill="#ffe066")])]
    raise KeyError(tab)


# ------------------------------------------------------------------ buttons and panels


def item_button(worn):
    if not worn:
        return [rect(8, 12, 184, 184, rx=38, fill="#f0d4e4"),
                rect(8, 6, 184, 184, rx=38, fill="#ffffff", stroke="#f3c4dc", stroke_width="6")]
    return [rect(8, 12, 184, 184, rx=38, fill="#e0528d"),
            rect(8, 6, 184, 184, rx=38, fill="#fff0f7", stroke="#ff6fa5", stroke_width="8"),
            circle(162, 38, 24, fill="#4cc38a", stroke="#ffffff", stroke_width="5"),
            stroke_path("M151 38L159 47L174 30", "#ffffff", 6)]


def tab_button(selected):
    if not selected:
        return [rect(6, 10, 148, 144, rx=32, fill="#d9c8f5"),
                rect(6, 6, 148, 144, rx=32, fill="#f6efff", stroke="#d9c8f5", stroke_width="5")]
    return [rect(6, 10, 148, 144, rx=32, fill="#c2407a"),
            rect(6, 6, 148, 144, rx=32, fill="#ff8fbf", stroke="#ffffff", stroke_width="6"),
            ellipse(80, 28, 48, 10, fill="#ffffff", opacity="0.35")]


def lock_overlay():
    return [rect(6, 6, 188, 188, rx=38, fill="#2b1f3a", opacity="0.55"),
            stroke_path("M72 96L72 74Q72 44 100 44Q128 44 128 74L128 96", "#3a3050", 24),
            stroke_path("M72 96L72 74Q72 44 100 44Q128 44 128 74L128 96", "#e6e8f2", 14),
            rect(56, 90, 88, 70, rx=16, fill="#ffd24d", stroke="#b8861e", stroke_width="5"),
            circle(100, 118, 10, fill="#8a5a1e"), rect(95, 120, 10, 22, rx=4, fill="#8a5a1e"),
            ellipse(74, 102, 10, 5, fill="#ffffff", opacity="0.6")]


def arrow(direction):
    rot = {"right": 0, "down": 90, "left": 180, "up": 270}[direction]
    return [circle(48, 51, 42, fill="#c2407a"), circle(48, 47, 42, fill="#ff8fbf",
                                                       stroke="#ffffff", stroke_width="5"),
            g([stroke_path("M40 27L60 47L40 67", "#ffffff", 12)],
              transform=f"rotate({rot} 48 47)")]


BUTTON_COLOURS = {
    "camera": "#ff7fae", "save": "#4d9bff", "reset": "#ff9f43", "music_on": "#3cc7a0",
    "music_off": "#9a94b0", "rate": "#ffc83d", "more_games": "#a77bff", "privacy": "#5a8fc8",
    "zoom": "#2fb8c8", "blur": "#c39bff", "close": "#ff6f91", "yes": "#4cc38a", "no": "#f25a5a",
    "colour": "#ff8a5c", "look": "#6cc3e0", "undo": "#8f7ad8", "redo": "#8f7ad8",
    "dice": "#ff6fa5", "looks": "#f0a030", "sound_on": "#f59e3c", "sound_off": "#9a94b0",
}


def _switched_off(name, symbol):
    """A switch's symbol struck through, for its off picture."""
    if not name.endswith("_off"):
        return symbol
    return symbol + [stroke_path("M40 40L120 120", BUTTON_COLOURS[name], 18),
                     stroke_path("M40 40L120 120", "#ffffff", 9)]


def _symbol(name):
    w = "#ffffff"
    if name == "camera":
        return [rect(36, 52, 88, 60, rx=14, fill=w), rect(60, 40, 40, 18, rx=6, fill=w),
                circle(80, 82, 20, fill=BUTTON_COLOURS[name]), circle(80, 82, 12, fill=w),
                circle(108, 64, 5, fill=BUTTON_COLOURS[name])]
    if name == "save":
        return [stroke_path("M80 36L80 88", w, 14), stroke_path("M58 68L80 90L102 68", w, 14),
                stroke_path("M44 96L44 112L116 112L116 96", w, 12)]
    if name == "reset":
        return [stroke_path("M110 78A30 30 0 1 1 96 52", w, 13),
                path("M88 34L116 44L98 66Z", fill=w, stroke=w, stroke_width="5",
                     stroke_linejoin="round")]
    if name in ("music_on", "music_off"):
        return _switched_off(name, [
            stroke_path("M66 100L66 44L110 36L110 92", w, 10),
            ellipse(56, 102, 15, 12, fill=w, rot=-20), ellipse(100, 94, 15, 12, fill=w, rot=-20)])
    if name in ("sound_on", "sound_off"):
        # a loudspeaker and the waves of its sound
        return _switched_off(name, [
            path("M40 66L58 66L82 44L82 116L58 94L40 94Z", fill=w, stroke=w,
                 stroke_width="6", stroke_linejoin="round"),
            stroke_path("M96 64Q106 80 96 96", w, 8), stroke_path("M108 54Q124 80 108 106", w, 8)])
    if name == "rate":
        return [path(rounded_star(80, 78, 44, 20), fill=w)]
    if name == "more_games":
        return [rect(x, y, 30, 30, rx=8, fill=w) for x in (44, 86) for y in (42, 84)]
    if name == "privacy":
        return [path("M80 34L116 48Q116 96 80 122Q44 96 44 48Z", fill=w),
                stroke_path("M64 78L76 90L98 66", BUTTON_COLOURS[name], 9)]
    if name == "zoom":
        return [circle(72, 70, 26, fill="none", stroke=w, stroke_width="11"),
                stroke_path("M92 90L114 112", w, 14),
                stroke_path("M60 70L84 70M72 58L72 82", w, 7)]
    if name == "blur":
        return [circle(80, 78, 36, fill=w, opacity="0.35"), circle(80, 78, 26, fill=w,
                                                                   opacity="0.55"),
                circle(80, 78, 15, fill=w)]
    if name in ("close", "no"):
        return [stroke_path("M54 52L106 104M106 52L54 104", w, 15)]
    if name == "yes":
        return [stroke_path("M48 80L72 104L114 56", w, 15)]
    if name == "colour":
        # a painter's palette with three dabs of colour
        return [path("M80 36C112 36 126 58 124 78C122 94 106 92 100 100C94 110 104 122 84 122"
                     "C56 122 36 102 36 78C36 54 56 36 80 36Z", fill=w),
                circle(62, 66, 9, fill="#ff5f7e"), circle(84, 56, 9, fill="#ffd84a"),
                circle(104, 70, 9, fill="#4cc38a"), circle(58, 92, 9, fill="#5a8fc8")]
    if name == "look":
        # a little picture card with a heart on it
        return [rect(46, 38, 68, 86, rx=10, fill=w),
                rect(54, 46, 52, 52, rx=6, fill=BUTTON_COLOURS[name], opacity="0.55"),
                path(heart(80, 76, 30), fill=w)]
    if name in ("undo", "redo"):
        # a curved arrow bending back (undo) or forward (redo)
        arrow_shape = [stroke_path("M54 100Q54 56 96 56L104 56", w, 13),
                       path("M98 36L124 56L98 76Z", fill=w, stroke=w, stroke_width="5",
                            stroke_linejoin="round")]
        if name == "undo":
            return [g(arrow_shape, transform="translate(160 0) scale(-1 1)")]
        return arrow_shape
    if name == "dice":
        # a die showing five
        return [rect(42, 40, 76, 76, rx=16, fill=w),
                *[circle(x, y, 7, fill=BUTTON_COLOURS[name])
                  for x, y in ((60, 58), (100, 58), (80, 78), (60, 98), (100, 98))]]
    if name == "looks":
        # three little cards fanned out, the front one with a heart
        return [rect(38, 50, 52, 68, rx=8, fill=w, opacity="0.55", transform="rotate(-14 64 84)"),
                rect(70, 50, 52, 68, rx=8, fill=w, opacity="0.55", transform="rotate(14 96 84)"),
                rect(54, 42, 52, 72, rx=8, fill=w),
                path(heart(80, 72, 26), fill=BUTTON_COLOURS[name])]
    raise KeyError(name)


def round_button(name):
    c = BUTTON_COLOURS[name]
    return [circle(80, 86, 72, fill=darker(c, 0.35)),
            circle(80, 80, 72, fill=c, stroke="#ffffff", stroke_width="6"),
            ellipse(80, 34, 40, 12, fill="#ffffff", opacity="0.3"),
            *_symbol(name)]


def popup_panel():
    return [rect(8, 14, 584, 378, rx=56, fill="#e9b3cf"),
            rect(8, 8, 584, 378, rx=56, fill="#fff8fc", stroke="#ff9ec4", stroke_width="10"),
            rect(28, 28, 544, 338, rx=40, fill="none", stroke="#ffe0ee", stroke_width="4")]


def bar_frame():
    return [rect(3, 3, 794, 54, rx=27, fill="#5a3a6a", opacity="0.35", stroke="#ffffff",
                 stroke_width="6")]


def bar_fill():
    defs, paint = linear_gradient([(0, "#ffb3d1"), (1, "#ff5f9e")])
    return [defs, rect(8, 8, 784, 44, rx=22, fill=paint),
            rect(22, 14, 756, 10, rx=5, fill="#ffffff", opacity="0.45")]


def title(cx=270, top=0):
    cols = ("#ff8fbf", "#ffd84a", "#7fe0c8", "#8fc8ff", "#c39bff")
    return [*lettering.word("Dress Up", cx, top + 100, size=1.3, colours=cols, fit=470),
            *lettering.word("Studio", cx, top + 230, size=1.3, colours=cols[2:] + cols[:2],
                            fit=420),
            path(rounded_star(cx + 200, top + 40, 18, 7), fill="#ffe066", stroke="#8a3a7a",
                 stroke_width="4"),
            path(rounded_star(cx - 210, top + 190, 14, 5, count=4), fill="#ffffff",
                 stroke="#8a3a7a", stroke_width="3")]


def hanger(x, y, s, colour):
    return g([stroke_path(f"M{P(x, y)}q0 -14 10 -14q10 0 10 10q0 8 -10 14", colour, 4 * s),
              stroke_path(f"M{P(x, y)}L{P(x - 40 * s, y + 28 * s)}L{P(x + 40 * s, y + 28 * s)}Z",
                          colour, 4 * s)])


def loading_background():
    defs, paint = linear_gradient([(0, "#ffd6ea"), (0.55, "#f3dcff"), (1, "#d6ecff")])
    out = [defs, rect(0, 0, 540, 960, fill=paint)]
    for i, (x, y) in enumerate(((60, 80), (480, 130), (90, 520), (450, 600), (260, 880),
                                (40, 760), (500, 820), (300, 60), (150, 400), (420, 420))):
        if i % 2:
            out.append(path(heart(x, y, 34), fill="#ffffff", opacity="0.55"))
        else:
            out.append(path(rounded_star(x, y, 16, 6, count=4), fill="#ffffff", opacity="0.7"))
    out.append(circle(270, 560, 170, fill="#ffffff", opacity="0.45"))
    # a little dress on a hanger, as the picture of the game
    out.append(stroke_path("M270 418q0 -18 14 -18q14 0 14 14q0 10 -14 18", "#b07acc", 6))
    out.append(stroke_path("M270 432L200 470L340 470Z", "#b07acc", 6))
    out.append(outlined([path("M236 470L304 470L310 520Q312 540 302 548L370 700L170 700L238 548"
                              "Q228 540 230 520Z", fill="#ff8fbf")], "#c2407a", 4))
    out += [rect(232, 536, 76, 14, fill="#ffd84a"),
            *[circle(x, y, 6, fill="#ffffff") for x, y in ((230, 620), (270, 650), (310, 610),
                                                           (200, 680), (340, 676), (270, 590))]]
    out += title(270, 120)
    return out


def slider_track():
    return [rect(3, 3, 474, 34, rx=17, fill="#ffffff", stroke="#5a3a6a", stroke_width="5",
                 opacity="0.9")]


def slider_knob():
    return [circle(36, 39, 30, fill=darker("#ff9ec4", 0.35)),
            circle(36, 36, 30, fill="#ffffff", stroke="#ff5f9e", stroke_width="6"),
            circle(36, 36, 10, fill="#ff9ec4")]


def loading_flower():
    """A flower that turns on the loading screen while the game loads."""
    petals = ("#ff8fbf", "#ffd84a", "#7fe0c8", "#8fc8ff", "#c39bff", "#ffb38a")
    out = []
    for i, colour in enumerate(petals):
        a = math.radians(i * 60)
        out.append(ellipse(80 + 40 * math.cos(a), 80 + 40 * math.sin(a), 30, 20, fill=colour,
                           stroke="#ffffff", stroke_width="5", rot=i * 60))
    out += [circle(80, 80, 26, fill="#fff3a8", stroke="#ffffff", stroke_width="6")]
    return out


def white_pixel():
    return [rect(0, 0, 4, 4, fill="#ffffff")]
