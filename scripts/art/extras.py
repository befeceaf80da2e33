"""Hand-held things, pets and costumes, on the doll canvas."""
import math

from body import ARM_L, ARM_R, ARM_W, CX, HAND_L, HAND_R, HEAD, LEG_L, LEG_R, LEG_W, arm_shapes, \
    leg_shapes, torso_x
from clothes import bodice, CREW, dots, garment, pants, side, skirt_shape, stripes, waistband
from svgkit import (P, circle, clipped, darker, ellipse, g, heart, lighter, line, mirror_group,
                    mirror_pts, n, outlined, path, poly, rect, rounded_star, smooth, stroke_path,
                    sub_line, symmetric, tube)

HX, HY = HAND_R

# ------------------------------------------------------------------ hand-held things


def hand_balloon():
    c = "#ff5f8f"
    bx, by = 505, 430
    string = stroke_path(f"M{P(HX - 2, HY - 6)}C{P(HX + 30, 700)} {P(bx - 40, 600)} "
                         f"{P(bx, by + 50)}", "#8a6a7a", 3)
    balloon = path(heart(bx, by, 120), fill=c)
    knot = path(f"M{P(bx, by + 40)}L{P(bx - 8, by + 54)}L{P(bx + 8, by + 54)}Z", fill=c)
    return [string, outlined([balloon, knot], darker(c, 0.4), 4),
            ellipse(bx - 24, by - 22, 12, 18, fill="#ffffff", opacity="0.55", rot=-30)]


def hand_icecream():
    cone_c = "#f2b066"
    cone = path(f"M{P(HX - 28, 736)}L{P(HX + 28, 736)}L{P(HX + 2, 842)}L{P(HX - 2, 842)}Z",
                fill=cone_c)
    grid = [stroke_path(f"M{P(HX - 24 + i * 14, 736)}L{P(HX + 8 + i * 6, 820)}",
                        darker(cone_c, 0.3), 2.5) for i in range(-1, 4)] + \
        [stroke_path(f"M{P(HX + 24 - i * 14, 736)}L{P(HX - 8 - i * 6, 820)}",
                     darker(cone_c, 0.3), 2.5) for i in range(-1, 4)]
    s1 = circle(HX, 712, 32, fill="#ffb3cf")
    s2 = circle(HX, 668, 28, fill="#a8e6cf")
    drip = path(f"M{P(HX - 32, 716)}Q{P(HX - 30, 746)} {P(HX - 18, 744)}Q{P(HX - 10, 740)} "
                f"{P(HX - 4, 748)}Q{P(HX + 6, 756)} {P(HX + 14, 742)}Q{P(HX + 24, 746)} "
                f"{P(HX + 32, 716)}Z", fill="#ffb3cf")
    cherry = [stroke_path(f"M{P(HX + 2, 628)}Q{P(HX + 6, 610)} {P(HX + 16, 604)}", "#5a8a3a", 3),
              circle(HX + 2, 634, 11, fill="#ff3b5c")]
    sprinkles = [stroke_path(f"M{P(HX + dx, 668 + dy)}l{n(ux)} {n(uy)}", col, 3.5)
                 for dx, dy, ux, uy, col in ((-14, -8, 6, 3, "#ff7fae"), (6, -14, 5, -4, "#ffd84a"),
                                             (12, 4, -5, 5, "#6fb8ff"), (-6, 10, 6, 2, "#ffffff"))]
    return [outlined([cone, s1, s2, drip, *cherry[1:]], "#8a5a4a", 3.5),
            clipped([cone], grid), cherry[0], *sprinkles,
            ellipse(HX - 10, 700, 8, 6, fill="#ffffff", opacity="0.6"),
            ellipse(HX - 10, 656, 7, 5, fill="#ffffff", opacity="0.6")]


def hand_bag():
    c = "#ff9f6b"
    handle = stroke_path(f"M{P(HX - 36, 836)}Q{P(HX - 30, 774)} {P(HX, 774)}Q{P(HX + 30, 774)} "
                         f"{P(HX + 36, 836)}", darker(c, 0.3), 8)
    bag = path(f"M{P(HX - 54, 836)}L{P(HX + 54, 836)}Q{P(HX + 62, 930)} {P(HX + 48, 934)}"
               f"L{P(HX - 48, 934)}Q{P(HX - 62, 930)} {P(HX - 54, 836)}Z", fill=c)
    flap = path(f"M{P(HX - 54, 836)}L{P(HX + 54, 836)}L{P(HX + 50, 872)}Q{P(HX, 896)} "
                f"{P(HX - 50, 872)}Z", fill=lighter(c, 0.2))
    return [outlined([handle, bag], darker(c, 0.45), 3.5),
            flap.copy(stroke=darker(c, 0.45), stroke_width="3", stroke_linejoin="round"),
            path(heart(HX, 884, 26), fill="#ffd84a", stroke="#c9962a", stroke_width="2.5")]


