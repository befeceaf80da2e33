"""Hair items. Each is drawn in front of the head, leaving the face open."""
import math

from svgkit import (P, circle, darker, ellipse, g, lighter, n, outlined, path, rounded_star,
                    smooth, smooth_cont, stroke_path, heart, mirror_pts)

OUTER = [(146, 330), (136, 230), (164, 146), (228, 94), (300, 78), (372, 94), (436, 146),
         (464, 230), (454, 330)]


def bangs(x_right, x_left, count, notch_y, depth, sag=10):
    """Scalloped bangs from the right temple to the left one (path segments, leftwards)."""
    segs = ""
    for i in range(count):
        xa = x_right + (x_left - x_right) * i / count
        xb = x_right + (x_left - x_right) * (i + 1) / count
        xm = (xa + xb) / 2

        def ny(x):
            u = (x - 300) / 140.0
            return notch_y + sag * (1 - u * u)
        segs += f"Q{P(xm + (xa - xb) * 0.1, ny(xm) + depth)} {P(xb, ny(xb))}"
    return segs


def dome(colour, inner, outer=OUTER):
    """The hair over the head: the outer line over the top, then `inner` back (right to left)."""
    d = "M" + P(*outer[0]) + smooth_cont(outer) + inner + "Z"
    return path(d, fill=colour)


def fringe_inner(count=7, notch_y=196, depth=18, sag=8, temple=(432, 330)):
    tx, ty = temple
    return (f"L{P(tx, ty)}L{P(tx + 2, 250)}Q{P(tx + 2, notch_y + 6)} {P(tx - 6, notch_y)}"
            + bangs(tx - 6, 600 - tx + 6, count, notch_y, depth, sag)
            + f"Q{P(600 - tx - 2, notch_y + 6)} {P(600 - tx - 2, 250)}L{P(600 - tx, ty)}")


def shine(y=120, width=14, span=90):
    return stroke_path(f"M{n(300 - span)} {n(y + 18)}Q300 {n(y - 16)} {n(300 + span)} "
                       f"{n(y + 18)}", "#ffffff", width, opacity="0.35")


def strands(colour, lines, width=3):
    return [stroke_path(d, colour, width, opacity="0.55") for d in lines]


def hair_long(colour="#8a5433"):
    line_c = darker(colour, 0.45)
    top = dome(colour, fringe_inner(count=7))
    right = path(smooth([(436, 200), (466, 300), (474, 450), (470, 600), (452, 668), (424, 640),
                         (404, 580), (410, 470), (420, 380), (430, 300)], tension=0.9),
                 fill=colour)
    left = path(smooth(mirror_pts([(436, 200), (466, 300), (474, 450), (470, 600), (452, 668),
                                   (424, 640), (404, 580), (410, 470), (420, 380), (430, 300)]),
                       tension=0.9), fill=colour)
    lines = ["M446 330Q452 470 440 620", "M430 420Q428 520 432 610",
             "M154 330Q148 470 160 620", "M170 420Q172 520 168 610",
             "M250 120Q230 150 236 200", "M330 110Q350 150 350 196"]
    return [outlined([left, right, top], line_c, 4), *strands(line_c, lines), shine()]


def hair_twintails(colour="#f4c95d"):
    line_c = darker(colour, 0.5)
    inner = ("L432 330L434 250Q436 206 420 188Q380 230 330 206Q300 236 262 200Q222 232 176 196"
             "Q166 214 166 250L168 330")
    top = dome(colour, inner)
    tail_r = [(440, 170), (500, 200), (540, 280), (548, 390), (530, 500), (500, 570), (488, 520),
              (496, 430), (480, 330), (452, 250)]
    tails = [path(smooth(tail_r, tension=0.9), fill=colour),
             path(smooth(mirror_pts(tail_r), tension=0.9), fill=colour)]
    ties = []
    for x in (450, 150):
        ties += [circle(x, 176, 20, fill="#ff6fa5", stroke="#c23d76", stroke_width="3"),
                 circle(x - 6, 170, 6, fill="#ffffff", opacity="0.7")]
    lines = ["M500 260Q520 360 505 480", "M480 300Q494 380 488 460", "M100 260Q80 360 95 480",
             "M120 300Q106 380 112 460", "M280 110Q260 150 262 196", "M350 110Q364 150 330 204"]
    return [outlined([*tails, top], line_c, 4), *strands(line_c, lines), shine(), *ties]


