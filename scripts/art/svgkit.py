"""Tiny helpers for writing flat vector pictures as SVG text.

Every shape is an El (tag, attributes, children). Paths are built from point lists, smoothed
with Catmull-Rom splines; `tube` turns a centre line with widths into a limb-like outline;
`outlined` gives a group of shapes one soft outline around their union.
"""
import math

# ---------------------------------------------------------------- numbers and colours


def n(v):
    """A number as short SVG text."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _rgb(hexcol):
    h = hexcol.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, int(round(c)))):02x}" for c in rgb)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def darker(c, t=0.3):
    """Darker and a little warmer, for outlines and shade."""
    return mix(c, "#3a1f3d", t)


def lighter(c, t=0.4):
    return mix(c, "#ffffff", t)


# ---------------------------------------------------------------- elements

_ids = {"prefix": "p", "n": 0}


def begin_ids(prefix):
    _ids["prefix"] = prefix.replace("/", "-")
    _ids["n"] = 0


def new_id(hint="c"):
    _ids["n"] += 1
    return f"{_ids['prefix']}-{hint}{_ids['n']}"


class El:
    def __init__(self, tag, attrs=None, children=None, text=None):
        self.tag = tag
        self.attrs = dict(attrs or {})
        self.children = flatten(children or [])
        self.text = text

    def copy(self, **over):
        a = dict(self.attrs)
        for k, v in over.items():
            k = k.replace("_", "-")
            if v is None:
                a.pop(k, None)
            else:
                a[k] = v
        return El(self.tag, a, [c.copy() if isinstance(c, El) else c for c in self.children],
                  self.text)

    def svg(self, indent=""):
        attrs = "".join(f' {k}="{v}"' for k, v in self.attrs.items())
        if not self.children and self.text is None:
            return f"{indent}<{self.tag}{attrs}/>"
        if self.text is not None:
            return f"{indent}<{self.tag}{attrs}>{self.text}</{self.tag}>"
        inner = "\n".join(c.svg(indent + " ") if isinstance(c, El) else indent + " " + c
                          for c in self.children)
        return f"{indent}<{self.tag}{attrs}>\n{inner}\n{indent}</{self.tag}>"


def _attrs(kw):
    out = {}
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out[k] = n(v) if isinstance(v, float) else v
    return out


def path(d, fill="none", **kw):
    return El("path", _attrs({"d": d, "fill": fill, **kw}))


def circle(cx, cy, r, fill="none", **kw):
    return El("circle", _attrs({"cx": n(cx), "cy": n(cy), "r": n(r), "fill": fill, **kw}))


def ellipse(cx, cy, rx, ry, fill="none", rot=None, **kw):
    tr = None if rot is None else f"rotate({n(rot)} {n(cx)} {n(cy)})"
    return El("ellipse", _attrs({"cx": n(cx), "cy": n(cy), "rx": n(rx), "ry": n(ry),
                                 "fill": fill, "transform": tr, **kw}))


def rect(x, y, w, h, rx=0, fill="none", **kw):
    return El("rect", _attrs({"x": n(x), "y": n(y), "width": n(w), "height": n(h),
                              "rx": n(rx) if rx else None, "fill": fill, **kw}))


def line(x1, y1, x2, y2, stroke="#000", width=4, **kw):
    return El("path", _attrs({"d": f"M{n(x1)} {n(y1)}L{n(x2)} {n(y2)}", "fill": "none",
                              "stroke": stroke, "stroke_width": n(width),
                              "stroke_linecap": "round", **kw}))


def stroke_path(d, stroke, width, **kw):
    return El("path", _attrs({"d": d, "fill": "none", "stroke": stroke,
                              "stroke_width": n(width), "stroke_linecap": "round",
                              "stroke_linejoin": "round", **kw}))


def g(children, **kw):
    return El("g", _attrs(kw), children)


def translate(children, dx, dy):
    return g(children, transform=f"translate({n(dx)} {n(dy)})")


def rotate(children, deg, cx, cy):
    return g(children, transform=f"rotate({n(deg)} {n(cx)} {n(cy)})")


def scale_about(children, s, cx, cy, sy=None):
    sy = s if sy is None else sy
    return g(children, transform=f"translate({n(cx)} {n(cy)}) scale({n(s)} {n(sy)}) "
                                 f"translate({n(-cx)} {n(-cy)})")


def mirror_group(children, cx=300):
    return g(children, transform=f"matrix(-1 0 0 1 {n(2 * cx)} 0)")


def flatten(items):
    out = []
    for it in items:
        if it is None:
            continue
        if isinstance(it, (list, tuple)):
            out.extend(flatten(it))
        else:
            out.append(it)
    return out


def outlined(shapes, color, width=4):
    """The shapes with one outline, `width` px wide, around their union."""
    shapes = flatten(shapes)
    back = []
    for s in shapes:
        fill = s.attrs.get("fill", "none")
        if fill == "none" and "stroke" in s.attrs:
            w = float(s.attrs.get("stroke-width", "1")) + 2 * width
            back.append(s.copy(stroke=color, stroke_width=n(w), opacity=None))
        else:
            back.append(s.copy(fill=color, stroke=color, stroke_width=n(2 * width),
                               stroke_linejoin="round", opacity=None))
    return g([g(back), g(shapes)])


def clipped(clip_shapes, content, hint="mask"):
    """`content` shown only inside the union of `clip_shapes` (which keep their geometry only).

    A mask, not a clipPath: a clip path's shapes are one path to some renderers, so shapes
    drawn in opposite directions would cancel out where they overlap.
    """
    cid = new_id(hint)
    geo = [s.copy(fill="#ffffff", stroke=None, stroke_width=None, opacity=None)
           if s.attrs.get("fill", "none") != "none" else s.copy(stroke="#ffffff", opacity=None)
           for s in flatten(clip_shapes)]
    mask = El("mask", {"id": cid, "maskUnits": "userSpaceOnUse", "x": "-2000", "y": "-2000",
                       "width": "6000", "height": "6000"}, geo)
    return g([El("defs", {}, [mask]), g(flatten(content), mask=f"url(#{cid})")])


def blurred(content, deviation, width, height, name):
    """`content` out of focus on a width x height canvas, opaque to the edges: drawn a little
    larger than the canvas, so that the blur has picture beyond every edge to take from (the
    picture's own edges cut the rest). `name` gives the filter its id."""
    fid = f"{name}-blur"
    grow = 1 + 6 * deviation / min(width, height)
    blur = El("filter", {"id": fid, "x": "-0.2", "y": "-0.2", "width": "1.4", "height": "1.4"},
              [El("feGaussianBlur", {"stdDeviation": n(deviation)})])
    inner = g([scale_about(flatten(content), grow, width / 2, height / 2)],
              filter=f"url(#{fid})")
    return g([El("defs", {}, [blur]), inner])


def linear_gradient(stops, x1=0, y1=0, x2=0, y2=1, hint="grad"):
    """Returns (defs element, paint url). stops: [(offset, colour) or (offset, colour, opacity)]."""
    gid = new_id(hint)
    st = []
    for s in stops:
        a = {"offset": n(s[0]), "stop-color": s[1]}
        if len(s) > 2:
            a["stop-opacity"] = n(s[2])
        st.append(El("stop", a))
    el = El("linearGradient", {"id": gid, "x1": n(x1), "y1": n(y1), "x2": n(x2), "y2": n(y2)},
            st)
    return El("defs", {}, [el]), f"url(#{gid})"


def radial_gradient(stops, cx=0.5, cy=0.5, r=0.5, hint="rgrad"):
    gid = new_id(hint)
    st = []
    for s in stops:
        a = {"offset": n(s[0]), "stop-color": s[1]}
        if len(s) > 2:
            a["stop-opacity"] = n(s[2])
        st.append(El("stop", a))
    el = El("radialGradient", {"id": gid, "cx": n(cx), "cy": n(cy), "r": n(r)}, st)
    return El("defs", {}, [el]), f"url(#{gid})"


def document(content, width, height, viewbox=None):
    vb = viewbox or (0, 0, width, height)
    body = "\n".join(c.svg(" ") for c in flatten(content))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(width)}" height="{n(height)}" '
            f'viewBox="{" ".join(n(v) for v in vb)}">\n{body}\n</svg>\n')