def hand_bouquet():
    wrap_c = "#b6e3ff"
    flowers = []
    for (x, y, col) in ((HX - 36, 726, "#ff7fae"), (HX + 30, 720, "#ffd84a"),
                        (HX - 4, 694, "#ff5f6e"), (HX - 40, 680, "#c39bff"),
                        (HX + 36, 676, "#ff9ec4")):
        flowers += [circle(x + 13 * math.cos(math.radians(a)), y + 13 * math.sin(math.radians(a)),
                           11, fill=col) for a in range(0, 360, 72)]
        flowers.append(circle(x, y, 8, fill="#fff3a0"))
    leaves = [ellipse(HX - 56, 736, 20, 9, fill="#6cc070", rot=-30),
              ellipse(HX + 56, 730, 20, 9, fill="#6cc070", rot=30)]
    wrap = path(f"M{P(HX - 58, 730)}L{P(HX + 58, 730)}L{P(HX + 8, 880)}L{P(HX - 8, 880)}Z",
                fill=wrap_c)
    bow = [path(f"M{P(HX, 800)}L{P(HX - 22, 786)}L{P(HX - 22, 814)}Z", fill="#ff7fae"),
           path(f"M{P(HX, 800)}L{P(HX + 22, 786)}L{P(HX + 22, 814)}Z", fill="#ff7fae"),
           circle(HX, 800, 6, fill="#ff9ec4")]
    return [outlined(leaves + flowers, "#7a4a6a", 3), outlined([wrap], darker(wrap_c, 0.45), 3),
            *[b.copy(stroke="#c54a7d", stroke_width="2.5", stroke_linejoin="round") for b in bow]]


def hand_lollipop():
    cx, cy = HX + 34, 636
    stick = stroke_path(f"M{P(HX - 4, 812)}L{P(cx, cy)}", "#ffffff", 9)
    candy = circle(cx, cy, 46, fill="#ff7fae")
    swirl = ""
    for i in range(38):
        a = i * 0.5
        r = 4 + i * 1.05
        swirl += ("M" if i == 0 else "L") + P(cx + r * math.cos(a), cy + r * math.sin(a))
    return [outlined([stick, candy], "#9a5a7a", 3.5),
            clipped([candy], [stroke_path(swirl, "#ffffff", 9)]),
            ellipse(cx - 18, cy - 20, 10, 7, fill="#ffffff", opacity="0.6", rot=-30)]


def hand_wand():
    tip = (HX + 48, 630)
    stick = stroke_path(f"M{P(HX - 14, 836)}L{P(*tip)}", "#ff9ec4", 9)
    star = path(rounded_star(tip[0] + 4, tip[1] - 18, 40, 18), fill="#ffd84a")
    sparkles = [path(rounded_star(x, y, r, r * 0.4, count=4), fill=col)
                for x, y, r, col in ((tip[0] - 52, tip[1] - 50, 11, "#ffffff"),
                                     (tip[0] + 56, tip[1] - 64, 9, "#ffe066"),
                                     (tip[0] + 50, tip[1] + 20, 8, "#ffffff"),
                                     (tip[0] - 30, tip[1] - 96, 7, "#ffd1e8"))]
    return [outlined([stick, star], "#b07a3a", 3.5),
            ellipse(tip[0] - 8, tip[1] - 30, 8, 5, fill="#ffffff", opacity="0.6", rot=-30),
            *[s.copy(stroke="#d9a640", stroke_width="1.5") for s in sparkles]]


# ------------------------------------------------------------------ pets (on the floor, left)

PX, PY = 128, 1378   # the pet's spot: centre bottom


