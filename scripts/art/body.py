"""The doll's body: one shared shape (so every item fits every doll), two looks."""
from svgkit import (El, circle, clipped, darker, ellipse, g, lighter, mirror_pts, outlined,
                    path, smooth, stroke_path, sub_line, symmetric, tube, mix)

W, H = 600, 1400          # the doll canvas, in pixels (y down)
CX = 300
PPU = 100                  # pixels per world unit

# ---- head and face anchors
HEAD_RIGHT = [(300, 96), (382, 110), (437, 162), (452, 252), (437, 332), (393, 386),
              (342, 409), (300, 413)]
HEAD = symmetric(HEAD_RIGHT)
EYE_L, EYE_R = (238, 292), (362, 292)
BROW_Y = 230
MOUTH = (300, 362)
NOSE = (300, 330)
CHEEK_L, CHEEK_R = (206, 336), (394, 336)
EAR_R = (452, 280)

# ---- torso, arms, legs
TORSO_RIGHT = [(300, 442), (329, 442), (338, 458), (362, 468), (388, 478), (402, 500),
               (398, 540), (381, 600), (367, 660), (364, 700), (374, 750), (388, 800),
               (382, 832), (350, 852), (300, 858)]
TORSO = symmetric(TORSO_RIGHT)
ARM_R = [(379, 503), (408, 570), (424, 660), (436, 762)]
ARM_W = [50, 42, 36, 32]
ARM_L = mirror_pts(ARM_R)
HAND_R, HAND_L = (440, 792), (160, 792)
LEG_R = [(344, 790), (345, 950), (343, 1070), (345, 1180), (347, 1296)]
LEG_W = [88, 74, 58, 62, 42]
LEG_L = mirror_pts(LEG_R)
FOOT_R, FOOT_L = (356, 1334), (244, 1334)
FLOOR_Y = 1362

SKIN = {
    "light": "#ffdcc6",
    "deep": "#a96a4c",
}


def torso_x(y):
    """The torso's half width at height y (from the outline points, linear between them)."""
    pts = TORSO_RIGHT[1:-1]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if y0 <= y <= y1:
            t = (y - y0) / (y1 - y0) if y1 != y0 else 0
            return x0 + (x1 - x0) * t - CX
    return pts[-1][0] - CX


def arm_shapes(fill, t0=0.0, t1=1.0, extra=0.0, cap="flat", side="both"):
    """Tubes along the arms between fractions t0..t1, `extra` px wider than the arm."""
    out = []
    for line in ([ARM_R] if side == "right" else [ARM_L] if side == "left" else [ARM_R, ARM_L]):
        pts, ws = sub_line(line, ARM_W, t0, t1)
        ws = [w + extra for w in ws]
        out.append(path(tube(pts, ws, start_cap="round" if t0 == 0 else "flat", end_cap=cap),
                        fill=fill))
    return out


def leg_shapes(fill, t0=0.0, t1=1.0, extra=0.0, cap="flat", flare=0.0, outward=False):
    """Tubes along the legs. `outward`: the extra width goes to the outer side only, so that a
    gap stays between the legs (trousers, shorts)."""
    out = []
    for line, sgn in ((LEG_R, 1), (LEG_L, -1)):
        pts, ws = sub_line(line, LEG_W, t0, t1)
        if outward:
            pts = [(x + sgn * (extra / 2 - 1), y) for x, y in pts]
            extra_w = extra + 2
        else:
            extra_w = extra
        ws = [w + extra_w + flare * (i / max(1, len(ws) - 1)) ** 2 for i, w in enumerate(ws)]
        out.append(path(tube(pts, ws, start_cap="flat", end_cap=cap), fill=fill))
    return out


def head_shape(fill):
    return path(smooth(HEAD), fill=fill)


def body_parts(skin):
    """The skin shapes of the body, back to front."""
    hand = []
    for (hx, hy), side in ((HAND_R, 1), (HAND_L, -1)):
        hand.append(path(smooth([(hx - 22, hy - 18), (hx, hy - 30), (hx + 22, hy - 16),
                                 (hx + 24, hy + 12), (hx + 4, hy + 30), (hx - 18, hy + 22)]),
                         fill=skin))
        hand.append(ellipse(hx - 20 * side, hy - 4, 9, 13, fill=skin, rot=20 * side))
    legs = leg_shapes(skin)
    feet = [path(smooth([(fx - 30, fy - 22), (fx, fy - 34), (fx + 30, fy - 22), (fx + 34, fy + 6),
                         (fx + 18, fy + 27), (fx - 18, fy + 27), (fx - 34, fy + 6)]), fill=skin)
            for fx, fy in (FOOT_R, FOOT_L)]
    neck = path("M272 360L328 360L330 450L270 450Z", fill=skin)
    torso = path(smooth(TORSO), fill=skin)
    arms = arm_shapes(skin, cap="flat")
    ears = [ellipse(EAR_R[0], EAR_R[1], 20, 28, fill=skin),
            ellipse(2 * CX - EAR_R[0], EAR_R[1], 20, 28, fill=skin)]
    return legs + feet + arms + hand + [neck, torso] + ears + [head_shape(skin)]


