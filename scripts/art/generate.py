#!/usr/bin/env python3
"""Writes the demo game's original pictures and sounds into content/Resources/.

    python3 scripts/art/generate.py            # everything
    python3 scripts/art/generate.py --no-sound # pictures only
    python3 scripts/art/generate.py --preview DIR   # also a few dressed-doll sheets, for a look

Needs Python 3 and rsvg-convert (Debian: librsvg2-bin). Each picture is written as an SVG
source and rasterised beside it as an RGBA PNG. Doll-canvas art (600 x 1400, y down, the doll
standing centred) is cropped to its ink plus 2 px; art-manifest.json records where each crop
sits on the canvas and its centre in world units (100 px a unit, y up, from the canvas centre).
"""
import argparse
import concurrent.futures
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import backgrounds  # noqa: E402
import body  # noqa: E402
import clothes  # noqa: E402
import extras  # noqa: E402
import face  # noqa: E402
import hair  # noqa: E402
import pngtools  # noqa: E402
import svgkit  # noqa: E402
import ui  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
RESOURCES = os.path.join(ROOT, "content", "Resources")
PAD = 2
ICON = 160

# tab name -> (folder, items builder, suggested draw order under the doll)
TABS = {
    "Hair": (hair.hair_items, 70),
    "Brows": (face.brows_items, 61),
    "Eyes": (face.eyes_items, 60),
    "Smiles": (face.smiles_items, 62),
    "Dresses": (clothes.dresses_items, 45),
    "Shirts": (clothes.shirts_items, 40),
    "Skirts": (clothes.skirts_items, 34),
    "Shorts": (clothes.shorts_items, 32),
    "Trousers": (clothes.trousers_items, 30),
    "Leggings": (clothes.leggings_items, 20),
    "Shoes": (clothes.shoes_items, 22),
    "Hands": (extras.hands_items, 80),
    "Pets": (extras.pets_items, 90),
    "Costume": (extras.costume_items, 50),
    "Backgrounds": (backgrounds.background_items, 0),
}
DOLL_ORDER = 10
DOLLS = [
    {"name": "doll_01", "look": "light", "card": "#ffc2dc",
     "defaultItems": {"Hair": "hair_01", "Brows": "brows_01", "Eyes": "eyes_01",
                      "Smiles": "smile_01"}},
    {"name": "doll_02", "look": "deep", "card": "#a8e6d8",
     "defaultItems": {"Hair": "hair_03", "Brows": "brows_02", "Eyes": "eyes_02",
                      "Smiles": "smile_02"}},
]


class Picture:
    """One picture to write. `doll`: drawn on the doll canvas and cropped; otherwise drawn on
    a canvas of `size`."""

    def __init__(self, key, content, doll=False, size=None, icon=False, meta=None,
                 icon_content=None, icon_viewbox=None):
        self.key = key
        self.content = content
        self.doll = doll
        self.size = size
        self.icon = icon
        self.meta = meta or {}
        self.icon_content = icon_content
        self.icon_viewbox = icon_viewbox


# ------------------------------------------------------------------ rendering


def rasterise(svg_text, png_path, zoom=None):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        tmp = f.name
    try:
        cmd = ["rsvg-convert", "-o", png_path]
        if zoom:
            cmd += ["-z", str(zoom)]
        subprocess.run(cmd + [tmp], check=True)
    finally:
        os.unlink(tmp)


def write_svg_png(svg_text, base):
    os.makedirs(os.path.dirname(base), exist_ok=True)
    with open(base + ".svg", "w") as f:
        f.write(svg_text)
    rasterise(svg_text, base + ".png")
    pngtools.ensure_rgba(base + ".png")


def ink_box(content_svg_body, vb, zoom=1.0):
    """The inked box (x0, y0, x1, y1) in canvas pixels of content within viewbox vb."""
    x, y, w, h = vb
    doc = svgkit_doc(content_svg_body, w * zoom, h * zoom, vb)
    with tempfile.TemporaryDirectory() as d:
        png = os.path.join(d, "a.png")
        rasterise(doc, png)
        box = pngtools.alpha_bbox(png)
    if box is None:
        return None
    x0, y0, x1, y1 = box
    return (x + x0 / zoom, y + y0 / zoom, x + x1 / zoom, y + y1 / zoom)