def _face(cx, cy, ink="#3b2430", nose="#ff8fa3", spread=20, eye=8):
    return [ellipse(cx - spread, cy, eye * 0.8, eye, fill=ink),
            ellipse(cx + spread, cy, eye * 0.8, eye, fill=ink),
            circle(cx - spread - 2, cy - 3, 2.6, fill="#ffffff"),
            circle(cx + spread - 2, cy - 3, 2.6, fill="#ffffff"),
            path(f"M{P(cx - 5, cy + 10)}L{P(cx + 5, cy + 10)}L{P(cx, cy + 16)}Z", fill=nose,
                 stroke=nose, stroke_width="2", stroke_linejoin="round"),
            stroke_path(f"M{P(cx - 9, cy + 20)}Q{P(cx - 4, cy + 25)} {P(cx, cy + 17)}"
                        f"Q{P(cx + 4, cy + 25)} {P(cx + 9, cy + 20)}", ink, 2.5),
            ellipse(cx - spread - 12, cy + 16, 9, 5, fill="#ff9fb5", opacity="0.6"),
            ellipse(cx + spread + 12, cy + 16, 9, 5, fill="#ff9fb5", opacity="0.6")]


def pet_kitten():
    c = "#ffb35c"
    body = ellipse(PX, PY - 62, 56, 62, fill=c)
    head = ellipse(PX, PY - 148, 58, 50, fill=c)
    ears = [path(f"M{P(PX - 52, PY - 160)}L{P(PX - 44, PY - 214)}L{P(PX - 12, PY - 190)}Z",
                 fill=c, stroke=c, stroke_width="8", stroke_linejoin="round"),
            path(f"M{P(PX + 52, PY - 160)}L{P(PX + 44, PY - 214)}L{P(PX + 12, PY - 190)}Z",
                 fill=c, stroke=c, stroke_width="8", stroke_linejoin="round")]
    tail = stroke_path(f"M{P(PX + 40, PY - 20)}C{P(PX + 110, PY - 20)} {P(PX + 100, PY - 110)} "
                       f"{P(PX + 70, PY - 120)}", c, 20)
    paws = [ellipse(PX - 24, PY - 8, 18, 11, fill=lighter(c, 0.5)),
            ellipse(PX + 24, PY - 8, 18, 11, fill=lighter(c, 0.5))]
    line_c = darker(c, 0.5)
    stripes_ = [stroke_path(f"M{P(PX + dx, PY - 196)}L{P(PX + dx * 0.8, PY - 176)}", darker(c, 0.2),
                            6) for dx in (-14, 0, 14)]
    inner = [path(f"M{P(PX - 44, PY - 172)}L{P(PX - 40, PY - 200)}L{P(PX - 24, PY - 186)}Z",
                  fill="#ffb3c6"),
             path(f"M{P(PX + 44, PY - 172)}L{P(PX + 40, PY - 200)}L{P(PX + 24, PY - 186)}Z",
                  fill="#ffb3c6")]
    whisk = [stroke_path(f"M{P(PX + s * 34, PY - 134 + k * 8)}l{n(s * 26)} {n(k * 4 - 2)}",
                         line_c, 2) for s in (-1, 1) for k in (0, 1)]
    belly = ellipse(PX, PY - 52, 30, 36, fill=lighter(c, 0.5))
    return [outlined([tail, body, head, *ears], line_c, 4), belly, *inner, *stripes_, *paws,
            *_face(PX, PY - 148), *whisk]


