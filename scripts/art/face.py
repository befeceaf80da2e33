"""Face items: eyes, brows, smiles (mouths). Drawn on the doll canvas over the bare face."""
from body import BROW_Y, EYE_R, MOUTH, CX
from svgkit import (circle, clipped, darker, ellipse, g, lighter, linear_gradient, mirror_group,
                    path, rounded_star, stroke_path, n)

INK = "#3b2430"


def _iris(cx, cy, top, bottom, rx=25, ry=31, star=False):
    defs, paint = linear_gradient([(0, top), (1, bottom)])
    out = [defs,
           ellipse(cx, cy, rx + 4, ry + 4, fill="#ffffff"),
           ellipse(cx, cy, rx, ry, fill=paint, stroke=INK, stroke_width="3"),
           ellipse(cx, cy + 4, rx * 0.5, ry * 0.52, fill=darker(top, 0.55)),
           ellipse(cx, cy + ry * 0.55, rx * 0.62, ry * 0.22, fill=lighter(bottom, 0.35),
                   opacity="0.6")]
    if star:
        out.append(path(rounded_star(cx - 8, cy - 12, 11, 4.5, count=4, rot=-90),
                        fill="#ffffff"))
    else:
        out.append(ellipse(cx - 8, cy - 12, 8, 9.5, fill="#ffffff"))
    out.append(circle(cx + 9, cy + 10, 4, fill="#ffffff"))
    return out


def _lid(cx, cy, lashes=1, weight=7, lower=False):
    """Upper lid line of a right-side eye (outer corner at +x)."""
    out = [stroke_path(f"M{n(cx - 31)} {n(cy - 14)}Q{n(cx - 4)} {n(cy - 44)} {n(cx + 32)} "
                       f"{n(cy - 20)}", INK, weight)]
    for i in range(lashes):
        a = cy - 22 + i * 9
        out.append(stroke_path(f"M{n(cx + 28)} {n(a)}Q{n(cx + 40)} {n(a - 4)} {n(cx + 44)} "
                               f"{n(a - 12)}", INK, 4.5))
    if lower:
        out.append(stroke_path(f"M{n(cx - 10)} {n(cy + 38)}Q{n(cx + 6)} {n(cy + 40)} "
                               f"{n(cx + 18)} {n(cy + 34)}", INK, 3, opacity="0.7"))
    return out


def _pair(right):
    """Both eyes from a builder of the right eye (the left one is its mirror image)."""
    return [g(right()), mirror_group(right(), CX)]


def eyes_items():
    ex, ey = EYE_R

    def round_eye(top, bottom, lashes=1, star=False, lower=False, weight=7):
        return lambda: _iris(ex, ey, top, bottom, star=star) + _lid(ex, ey, lashes, weight,
                                                                    lower)

    def wink_closed():
        return [stroke_path(f"M{n(ex - 26)} {n(ey - 14)}L{n(ex + 22)} {n(ey)}L{n(ex - 26)} "
                            f"{n(ey + 14)}", INK, 8),
                path(rounded_star(ex + 44, ey - 40, 12, 5, count=4), fill="#ffcf4a")]

    hazel = round_eye("#6b5a2a", "#b8a25a", lashes=2)
    return [
        ("eyes_01", _pair(round_eye("#6d3f25", "#c0814f", lashes=1))),
        ("eyes_02", _pair(round_eye("#2459b8", "#7fc8ff", lashes=2, star=True))),
        ("eyes_03", _pair(round_eye("#24794a", "#8ede8a", lashes=0, weight=5))),
        # Four pairs: the colour picker knows the eye items by their names "eyes 1" to
        # "eyes 4" (it leaves the colour it was tinting when eyes go on).
        ("eyes_04", [g(wink_closed()), mirror_group(hazel(), CX)]),
    ]


def brows_items():
    bx, by = 2 * CX - 238, BROW_Y  # right brow centre

    def arch(colour, width=8, lift=10, dy=0, tilt=0):
        def right():
            return [stroke_path(f"M{n(bx - 26)} {n(by + dy + 4 - tilt)}Q{n(bx)} "
                                f"{n(by + dy - lift)} {n(bx + 28)} {n(by + dy + 4 + tilt)}",
                                colour, width)]
        return right

    def leaf(colour):
        def right():
            return [path(f"M{n(bx - 28)} {n(by + 6)}Q{n(bx - 4)} {n(by - 16)} {n(bx + 30)} "
                         f"{n(by + 2)}Q{n(bx)} {n(by - 2)} {n(bx - 28)} {n(by + 6)}Z",
                         fill=colour, stroke=colour, stroke_width="4", stroke_linejoin="round")]
        return right

    def dots(colour):
        def right():
            return [ellipse(bx - 6, by - 2, 14, 8, fill=colour, rot=-8)]
        return right

    return [
        ("brows_01", _pair(arch("#7a4a32"))),
        ("brows_02", _pair(leaf("#3b2620"))),
        ("brows_03", _pair(arch("#c9973f", width=6, lift=16, dy=-6))),
        ("brows_04", _pair(arch("#a0452e", width=7, lift=4, tilt=-8))),
        ("brows_05", _pair(dots("#9b5a4c"))),
    ]