def svgkit_doc(body_text, width, height, vb):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{svgkit.n(width)}" '
            f'height="{svgkit.n(height)}" viewBox="{" ".join(svgkit.n(v) for v in vb)}">\n'
            f'{body_text}\n</svg>\n')


def render_job(job):
    """Runs in a worker: writes one picture (and its icon); returns its manifest fields."""
    key, body_text, doll, size, icon, icon_body, icon_vb, out_dir = job
    base = os.path.join(out_dir, key)
    entry = {"key": key}
    if doll:
        W, H = body.W, body.H
        rough = ink_box(body_text, (0, 0, W, H), zoom=0.25)
        if rough is None:
            raise RuntimeError(f"{key}: nothing drawn")
        rx0 = max(0, math.floor(rough[0]) - 8)
        ry0 = max(0, math.floor(rough[1]) - 8)
        rx1 = min(W, math.ceil(rough[2]) + 8)
        ry1 = min(H, math.ceil(rough[3]) + 8)
        exact = ink_box(body_text, (rx0, ry0, rx1 - rx0, ry1 - ry0))
        x0 = max(0, int(exact[0]) - PAD)
        y0 = max(0, int(exact[1]) - PAD)
        x1 = min(W, int(exact[2]) + PAD)
        y1 = min(H, int(exact[3]) + PAD)
        w, h = x1 - x0, y1 - y0
        write_svg_png(svgkit_doc(body_text, w, h, (x0, y0, w, h)), base)
        cx, cy = x0 + w / 2, y0 + h / 2
        entry.update({"width": w, "height": h,
                      "crop": {"x": x0, "y": y0, "width": w, "height": h},
                      "center": {"x": round((cx - W / 2) / body.PPU, 4),
                                 "y": round((H / 2 - cy) / body.PPU, 4)}})
        if icon:
            side = max(w, h) * 1.08
            vb = (cx - side / 2, cy - side / 2, side, side)
            write_svg_png(svgkit_doc(icon_body or body_text, ICON, ICON, vb), base + "_icon")
    else:
        w, h = size
        write_svg_png(svgkit_doc(body_text, w, h, (0, 0, w, h)), base)
        entry.update({"width": w, "height": h})
        if icon:
            write_svg_png(svgkit_doc(icon_body, ICON, ICON, icon_vb), base + "_icon")
    if icon:
        entry["icon"] = key + "_icon"
    w2, h2 = pngtools.png_size(base + ".png")
    assert (w2, h2) == (entry["width"], entry["height"]), key
    return entry


def body_text(content):
    return "\n".join(c.svg(" ") for c in svgkit.flatten(content))


# ------------------------------------------------------------------ the catalogue