# ---------------------------------------------------------------- path geometry


def P(x, y):
    return f"{n(x)} {n(y)}"


def poly(points, closed=True):
    d = "M" + "L".join(P(x, y) for x, y in points)
    return d + ("Z" if closed else "")


def _cr_segments(pts, closed, tension=1.0):
    """Cubic segments of a Catmull-Rom spline through pts."""
    k = tension / 6.0
    segs = []
    count = len(pts) if closed else len(pts) - 1
    for i in range(count):
        p0 = pts[(i - 1) % len(pts)] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % len(pts)]
        p3 = pts[(i + 2) % len(pts)] if (closed or i + 2 < len(pts)) else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        segs.append("C" + P(*c1) + " " + P(*c2) + " " + P(*p2))
    return segs


def smooth(points, closed=True, tension=1.0):
    pts = list(points)
    d = "M" + P(*pts[0]) + "".join(_cr_segments(pts, closed, tension))
    return d + ("Z" if closed else "")


def smooth_cont(points, tension=1.0):
    """Segments continuing a path from points[0] (already the current point) through the rest."""
    return "".join(_cr_segments(list(points), False, tension))


def mirror_pts(points, cx=300):
    return [(2 * cx - x, y) for x, y in points]


def symmetric(right_half, cx=300):
    """A closed outline from a right half that runs from the top of the axis to its bottom."""
    left = mirror_pts(right_half, cx)[::-1]
    pts = list(right_half)
    # skip duplicate points lying on the axis
    if abs(left[0][0] - pts[-1][0]) < 1e-6:
        left = left[1:]
    if left and abs(left[-1][0] - pts[0][0]) < 1e-6:
        left = left[:-1]
    return pts + left


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def polyline_at(points, t):
    """The point at fraction t (by length) along a polyline, and its index."""
    lens = [math.dist(points[i], points[i + 1]) for i in range(len(points) - 1)]
    total = sum(lens)
    target = t * total
    for i, L in enumerate(lens):
        if target <= L or i == len(lens) - 1:
            u = 0 if L == 0 else min(1.0, target / L)
            return lerp(points[i], points[i + 1], u), i, u
        target -= L
    return points[-1], len(points) - 2, 1.0