def smiles_items():
    mx, my = MOUTH
    red = "#a8323e"
    lip_ink = "#8a2f3a"

    def open_smile():
        shape = path(f"M{n(mx - 24)} {n(my - 8)}Q{n(mx)} {n(my - 4)} {n(mx + 24)} {n(my - 8)}"
                     f"Q{n(mx + 20)} {n(my + 24)} {n(mx)} {n(my + 25)}Q{n(mx - 20)} {n(my + 24)} "
                     f"{n(mx - 24)} {n(my - 8)}Z", fill=red, stroke=lip_ink, stroke_width="3",
                     stroke_linejoin="round")
        inside = [ellipse(mx, my + 22, 15, 10, fill="#ff8a9a"),
                  path(f"M{n(mx - 24)} {n(my - 10)}L{n(mx + 24)} {n(my - 10)}L{n(mx + 20)} "
                       f"{n(my - 1)}L{n(mx - 20)} {n(my - 1)}Z", fill="#ffffff")]
        return [shape, clipped([shape], inside), shape.copy(fill="none")]

    def lips():
        upper = path(f"M{n(mx - 26)} {n(my)}Q{n(mx - 14)} {n(my - 14)} {n(mx - 4)} {n(my - 8)}"
                     f"Q{n(mx)} {n(my - 6)} {n(mx + 4)} {n(my - 8)}Q{n(mx + 14)} {n(my - 14)} "
                     f"{n(mx + 26)} {n(my)}Q{n(mx)} {n(my + 4)} {n(mx - 26)} {n(my)}Z",
                     fill="#f0507c", stroke="#b8325a", stroke_width="2.5",
                     stroke_linejoin="round")
        lower = path(f"M{n(mx - 26)} {n(my)}Q{n(mx)} {n(my + 4)} {n(mx + 26)} {n(my)}"
                     f"Q{n(mx + 16)} {n(my + 18)} {n(mx)} {n(my + 18)}Q{n(mx - 16)} "
                     f"{n(my + 18)} {n(mx - 26)} {n(my)}Z", fill="#ff6f96", stroke="#b8325a",
                     stroke_width="2.5", stroke_linejoin="round")
        return [upper, lower, ellipse(mx + 8, my + 10, 6, 3, fill="#ffffff", opacity="0.8")]

    def tongue():
        return [path(f"M{n(mx + 2)} {n(my + 2)}Q{n(mx + 4)} {n(my + 22)} {n(mx + 14)} {n(my + 20)}"
                     f"Q{n(mx + 22)} {n(my + 18)} {n(mx + 18)} {n(my + 1)}Z", fill="#ff7d93",
                     stroke=lip_ink, stroke_width="3", stroke_linejoin="round"),
                stroke_path(f"M{n(mx - 22)} {n(my - 6)}Q{n(mx)} {n(my + 12)} {n(mx + 24)} "
                            f"{n(my - 6)}", lip_ink, 5.5)]

    return [
        ("smile_01", [stroke_path(f"M{n(mx - 20)} {n(my - 6)}Q{n(mx)} {n(my + 14)} {n(mx + 20)} "
                                  f"{n(my - 6)}", lip_ink, 5.5)]),
        ("smile_02", open_smile()),
        ("smile_03", [stroke_path(f"M{n(mx - 22)} {n(my - 4)}Q{n(mx - 11)} {n(my + 12)} {n(mx)} "
                                  f"{n(my - 2)}Q{n(mx + 11)} {n(my + 12)} {n(mx + 22)} "
                                  f"{n(my - 4)}", lip_ink, 5)]),
        ("smile_04", [ellipse(mx, my + 4, 10, 12, fill=red, stroke=lip_ink, stroke_width="3"),
                      ellipse(mx, my + 9, 6, 5, fill="#ff8a9a")]),
        ("smile_05", lips()),
        ("smile_06", tongue()),
    ]