def item_pictures():
    pics = []
    built = {}
    for tab, (builder, order) in TABS.items():
        svgkit.begin_ids(tab.lower())
        for name, content in builder():
            key = f"Sprites/Items/{tab}/{name}"
            built[(tab, name)] = content
            meta = {"tab": tab, "drawOrder": order}
            if tab == "Backgrounds":
                bw, bh = backgrounds.BW, backgrounds.BH
                full = [svgkit.clipped([svgkit.rect(0, 0, bw, bh, fill="#fff")], content)]
                icon = [svgkit.clipped([svgkit.rect(0, 0, bw, bh, rx=60, fill="#fff")], content)]
                meta["displayScale"] = 2
                pics.append(Picture(key, full, size=(bw, bh), icon=True, meta=meta,
                                    icon_content=icon, icon_viewbox=(bw / 2 - bh / 2, 0, bh, bh)))
                # The blur button's layer: the same scene out of focus, so that the doll
                # stands out of it. Nothing sharp is left to lose at half the size.
                soft = svgkit.g([svgkit.blurred(content, 9, bw, bh, name)], transform="scale(0.5)")
                pics.append(Picture(key + "_blur", [soft], size=(bw // 2, bh // 2),
                                    meta={"displayScale": 4, "blurOf": key}))
            else:
                pics.append(Picture(key, content, doll=True, icon=True, meta=meta))
    return pics, built


def doll_pictures(built):
    pics = []
    for d in DOLLS:
        svgkit.begin_ids(d["name"])
        dressed = body.doll(d["look"])
        pics.append(Picture(f"Sprites/Dolls/{d['name']}", dressed, doll=True,
                            meta={"drawOrder": DOLL_ORDER}))
        face_items = [built[(tab, name)] for tab, name in
                      (("Eyes", d["defaultItems"]["Eyes"]), ("Brows", d["defaultItems"]["Brows"]),
                       ("Smiles", d["defaultItems"]["Smiles"]), ("Hair", d["defaultItems"]["Hair"]))]
        pics.append(Picture(f"Sprites/Dolls/{d['name']}_card", card(d, dressed, face_items),
                            size=(300, 400)))
    return pics


def card(d, dressed, face_items):
    """Head and shoulders of a doll on a rounded card, 300 x 400."""
    svgkit.begin_ids(d["name"] + "-card")
    bg = d["card"]
    frame = svgkit.rect(6, 6, 288, 388, rx=40, fill=bg)
    defs, shine = svgkit.radial_gradient([(0, "#ffffff", 0.85), (1, "#ffffff", 0.0)],
                                         cx=0.5, cy=0.35, r=0.6)
    deco = [svgkit.path(svgkit.rounded_star(x, y, r, r * 0.42, count=4), fill="#ffffff",
                        opacity="0.8") for x, y, r in ((46, 52, 14), (258, 80, 10), (40, 300, 9),
                                                      (262, 330, 12))]
    # the doll canvas region x 58..542, y 10..650 scaled 0.62 into the card
    s = 0.62
    doll_view = svgkit.g(svgkit.flatten([dressed, *face_items]),
                         transform=f"translate(150 16) scale({s}) translate(-300 -10)")
    inner = [svgkit.rect(6, 6, 288, 388, rx=40, fill=svgkit.lighter(bg, 0.35)), defs,
             svgkit.rect(6, 6, 288, 388, rx=40, fill=shine), *deco, doll_view]
    return [frame, svgkit.clipped([frame], inner),
            svgkit.rect(6, 6, 288, 388, rx=40, fill="none", stroke="#ffffff", stroke_width="10"),
            svgkit.rect(2, 2, 296, 396, rx=44, fill="none", stroke=svgkit.darker(bg, 0.35),
                        stroke_width="4")]


def ui_pictures():
    pics = []
    for tab in ui.TAB_ORDER:
        svgkit.begin_ids("tab-" + tab.lower())
        pics.append(Picture(f"Sprites/UI/tab_{tab.lower()}", ui.tab_icon(tab), size=(128, 128),
                            meta={"tab": tab}))
    fixed = [
        ("item_button", ui.item_button(False), (200, 200), {}),
        ("item_button_worn", ui.item_button(True), (200, 200), {}),
        ("tab_button", ui.tab_button(False), (160, 160), {}),
        ("tab_button_selected", ui.tab_button(True), (160, 160), {}),
        ("lock", ui.lock_overlay(), (200, 200), {}),
        ("popup_panel", ui.popup_panel(), (600, 400),
         {"slices": {"left": 72, "right": 72, "top": 72, "bottom": 72}}),
        ("loading_bar_frame", ui.bar_frame(), (800, 60),
         {"slices": {"left": 30, "right": 30, "top": 0, "bottom": 0}}),
        ("loading_bar_fill", ui.bar_fill(), (800, 60),
         {"slices": {"left": 30, "right": 30, "top": 0, "bottom": 0}}),
        ("loading_background", ui.loading_background(), (540, 960), {"displayScale": 2}),
        ("white_pixel", ui.white_pixel(), (4, 4), {}),
        ("slider_track", ui.slider_track(), (480, 40),
         {"slices": {"left": 20, "right": 20, "top": 0, "bottom": 0}}),
        ("slider_knob", ui.slider_knob(), (72, 72), {}),
        ("loading_flower", ui.loading_flower(), (160, 160), {}),
    ]
    for d in ("left", "right", "up", "down"):
        fixed.append((f"arrow_{d}", ui.arrow(d), (96, 96), {}))
    for b in ui.BUTTON_COLOURS:
        fixed.append((f"btn_{b}", ui.round_button(b), (160, 160), {}))
    for name, content, size, meta in fixed:
        svgkit.begin_ids(name)
        pics.append(Picture(f"Sprites/UI/{name}", content, size=size, meta=meta))
    svgkit.begin_ids("title")
    pics.append(Picture("Sprites/UI/title", [svgkit.translate(ui.title(270, 0), 30, 20)],
                        size=(600, 300)))
    return pics


# ------------------------------------------------------------------ main


def preview(built, out_dir):
    """A few dressed dolls side by side (not part of the game's content)."""
    os.makedirs(out_dir, exist_ok=True)
    outfits = [
        ("light", ["Leggings/leggings_02", "Shoes/shoes_02", "Dresses/dress_01", "Eyes/eyes_01",
                   "Brows/brows_01", "Smiles/smile_01", "Hair/hair_01", "Hands/hand_01",
                   "Pets/pet_01"]),
        ("deep", ["Shoes/shoes_01", "Trousers/trousers_01", "Shirts/shirt_01", "Eyes/eyes_02",
                  "Brows/brows_02", "Smiles/smile_02", "Hair/hair_03", "Hands/hand_02",
                  "Pets/pet_02"]),
        ("light", ["Shoes/shoes_05", "Skirts/skirt_01", "Shirts/shirt_03", "Eyes/eyes_03",
                   "Brows/brows_03", "Smiles/smile_05", "Hair/hair_02", "Hands/hand_05",
                   "Pets/pet_03"]),
        ("deep", ["Costume/costume_04", "Eyes/eyes_04", "Brows/brows_04", "Smiles/smile_03",
                  "Hair/hair_06", "Hands/hand_06", "Pets/pet_04"]),
        ("light", ["Shoes/shoes_03", "Shorts/shorts_01", "Shirts/shirt_02", "Eyes/eyes_03",
                   "Brows/brows_05", "Smiles/smile_06", "Hair/hair_04", "Hands/hand_03",
                   "Pets/pet_05"]),
        ("deep", ["Shoes/shoes_06", "Dresses/dress_02", "Eyes/eyes_04", "Brows/brows_01",
                  "Smiles/smile_04", "Hair/hair_05", "Hands/hand_04"]),
    ]
    order = {tab: o for tab, (_, o) in TABS.items()}
    cells = []
    for i, (look, items) in enumerate(outfits):
        svgkit.begin_ids(f"preview{i}")
        items = sorted(items, key=lambda k: order[k.split("/")[0]])
        parts = [body.doll(look)] + [built[tuple(k.split("/"))] for k in items]
        cells.append(svgkit.translate(parts, i * 600, 0))
    bgs = [svgkit.translate([svgkit.clipped([svgkit.rect(0, 0, 540, 960, fill="#fff")],
                                            built[("Backgrounds", f"bg_0{i + 1}")])], i * 600, 1400)
           for i in range(6)]
    doc = svgkit.document(cells + bgs, 3600, 2360)
    with open(os.path.join(out_dir, "outfits.svg"), "w") as f:
        f.write(doc)
    rasterise(doc, os.path.join(out_dir, "outfits.png"), zoom=0.5)


def copy_fonts(out_dir):
    """DejaVu Sans from Debian's fonts-dejavu-core (the oblique face, where the system has it,
    from fonts-dejavu-extra: the same fonts, under the same licence), with the licence."""
    wanted = {"DejaVuSans.ttf", "DejaVuSans-Oblique.ttf"}
    fonts_dir = os.path.join(out_dir, "Fonts")
    copied = []
    for package in ("fonts-dejavu-core", "fonts-dejavu-extra"):
        try:
            listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True,
                                     check=True).stdout.split()
        except (OSError, subprocess.CalledProcessError):
            if package == "fonts-dejavu-core":
                print("fonts-dejavu-core is not installed; Fonts/ left as it is", file=sys.stderr)
                return []
            continue
        os.makedirs(fonts_dir, exist_ok=True)
        for p in listing:
            name = os.path.basename(p)
            key = "Fonts/" + name[:-4]
            if name in wanted and os.path.isfile(p) and key not in copied:
                shutil.copyfile(p, os.path.join(fonts_dir, name))
                copied.append(key)
            elif package == "fonts-dejavu-core" and p.endswith(package + "/copyright"):
                shutil.copyfile(p, os.path.join(fonts_dir, "DejaVu-LICENSE.txt"))
    return sorted(copied)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=RESOURCES, help="the Resources folder to write")
    ap.add_argument("--no-sound", action="store_true", help="leave the sounds as they are")
    ap.add_argument("--preview", metavar="DIR", help="also write dressed-doll sheets to DIR")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    if shutil.which("rsvg-convert") is None:
        sys.exit("rsvg-convert is missing (Debian: apt-get install librsvg2-bin)")
    out = os.path.abspath(args.out)

    items, built = item_pictures()
    pics = doll_pictures(built) + items + ui_pictures()

    sprites = os.path.join(out, "Sprites")
    if os.path.isdir(sprites):
        shutil.rmtree(sprites)
    jobs = [(p.key, body_text(p.content), p.doll, p.size, p.icon,
             body_text(p.icon_content) if p.icon_content else None, p.icon_viewbox, out)
            for p in pics]
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        entries = list(pool.map(render_job, jobs))
    for p, e in zip(pics, entries):
        e.update(p.meta)
    print(f"{len(entries)} pictures (and {sum(1 for p in pics if p.icon)} icons)")

    sounds_meta = []
    if not args.no_sound:
        import sounds
        sounds_meta = sounds.write_all(os.path.join(out, "Sounds"))
        print(f"{len(sounds_meta)} sounds")
    else:
        old = os.path.join(out, "art-manifest.json")
        if os.path.exists(old):
            with open(old) as f:
                sounds_meta = json.load(f).get("sounds", [])
    fonts = copy_fonts(out)

    write_manifest(out, entries, sounds_meta, fonts)
    if args.preview:
        preview(built, args.preview)


