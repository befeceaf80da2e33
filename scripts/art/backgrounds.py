"""Full-scene background pictures, 540 x 960 (shown at twice that size)."""
import math
import random

from svgkit import (P, circle, clipped, darker, ellipse, g, heart, lighter, linear_gradient,
                    n, outlined, path, poly, radial_gradient, rect, rounded_star, smooth,
                    stroke_path, radial_gradient)

BW, BH = 540, 960


def sky(top, bottom):
    defs, paint = linear_gradient([(0, top), (1, bottom)])
    return [defs, rect(0, 0, BW, BH, fill=paint)]


def cloud(x, y, s=1.0, colour="#ffffff", opacity=None):
    parts = [circle(x + dx * s, y + dy * s, r * s, fill=colour)
             for dx, dy, r in ((-40, 8, 26), (-12, -10, 34), (24, -4, 30), (50, 10, 22),
                               (6, 14, 28))]
    parts.append(rect(x - 60 * s, y + 6 * s, 124 * s, 30 * s, rx=15 * s, fill=colour))
    return g(parts, opacity=opacity)


def flower(x, y, r, petal, centre="#ffe066"):
    out = [circle(x + r * math.cos(math.radians(a)), y + r * math.sin(math.radians(a)), r * 0.8,
                  fill=petal) for a in range(0, 360, 72)]
    out.append(circle(x, y, r * 0.6, fill=centre))
    return out


def hills(y, colour, amp=30, waves=2.5, phase=0.0):
    pts = []
    for i in range(0, 41):
        x = BW * i / 40
        pts.append((x, y - amp * math.sin(phase + waves * math.pi * i / 40) ** 2))
    d = "M0 960L" + "L".join(P(x, yy) for x, yy in pts) + f"L{BW} 960Z"
    return path(d, fill=colour)


def bg_meadow():
    rnd = random.Random(1)
    out = sky("#8fd3ff", "#e8f8ff")
    out += [circle(430, 130, 70, fill="#fff3a0", opacity="0.5"), circle(430, 130, 52,
                                                                       fill="#ffe066")]
    out += [cloud(110, 140, 1.1), cloud(300, 250, 0.8), cloud(470, 330, 0.7, opacity="0.9")]
    out += [hills(560, "#a8e28a", 60, 2.0, 0.3), hills(640, "#7fcf6a", 50, 3.0, 1.1),
            rect(0, 700, BW, 260, fill="#6cc15a")]
    out.append(path("M230 960Q260 800 270 700Q280 800 330 960Z", fill="#f3dfb0", opacity="0.9"))
    for _ in range(40):
        x, y = rnd.uniform(10, 530), rnd.uniform(710, 950)
        if 200 < x < 350:
            continue
        out += flower(x, y, rnd.uniform(5, 9), rnd.choice(["#ffffff", "#ff9ec4", "#ffd84a",
                                                           "#c39bff"]))
    for _ in range(30):
        x, y = rnd.uniform(0, 540), rnd.uniform(650, 700)
        out.append(stroke_path(f"M{P(x, y)}l-4 -14M{P(x, y)}l4 -16", "#5aae4a", 3))
    return out