def pet_puppy():
    c = "#f3d9b1"
    ear_c = "#a86b3c"
    body = ellipse(PX, PY - 60, 58, 60, fill=c)
    head = path(smooth([(PX, PY - 214), (PX + 50, PY - 196), (PX + 60, PY - 146),
                        (PX + 40, PY - 106), (PX, PY - 98), (PX - 40, PY - 106),
                        (PX - 60, PY - 146), (PX - 50, PY - 196)]), fill=c)
    ears = [path(smooth([(PX - 48, PY - 196), (PX - 80, PY - 170), (PX - 82, PY - 120),
                         (PX - 62, PY - 112), (PX - 50, PY - 150)], tension=0.8), fill=ear_c),
            path(smooth(mirror_pts([(PX - 48, PY - 196), (PX - 80, PY - 170), (PX - 82, PY - 120),
                                    (PX - 62, PY - 112), (PX - 50, PY - 150)], PX), tension=0.8),
                 fill=ear_c)]
    tail = stroke_path(f"M{P(PX + 44, PY - 40)}Q{P(PX + 90, PY - 60)} {P(PX + 84, PY - 104)}",
                       c, 16)
    line_c = darker(ear_c, 0.4)
    spot = ellipse(PX + 22, PY - 156, 18, 16, fill=lighter(ear_c, 0.35))
    collar = [path(f"M{P(PX - 40, PY - 112)}Q{P(PX, PY - 94)} {P(PX + 40, PY - 112)}L{P(PX + 40, PY - 100)}"
                   f"Q{P(PX, PY - 82)} {P(PX - 40, PY - 100)}Z", fill="#ff4d6a", stroke="#b3263a",
                   stroke_width="2.5"),
              circle(PX, PY - 84, 9, fill="#ffd84a", stroke="#c9962a", stroke_width="2.5")]
    paws = [ellipse(PX - 24, PY - 8, 18, 11, fill=lighter(c, 0.5)),
            ellipse(PX + 24, PY - 8, 18, 11, fill=lighter(c, 0.5))]
    muzzle = ellipse(PX, PY - 128, 26, 18, fill=lighter(c, 0.55))
    return [outlined([tail, body, head], darker(c, 0.5), 4), spot, muzzle,
            outlined(ears, line_c, 3), *paws, *collar,
            *_face(PX, PY - 150, nose="#3b2430", spread=22)]


def pet_bunny():
    c = "#ffffff"
    line_c = "#b49aae"
    body = ellipse(PX, PY - 58, 54, 58, fill=c)
    head = ellipse(PX, PY - 140, 50, 46, fill=c)
    ears = [ellipse(PX - 22, PY - 222, 16, 52, fill=c, rot=-10),
            ellipse(PX + 22, PY - 222, 16, 52, fill=c, rot=10)]
    inner = [ellipse(PX - 22, PY - 220, 8, 38, fill="#ffc2d6", rot=-10),
             ellipse(PX + 22, PY - 220, 8, 38, fill="#ffc2d6", rot=10)]
    tail = circle(PX + 52, PY - 34, 18, fill=c)
    paws = [ellipse(PX - 22, PY - 8, 18, 11, fill="#fff0f5"),
            ellipse(PX + 22, PY - 8, 18, 11, fill="#fff0f5")]
    carrot = [path(f"M{P(PX - 8, PY - 70)}L{P(PX + 26, PY - 60)}L{P(PX - 4, PY - 36)}Z",
                   fill="#ff9a3c", stroke="#c2621a", stroke_width="3", stroke_linejoin="round"),
              stroke_path(f"M{P(PX + 24, PY - 62)}l12 -10M{P(PX + 24, PY - 62)}l14 0", "#4caf50", 4)]
    return [outlined([tail, *ears, body, head], line_c, 4), *inner, *paws,
            *_face(PX, PY - 140, spread=18), *carrot]


def pet_chick():
    c = "#ffe14d"
    line_c = "#c99a1e"
    body = path(smooth([(PX, PY - 170), (PX + 56, PY - 140), (PX + 74, PY - 70), (PX + 50, PY - 14),
                        (PX, PY - 4), (PX - 50, PY - 14), (PX - 74, PY - 70), (PX - 56, PY - 140)]),
                fill=c)
    tuft = [ellipse(PX - 6, PY - 176, 6, 14, fill=c, rot=-20), ellipse(PX + 6, PY - 178, 6, 14,
                                                                        fill=c, rot=20)]
    wings = [ellipse(PX - 66, PY - 76, 16, 30, fill=darker(c, 0.08), rot=25),
             ellipse(PX + 66, PY - 76, 16, 30, fill=darker(c, 0.08), rot=-25)]
    feet = [path(f"M{P(PX + dx - 12, PY)}L{P(PX + dx + 12, PY)}L{P(PX + dx, PY - 12)}Z",
                 fill="#ff9a3c", stroke="#c2621a", stroke_width="3", stroke_linejoin="round")
            for dx in (-22, 22)]
    beak = path(f"M{P(PX - 12, PY - 106)}L{P(PX + 12, PY - 106)}L{P(PX, PY - 90)}Z",
                fill="#ff9a3c", stroke="#c2621a", stroke_width="3", stroke_linejoin="round")
    return [*feet, outlined([*tuft, *wings, body], line_c, 4),
            ellipse(PX - 22, PY - 122, 7, 9, fill="#3b2430"),
            ellipse(PX + 22, PY - 122, 7, 9, fill="#3b2430"),
            circle(PX - 24, PY - 125, 2.5, fill="#ffffff"), circle(PX + 20, PY - 125, 2.5,
                                                                  fill="#ffffff"),
            ellipse(PX - 42, PY - 100, 10, 6, fill="#ff9fb5", opacity="0.7"),
            ellipse(PX + 42, PY - 100, 10, 6, fill="#ff9fb5", opacity="0.7"), beak]