def write_manifest(out, entries, sounds_meta, fonts):
    by_key = {e["key"]: e for e in entries}
    pictures = []
    for e in sorted(entries, key=lambda e: e["key"]):
        pictures.append(e)
        if "icon" in e:
            pictures.append({"key": e["icon"], "width": ICON, "height": ICON, "iconOf": e["key"]})
    tabs = []
    for tab, (builder, order) in TABS.items():
        keys = sorted(k for k, e in by_key.items() if e.get("tab") == tab and
                      k.startswith("Sprites/Items/"))
        tabs.append({"name": tab, "folder": f"Sprites/Items/{tab}",
                     "icon": f"Sprites/UI/tab_{tab.lower()}", "drawOrder": order,
                     "items": keys})
    dolls = [{"key": f"Sprites/Dolls/{d['name']}", "card": f"Sprites/Dolls/{d['name']}_card",
              "look": d["look"], "drawOrder": DOLL_ORDER,
              "defaultItems": [f"Sprites/Items/{tab}/{name}"
                               for tab, name in d["defaultItems"].items()]}
             for d in DOLLS]
    manifest = {
        "about": "Every picture and sound made by scripts/art/generate.py. Keys are paths below "
                 "Resources/ without extension. Doll-canvas pictures (dolls and items) were drawn "
                 "on a 600 x 1400 px canvas (x right, y down, the doll standing centred) and "
                 "cropped: 'crop' is the rectangle on that canvas (top-left corner, y down); "
                 "'center' is the crop's centre in world units from the canvas centre, y up "
                 "((cx - 300) / 100, (700 - cy) / 100). Place an item's object at 'center' "
                 "under the doll's object (centre pivot, 100 px a unit) and it sits on the body. "
                 "'drawOrder' suggests the layering (higher in front). Backgrounds and the "
                 "loading background are drawn at half size: show them at 'displayScale' 2 (the "
                 "blurred backgrounds, 'blurOf', at a quarter: 4). "
                 "'slices' are 9-slice borders in pixels.",
        "dollCanvas": {"width": body.W, "height": body.H, "pixelsPerUnit": body.PPU,
                       "worldWidth": body.W / body.PPU, "worldHeight": body.H / body.PPU},
        "dolls": dolls,
        "tabs": tabs,
        "pictures": pictures,
        "sounds": sounds_meta,
        "fonts": fonts,
    }
    with open(os.path.join(out, "art-manifest.json"), "w") as f:
        json.dump(manifest, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