def sub_line(points, widths, t0, t1):
    """The part of a centre line (with widths) between fractions t0 and t1 of its length."""
    lens = [0.0]
    for i in range(len(points) - 1):
        lens.append(lens[-1] + math.dist(points[i], points[i + 1]))
    total = lens[-1]

    def at(t):
        s = t * total
        for i in range(len(points) - 1):
            if s <= lens[i + 1] or i == len(points) - 2:
                seg = lens[i + 1] - lens[i]
                u = 0 if seg == 0 else (s - lens[i]) / seg
                return lerp(points[i], points[i + 1], u), widths[i] + (widths[i + 1] - widths[i]) * u

    pa, wa = at(t0)
    pb, wb = at(t1)
    pts, ws = [pa], [wa]
    for i in range(1, len(points) - 1):
        if t0 * total < lens[i] < t1 * total:
            pts.append(points[i])
            ws.append(widths[i])
    pts.append(pb)
    ws.append(wb)
    return pts, ws


def _normals(points):
    out = []
    for i in range(len(points)):
        a = points[max(0, i - 1)]
        b = points[min(len(points) - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        L = math.hypot(dx, dy) or 1.0
        out.append((-dy / L, dx / L))
    return out


def tube_sides(points, widths):
    nm = _normals(points)
    a = [(p[0] + q[0] * w / 2, p[1] + q[1] * w / 2) for p, q, w in zip(points, nm, widths)]
    b = [(p[0] - q[0] * w / 2, p[1] - q[1] * w / 2) for p, q, w in zip(points, nm, widths)]
    return a, b


def tube(points, widths, start_cap="flat", end_cap="flat", tension=1.0):
    """A smooth outline around a centre line; caps are "flat" or "round"."""
    a, b = tube_sides(points, widths)
    d = "M" + P(*a[0]) + smooth_cont(a, tension)
    if end_cap == "round":
        r = widths[-1] / 2
        d += f"A{n(r)} {n(r)} 0 0 0 {P(*b[-1])}"
    else:
        d += "L" + P(*b[-1])
    rb = b[::-1]
    d += smooth_cont(rb, tension)
    if start_cap == "round":
        r = widths[0] / 2
        d += f"A{n(r)} {n(r)} 0 0 0 {P(*a[0])}"
    return d + "Z"


def star_points(cx, cy, r_out, r_in, count=5, rot=-90):
    pts = []
    for i in range(count * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / count)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star(cx, cy, r_out, r_in, count=5, rot=-90):
    return smooth(star_points(cx, cy, r_out, r_in, count, rot), tension=0.35)


def heart(cx, cy, size):
    """A heart about `size` wide, centred at (cx, cy)."""
    s = size / 100.0

    def q(x, y):
        return P(cx + x * s, cy + y * s)
    return (f"M{q(0, 38)}C{q(-20, 22)} {q(-50, 6)} {q(-50, -18)}C{q(-50, -40)} {q(-30, -48)} "
            f"{q(-18, -48)}C{q(-8, -48)} {q(-2, -42)} {q(0, -34)}C{q(2, -42)} {q(8, -48)} "
            f"{q(18, -48)}C{q(30, -48)} {q(50, -40)} {q(50, -18)}C{q(50, 6)} {q(20, 22)} "
            f"{q(0, 38)}Z")


def arc_path(cx, cy, r, a0, a1):
    """An arc of a circle from angle a0 to a1 in degrees (0 = right, 90 = down)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if abs(a1 - a0) > 180 else 0
    sweep = 1 if a1 > a0 else 0
    return f"M{P(x0, y0)}A{n(r)} {n(r)} 0 {large} {sweep} {P(x1, y1)}"
