"""Clothes on the doll canvas: dresses, shirts, skirts, shorts, trousers, leggings, shoes."""
from body import (ARM_L, ARM_R, ARM_W, CX, FOOT_L, FOOT_R, LEG_L, LEG_R, LEG_W, arm_shapes,
                  leg_shapes, torso_x)
from svgkit import (P, circle, clipped, darker, ellipse, g, heart, lighter, line, mirror_group,
                    mirror_pts, n, outlined, path, poly, rect, rounded_star, smooth, stroke_path,
                    sub_line, symmetric, tube)

# ------------------------------------------------------------------ helpers


def side(y0, y1, ex, step=30):
    ys = list(range(int(y0), int(y1), step)) + [y1]
    return [(CX + torso_x(y) + ex, y) for y in ys]


def garment(parts, fill, pattern=(), details=(), lw=4, line_c=None):
    parts = [p for p in parts]
    out = [outlined(parts, line_c or darker(fill, 0.4), lw)]
    if pattern:
        out.append(clipped(parts, list(pattern)))
    out += list(details)
    return out


def stripes(y0, y1, step, thick, colour, x0=0, x1=600, opacity=None):
    return [rect(x0, y, x1 - x0, thick, fill=colour, opacity=opacity)
            for y in range(int(y0), int(y1), step)]


def vstripes(x0, x1, step, thick, colour, y0=0, y1=1400, opacity=None):
    return [rect(x, y0, thick, y1 - y0, fill=colour, opacity=opacity)
            for x in range(int(x0), int(x1), step)]