def underwear(style):
    """Simple underwear so a doll is dressed without items."""
    top_right = [(300, 514), (350, 506), (401, 511), (394, 560), (382, 604), (300, 614)]
    briefs_right = [(300, 764), (375, 758), (389, 800), (383, 820), (342, 850), (313, 878),
                    (300, 882)]
    if style == "pink":
        base, trim, line_c = "#ffc2d9", "#ffffff", darker("#ffc2d9", 0.35)
    else:
        base, trim, line_c = "#9fe3d6", "#ffffff", darker("#9fe3d6", 0.4)
    top = path(smooth(symmetric(top_right), tension=0.6), fill=base)
    briefs = path(smooth(symmetric(briefs_right), tension=0.6), fill=base)
    deco = []
    if style == "pink":
        deco += [stroke_path("M205 520Q300 530 395 520", trim, 5, opacity="0.8"),
                 stroke_path("M228 770Q300 776 372 770", trim, 5, opacity="0.8")]
        deco.append(path("M300 520l-12 -8v16zM300 520l12 -8v16z", fill="#ff7eb0"))
        deco.append(circle(300, 520, 4.5, fill="#ff5f9e"))
    else:
        dots = [(250, 560), (300, 580), (350, 556), (270, 596), (330, 600), (225, 540),
                (375, 540), (260, 800), (300, 830), (340, 800), (320, 860), (280, 860),
                (235, 790), (365, 790)]
        deco.append(clipped([top, briefs], [circle(x, y, 7, fill="#ffffff", opacity="0.85")
                                            for x, y in dots]))
        deco.append(path("M300 772c-8 -10 -20 -6 -16 4c4 8 16 2 16 -4zM300 772c8 -10 20 -6 16 4"
                         "c-4 8 -16 2 -16 -4z", fill="#ffffff"))
    return [outlined([top, briefs], line_c, 3), *deco]


def face_details(look, skin):
    sh = darker(skin, 0.22)
    out = []
    blush = "#ff8fa3" if look == "light" else "#e0566e"
    out += [ellipse(*CHEEK_L, 28, 15, fill=blush, opacity="0.45"),
            ellipse(*CHEEK_R, 28, 15, fill=blush, opacity="0.45")]
    if look == "light":
        out.append(ellipse(NOSE[0], NOSE[1], 7, 5, fill=sh))
        for cx, cy in (CHEEK_L, CHEEK_R):
            for dx, dy in ((-12, -6), (0, -10), (12, -5), (-5, 2), (7, 3)):
                out.append(circle(cx + dx, cy + dy - 2, 2.3, fill=darker(skin, 0.3),
                                  opacity="0.55"))
    else:
        out += [path("M291 331Q300 318 309 331Q300 337 291 331Z", fill=sh),
                circle(297, 327, 2, fill=lighter(skin, 0.35), opacity="0.8")]
        # stud earrings and a beauty mark
        out += [circle(EAR_R[0] + 2, EAR_R[1] + 22, 6, fill="#ffd34d", stroke="#c9952a",
                       stroke_width="2"),
                circle(2 * CX - EAR_R[0] - 2, EAR_R[1] + 22, 6, fill="#ffd34d",
                       stroke="#c9952a", stroke_width="2"),
                circle(392, 370, 3, fill=darker(skin, 0.45))]
    return out


def body_details(skin):
    sh = darker(skin, 0.18)
    out = [
        # shade under the chin, inner ears, collar bones, knees, navel
        path("M272 404Q300 432 328 404L328 418Q300 444 272 418Z", fill=sh, opacity="0.7"),
        ellipse(EAR_R[0] + 2, EAR_R[1], 9, 15, fill=sh),
        ellipse(2 * CX - EAR_R[0] - 2, EAR_R[1], 9, 15, fill=sh),
        stroke_path("M318 478Q336 484 352 480", sh, 3),
        stroke_path("M282 478Q264 484 248 480", sh, 3),
        stroke_path("M330 1068Q343 1076 356 1068", sh, 3),
        stroke_path("M270 1068Q257 1076 244 1068", sh, 3),
        ellipse(300, 700, 3.5, 5, fill=sh),
    ]
    return out


def doll(look):
    """The doll body of one look ("light" or "deep"), on the doll canvas."""
    skin = SKIN[look]
    line_c = darker(skin, 0.38)
    parts = body_parts(skin)
    return [outlined(parts, line_c, 4), *body_details(skin), *face_details(look, skin),
            *underwear("pink" if look == "light" else "mint")]