def bg_room():
    out = [rect(0, 0, BW, BH, fill="#ffe3ee")]
    out += [rect(x, 0, 30, 640, fill="#ffd3e4") for x in range(0, BW, 60)]
    out += [path(heart(x + (30 if (y // 90) % 2 else 0), y, 16), fill="#ffffff", opacity="0.6")
            for y in range(60, 600, 90) for x in range(30, 560, 60)]
    # window
    win = [rect(150, 120, 240, 250, rx=20, fill="#ffffff"),
           rect(164, 134, 212, 222, rx=12, fill="#9fdcff")]
    out += win + [cloud(230, 230, 0.5), cloud(320, 290, 0.4),
                  rect(266, 134, 8, 222, fill="#ffffff"), rect(164, 241, 212, 8, fill="#ffffff")]
    curtain = "#b79cff"
    out += [path("M130 100Q150 260 128 390L200 390Q172 260 196 100Z", fill=curtain),
            path("M410 100Q390 260 412 390L340 390Q368 260 344 100Z", fill=curtain),
            rect(116, 92, 308, 18, rx=9, fill=darker(curtain, 0.3))]
    # floor, skirting board, rug
    out += [rect(0, 630, BW, 330, fill="#e9b98a"),
            *[rect(0, y, BW, 3, fill="#d09a6a") for y in range(680, 960, 56)],
            rect(0, 622, BW, 16, fill="#ffffff")]
    out += [ellipse(270, 820, 210, 70, fill="#a6e3d8"), ellipse(270, 820, 170, 52, fill="#c9f0e8"),
            ellipse(270, 820, 120, 34, fill="#a6e3d8")]
    # shelf with a plant and books, lamp
    out += [rect(400, 430, 120, 12, rx=6, fill="#c88a5a"),
            rect(412, 380, 16, 50, rx=3, fill="#ff7fae"), rect(430, 390, 14, 40, rx=3,
                                                                 fill="#6fb8ff"),
            rect(446, 372, 16, 58, rx=3, fill="#ffd84a"),
            path("M478 430L510 430L506 400L482 400Z", fill="#ff9a5a"),
            ellipse(486, 388, 10, 18, fill="#6cc070", rot=-20),
            ellipse(502, 386, 10, 18, fill="#6cc070", rot=20)]
    out += [rect(36, 520, 70, 104, rx=10, fill="#ffffff"), path("M30 470L112 470L96 530L46 530Z",
                                                                  fill="#ffe066"),
            rect(66, 530, 10, 90, fill="#c88a5a")]
    return out


def bg_garden():
    rnd = random.Random(3)
    out = sky("#a9e1ff", "#f2fbff")
    out += [cloud(380, 120, 1.0), cloud(120, 220, 0.7)]
    # tree
    out += [rect(40, 300, 46, 320, rx=14, fill="#a8744a"),
            circle(64, 260, 90, fill="#6cc070"), circle(130, 300, 60, fill="#7fd17a"),
            circle(20, 320, 60, fill="#5fb35f")]
    out += [circle(x, y, 8, fill="#ff5f6e") for x, y in ((40, 230), (90, 290), (130, 270),
                                                         (20, 300), (70, 200))]
    out.append(rect(0, 560, BW, 400, fill="#8fd67a"))
    out += [path(smooth([(0, 560), (90, 520), (180, 550), (270, 510), (360, 548), (450, 515),
                         (540, 545), (540, 600), (0, 600)], closed=True, tension=0.6),
                 fill="#5fb35f")]
    # picket fence
    for x in range(8, BW, 44):
        out.append(path(f"M{P(x, 620)}L{P(x, 500)}L{P(x + 15, 484)}L{P(x + 30, 500)}L{P(x + 30, 620)}Z",
                        fill="#ffffff", stroke="#d8c8d8", stroke_width="2"))
    out += [rect(0, 520, BW, 14, fill="#ffffff"), rect(0, 580, BW, 14, fill="#ffffff")]
    out.append(rect(0, 620, BW, 340, fill="#8fd67a"))
    for x, y in ((180, 700), (300, 780), (230, 880), (360, 930)):
        out.append(ellipse(x, y, 40, 16, fill="#d9d2c4"))
    for _ in range(26):
        x, y = rnd.uniform(10, 530), rnd.uniform(630, 950)
        col = rnd.choice(["#ff7fae", "#ffd84a", "#ffffff", "#c39bff", "#ff9a5a"])
        out.append(stroke_path(f"M{P(x, y)}l0 24", "#4caf50", 3))
        out += flower(x, y, rnd.uniform(6, 10), col)
    for x, y, col in ((420, 360, "#ffb3d1"), (300, 420, "#b3e0ff")):
        out += [ellipse(x - 10, y, 12, 8, fill=col, rot=-30), ellipse(x + 10, y, 12, 8, fill=col,
                                                                      rot=30),
                stroke_path(f"M{P(x, y - 8)}L{P(x, y + 8)}", "#5a4a5a", 3)]
    return out


def bg_beach():
    rnd = random.Random(4)
    out = sky("#7fcfff", "#fff1d6")
    out += [circle(120, 150, 60, fill="#fff3a0", opacity="0.5"), circle(120, 150, 44,
                                                                        fill="#ffd84a")]
    out += [cloud(380, 170, 0.9), cloud(260, 90, 0.6, opacity="0.8")]
    out += [rect(0, 470, BW, 200, fill="#4fb8e8"), rect(0, 470, BW, 26, fill="#7fd0f0")]
    for y in (520, 570, 620):
        d = "M0 " + n(y)
        for x in range(0, BW, 60):
            d += f"Q{P(x + 15, y - 10)} {P(x + 30, y)}Q{P(x + 45, y + 10)} {P(x + 60, y)}"
        out.append(stroke_path(d, "#ffffff", 4, opacity="0.6"))
    out.append(path("M0 650Q140 620 270 640Q400 660 540 630L540 960L0 960Z", fill="#ffe2a8"))
    out.append(path("M0 650Q140 620 270 640Q400 660 540 630L540 660Q400 690 270 670Q140 650 0 680Z",
                    fill="#ffffff", opacity="0.7"))
    # palm tree
    out += [path("M470 960Q440 760 480 560L500 564Q468 760 500 960Z", fill="#b07a4a")]
    for a, length in ((-175, 120), (-140, 110), (-105, 80), (-70, 100), (-30, 120), (5, 90),
                      (160, 80)):
        r = math.radians(a)
        bx, by = 490, 562
        tx, ty = bx + length * math.cos(r), by + length * math.sin(r) * 0.7 + length * 0.35
        mx, my = (bx + tx) / 2, (by + ty) / 2 - length * 0.25
        px, py = -math.sin(r) * 16, math.cos(r) * 16
        out.append(path(f"M{P(bx, by)}Q{P(mx + px, my + py)} {P(tx, ty)}"
                        f"Q{P(mx - px, my - py)} {P(bx, by)}Z", fill="#4caf50" if a % 2 else "#5fbf5f",
                        stroke="#3a8f3f", stroke_width="2"))
    out += [circle(482, 572, 10, fill="#8a5a3a"), circle(500, 576, 10, fill="#8a5a3a")]
    # umbrella
    out += [rect(88, 640, 8, 200, fill="#ffffff"),
            path("M0 660Q92 560 184 660Z", fill="#ff6b6b"),
            path("M46 660Q92 560 92 660Z", fill="#ffffff"), path("M138 660Q92 560 92 660Z",
                                                               fill="#ffffff")]
    for _ in range(8):
        x, y = rnd.uniform(20, 440), rnd.uniform(760, 940)
        out.append(path(rounded_star(x, y, 14, 7), fill="#ff9a6b"))
    for x, y in ((200, 900), (360, 820)):
        out.append(path(f"M{P(x - 14, y)}Q{P(x, y - 24)} {P(x + 14, y)}Z", fill="#ffc2d6"))
    return out


def bg_night():
    rnd = random.Random(5)
    out = sky("#1c2260", "#6a5ab8")
    for _ in range(70):
        x, y = rnd.uniform(0, 540), rnd.uniform(0, 560)
        r = rnd.uniform(1.2, 3.2)
        out.append(circle(x, y, r, fill="#ffffff", opacity=n(rnd.uniform(0.5, 1.0))))
    for x, y in ((90, 120), (300, 80), (470, 260), (200, 330)):
        out.append(path(rounded_star(x, y, 12, 5, count=4), fill="#fff7c2"))
    out += [circle(420, 140, 64, fill="#fff7c2", opacity="0.25"), circle(420, 140, 48,
                                                                        fill="#fff4b0"),
            circle(442, 124, 44, fill="#2a3078", opacity="0.0")]
    out += [circle(406, 128, 8, fill="#f2e39a"), circle(432, 160, 6, fill="#f2e39a")]
    out += [hills(600, "#3a3a8a", 40, 2.0, 0.5), hills(660, "#2d2d70", 30, 3.0, 1.4)]
    # houses with lit windows
    for x, w, h, col in ((20, 90, 120, "#4a4090"), (130, 70, 90, "#5a4aa0"),
                         (360, 80, 110, "#4a4090"), (450, 80, 80, "#5a4aa0")):
        base = 690
        out += [rect(x, base - h, w, h, fill=col),
                path(f"M{P(x - 8, base - h)}L{P(x + w / 2, base - h - 40)}L{P(x + w + 8, base - h)}Z",
                     fill=darker(col, 0.3)),
                rect(x + 14, base - h + 24, 20, 20, rx=3, fill="#ffe27a"),
                rect(x + w - 34, base - h + 24, 20, 20, rx=3, fill="#ffe27a")]
    out.append(rect(0, 690, BW, 270, fill="#2a2a66"))
    out.append(path("M200 960Q250 800 270 690Q290 800 340 960Z", fill="#3a3a80"))
    for _ in range(18):
        x, y = rnd.uniform(10, 530), rnd.uniform(560, 940)
        out += [circle(x, y, 7, fill="#fff7a0", opacity="0.3"), circle(x, y, 3, fill="#fff7a0")]
    return out


def bg_stage():
    out = [rect(0, 0, BW, BH, fill="#2b1f4a")]
    defs, beam = linear_gradient([(0, "#fff7d6", 0.55), (1, "#fff7d6", 0.0)])
    out.append(defs)
    out += [path("M150 0L190 0L330 700L40 700Z", fill=beam),
            path("M350 0L390 0L500 700L220 700Z", fill=beam)]
    # curtains
    red = "#d63a5e"
    for side in (0, 1):
        x0 = 0 if side == 0 else BW
        sg = 1 if side == 0 else -1
        out.append(path(f"M{x0} 0L{x0 + sg * 140} 0Q{x0 + sg * 90} 300 {x0 + sg * 130} 560"
                        f"Q{x0 + sg * 60} 620 {x0} 640Z", fill=red))
        out += [stroke_path(f"M{x0 + sg * k} 10Q{x0 + sg * (k - 20)} 300 {x0 + sg * (k - 4)} 600",
                            darker(red, 0.25), 5) for k in (40, 80, 115)]
    out.append(path("M0 0L540 0L540 70Q405 110 270 80Q135 110 0 70Z", fill=darker(red, 0.1)))
    out += [circle(x, 40, 7, fill="#ffe27a") for x in range(30, 540, 40)]
    # stage floor and runway
    out += [rect(0, 640, BW, 320, fill="#6a3a7a"), rect(0, 640, BW, 16, fill="#ffd84a"),
            path("M190 656L350 656L430 960L110 960Z", fill="#f7e6ff"),
            path("M190 656L350 656L356 680L184 680Z", fill="#ffffff")]
    out += [circle(120 + i * 46, 708 + (i % 2) * 16, 5, fill="#ffe27a") for i in range(0, 7)]
    for x, y in ((80, 200), (460, 240), (270, 140), (60, 480), (480, 500)):
        out.append(path(rounded_star(x, y, 12, 4, count=4), fill="#ffffff", opacity="0.85"))
    return out


def background_items():
    return [("bg_01", bg_meadow()), ("bg_02", bg_room()), ("bg_03", bg_garden()),
            ("bg_04", bg_beach()), ("bg_05", bg_night()), ("bg_06", bg_stage())]