def pet_hamster():
    c = "#f0b878"
    line_c = darker(c, 0.5)
    body = path(smooth([(PX, PY - 150), (PX + 62, PY - 130), (PX + 78, PY - 66), (PX + 56, PY - 8),
                        (PX, PY - 2), (PX - 56, PY - 8), (PX - 78, PY - 66), (PX - 62, PY - 130)]),
                fill=c)
    ears = [circle(PX - 44, PY - 140, 16, fill=c), circle(PX + 44, PY - 140, 16, fill=c)]
    inner = [circle(PX - 44, PY - 140, 8, fill="#ffb3c6"), circle(PX + 44, PY - 140, 8,
                                                                  fill="#ffb3c6")]
    belly = path(smooth([(PX, PY - 92), (PX + 44, PY - 70), (PX + 40, PY - 14), (PX, PY - 8),
                         (PX - 40, PY - 14), (PX - 44, PY - 70)]), fill="#fff3e0")
    seed = [ellipse(PX, PY - 52, 14, 20, fill="#7a5a3a"), ellipse(PX - 4, PY - 58, 4, 8,
                                                                   fill="#b08a60")]
    paws = [ellipse(PX - 16, PY - 44, 10, 8, fill="#ffd9c0"), ellipse(PX + 16, PY - 44, 10, 8,
                                                                       fill="#ffd9c0")]
    return [outlined([*ears, body], line_c, 4), *inner, belly, *seed, *paws,
            *_face(PX, PY - 108, spread=24, eye=7)]


# ------------------------------------------------------------------ costumes


def _jumpsuit(c, ex=16):
    top = path(smooth(symmetric(bodice(CREW, 760, ex=10)), tension=0.5), fill=c)
    return arm_shapes(c, 0.0, 0.9, extra=ex) + [top] + pants(c, 0.95, ex=ex + 4)


def _mittens(c):
    out = []
    for hx, hy in (HAND_R, HAND_L):
        out.append(path(smooth([(hx - 26, hy - 20), (hx, hy - 34), (hx + 26, hy - 18),
                                (hx + 28, hy + 14), (hx + 4, hy + 34), (hx - 22, hy + 24)]),
                        fill=c))
    return out


def _hood(c, line_c):
    """A hood around the face, over the hair: the head's outline grown a little, with an oval
    opening for the face (brows to chin)."""
    cx, cy, grow = 300, 270, 1.16
    outer = [(cx + (x - cx) * grow, cy + (y - cy) * grow) for x, y in HEAD]
    ox, oy, rx, ry = 300, 306, 132, 112
    opening = (f"M{P(ox - rx, oy)}A{rx} {ry} 0 1 0 {P(ox + rx, oy)}"
               f"A{rx} {ry} 0 1 0 {P(ox - rx, oy)}Z")
    hood = path(smooth(outer) + opening, fill=c, fill_rule="evenodd")
    return outlined([hood], line_c, 4)


def costume_cat():
    c = "#8d8fa6"
    light = "#f4f4fa"
    suit = _jumpsuit(c)
    mitt = _mittens(light)
    ears = [path(f"M{P(x0, 130)}L{P(x1, 28)}L{P(x2, 110)}Z", fill=c, stroke=c,
                 stroke_width="12", stroke_linejoin="round")
            for x0, x1, x2 in ((180, 196, 270), (420, 404, 330))]
    inner = [path(f"M{P(x0, 116)}L{P(x1, 54)}L{P(x2, 106)}Z", fill="#ffb3c6")
             for x0, x1, x2 in ((200, 206, 252), (400, 394, 348))]
    tail = stroke_path("M220 830C120 860 100 960 150 1010C190 1050 130 1090 110 1080", c, 26)
    belly = ellipse(300, 660, 60, 110, fill=light)
    bell = [path("M260 476Q300 500 340 476L340 490Q300 514 260 490Z", fill="#ff4d6a"),
            circle(300, 506, 13, fill="#ffd84a", stroke="#c9962a", stroke_width="3")]
    pads = []
    for hx, hy in (HAND_R, HAND_L):
        pads += [ellipse(hx, hy + 8, 9, 7, fill="#ffb3c6")]
        pads += [circle(hx + dx, hy - 10, 4, fill="#ffb3c6") for dx in (-10, 0, 10)]
    return [outlined([tail, *suit, *mitt], darker(c, 0.45), 4), belly,
            stroke_path("M300 540L300 600", darker(c, 0.2), 3), *bell, *pads,
            _hood(c, darker(c, 0.45)), outlined(ears, darker(c, 0.45), 4), *inner]