def dots(x0, y0, x1, y1, step, r, colour, opacity=None):
    out = []
    row = 0
    for y in range(int(y0), int(y1), step):
        off = (step // 2) if row % 2 else 0
        for x in range(int(x0) + off, int(x1), step):
            out.append(circle(x, y, r, fill=colour, opacity=opacity))
        row += 1
    return out


def bodice(neck, hem_y, ex=6, hem_flare=4, shoulder=True):
    """Right half of a top, from the neckline at the axis down to the hem at the axis."""
    pts = list(neck)
    if shoulder:
        pts += [(366, 464), (392, 474), (407 + ex - 6, 496)]
    pts += side(530, hem_y, ex)
    pts += [(CX + torso_x(hem_y) + ex + hem_flare, hem_y + 4), (CX + 40, hem_y + 10),
            (CX, hem_y + 10)]
    return pts


CREW = [(300, 480), (318, 476), (334, 466), (342, 456)]
SCOOP = [(300, 510), (326, 504), (344, 486), (350, 462)]
VNECK = [(300, 530), (322, 500), (340, 470), (344, 456)]


def sleeves(fill, t1, ex=12, puff=0):
    out = arm_shapes(fill, 0.0, t1, extra=ex)
    if puff:
        for (x, y) in ((ARM_R[0][0] + 10, ARM_R[0][1] + 14), (ARM_L[0][0] - 10, ARM_L[0][1] + 14)):
            out.append(ellipse(x, y, 34 + puff, 36 + puff, fill=fill))
    return out


def cuffs(colour, t, width=14, ex=14):
    out = []
    for arm in (ARM_R, ARM_L):
        pts, ws = sub_line(arm, ARM_W, max(0, t - 0.05), t)
        out.append(path(tube(pts, [w + ex for w in ws]), fill=colour))
    return out


def skirt_shape(hem_y, hem_half, waist_y=700, ex=6, wave=0, waves=6, hip_y=None):
    """A skirt from the waist down to a hem; `wave` px of scallops at the hem."""
    wx = CX + torso_x(waist_y) + ex
    hip_y = hip_y or (waist_y + 90)
    # near the hands (y 760..830) the skirt stays inside them
    hx = min(404.0, max(CX + torso_x(hip_y) + ex + 6, wx + (CX + hem_half - wx) * 0.35))
    d = f"M{P(600 - wx, waist_y)}L{P(wx, waist_y)}"
    d += f"C{P(wx + 8, waist_y + 40)} {P(hx, hip_y - 30)} {P(hx, hip_y)}"
    d += f"C{P(hx + 4, hip_y + 50)} {P(CX + hem_half - 10, hem_y - 60)} {P(CX + hem_half, hem_y)}"
    if wave:
        span = 2 * hem_half / waves
        for i in range(waves):
            xa = CX + hem_half - i * span
            xb = xa - span
            d += f"Q{P((xa + xb) / 2, hem_y + 10 + wave)} {P(xb, hem_y)}"
    else:
        d += f"Q{P(CX, hem_y + 26)} {P(CX - hem_half, hem_y)}"
    d += f"C{P(600 - CX - hem_half + 10, hem_y - 60)} {P(600 - hx - 4, hip_y + 50)} {P(600 - hx, hip_y)}"
    d += f"C{P(600 - hx, hip_y - 30)} {P(600 - wx - 8, waist_y + 40)} {P(600 - wx, waist_y)}Z"
    return d


def pants(fill, t1, ex=14, flare=0, waist_y=700, cap="flat"):
    """Hips and two leg tubes down to fraction t1 of the leg."""
    hip_right = [(300, waist_y), (CX + torso_x(waist_y) + ex - 2, waist_y),
                 (CX + torso_x(750) + ex, 750), (CX + 88 + ex, 800), (CX + 80 + ex, 840),
                 (340, 868), (300, 874)]
    hips = path(smooth(symmetric(hip_right), tension=0.5), fill=fill)
    return [hips] + leg_shapes(fill, 0.0, t1, extra=ex, flare=flare, cap=cap, outward=True)


def inseams(fill, t1, ex):
    """Lines down the inner side of both legs of pants(fill, t1, ex), from the crotch."""
    out = []
    for leg, sgn in ((LEG_R, 1), (LEG_L, -1)):
        pts, ws = sub_line(leg, LEG_W, 0.14, t1)
        inner = [(x + sgn * (ex / 2 - 1) - sgn * (w + ex + 2) / 2, y) for (x, y), w in zip(pts, ws)]
        d = f"M300 868Q{P(inner[0][0], inner[0][1] - 4)} {P(*inner[0])}" + "".join(
            f"L{P(x, y)}" for x, y in inner[1:])
        out.append(stroke_path(d, darker(fill, 0.4), 4))
    return out


def leg_point(leg, t):
    pts, ws = sub_line(leg, LEG_W, t, min(1.0, t + 0.001))
    return pts[0], ws[0]


def hem_bands(colour, t, ex, height_t=0.03):
    """Cuffs at fraction t of the legs of trousers made with pants(..., ex - 2)."""
    out = []
    for leg, sgn in ((LEG_R, 1), (LEG_L, -1)):
        pts, ws = sub_line(leg, LEG_W, t - height_t, t)
        pts = [(x + sgn * (ex / 2 - 2), y) for x, y in pts]
        out.append(path(tube(pts, [w + ex for w in ws]), fill=colour))
    return out


def waistband(y, height, ex, colour):
    x0 = CX - torso_x(y) - ex
    x1 = CX + torso_x(y) + ex
    return path(poly([(x0, y), (x1, y), (x1 + 2, y + height), (x0 - 2, y + height)]),
                fill=colour)


# ------------------------------------------------------------------ shirts


def shirt_tee():
    c = "#8fd0ff"
    parts = sleeves(c, 0.28) + [path(smooth(symmetric(bodice(CREW, 792)), tension=0.5), fill=c)]
    det = [stroke_path("M318 476Q300 486 282 476", darker(c, 0.4), 3),
           path(heart(300, 600, 70), fill="#ff7fae", stroke="#d2497f", stroke_width="4"),
           ellipse(286, 588, 8, 5, fill="#ffffff", opacity="0.7", rot=-30)]
    return garment(parts, c, details=det)


def shirt_stripes():
    c = "#ffffff"
    navy = "#3c5aa8"
    parts = sleeves(c, 0.94) + [path(smooth(symmetric(bodice(
        [(300, 470), (330, 468), (350, 462)], 790)), tension=0.5), fill=c)]
    pat = stripes(470, 820, 36, 16, navy)
    return garment(parts, c, pattern=pat, line_c=darker(navy, 0.3),
                   details=cuffs(navy, 0.94))


def shirt_hoodie():
    c = "#c5a3ff"
    body = path(smooth(symmetric(bodice(CREW, 800, ex=10)), tension=0.5), fill=c)
    hood = path("M244 470Q246 430 300 432Q354 430 356 470Q330 500 300 500Q270 500 244 470Z",
                fill=lighter(c, 0.2))
    parts = sleeves(c, 0.92, ex=16) + [body]
    pocket = path("M240 700L360 700L380 770L220 770Z", fill=darker(c, 0.1),
                  stroke=darker(c, 0.4), stroke_width="3", stroke_linejoin="round")
    det = [hood.copy(stroke=darker(c, 0.4), stroke_width="3"), pocket,
           stroke_path("M288 494L284 560", "#ffffff", 4), stroke_path("M312 494L316 560",
                                                                    "#ffffff", 4),
           circle(284, 562, 5, fill="#ffffff"), circle(316, 562, 5, fill="#ffffff"),
           *cuffs(darker(c, 0.12), 0.92, ex=16),
           waistband(780, 20, 12, darker(c, 0.12))]
    return garment(parts, c, details=det)


def shirt_blouse():
    c = "#ffe066"
    parts = sleeves(c, 0.2, ex=14, puff=8) + [
        path(smooth(symmetric(bodice(CREW, 790)), tension=0.5), fill=c)]
    collar = [path("M300 478Q270 470 262 458Q250 490 272 504Q292 506 300 482Z", fill="#ffffff",
                   stroke=darker(c, 0.45), stroke_width="3", stroke_linejoin="round"),
              path("M300 478Q330 470 338 458Q350 490 328 504Q308 506 300 482Z", fill="#ffffff",
                   stroke=darker(c, 0.45), stroke_width="3", stroke_linejoin="round")]
    buttons = [circle(300, y, 6, fill="#ff9f43", stroke=darker("#ff9f43", 0.4),
                      stroke_width="2") for y in (540, 600, 660, 720)]
    ruffle = [stroke_path(f"M{n(x)} 790Q{n(x + 10)} 800 {n(x + 20)} 790", darker(c, 0.3), 3)
              for x in range(216, 380, 20)]
    return garment(parts, c, details=collar + buttons + ruffle)


def shirt_tank():
    c = "#ff8a7a"
    top = [(300, 500), (318, 496), (336, 478), (346, 462), (362, 462), (370, 486),
           (392, 504)] + side(530, 650, 6) + [(CX + torso_x(650) + 8, 654), (300, 660)]
    parts = [path(smooth(symmetric(top), tension=0.5), fill=c)]
    det = [path(rounded_star(300, 580, 34, 15), fill="#fff3a0", stroke="#e0a82e",
                stroke_width="3"),
           stroke_path("M232 652Q300 664 368 652", darker(c, 0.25), 3)]
    return garment(parts, c, details=det)


# ------------------------------------------------------------------ dresses


def dress_sun():
    c = "#ffd24d"
    top = [(300, 520), (340, 510), (372, 504), (400, 514)] + side(540, 704, 6) + [(300, 704)]
    straps = [stroke_path("M372 508L350 462", c, 12), stroke_path("M228 508L250 462", c, 12)]
    skirt = path(skirt_shape(1050, 176), fill=c)
    parts = straps + [path(smooth(symmetric(top), tension=0.4), fill=c), skirt]
    flowers = []
    for i, (x, y) in enumerate([(240, 600), (350, 560), (300, 660), (200, 800), (330, 780),
                                (410, 870), (260, 900), (160, 960), (370, 980), (450, 1010),
                                (290, 1020), (220, 1040), (420, 760), (180, 880)]):
        flowers += [circle(x + dx, y + dy, 8, fill="#ffffff") for dx, dy in
                    ((0, -9), (9, 0), (0, 9), (-9, 0))]
        flowers.append(circle(x, y, 6, fill="#ff9f43"))
    sash = [path("M234 690L366 690L368 716L232 716Z", fill="#ff7fae"),
            path("M300 703L270 684L270 722Z", fill="#ff7fae", stroke="#c54a7d",
                 stroke_width="3", stroke_linejoin="round"),
            path("M300 703L330 684L330 722Z", fill="#ff7fae", stroke="#c54a7d",
                 stroke_width="3", stroke_linejoin="round"),
            circle(300, 703, 8, fill="#ff9ec4", stroke="#c54a7d", stroke_width="3")]
    return garment(parts, c, pattern=flowers, details=sash)


def dress_gown():
    c = "#ff9ed0"
    top = [(300, 520), (340, 508), (380, 500), (404, 512)] + side(540, 704, 6) + [(300, 704)]
    skirt = path(skirt_shape(1340, 250, wave=14, waves=8, hip_y=790), fill=c)
    over = path(skirt_shape(1150, 205, wave=20, waves=6, hip_y=790), fill=lighter(c, 0.35))
    puffs = sleeves(lighter(c, 0.25), 0.12, ex=12, puff=12)
    parts = puffs + [path(smooth(symmetric(top), tension=0.4), fill=c), skirt]
    gems = [path(rounded_star(x, y, 10, 4, count=4), fill="#ffffff", opacity="0.9")
            for x, y in ((200, 1200), (300, 1260), (400, 1210), (150, 1290), (450, 1290),
                         (260, 860), (340, 900), (240, 1000), (360, 1040))]
    det = [outlined([over], darker(c, 0.4), 3),
           waistband(696, 16, 8, "#ffd84a"),
           path(heart(300, 600, 40), fill="#ffd84a", stroke="#c9962a", stroke_width="3"),
           *gems]
    return garment(parts, c, details=det)


def dress_dots():
    c = "#ff5a6e"
    body = path(smooth(symmetric(bodice(CREW, 704, hem_flare=0)), tension=0.5), fill=c)
    skirt = path(skirt_shape(960, 150), fill=c)
    parts = sleeves(c, 0.24) + [body, skirt]
    pat = dots(130, 470, 480, 1000, 44, 9, "#ffffff")
    collar = [path("M300 478Q270 470 262 458Q250 490 272 504Q292 506 300 482Z", fill="#ffffff",
                   stroke=darker(c, 0.45), stroke_width="3", stroke_linejoin="round"),
              path("M300 478Q330 470 338 458Q350 490 328 504Q308 506 300 482Z", fill="#ffffff",
                   stroke=darker(c, 0.45), stroke_width="3", stroke_linejoin="round")]
    return garment(parts, c, pattern=pat, details=collar)


def dress_sailor():
    c = "#ffffff"
    navy = "#33498f"
    body = path(smooth(symmetric(bodice(VNECK, 704, hem_flare=0)), tension=0.5), fill=c)
    skirt = path(skirt_shape(1000, 160), fill=navy)
    parts = sleeves(c, 0.26) + [body, skirt]
    collar = path("M262 456L300 540L338 456L392 480L380 540L330 560L300 600L270 560L220 540"
                  "L208 480Z", fill=navy, stroke=darker(navy, 0.3), stroke_width="3",
                  stroke_linejoin="round")
    trim = [stroke_path("M222 492L268 540L300 580L332 540L378 492", "#ffffff", 4)]
    tie = [path("M300 560L276 600L300 612L324 600Z", fill="#ff4d5e", stroke="#b3263a",
                stroke_width="3", stroke_linejoin="round")]
    pleats = [stroke_path(f"M{n(300 + dx * 0.35)} 720L{n(300 + dx)} 1000", lighter(navy, 0.25), 3)
              for dx in (-120, -80, -40, 0, 40, 80, 120)]
    return garment(parts, c, line_c=darker(navy, 0.25),
                   details=[*cuffs(navy, 0.26), collar, *trim, *tie,
                            clipped([skirt], pleats)])


def dress_party():
    c = "#7fe0c8"
    top = [(300, 506), (316, 470), (334, 452), (350, 462), (372, 500), (396, 516)] + \
        side(540, 704, 6) + [(300, 704)]
    tiers = [path(skirt_shape(y, w, wave=10, waves=w // 30, hip_y=790), fill=col)
             for y, w, col in ((1080, 190, darker(c, 0.08)), (980, 160, c),
                               (880, 130, lighter(c, 0.2)))]
    parts = [path(smooth(symmetric(top), tension=0.5), fill=c), tiers[0]]
    det = [outlined([tiers[1]], darker(c, 0.4), 3), outlined([tiers[2]], darker(c, 0.4), 3),
           waistband(692, 16, 8, "#ffffff"),
           *[path(rounded_star(x, y, 9, 4, count=4), fill="#ffffff")
             for x, y in ((230, 1040), (380, 1050), (300, 940), (200, 930), (400, 940),
                          (260, 820), (345, 840))]]
    return garment(parts, c, details=det)


# ------------------------------------------------------------------ skirts


def skirt_pleated():
    c = "#ff8fb8"
    sk = path(skirt_shape(930, 130, waist_y=694), fill=c)
    pat = vstripes(150, 460, 40, 10, lighter(c, 0.4), opacity="0.8") + \
        stripes(700, 940, 60, 8, darker(c, 0.15), opacity="0.7")
    pleats = [stroke_path(f"M{n(300 + dx * 0.45)} 714L{n(300 + dx)} 930", darker(c, 0.3), 3)
              for dx in (-100, -50, 0, 50, 100)]
    return garment([sk], c, pattern=pat, details=[waistband(694, 18, 6, darker(c, 0.12)),
                                                  clipped([sk], pleats)])


def skirt_tutu():
    c = "#d5b8ff"
    layers = [path(skirt_shape(y, w, waist_y=694, wave=10, waves=9, hip_y=760),
                   fill=col, opacity="0.85")
              for y, w, col in ((900, 200, c), (880, 180, lighter(c, 0.3)),
                                (860, 160, lighter(c, 0.5)))]
    det = [waistband(692, 20, 6, "#ff9ec4"),
           *[path(rounded_star(x, y, 8, 3.5, count=4), fill="#ffffff")
             for x, y in ((220, 820), (300, 850), (380, 820), (150, 880), (450, 880))]]
    return [outlined(layers[:1], darker(c, 0.35), 3), layers[1], layers[2].copy(
        stroke=darker(c, 0.25), stroke_width="2"), *det]


def skirt_maxi():
    c = "#4fc1b8"
    sk = path(skirt_shape(1290, 190, waist_y=694, wave=8, waves=8), fill=c)
    border = []
    for x in range(120, 500, 46):
        border += [circle(x + dx, 1236 + dy, 9, fill="#ffe066") for dx, dy in
                   ((0, -10), (10, 0), (0, 10), (-10, 0))]
        border.append(circle(x, 1236, 6, fill="#ff7b6b"))
    pat = [rect(0, 1200, 600, 110, fill=darker(c, 0.15))] + border + \
        [stroke_path(f"M{n(300 + dx * 0.3)} 720Q{n(300 + dx * 0.8)} 1000 {n(300 + dx)} 1190",
                     darker(c, 0.25), 3) for dx in (-140, -70, 0, 70, 140)]
    return garment([sk], c, pattern=pat, details=[waistband(694, 18, 6, darker(c, 0.2))])


def skirt_denim():
    c = "#5b8fd6"
    sk = path(skirt_shape(920, 112, waist_y=694, hip_y=780), fill=c)
    st = lighter(c, 0.5)
    det = [waistband(694, 22, 6, darker(c, 0.1)),
           stroke_path("M232 740Q250 770 282 764", st, 3, stroke_dasharray="6 5"),
           stroke_path("M368 740Q350 770 318 764", st, 3, stroke_dasharray="6 5"),
           stroke_path("M300 716L300 900", darker(c, 0.35), 3),
           stroke_path("M308 720L308 860", st, 2.5, stroke_dasharray="6 5"),
           circle(300, 705, 6, fill="#ffd24d", stroke="#b38a1e", stroke_width="2"),
           clipped([sk], [rect(0, 900, 600, 40, fill=darker(c, 0.15)),
                          stroke_path("M150 896L450 896", st, 2.5, stroke_dasharray="6 5")])]
    return garment([sk], c, details=det)


# ------------------------------------------------------------------ shorts


def shorts_denim():
    c = "#6f9fe0"
    parts = pants(c, 0.26, ex=16)
    st = lighter(c, 0.5)
    det = [*hem_bands(lighter(c, 0.25), 0.26, 20, height_t=0.05),
           waistband(700, 20, 14, darker(c, 0.1)),
           stroke_path("M300 722L300 850", darker(c, 0.35), 3),
           stroke_path("M236 740Q250 770 280 766", st, 3, stroke_dasharray="6 5"),
           stroke_path("M364 740Q350 770 320 766", st, 3, stroke_dasharray="6 5"),
           circle(300, 710, 6, fill="#ffd24d", stroke="#b38a1e", stroke_width="2")]
    det = inseams(c, 0.26, 16) + det
    return garment(parts, c, details=det)


def shorts_sport():
    c = "#ff5a5f"
    parts = pants(c, 0.3, ex=22)
    pat = []
    for leg, sgn in ((LEG_R, 1), (LEG_L, -1)):
        (x, y), w = leg_point(leg, 0.0)
        pat += [stroke_path(f"M{n(300 + sgn * 96)} 720L{n(300 + sgn * 100)} 960", "#ffffff", 8),
                stroke_path(f"M{n(300 + sgn * 82)} 720L{n(300 + sgn * 86)} 960", "#ffffff", 4)]
    det = [waistband(700, 20, 20, "#ffffff"),
           stroke_path("M292 712L286 750", "#ffffff", 3), stroke_path("M308 712L314 750",
                                                                      "#ffffff", 3)]
    det = inseams(c, 0.3, 22) + det
    return garment(parts, c, pattern=pat, details=det)


def shorts_paperbag():
    c = "#e8c89a"
    parts = pants(c, 0.28, ex=24, waist_y=680)
    det = [path(poly([(220, 664), (380, 664), (378, 684), (222, 684)]), fill=c,
                stroke=darker(c, 0.4), stroke_width="3", stroke_linejoin="round"),
           waistband(700, 22, 16, "#8a5a3c"),
           rect(288, 698, 24, 26, rx=4, fill="none", stroke="#ffd24d", stroke_width="4"),
           stroke_path("M300 730L300 850", darker(c, 0.35), 3)]
    det = inseams(c, 0.28, 24) + det
    return garment(parts, c, details=det)


def shorts_bloomers():
    c = "#ffb3d1"
    parts = pants(c, 0.24, ex=30, cap="flat")
    pat = dots(150, 700, 460, 960, 34, 6, "#ffffff")
    det = []
    for leg in (LEG_R, LEG_L):
        sgn = 1 if leg is LEG_R else -1
        pts, ws = sub_line(leg, LEG_W, 0.2, 0.26)
        pts = [(x + sgn * 13, y) for x, y in pts]
        det.append(path(tube(pts, [w + 24 for w in ws]), fill="#ffffff",
                        stroke=darker(c, 0.4), stroke_width="3"))
    det.append(waistband(700, 18, 24, "#ffffff"))
    det = inseams(c, 0.24, 30) + det
    return garment(parts, c, pattern=pat, details=det)


# ------------------------------------------------------------------ trousers


def trousers_jeans():
    c = "#4a78c8"
    parts = pants(c, 0.99, ex=16)
    st = lighter(c, 0.45)
    det = [waistband(700, 22, 14, darker(c, 0.1)),
           stroke_path("M300 724L300 860", darker(c, 0.35), 3),
           stroke_path("M236 740Q250 772 282 768", st, 3, stroke_dasharray="6 5"),
           stroke_path("M364 740Q350 772 318 768", st, 3, stroke_dasharray="6 5"),
           stroke_path("M352 880L350 1290", st, 2.5, stroke_dasharray="6 5"),
           stroke_path("M248 880L250 1290", st, 2.5, stroke_dasharray="6 5"),
           *hem_bands(darker(c, 0.12), 0.99, 18, height_t=0.04),
           circle(300, 711, 6, fill="#ffd24d", stroke="#b38a1e", stroke_width="2")]
    det = inseams(c, 0.99, 16) + det
    return garment(parts, c, details=det)


def trousers_wide():
    c = "#ff9ec4"
    parts = pants(c, 0.99, ex=26, flare=60)
    det = [waistband(700, 22, 20, darker(c, 0.12)),
           stroke_path("M350 900L366 1290", darker(c, 0.25), 3),
           stroke_path("M250 900L234 1290", darker(c, 0.25), 3)]
    return garment(parts, c, details=det)


def trousers_cargo():
    c = "#8fae5a"
    parts = pants(c, 0.96, ex=22)
    pock = darker(c, 0.12)
    det = [waistband(700, 22, 20, darker(c, 0.15)),
           rect(368, 930, 48, 70, rx=6, fill=pock, stroke=darker(c, 0.45), stroke_width="3"),
           rect(184, 930, 48, 70, rx=6, fill=pock, stroke=darker(c, 0.45), stroke_width="3"),
           rect(366, 926, 52, 18, rx=4, fill=c, stroke=darker(c, 0.45), stroke_width="3"),
           rect(182, 926, 52, 18, rx=4, fill=c, stroke=darker(c, 0.45), stroke_width="3"),
           *hem_bands(darker(c, 0.2), 0.96, 26, height_t=0.05),
           stroke_path("M300 724L300 860", darker(c, 0.35), 3)]
    det = inseams(c, 0.96, 22) + det
    return garment(parts, c, details=det)


def trousers_check():
    c = "#ffd36b"
    parts = pants(c, 0.99, ex=18)
    pat = stripes(700, 1320, 48, 14, "#c0703a", opacity="0.45") + \
        vstripes(180, 430, 40, 12, "#c0703a", opacity="0.45")
    det = [waistband(700, 22, 16, "#8a5a3c"),
           stroke_path("M300 724L300 860", darker(c, 0.35), 3)]
    det = inseams(c, 0.99, 18) + det
    return garment(parts, c, pattern=pat, details=det)


# ------------------------------------------------------------------ leggings


def legging_parts(fill):
    return pants(fill, 0.985, ex=6, waist_y=720)


def leggings_plain():
    c = "#3a3350"
    parts = legging_parts(c)
    det = [stroke_path("M362 900Q366 1080 358 1270", "#ffffff", 6, opacity="0.15"),
           stroke_path("M238 900Q234 1080 242 1270", "#ffffff", 6, opacity="0.15")]
    return garment(parts, c, details=det, line_c="#1f1a2e")


def leggings_stripes():
    c = "#ffffff"
    parts = legging_parts(c)
    return garment(parts, c, pattern=stripes(720, 1310, 40, 20, "#ff7fae"),
                   line_c=darker("#ff7fae", 0.35))


def leggings_dots():
    c = "#3b4f99"
    parts = legging_parts(c)
    return garment(parts, c, pattern=dots(190, 730, 420, 1310, 36, 7, "#ffe066"))


def leggings_rainbow():
    c = "#ff6b6b"
    parts = legging_parts(c)
    cols = ["#ff6b6b", "#ffa94d", "#ffe066", "#69db7c", "#4dabf7", "#9775fa"]
    pat = [rect(0, 720 + i * 34, 600, 34, fill=cols[i % len(cols)]) for i in range(18)]
    return garment(parts, c, pattern=pat, line_c="#6a3a5a")


def leggings_stars():
    c = "#8a5fd0"
    parts = legging_parts(c)
    pat = []
    row = 0
    for y in range(740, 1310, 56):
        for x in range(200 + (28 if row % 2 else 0), 420, 56):
            pat.append(path(rounded_star(x, y, 12, 5), fill="#fff3a0"))
        row += 1
    return garment(parts, c, pattern=pat)


# ------------------------------------------------------------------ shoes


def _foot_shape(fx, fy, top=1290, half=40, toe=1374, heel=1360):
    return smooth([(fx - half + 12, top), (fx + half - 14, top), (fx + half, top + 30),
                   (fx + half + 2, heel), (fx + half - 6, toe), (fx - half + 6, toe),
                   (fx - half - 2, heel), (fx - half, top + 30)], tension=0.8)


def pair(builder):
    """A pair of shoes from a builder of the right shoe (the left one is its mirror image)."""
    return [g(builder(*FOOT_R)), mirror_group(builder(*FOOT_R), CX)]


def shoes_sneakers():
    def one(fx, fy):
        c = "#ffffff"
        body = path(_foot_shape(fx, fy, top=1288), fill=c)
        sole = path(f"M{P(fx - 42, 1352)}L{P(fx + 44, 1352)}Q{P(fx + 46, 1376)} {P(fx + 30, 1378)}"
                    f"L{P(fx - 30, 1378)}Q{P(fx - 46, 1376)} {P(fx - 42, 1352)}Z", fill="#ff7fae")
        laces = [stroke_path(f"M{P(fx - 16, y)}L{P(fx + 16, y + 6)}", "#ff7fae", 4)
                 for y in (1304, 1318, 1332)]
        toe = path(f"M{P(fx - 30, 1352)}Q{P(fx, 1330)} {P(fx + 34, 1352)}Z", fill="#ffd6e6")
        return [outlined([body, sole], "#9a6a88", 4), toe, *laces]
    return pair(one)


def shoes_maryjanes():
    def one(fx, fy):
        c = "#e8384f"
        body = path(_foot_shape(fx, fy, top=1318, half=38, toe=1372), fill=c)
        strap = stroke_path(f"M{P(fx - 30, 1314)}L{P(fx + 30, 1300)}", c, 9)
        shine = ellipse(fx + 14, 1346, 10, 5, fill="#ffffff", opacity="0.6", rot=-15)
        return [outlined([body, strap], darker(c, 0.45), 4), shine,
                circle(fx + 26, 1302, 5, fill="#ffd24d", stroke="#b38a1e", stroke_width="2")]
    return pair(one)


def shoes_boots():
    def one(fx, fy):
        c = "#9a5b3a"
        pts, ws = sub_line(LEG_R, LEG_W, 0.56, 1.0)
        shaft = path(tube(pts, [w + 14 for w in ws]), fill=c)
        foot = path(_foot_shape(fx, fy, top=1280, half=42, toe=1376), fill=c)
        cuff = path(tube(*sub_line(LEG_R, LEG_W, 0.56, 0.62), ), fill=c)
        pts2, ws2 = sub_line(LEG_R, LEG_W, 0.555, 0.61)
        cuff = path(tube(pts2, [w + 22 for w in ws2]), fill=lighter(c, 0.25))
        sole = rect(fx - 44, 1366, 88, 12, rx=5, fill=darker(c, 0.4))
        return [outlined([shaft, foot, sole], darker(c, 0.5), 4),
                cuff.copy(stroke=darker(c, 0.5), stroke_width="3"),
                stroke_path(f"M{P(fx - 4, 1120)}L{P(fx - 2, 1330)}", darker(c, 0.25), 3),
                ellipse(fx + 16, 1346, 10, 5, fill="#ffffff", opacity="0.35")]
    return pair(one)


def shoes_sandals():
    def one(fx, fy):
        c = "#f7b267"
        sole = path(f"M{P(fx - 40, 1356)}L{P(fx + 42, 1356)}Q{P(fx + 44, 1376)} {P(fx + 30, 1378)}"
                    f"L{P(fx - 30, 1378)}Q{P(fx - 44, 1376)} {P(fx - 40, 1356)}Z", fill=c)
        straps = [stroke_path(f"M{P(fx - 32, 1340)}Q{P(fx, 1326)} {P(fx + 34, 1340)}", c, 10),
                  stroke_path(f"M{P(fx - 20, 1296)}Q{P(fx, 1304)} {P(fx + 20, 1296)}", c, 8)]
        flower = [circle(fx + dx, 1330 + dy, 6, fill="#ffffff") for dx, dy in
                  ((0, -7), (7, 0), (0, 7), (-7, 0))] + [circle(fx, 1330, 4, fill="#ff7fae")]
        return [outlined([sole, *straps], darker(c, 0.45), 3), *flower]
    return pair(one)


def shoes_rainboots():
    def one(fx, fy):
        c = "#ffd23f"
        pts, ws = sub_line(LEG_R, LEG_W, 0.74, 1.0)
        shaft = path(tube(pts, [w + 20 for w in ws]), fill=c)
        foot = path(_foot_shape(fx, fy, top=1280, half=44, toe=1376), fill=c)
        sole = rect(fx - 46, 1364, 92, 14, rx=6, fill="#5a8fd6")
        return [outlined([shaft, foot, sole], darker(c, 0.45), 4),
                ellipse(fx - 10, 1230, 6, 22, fill="#ffffff", opacity="0.5"),
                path(heart(fx + 8, 1300, 26), fill="#ff7fae")]
    return pair(one)


def shoes_flats():
    def one(fx, fy):
        c = "#b79cff"
        body = path(_foot_shape(fx, fy, top=1326, half=38, toe=1372), fill=c)
        bow = [path(f"M{P(fx, 1334)}L{P(fx - 14, 1326)}L{P(fx - 14, 1342)}Z", fill="#ffffff"),
               path(f"M{P(fx, 1334)}L{P(fx + 14, 1326)}L{P(fx + 14, 1342)}Z", fill="#ffffff"),
               circle(fx, 1334, 4, fill="#ff9ec4")]
        sparkles = [path(rounded_star(fx + dx, 1356 + dy, 5, 2, count=4), fill="#ffffff")
                    for dx, dy in ((-20, 0), (22, 4), (4, 10))]
        return [outlined([body], darker(c, 0.45), 4), *bow, *sparkles]
    return pair(one)


# ------------------------------------------------------------------ catalogue


def dresses_items():
    return [("dress_01", dress_sun()), ("dress_02", dress_gown()), ("dress_03", dress_dots()),
            ("dress_04", dress_sailor()), ("dress_05", dress_party())]


def shirts_items():
    return [("shirt_01", shirt_tee()), ("shirt_02", shirt_stripes()),
            ("shirt_03", shirt_hoodie()), ("shirt_04", shirt_blouse()),
            ("shirt_05", shirt_tank())]


def skirts_items():
    return [("skirt_01", skirt_pleated()), ("skirt_02", skirt_tutu()),
            ("skirt_03", skirt_maxi()), ("skirt_04", skirt_denim())]


def shorts_items():
    return [("shorts_01", shorts_denim()), ("shorts_02", shorts_sport()),
            ("shorts_03", shorts_paperbag()), ("shorts_04", shorts_bloomers())]


def trousers_items():
    return [("trousers_01", trousers_jeans()), ("trousers_02", trousers_wide()),
            ("trousers_03", trousers_cargo()), ("trousers_04", trousers_check())]


def leggings_items():
    return [("leggings_01", leggings_plain()), ("leggings_02", leggings_stripes()),
            ("leggings_03", leggings_dots()), ("leggings_04", leggings_rainbow()),
            ("leggings_05", leggings_stars())]


def shoes_items():
    return [("shoes_01", shoes_sneakers()), ("shoes_02", shoes_maryjanes()),
            ("shoes_03", shoes_boots()), ("shoes_04", shoes_sandals()),
            ("shoes_05", shoes_rainboots()), ("shoes_06", shoes_flats())]