def hair_curly(colour="#3b2419"):
    line_c = darker(colour, 0.35)
    puffs = []
    for i in range(15):
        a = math.radians(165 + i * (210 / 14))
        cx = 300 + 168 * math.cos(a)
        cy = 236 + 150 * math.sin(a)
        r = 52 if i % 2 == 0 else 46
        puffs.append(circle(cx, cy, r, fill=colour))
    # lower side puffs (outside the cheeks)
    for x, y, r in ((118, 330, 44), (482, 330, 44), (128, 400, 38), (472, 400, 38)):
        puffs.append(circle(x, y, r, fill=colour))
    cap = path("M150 300Q150 120 300 110Q450 120 450 300L430 300Q420 200 300 196Q180 200 170 300Z",
               fill=colour)
    fringe = [circle(200 + i * 40, 180 + (8 if i in (0, 5) else 0), 28, fill=colour)
              for i in range(6)]
    swirls = []
    for (x, y) in ((200, 110), (300, 86), (400, 110), (140, 200), (460, 200), (118, 330),
                   (482, 330), (250, 180), (350, 180)):
        swirls.append(stroke_path(f"M{n(x - 12)} {n(y + 4)}Q{n(x - 10)} {n(y - 12)} {n(x + 4)} "
                                  f"{n(y - 10)}Q{n(x + 14)} {n(y - 4)} {n(x + 6)} {n(y + 6)}",
                                  lighter(colour, 0.25), 4, opacity="0.8"))
    return [outlined([*puffs, cap, *fringe], line_c, 4), *swirls]


def hair_bob(colour="#2f2b4f"):
    line_c = darker(colour, 0.3)
    outer = [(158, 404), (134, 320), (136, 220), (168, 140), (232, 92), (300, 78), (368, 92),
             (432, 140), (464, 220), (466, 320), (442, 404)]
    inner = ("L410 416Q426 350 432 300L434 230Q420 160 340 150Q280 178 220 200Q180 214 170 240"
             "Q166 300 190 416")
    top = dome(colour, inner, outer)
    lines = ["M440 250Q452 330 430 400", "M160 250Q148 330 170 400",
             "M330 156Q290 190 224 204", "M360 100Q310 120 290 170"]
    clip = [path(heart(396, 168, 34), fill="#ff5a7a", stroke="#b52f4d", stroke_width="3")]
    return [outlined([top], line_c, 4), *strands(lighter(colour, 0.3), lines, 4),
            shine(y=116), *clip]


def hair_bun(colour="#e07b55"):
    line_c = darker(colour, 0.45)
    inner = ("L432 330L434 250Q430 160 360 146Q330 150 300 132Q270 150 240 146"
             "Q170 160 166 250L168 330")
    top = dome(colour, inner)
    bun = circle(300, 62, 56, fill=colour)
    wisps = [path("M168 250Q172 200 204 170Q190 220 190 280Z", fill=colour),
             path("M432 250Q428 200 396 170Q410 220 410 280Z", fill=colour)]
    bow = [path("M300 112L258 92Q248 112 258 132Z", fill="#6fc3ff", stroke="#2f7fbf",
                stroke_width="3", stroke_linejoin="round"),
           path("M300 112L342 92Q352 112 342 132Z", fill="#6fc3ff", stroke="#2f7fbf",
                stroke_width="3", stroke_linejoin="round"),
           circle(300, 112, 9, fill="#9fd8ff", stroke="#2f7fbf", stroke_width="3")]
    lines = ["M262 40Q300 24 336 44", "M250 70Q300 96 350 70", "M240 150Q260 120 290 134",
             "M360 150Q340 120 310 134"]
    return [outlined([bun, top, *wisps], line_c, 4), *strands(line_c, lines), shine(y=160),
            *bow]


def hair_ponytail(colour="#a98ce3"):
    line_c = darker(colour, 0.45)
    inner = ("L432 330L434 250Q432 206 412 190Q370 214 310 196Q250 230 190 210"
             "Q166 220 166 250L168 330")
    top = dome(colour, inner)
    tail = path(smooth([(420, 130), (490, 150), (540, 240), (556, 360), (540, 480), (510, 560),
                        (470, 600), (488, 540), (500, 450), (492, 340), (470, 260),
                        (440, 210)], tension=0.9), fill=colour)
    lines = ["M500 220Q530 320 520 460", "M480 260Q500 340 496 440", "M300 110Q280 150 300 192",
             "M240 130Q220 160 230 212"]
    clip = [path(rounded_star(440, 150, 26, 12), fill="#ffd84a", stroke="#c9962a",
                 stroke_width="3")]
    return [outlined([tail, top], line_c, 4), *strands(line_c, lines), shine(), *clip]


def hair_items():
    return [
        ("hair_01", hair_long()),
        ("hair_02", hair_twintails()),
        ("hair_03", hair_curly()),
        ("hair_04", hair_bob()),
        ("hair_05", hair_bun()),
        ("hair_06", hair_ponytail()),
    ]