def costume_bunny():
    c = "#fff5fb"
    pink = "#ffb3d1"
    body = path(smooth(symmetric(bodice(CREW, 704, ex=10, hem_flare=0)), tension=0.5), fill=c)
    skirt = path(skirt_shape(930, 150, wave=14, waves=7), fill=c)
    sl = arm_shapes(c, 0.0, 0.32, extra=20)
    ears = [ellipse(236, 40, 26, 70, fill=c, rot=-12), ellipse(364, 40, 26, 70, fill=c, rot=12)]
    inner = [ellipse(236, 46, 12, 52, fill=pink, rot=-12), ellipse(364, 46, 12, 52, fill=pink,
                                                                   rot=12)]
    tail = circle(400, 860, 30, fill="#ffffff")
    fluff = dots(120, 740, 480, 940, 50, 8, pink, opacity="0.6")
    bow = [path("M300 500L268 484L268 516Z", fill=pink, stroke="#d2497f", stroke_width="3",
                stroke_linejoin="round"),
           path("M300 500L332 484L332 516Z", fill=pink, stroke="#d2497f", stroke_width="3",
                stroke_linejoin="round"),
           circle(300, 500, 8, fill="#ff7fae", stroke="#d2497f", stroke_width="3")]
    line_c = "#c7a2b8"
    return [outlined([*sl, body, skirt], line_c, 4), clipped([skirt, body], fluff),
            outlined([tail], line_c, 3), *bow, _hood(c, line_c), outlined(ears, line_c, 4),
            *inner]


def costume_bee():
    y = "#ffd23f"
    k = "#3b3240"
    wing = "#e8f6ff"
    wings = [ellipse(186, 560, 70, 44, fill=wing, rot=-30, opacity="0.85"),
             ellipse(414, 560, 70, 44, fill=wing, rot=30, opacity="0.85"),
             ellipse(196, 640, 48, 30, fill=wing, rot=-10, opacity="0.85"),
             ellipse(404, 640, 48, 30, fill=wing, rot=10, opacity="0.85")]
    tunic = path(smooth(symmetric(bodice(CREW, 700, ex=10, hem_flare=0)), tension=0.5), fill=y)
    puff = path(skirt_shape(900, 140, wave=0), fill=y)
    sl = arm_shapes(k, 0.0, 0.2, extra=18)
    pat = stripes(560, 940, 80, 40, k)
    antennae = [stroke_path("M256 110Q236 60 212 40", k, 6), stroke_path("M344 110Q364 60 388 40",
                                                                          k, 6),
                circle(210, 36, 14, fill=k), circle(390, 36, 14, fill=k),
                circle(206, 32, 4, fill="#ffffff"), circle(386, 32, 4, fill="#ffffff")]
    return [outlined(wings, "#9ab6cc", 3),
            *[stroke_path(f"M{P(cx, cy)}l{n(dx)} {n(dy)}", "#b8d4e8", 2.5) for cx, cy, dx, dy in
              ((160, 545, 50, 20), (440, 545, -50, 20))],
            outlined([*sl, tunic, puff], "#5a4a2a", 4), clipped([tunic, puff], pat),
            circle(300, 520, 10, fill="#ffffff", stroke=k, stroke_width="3"), *antennae]


def costume_mermaid():
    tail_c = "#3cc7b4"
    top_c = "#b48cff"
    hip_right = [(300, 720), (366, 720), (388, 790), (394, 880), (384, 1000), (368, 1120),
                 (352, 1230), (338, 1290), (300, 1300)]
    tail = path(smooth(symmetric(hip_right), tension=0.6), fill=tail_c)
    fin = path("M300 1270C260 1290 200 1300 160 1390C220 1370 270 1372 300 1340C330 1372 380 1370"
               " 440 1390C400 1300 340 1290 300 1270Z", fill=lighter(tail_c, 0.2))
    scales = []
    for row, yy in enumerate(range(740, 1300, 30)):
        off = 15 if row % 2 else 0
        for xx in range(200 + off, 410, 30):
            scales.append(stroke_path(f"M{P(xx - 15, yy)}Q{P(xx, yy + 20)} {P(xx + 15, yy)}",
                                      darker(tail_c, 0.2), 3))
    shells = []
    for sx in (252, 348):
        shells.append(path(f"M{P(sx, 622)}L{P(sx - 54, 560)}Q{P(sx - 46, 496)} {P(sx, 494)}"
                           f"Q{P(sx + 46, 496)} {P(sx + 54, 560)}Z", fill=top_c))
    ribs = [stroke_path(f"M{P(sx, 618)}L{P(sx + dx, 504)}", darker(top_c, 0.3), 3)
            for sx in (252, 348) for dx in (-34, -14, 8, 28)]
    band = waistband(716, 18, 8, "#ffd84a")
    pearls = [circle(232 + i * 17, 725, 6, fill="#ffffff", stroke="#c9b8d8", stroke_width="1.5")
              for i in range(9)]
    band_right = [(300, 512), (352, 502), (404, 508), (396, 560), (384, 606), (300, 618)]
    bandeau = [path(smooth(symmetric(band_right), tension=0.6), fill=darker(top_c, 0.15))]
    return [outlined([fin, tail], darker(tail_c, 0.45), 4), clipped([tail], scales),
            outlined(bandeau, darker(top_c, 0.45), 3), outlined(shells, darker(top_c, 0.45), 3.5), *ribs,
            circle(300, 560, 9, fill="#ffffff", stroke="#c9b8d8", stroke_width="2"), band, *pearls]


def costume_fairy():
    c = "#9be08a"
    wing = "#f5e6ff"
    wings = [path(smooth([(290, 520), (200, 430), (120, 440), (110, 520), (170, 580)]), fill=wing,
                  opacity="0.85"),
             path(smooth([(310, 520), (400, 430), (480, 440), (490, 520), (430, 580)]), fill=wing,
                  opacity="0.85"),
             path(smooth([(290, 560), (200, 620), (170, 700), (230, 700)]), fill=wing,
                  opacity="0.85"),
             path(smooth([(310, 560), (400, 620), (430, 700), (370, 700)]), fill=wing,
                  opacity="0.85")]
    top = path(smooth(symmetric(bodice([(300, 500), (330, 492), (350, 470)], 704, ex=8,
                                       hem_flare=0)), tension=0.5), fill=c)
    skirt = path(skirt_shape(960, 150, wave=34, waves=5), fill=c)
    under = path(skirt_shape(930, 160, wave=22, waves=6), fill=lighter(c, 0.3))
    petals = [skirt, under]
    stars = [path(rounded_star(x, yy, 14, 6), fill="#ffe066", stroke="#c9962a",
                  stroke_width="2.5") for x, yy in ((240, 52), (300, 36), (360, 52))]
    dust = [path(rounded_star(x, yy, 6, 2.5, count=4), fill="#ffffff")
            for x, yy in ((150, 470), (460, 480), (130, 640), (470, 650), (240, 940),
                          (360, 950))]
    return [outlined(wings, "#c2a8de", 3), outlined([under], darker(c, 0.45), 4),
            outlined([skirt, top], darker(c, 0.45), 4),
            *[stroke_path(f"M{P(300 + dx * 0.3, 716)}Q{P(300 + dx * 0.7, 840)} {P(300 + dx, 950)}",
                          darker(c, 0.3), 3) for dx in (-120, -60, 0, 60, 120)],
            *stars, *dust]


def hands_items():
    return [("hand_01", hand_balloon()), ("hand_02", hand_icecream()), ("hand_03", hand_bag()),
            ("hand_04", hand_bouquet()), ("hand_05", hand_lollipop()), ("hand_06", hand_wand())]


def pets_items():
    return [("pet_01", pet_kitten()), ("pet_02", pet_puppy()), ("pet_03", pet_bunny()),
            ("pet_04", pet_chick()), ("pet_05", pet_hamster())]


def costume_items():
    return [("costume_01", costume_cat()), ("costume_02", costume_bunny()),
            ("costume_03", costume_bee()), ("costume_04", costume_mermaid()),
            ("costume_05", costume_fairy())]
