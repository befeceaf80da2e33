#!/usr/bin/env python3
"""Writes the demo game's scenes and templates from the art manifest.

    python3 scripts/content/make_demo.py

Reads content/Resources/art-manifest.json and (re)writes content/Scenes/Loading.json,
content/Scenes/GameDressUp.json, content/Templates/Dolls/*.json,
content/Templates/Items/<Tab>/*.json, content/Templates/UI/*.json,
content/Templates/Effects/Rain.json, content/Resources/RenderTextures/*.rendertexture.json and
content/Localization/Translations.json. The output is committed; run this again after the art or
the layout below changes. Only the Python standard library is needed.
"""

import json
import pathlib
import re
import shutil

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"
MANIFEST = json.loads((CONTENT / "Resources" / "art-manifest.json").read_text())

REFERENCE = (1080, 1920)



def read_slot_values():
    """The wardrobe's slot values, read from the code's own table (src/wardrobe/Slot.h)."""
    header = (ROOT / "src" / "wardrobe" / "Slot.h").read_text()
    body = re.search(r"enum class Slot : int32_t \{(.*?)\};", header, re.S).group(1)
    return {name: int(value) for name, value in re.findall(r"(\w+) = (\d+),", body)}


SLOT = read_slot_values()
HAIR, BACKGROUND, BROWS, DRESS = SLOT["Hair"], SLOT["BackgroundPicture"], SLOT["Brows"], SLOT["Dress"]
EYES, IN_HAND, SMILE, PANTS = SLOT["Eyes"], SLOT["InHand"], SLOT["Smile"], SLOT["Pants"]
LEGGINGS, SHOES, SHORTS, SKIRTS = SLOT["Leggings"], SLOT["Shoes"], SLOT["Shorts"], SLOT["Skirts"]
TSHIRTS, PETS, COSTUME = SLOT["Tshirts"], SLOT["Pets"], SLOT["Costume2"]

# Which slots an item of each tab occupies: a dress is worn instead of a top and a bottom.
TAB_SLOTS = {
    "Hair": [HAIR],
    "Brows": [BROWS],
    "Eyes": [EYES],
    "Smiles": [SMILE],
    "Dresses": [DRESS, TSHIRTS, SKIRTS, SHORTS, PANTS],
    "Shirts": [TSHIRTS, DRESS],
    "Skirts": [SKIRTS, DRESS, SHORTS, PANTS],
    "Shorts": [SHORTS, DRESS, SKIRTS, PANTS],
    "Trousers": [PANTS, DRESS, SKIRTS, SHORTS, LEGGINGS],
    "Leggings": [LEGGINGS, PANTS],
    "Shoes": [SHOES],
    "Hands": [IN_HAND],
    "Pets": [PETS],
    "Costume": [COSTUME],
    "Backgrounds": [BACKGROUND],
}
# Costumes with a hood of their own (the cat's and the bunny's ears) hide the hair: putting one on
# takes the hair off, and the doll remembers it for when the Hair slot is left empty again.
HOODED_ITEMS = {"costume_01", "costume_02"}
# A face never goes blank, and there is always a background.
SLOTS_THAT_CANT_BE_EMPTY = [BROWS, EYES, SMILE, BACKGROUND]
# The tabs the dice draws from, each with how often it draws nothing (as often as that many
# items would be drawn); the others keep what the doll wears.
RANDOM_TABS = {"Hair": 0, "Brows": 0, "Eyes": 0, "Smiles": 0, "Dresses": 1, "Shirts": 1,
               "Skirts": 1, "Shorts": 1, "Trousers": 1, "Leggings": 2, "Shoes": 0.5,
               "Hands": 3, "Pets": 3, "Backgrounds": 0}
# The screen's rows that the interface keeps for itself, in pixels of the reference screen:
# the banner and the top bar above, the two strips below. What a tab frames lies between them.
SCREEN_TOP_KEPT = 390
SCREEN_BOTTOM_KEPT = 470
# The velocity the screen's arrow operations add to a strip, in content units a second.
ARROW_NUDGE = 500
def framing_between(top, bottom):
    """(position y, orthographic size) that shows world heights top to bottom between the
    rows the interface keeps."""
    free = 1 - (SCREEN_TOP_KEPT + SCREEN_BOTTOM_KEPT) / REFERENCE[1]
    size = (top - bottom) / free / 2
    view_top = top + SCREEN_TOP_KEPT / REFERENCE[1] * 2 * size
    return round(view_top - size, 3), round(size, 3)


# From the art: the top of the tallest hair and hood, the soles, the ends of the longest hair.
DOLL_TOP, DOLL_BOTTOM, LONG_HAIR_BOTTOM = 7.0, -6.84, 0.24

# Full-body tabs show the whole doll below the top bar's buttons and above the strips.
CAMERA_Y, CAMERA_SIZE = framing_between(DOLL_TOP, DOLL_BOTTOM)
BACKGROUND_SCALE = 2.6  # 540 x 960 pictures over a view of about 14.1 x 25 units

# The portrait zoom magnifies a tab's framing this much, keeping the top of the doll's head
# where it is (just below the top bar): the zoom's centre, in view units of the framing.
PORTRAIT_ZOOM = 2.0
ZOOM_CENTRE = round(1 - 2 * SCREEN_TOP_KEPT / REFERENCE[1], 3)

# Tabs that zoom on the face (portrait zoom) and the camera framing of some tabs:
# (position y, orthographic size) as the player sees them. Tabs without one use the scene's
# own framing. The hair tab shows the longest hair of both dolls whole; the hands' tab the doll
# from her head, below the top bar, to below the lowest thing in her hand; the pets' tab the
# legs and the pet beside them, clear of the columns of buttons at the sides.
FACE_TABS = {"Hair", "Brows", "Eyes", "Smiles"}
FRAMINGS = {"Hair": framing_between(DOLL_TOP, LONG_HAIR_BOTTOM), "Brows": (4.4, 2.8),
            "Eyes": (4.4, 2.8), "Smiles": (4.3, 2.8), "Shoes": (-5.2, 4.0),
            "Pets": framing_between(0.8, DOLL_BOTTOM), "Hands": framing_between(DOLL_TOP, -2.7)}


def camera_marker(tab):
    """The framing a tab's camera marker holds. The face tabs switch the portrait zoom on, so
    their marker holds the framing that the zoom turns into the one the player sees."""
    y, size = FRAMINGS[tab]
    if tab not in FACE_TABS:
        return y, size
    framed = size * PORTRAIT_ZOOM
    return round(y - ZOOM_CENTRE * (framed - size), 3), round(framed, 3)


def pictures():
    return {p["key"]: p for p in MANIFEST["pictures"]}


PICTURES = pictures()


class Ids:
    def __init__(self):
        self.next = 1

    def __call__(self):
        value = self.next
        self.next += 1
        return value


def asset(key):
    return {"asset": key}


def ref(ident):
    return {"ref": ident}


def template(key):
    return {"template": key}


# Every item template's EquippableItem has this id in its file.
ITEM_COMPONENT_ID = 2

# Sprites are drawn at this many pixels per world unit.
PIXELS_PER_UNIT = 100
# A tap on a worn item finds it through a box a little smaller than its picture, so that the
# picture's transparent corners take fewer taps away from what lies below.
TAP_BOX_SHARE = 0.9

# Where both ways of saving a picture put it, and the name their messages give: the app's own
# name.
ALBUM_NAME = "Dress Up Studio"

# The store and web links of the demo (our made-up publisher's pages).
MORE_GAMES_LINK = "https://play.google.com/store/apps/developer?id=Tarnwick%20Games"
MORE_GAMES_FILE = "https://tarnwick.example/more-games.txt"


def item(key):
    return {"template": key, "ref": ITEM_COMPONENT_ID}


def call(target, method, argument=None):
    out = {"target": ref(target), "method": method}
    if argument is not None:
        out["argument"] = argument
    return out


# Every button of the demo shows that it is pressed (darker), and one that does not react now
# (the watch-video tick while the video loads) is greyed out and half see-through.
BUTTON_LOOK = {"transition": 1, "normalColor": [1, 1, 1, 1],
               "highlightedColor": [0.95, 0.95, 0.95, 1], "pressedColor": [0.68, 0.66, 0.72, 1],
               "disabledColor": [0.55, 0.55, 0.55, 0.55]}


def with_button_looks(objects):
    for obj in objects:
        for component in obj.get("components", []):
            if component["class"] == "Button":
                fields = component.setdefault("fields", {})
                for key, value in BUTTON_LOOK.items():
                    fields.setdefault(key, value)
        with_button_looks(obj.get("children", []))
    return objects


def write(path, objects):
    path.parent.mkdir(parents=True, exist_ok=True)
    with_button_looks(objects)
    path.write_text(json.dumps({"format": 1, "objects": objects}, indent=2) + "\n")


# ---- interface helpers ------------------------------------------------------------------------

def rect(ids, anchor_min, anchor_max, pivot, position, size):
    return {"id": ids(), "class": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
        "anchoredPosition": list(position), "sizeDelta": list(size)}}


def image(ids, sprite=None, color=(1, 1, 1, 1), raycast=True, extra=None):
    fields = {"color": list(color), "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = asset(sprite)
    if extra:
        fields.update(extra)
    ident = ids()
    return ident, {"id": ident, "class": "Image", "fields": fields}


def ui_object(ids, name, rect_args, components=(), children=(), active=True):
    out = {"id": ids(), "name": name, "components": [rect(ids, *rect_args), *components]}
    if not active:
        out["active"] = False
    if children:
        out["children"] = list(children)
    return out


CENTER = (0.5, 0.5)


def centered(position, size):
    return (CENTER, CENTER, CENTER, position, size)


def button(ids, name, rect_args, sprite, calls, children=(), active=True, raycast=True):
    image_id, img = image(ids, sprite, raycast=raycast)
    btn = {"id": ids(), "class": "Button", "fields": {"targetGraphic": ref(image_id),
                                                       "onClick": calls}}
    obj = ui_object(ids, name, rect_args, [img, btn], children, active)
    return obj, image_id


# A dialog's dim: far larger than any screen, so that from the dialog's middle it covers the
# whole game behind it, whatever the phone's shape.
DIM_SIZE = (8000, 8000)


def modal(ids, dialog, dim_alpha=0.45):
    """Makes `dialog` (built by ui_object, its panel picture its first graphic) modal: while it
    is up the game behind it is dimmed and takes no touch. The dim is the dialog's first child
    and the panel picture moves to a second one, so that both come and go with the dialog
    and every path below the dialog stays as it was."""
    components = dialog["components"]
    panel_image = next(c for c in components if c["class"] == "Image")
    components.remove(panel_image)
    dim = ui_object(ids, "Dim", centered((0, 0), DIM_SIZE),
                    [image(ids, "Sprites/UI/white_pixel", color=(0.12, 0.06, 0.16, dim_alpha))[1]])
    panel = ui_object(ids, "Panel", full_screen(), [panel_image])
    dialog["children"] = [dim, panel, *dialog.get("children", [])]
    return dialog


def text(ids, name, rect_args, term, size, color=(0.35, 0.2, 0.45, 1), written=""):
    """A label that shows the translation of `term` (TRANSLATIONS below); without a term, a
    place for what the game writes (a message, a number), showing `written` until then."""
    label = {"id": ids(), "class": "Text", "fields": {
        "text": TRANSLATIONS[term]["en"] if term else written, "fontSize": size, "alignment": 4,
        "color": list(color), "raycastTarget": False}}
    components = [label]
    if term:
        components.append({"id": ids(), "class": "LocalizedText", "fields": {"term": term}})
    return ui_object(ids, name, rect_args, components)


def canvas_components(ids, sorting=0):
    canvas_id = ids()
    return canvas_id, [
        {"id": canvas_id, "class": "Canvas", "fields": {
            "uiScaleMode": 1, "referenceResolution": list(REFERENCE),
            "matchWidthOrHeight": 0.5, "sortingOrder": sorting}},
        {"id": ids(), "class": "GraphicRaycaster"},
    ]


def full_screen():
    return ((0, 0), (1, 1), CENTER, (0, 0), (0, 0))


def camera_object(ids, name, y, size, extra_components=(), tag="MainCamera"):
    return {"id": ids(), "name": name, "tag": tag, "position": [0, y, -10], "components": [
        {"id": ids(), "class": "Camera", "fields": {
            "orthographicSize": size, "backgroundColor": [0.99, 0.92, 0.96, 1]}},
        *extra_components]}


def event_system(ids):
    return {"id": ids(), "name": "EventSystem",
            "components": [{"id": ids(), "class": "EventSystem"}]}


# ---- texture memory, the colour picker, the diagnostics -------------------------------------------

# The largest pictures are not referred to by the scenes: dynamic sprites load them by the path
# a designer sees, and the unloader lets them go once nothing shows them.
def project_path(key):
    return f"content/Resources/{key}.png"


def load_dynamically(obj, ids, key):
    """Makes `obj`'s sprite renderer show `key` through a DynamicSprite instead of a reference."""
    for component in obj["components"]:
        if component["class"] == "SpriteRenderer":
            component["fields"].pop("sprite", None)
    obj["components"].append({"id": ids(), "class": "DynamicSprite",
                              "fields": {"texturePath": project_path(key)}})


def unloader_object(ids):
    return {"id": ids(), "name": "DynamicUnloader",
            "components": [{"id": ids(), "class": "DynamicUnloader"}]}


def diagnostics_object(ids):
    # The frame-rate overlay, off until F3 is pressed on a desktop machine.
    fps_id = ids()
    return {"id": ids(), "name": "Diagnostics", "components": [
        {"id": fps_id, "class": "FpsDisplay", "enabled": False},
        {"id": ids(), "class": "DesktopKeyToggle", "fields": {"key": "F3",
                                                               "target": ref(fps_id)}}]}


# The thumbnail of the dressed doll: a camera that draws into a render texture on request, and
# a card that shows a copy of the picture it took.
LOOK_TEXTURE = "RenderTextures/look"
LOOK_SIZE = (270, 480)
LOOK_CARD = "UI/look_card"
# The pictures of looks on the saved-look and doll cards: a doll copy stands at PICTURE_PLACE,
# far from the screen's view, for the moment its picture is taken.
PICTURE_TEXTURE = "RenderTextures/look_picture"
PICTURE_SIZE = (180, 320)
PICTURE_PLACE = (200, 0, 0)


def write_render_textures():
    for key, size in ((LOOK_TEXTURE, LOOK_SIZE), (PICTURE_TEXTURE, PICTURE_SIZE)):
        path = CONTENT / "Resources" / (key + ".rendertexture.json")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps({"width": size[0], "height": size[1]}) + "\n")


def picture_camera(ids):
    camera_id = ids()
    x, y, z = PICTURE_PLACE
    obj = {"id": ids(), "name": "LookPictureCamera", "position": [x, y - 0.3, -10],
           "components": [{"id": camera_id, "class": "Camera", "enabled": False, "fields": {
               "orthographicSize": 7.0, "backgroundColor": [1, 0.97, 0.99, 1],
               "targetTexture": asset(PICTURE_TEXTURE)}}]}
    return obj, camera_id


def look_camera(ids):
    cache_id = ids()
    obj = {"id": ids(), "name": "LookCamera", "position": [0, -0.3, -10], "components": [
        {"id": ids(), "class": "Camera", "fields": {
            "orthographicSize": 7.0, "backgroundColor": [0.99, 0.92, 0.96, 1],
            "targetTexture": asset(LOOK_TEXTURE)}},
        {"id": cache_id, "class": "CacheInTexture", "fields": {"mode": 0}}]}
    return obj, cache_id


def write_look_card_template():
    ids = Ids()
    picture_id, picture = image(ids, None, raycast=False)
    frame = image(ids, "Sprites/UI/white_pixel", color=(1, 0.62, 0.8, 1), raycast=False)[1]
    # Under the left end of the top bar.
    card = ui_object(ids, "LookCard", ((0, 0), (0, 0), (0, 1), (30, -20), (224, 392)), [
        frame, {"id": ids(), "class": "CacheInTexture", "fields": {
            "mode": 1, "images": [ref(picture_id)]}}], [
        ui_object(ids, "Picture", ((0, 0), (1, 1), CENTER, (0, 0), (-16, -16)), [picture])])
    write(CONTENT / "Templates" / (LOOK_CARD + ".json"), [card])


def colour_slider(ids, name, y, fill):
    fill_image = image(ids, "Sprites/UI/white_pixel", color=fill, raycast=False)[1]
    fill_obj = ui_object(ids, "Fill", ((0, 0), (1, 1), CENTER, (0, 0), (0, -16)), [fill_image])
    handle_image_id, handle_image = image(ids, "Sprites/UI/slider_knob", raycast=False)
    handle = ui_object(ids, "Handle", ((0, 0), (0, 1), CENTER, (0, 0), (72, 32)),
                       [handle_image])
    fill_area = ui_object(ids, "Fill Area", ((0, 0), (1, 1), CENTER, (0, 0), (-24, 0)),
                          [], [fill_obj])
    handle_area = ui_object(ids, "Handle Slide Area", ((0, 0), (1, 1), CENTER, (0, 0), (-40, 0)),
                            [], [handle])
    slider_id = ids()
    track = image(ids, "Sprites/UI/slider_track")[1]
    obj = ui_object(ids, name, centered((0, y), (480, 40)), [track, {
        "id": slider_id, "class": "Slider", "fields": {
            "targetGraphic": ref(handle_image_id),
            "fillRect": ref(fill_obj["components"][0]["id"]),
            "handleRect": ref(handle["components"][0]["id"]),
            "minValue": 0.0, "maxValue": 2.0, "value": 1.0}}], [fill_area, handle_area])
    return obj, slider_id


def colour_picker(ids):
    """The colour panel (red, green and blue factors of the item put on last) and its picker."""
    picker_id = ids()
    red, red_id = colour_slider(ids, "SliderRed", 90, (1, 0.35, 0.4, 0.85))
    green, green_id = colour_slider(ids, "SliderGreen", -10, (0.35, 0.85, 0.5, 0.85))
    blue, blue_id = colour_slider(ids, "SliderBlue", -110, (0.4, 0.55, 1, 0.85))
    ok, _ = button(ids, "BtnOk", centered((0, -200), (110, 110)), "Sprites/UI/btn_yes",
                   [call(picker_id, "BtnOk")])
    # The title names what the sliders tint: the item's icon beside it. A lighter dim: the doll
    # behind shows the colour being chosen.
    icon_id, icon = image(ids, None, raycast=False, extra={"preserveAspect": True})
    panel = modal(ids, ui_object(ids, "PanelColour", centered((0, -560), (620, 560)), [
        image(ids, "Sprites/UI/popup_panel")[1]], [
        text(ids, "Title", centered((60, 190), (420, 70)), "ColourTitle", 52),
        ui_object(ids, "TargetIcon", centered((-200, 190), (110, 110)), [icon], active=False),
        red, green, blue, ok],
        active=False), dim_alpha=0.15)
    picker = ui_object(ids, "ColourPicker", full_screen(), [
        {"id": picker_id, "class": "ClorChange", "fields": {
            "panel_sliders": ref(panel["id"]), "targetIcon": ref(icon_id),
            "m_SliderHue": ref(red_id),
            "m_SliderSaturation": ref(green_id), "m_SliderValue": ref(blue_id)}}], [panel])
    return picker, picker_id


def look_and_colour_interface(ids, look_cache_id):
    """What goes in the top bar (the colour and look buttons under its right end, and the place
    of the look card under its left end), and the colour picker for the canvas."""
    picker, picker_id = colour_picker(ids)
    spawner_id = ids()
    cards = ui_object(ids, "LookCards", full_screen(), [
        {"id": spawner_id, "class": "CardSpawner", "fields": {"card": template(LOOK_CARD)}}])
    cards["components"][1]["fields"]["parent"] = ref(cards["id"])
    corner = (1, 1)
    colour_button, _ = button(ids, "BtnColour", (corner, corner, CENTER, (-110, -290), (150, 150)),
                              "Sprites/UI/btn_colour", [call(picker_id, "BtnChangeColor")])
    look_button, _ = button(ids, "BtnLook", (corner, corner, CENTER, (-110, -460), (150, 150)),
                            "Sprites/UI/btn_look", [call(look_cache_id, "Cash"),
                                                    call(spawner_id, "Spawn")])
    return [cards, colour_button, look_button], picker, picker_id


def looks_interface(ids, looks_id, picker_id, camera_id, doll_cards):
    """The looks: undo, redo and the dice in a column at the left edge with the looks button,
    the looks panel (save, close, the card template) and the delete question. Returns the
    buttons, the panel, the question and the Looks component."""
    def left_column(index):
        return ((0, 0), (0, 0), CENTER, (90, 560 + 160 * index), (130, 130))

    column = [button(ids, name, left_column(i), sprite, [call(looks_id, method)])[0]
              for i, (name, sprite, method) in enumerate([
                  ("BtnUndo", "Sprites/UI/btn_undo", "Undo"),
                  ("BtnRedo", "Sprites/UI/btn_redo", "Redo"),
                  ("BtnDice", "Sprites/UI/btn_dice", "Randomise"),
                  ("BtnLooks", "Sprites/UI/btn_looks", "OpenLooks")])]
    undo_button, redo_button = (next(c["id"] for c in b["components"] if c["class"] == "Button")
                                for b in column[:2])
    # A card: its picture, its number, and a delete button in its corner. The template sits at
    # the first place of the grid; the looks copy it for each saved look.
    card_id = ids()
    number = text(ids, "Number", ((0, 0), (1, 0), (0.5, 0), (0, 8), (0, 50)), None, 40,
                  written="1")
    picture_id, picture = image(ids, None, raycast=False, extra={"preserveAspect": True})
    remove, _ = button(ids, "BtnDeleteLook", ((1, 1), (1, 1), CENTER, (-22, -22), (64, 64)),
                       "Sprites/UI/btn_no", [call(looks_id, "OnDeleteLookPressed", ref(card_id))])
    card, _ = button(ids, "LookCard", ((0, 1), (0, 1), CENTER, (130, -260), (180, 240)),
                     "Sprites/UI/item_button", [call(looks_id, "OnLookCardPressed", ref(card_id))],
                     [number, remove,
                      ui_object(ids, "Picture", ((0, 0), (1, 1), CENTER, (0, 20), (-30, -70)),
                                [picture])])
    card["id"] = card_id
    save, _ = button(ids, "BtnSaveLook", ((0, 0), (0, 0), CENTER, (150, 110), (140, 140)),
                     "Sprites/UI/btn_save", [call(looks_id, "SaveLook")])
    close, _ = button(ids, "BtnCloseLooks", ((1, 0), (1, 0), CENTER, (-150, 110), (140, 140)),
                      "Sprites/UI/btn_close", [call(looks_id, "CloseLooks")])
    panel = ui_object(ids, "PanelLooks", centered((0, 60), (900, 1500)), [
        image(ids, "Sprites/UI/popup_panel")[1]], [
        text(ids, "Title", ((0, 1), (1, 1), (0.5, 1), (0, -40), (-80, 90)), "MyLooks", 60),
        card, save, close], active=False)
    answer_yes, _ = button(ids, "BtnDeleteLookYes", centered((-200, -40), (130, 130)),
                           "Sprites/UI/btn_yes", [call(looks_id, "OnDeleteLookA", True)])
    answer_no, _ = button(ids, "BtnDeleteLookNo", centered((200, -40), (130, 130)),
                          "Sprites/UI/btn_no", [call(looks_id, "OnDeleteLookA", False)])
    question = ui_object(ids, "PopupDeleteLookQ", centered((0, 200), (600, 400)), [
        image(ids, "Sprites/UI/popup_panel")[1]], [
        text(ids, "Question", centered((0, 120), (560, 80)), "DeleteLookQuestion", 48),
        answer_yes, answer_no], active=False)
    looks = {"id": looks_id, "class": "Looks", "fields": {
        "keepLastLook": True, "panelLooks": ref(panel["id"]), "lookCard0": ref(card_id),
        "lookCardsStep": [210, -270], "lookCardsPerRow": 4,
        "popupDeleteLookQ": ref(question["id"]), "colourPicker": ref(picker_id),
        "undoButton": ref(undo_button), "redoButton": ref(redo_button),
        "pictureCamera": ref(camera_id), "picturePlace": list(PICTURE_PLACE),
        "dollCardTemplates": [template(key) for key, _ in doll_cards],
        "dollCardPictures": [ref(image_id) for _, image_id in doll_cards]}}
    return column, panel, question, looks


# ---- templates --------------------------------------------------------------------------------

def item_template_key(item_key):
    # "Sprites/Items/Hair/hair_01" -> "Items/Hair/hair_01"
    return item_key.removeprefix("Sprites/")


def write_item_templates():
    groups = []
    for tab in MANIFEST["tabs"]:
        name = tab["name"]
        keys = []
        for index, key in enumerate(tab["items"]):
            picture = PICTURES[key]
            ids = Ids()
            item_name = key.rsplit("/", 1)[1]
            is_background = name == "Backgrounds"
            position = [0, CAMERA_Y, 0] if is_background else [picture["center"]["x"],
                                                              picture["center"]["y"], 0]
            obj = {"id": ids(), "name": item_name, "position": position, "components": [
                {"id": ids(), "class": "EquippableItem", "fields": {
                    "neededSlots": TAB_SLOTS[name] + ([HAIR] if item_name in HOODED_ITEMS
                                                      else []),
                    "iconSprite": asset(picture.get("icon", key + "_icon")),
                    # The last item of every tab but the face parts waits for an unlock.
                    "locking": index == len(tab["items"]) - 1 and name not in FACE_TABS,
                    "hair": name == "Hair"}},
                {"id": ids(), "class": "SpriteRenderer", "fields": {
                    "sprite": asset(key), "sortingOrder": picture.get("drawOrder", 20)}},
                # Taps on the doll find the item through this (the tap-to-take-off question).
                {"id": ids(), "class": "BoxCollider2D", "fields": {"size": [
                    round(picture["width"] / PIXELS_PER_UNIT * TAP_BOX_SHARE, 3),
                    round(picture["height"] / PIXELS_PER_UNIT * TAP_BOX_SHARE, 3)]}}]}
            if name == "Eyes":
                # The colour picker knows the eye items by these names.
                obj["name"] = f"eyes {index + 1}"
            if is_background:
                obj["scale"] = [BACKGROUND_SCALE, BACKGROUND_SCALE, 1]
                load_dynamically(obj, ids, key)
                obj["children"] = [background_blur_layer(ids, key)]
            template_key = item_template_key(key)
            write(CONTENT / "Templates" / (template_key + ".json"), [obj])
            keys.append(template_key)
        groups.append((name, tab["icon"], keys))
    return groups


def background_blur_layer(ids, key):
    """The blur button's layer of a background: its out-of-focus copy, over the sharp picture
    and behind the doll, hidden until the blur is on. The blur finds it as the child named with
    "bg" of the doll's last child named with "bg" (the background worn)."""
    blur_key = key + "_blur"
    picture = PICTURES[blur_key]
    share = picture["displayScale"] / PICTURES[key]["displayScale"]
    layer = {"id": ids(), "name": "bg_blur", "active": False, "scale": [share, share, 1],
             "components": [{"id": ids(), "class": "SpriteRenderer", "fields": {
                 "sprite": asset(blur_key),
                 "sortingOrder": PICTURES[key].get("drawOrder", 0) + 1}}]}
    load_dynamically(layer, ids, blur_key)
    return layer


def write_doll_templates():
    keys = []
    for number, doll in enumerate(MANIFEST["dolls"], start=1):
        ids = Ids()
        picture = PICTURES[doll["key"]]
        body = {"id": ids(), "name": "Body", "position": [picture["center"]["x"],
                                                           picture["center"]["y"], 0],
                "components": [{"id": ids(), "class": "SpriteRenderer", "fields": {
                    "sprite": asset(doll["key"]), "sortingOrder": doll["drawOrder"]}}]}
        # The blurred-background layer comes with the background the doll wears.
        root = {"id": ids(), "name": f"Doll{number}", "tag": "Player", "components": [
            {"id": ids(), "class": "Doll", "fields": {"defaultDollSpecificItems": [
                item(item_template_key(k)) for k in doll["defaultItems"]]}}],
            "children": [body]}
        key = f"Dolls/doll_{number:02d}"
        write(CONTENT / "Templates" / (key + ".json"), [root])
        keys.append((key, doll["card"]))
    return keys


# ---- saving pictures, sound and rain ---------------------------------------------------------

# Every text the player reads, by term, in English, French and German: the labels of the
# scenes (through LocalizedText), the picture-saving messages (a success is followed by the
# album's name in single quotes, so its text ends with a space) and the texts of the platform's
# own screens, the ads and the permission dialog ("{name}" is filled in by the screen).
TRANSLATIONS = {
    "Loading": {"en": "Loading...", "fr": "Chargement...", "de": "Wird geladen..."},
    "ChooseDoll": {"en": "Choose your doll", "fr": "Choisis ta poupée",
                   "de": "Wähle deine Puppe"},
    "UnequipQuestion": {"en": "Take it off?", "fr": "L'enlever ?", "de": "Ausziehen?"},
    "UnlockOffer": {
        "en": "Watch a video to unlock this item?",
        "fr": "Regarder une vidéo pour débloquer cet article ?",
        "de": "Ein Video ansehen, um diesen Artikel freizuschalten?",
    },
    "UnlockLoading": {"en": "Loading the video...", "fr": "Chargement de la vidéo...",
                      "de": "Das Video wird geladen..."},
    "ColourTitle": {"en": "Colour", "fr": "Couleur", "de": "Farbe"},
    "MyLooks": {"en": "My looks", "fr": "Mes tenues", "de": "Meine Outfits"},
    "DeleteLookQuestion": {"en": "Delete this look?", "fr": "Supprimer cette tenue ?",
                           "de": "Dieses Outfit löschen?"},
    "AdBadge": {"en": "Ad", "fr": "Pub", "de": "Anzeige"},
    "AdBanner": {"en": "Advertisement", "fr": "Publicité", "de": "Werbung"},
    "AdInterstitialTitle": {"en": "Advertisement", "fr": "Publicité", "de": "Werbung"},
    "AdInterstitialLine": {"en": "A word from our sponsors", "fr": "Un mot de nos partenaires",
                           "de": "Ein Wort unserer Sponsoren"},
    "AdRewardedTitle": {"en": "Rewarded video", "fr": "Vidéo récompensée",
                        "de": "Video mit Belohnung"},
    "AdRewardedLine": {
        "en": "Watch to the end to earn your reward",
        "fr": "Regarde jusqu'à la fin pour gagner ta récompense",
        "de": "Sieh bis zum Ende zu, um deine Belohnung zu bekommen",
    },
    "AdUnit": {"en": "Test ad unit {unit}", "fr": "Bloc d'annonces de test {unit}",
               "de": "Test-Anzeigenblock {unit}"},
    "AdClose": {"en": "X", "fr": "X", "de": "X"},
    "AdRewardIn": {"en": "Reward in {seconds}", "fr": "Récompense dans {seconds}",
                   "de": "Belohnung in {seconds}"},
    "AdCloseIn": {"en": "Close in {seconds}", "fr": "Fermer dans {seconds}",
                  "de": "Schließen in {seconds}"},
    "PermissionQuestion": {
        "en": "Allow {app} to access\n{what}?",
        "fr": "Autoriser {app} à accéder\nà {what} ?",
        "de": "{app} Zugriff auf\n{what} erlauben?",
    },
    "PermissionStorage": {
        "en": "photos, media and files on your device",
        "fr": "vos photos, médias et fichiers",
        "de": "Fotos, Medien und Dateien auf deinem Gerät",
    },
    "PermissionDeny": {"en": "DENY", "fr": "REFUSER", "de": "ABLEHNEN"},
    "PermissionAllow": {"en": "ALLOW", "fr": "AUTORISER", "de": "ZULASSEN"},
    "ScreenSuccessed": {
        "en": "Picture saved to ",
        "fr": "Photo enregistrée dans ",
        "de": "Bild gespeichert in ",
    },
    "ScreenFailed": {
        "en": "The picture could not be saved. Please try again.",
        "fr": "La photo n'a pas pu être enregistrée. Réessayez.",
        "de": "Das Bild konnte nicht gespeichert werden. Bitte versuche es noch einmal.",
    },
}
RAIN_TEMPLATE = "Effects/Rain"


def write_translations():
    path = CONTENT / "Localization" / "Translations.json"
    path.parent.mkdir(parents=True, exist_ok=True)
    document = {"format": 1, "languages": ["en", "fr", "de"], "terms": TRANSLATIONS}
    path.write_text(json.dumps(document, indent=2, ensure_ascii=False) + "\n")


def write_rain_template():
    # Thin light drops over the whole view; AudioS places a copy on the loading screen (the
    # dress-up screen stays still, so that it draws nothing while nothing changes).
    ids = Ids()
    root = {"id": ids(), "name": "Rain", "tag": "rain", "components": [
        {"id": ids(), "class": "RainDrops", "fields": {
            "dropCount": 36, "fallSpeed": 0.7, "dropLength": 0.035, "dropWidth": 0.003,
            "slant": 0.08, "color": [0.8, 0.88, 1, 0.5],
            "sprite": asset("Sprites/UI/white_pixel"), "sortingOrder": 900, "seed": 7}}]}
    write(CONTENT / "Templates" / (RAIN_TEMPLATE + ".json"), [root])


def switch_icon(ids, key, image_id, picture):
    # A switch button's picture follows the switch as it is stored.
    return {"id": ids(), "class": "SwitchIcon", "fields": {
        "key": key, "image": ref(image_id), "onSprite": asset(f"Sprites/UI/btn_{picture}_on"),
        "offSprite": asset(f"Sprites/UI/btn_{picture}_off")}}


def music_object(ids, rain=None):
    # The music plays on an object of its own, so that switching it off leaves the sound effects
    # (played on the screen's own source) as they are.
    audio_s = {"id": ids(), "class": "AudioS"}
    if rain:
        audio_s["fields"] = {"rain": template(rain)}
    return {"id": ids(), "name": "Music", "components": [
        {"id": ids(), "class": "AudioSource", "fields": {
            "clip": asset("Sounds/music_loop"), "loop": True, "playOnAwake": True,
            "volume": 1.0}},
        audio_s]}


def screenshots_maker(ids):
    # The developers' P key; the first one survives scene loads, later copies remove themselves.
    return {"id": ids(), "name": "ScreenshotsMaker", "components": [
        {"id": ids(), "class": "ScreenshotsMaker", "fields": {
            "superSize": 1, "audioMakeScreenshot": asset("Sounds/shutter")}}]}


def status_popup(ids, name, close_name, close_target, close_method):
    # A panel with its message and a close button below it.
    close, _ = button(ids, close_name, centered((0, -130), (110, 110)), "Sprites/UI/btn_close",
                      [call(close_target, close_method)])
    return modal(ids, ui_object(ids, name, centered((0, 200), (700, 420)), [
        image(ids, "Sprites/UI/popup_panel")[1]], [
        text(ids, "Message", centered((0, 50), (640, 220)), None, 40), close], active=False))


# ---- advertising -------------------------------------------------------------------------------

# The banner is a strip at the top of the safe area: 360 x 56 units at the phones' scale of 3 on
# the reference screen. The dress-up screen's top bar starts below it.
BANNER_SPACE = 170


def ads_manager(ids):
    # The start-up gate, the banner and the interstitial: they survive scene loads, so they
    # live in the first scene and stay for the whole run.
    return {"id": ids(), "name": "AdsManager", "components": [
        {"id": ids(), "class": "CarefulAdmobIniter"},
        {"id": ids(), "class": "BannerAds"},
        {"id": ids(), "class": "InterstitialAds"}]}


def dress_up_ads_objects(ids):
    # The rewarded ads (what unlocks locked items) and the start-up interstitial of returning
    # players.
    return [{"id": ids(), "name": "RewardedAds", "components": [
                {"id": ids(), "class": "CarefulRewardAdmobAds"}]},
            {"id": ids(), "name": "StartAllComponents", "components": [
                {"id": ids(), "class": "StartAllComponents"}]}]


def ad_status_panel(ids):
    # The hidden ad status panel and the hidden place that opens it (at the left edge, below the
    # top bar): ten presses over all runs arm it, then each press shows or hides the panel.
    line_id = ids()
    line = ui_object(ids, "StatusLine", ((0, 0), (1, 1), CENTER, (0, 0), (-40, -20)), [
        {"id": line_id, "class": "Text", "fields": {
            "text": "", "fontSize": 30, "alignment": 3, "color": [1, 1, 1, 1],
            "raycastTarget": False, "richText": True}}])
    panel_id = ids()
    panel = ui_object(ids, "AdmobTestPanel", ((0, 1), (1, 1), (0.5, 1),
                                               (0, -BANNER_SPACE - 380), (-40, 110)), [
        image(ids, "Sprites/UI/white_pixel", color=(0.1, 0.1, 0.15, 0.8), raycast=False)[1],
        {"id": panel_id, "class": "AdmobTestPanel", "fields": {"textLine": ref(line_id)}}],
        [line], active=False)
    hidden_image_id, hidden_image = image(ids, "Sprites/UI/white_pixel", color=(1, 1, 1, 0))
    hidden_place = ui_object(ids, "HiddenPlace", ((0, 1), (0, 1), CENTER,
                                                   (60, -BANNER_SPACE - 300), (100, 100)), [
        hidden_image,
        {"id": ids(), "class": "Button", "fields": {
            "targetGraphic": ref(hidden_image_id),
            "onClick": [call(panel_id, "OnClick_HiddenClicker")]}}])
    return [hidden_place, panel]


# ---- item locks --------------------------------------------------------------------------------

def unlock_dialog(ids, locking_id):
    # The unlock dialog: an offer to watch a video, with a yes and a no button. While the
    # reward wait runs ("inDownload") the offer gives way to a progress bar. Returns the dialog
    # and the reward wait (LoadingReward) that drives it, for the always-active canvas.
    offer = text(ids, "Offer", centered((0, 90), (560, 160)), "UnlockOffer", 40)
    fill_id, fill = image(ids, "Sprites/UI/loading_bar_fill", raycast=False,
                          extra={"type": 1, "fillMethod": 0, "fillAmount": 0.0})
    fill_object = ui_object(ids, "LoadingFill", centered((0, -30), (480, 40)), [fill])
    waiting = ui_object(ids, "Waiting", centered((0, 70), (560, 200)), [], [
        text(ids, "Message", centered((0, 50), (560, 80)), "UnlockLoading", 40),
        ui_object(ids, "LoadingFrame", centered((0, -30), (480, 40)), [
            image(ids, "Sprites/UI/loading_bar_frame", raycast=False)[1]]),
        fill_object], active=False)
    yes, _ = button(ids, "BtnWatchVideo", centered((-120, -110), (150, 150)),
                    "Sprites/UI/btn_yes", [call(locking_id, "BtnReward")])
    no, _ = button(ids, "BtnNoThanks", centered((120, -110), (150, 150)),
                   "Sprites/UI/btn_no", [call(locking_id, "BtnNoReward")])
    looks = {"id": ids(), "class": "Animator", "fields": {"bindings": [
        {"flag": "inDownload", "property": "active", "target": ref(waiting["id"]),
         "whenTrue": True, "whenFalse": False},
        {"flag": "inDownload", "property": "active", "target": ref(offer["id"]),
         "whenTrue": False, "whenFalse": True}]}}
    dialog = modal(ids, ui_object(ids, "DialogUnlock", centered((0, 200), (600, 420)), [
        image(ids, "Sprites/UI/popup_panel")[1], looks], [offer, waiting, yes, no], active=False))
    reward_wait = {"id": ids(), "class": "LoadingReward", "fields": {
        "fillLoading": ref(fill_object["id"]),
        "btnNo": ref(no["components"][2]["id"]), "btnYes": ref(yes["components"][2]["id"]),
        "dialog": ref(dialog["id"])}}
    return dialog, reward_wait


# ---- scenes -----------------------------------------------------------------------------------

def write_loading_scene():
    ids = Ids()
    # The background (the largest picture of the screen) loads dynamically and goes with the
    # screen; the flower turns while the bar fills. Both are sprites the camera draws.
    background = {"id": ids(), "name": "Background", "scale": [2, 2, 1], "components": [
        {"id": ids(), "class": "SpriteRenderer", "fields": {"sortingOrder": 0}}]}
    load_dynamically(background, ids, "Sprites/UI/loading_background")
    flower = {"id": ids(), "name": "LoadingFlower", "position": [-1.6, -5.0, 0],
              "scale": [0.55, 0.55, 1], "components": [
                  {"id": ids(), "class": "SpriteRenderer", "fields": {
                      "sprite": asset("Sprites/UI/loading_flower"), "sortingOrder": 1}},
                  {"id": ids(), "class": "AxisRotator", "fields": {"Axis": [0, 0, -120]}}]}
    _, frame = image(ids, "Sprites/UI/loading_bar_frame", raycast=False)
    fill_id, fill = image(ids, "Sprites/UI/loading_bar_fill", raycast=False,
                          extra={"type": 1, "fillMethod": 0, "fillAmount": 0.0})
    canvas_id, canvas = canvas_components(ids)
    bar = ((0.5, 0), (0.5, 0), CENTER, (0, 360), (800, 60))
    root = {"id": ids(), "name": "Canvas", "components": [
        rect(ids, (0, 0), (0, 0), (0, 0), (0, 0), REFERENCE), *canvas,
        {"id": ids(), "class": "Loading", "fields": {"fill": ref(fill_id)}}],
        "children": [
            ui_object(ids, "BarFrame", bar, [frame]),
            ui_object(ids, "BarFill", bar, [fill]),
            text(ids, "Hint", ((0.5, 0), (0.5, 0), CENTER, (0, 460), (900, 80)),
                 "Loading", 44)]}
    write(CONTENT / "Scenes" / "Loading.json",
          [camera_object(ids, "Camera", 0, 9.6), background, flower, unloader_object(ids), root,
           ads_manager(ids), music_object(ids, rain=RAIN_TEMPLATE), screenshots_maker(ids)])


def write_dress_up_scene(groups, dolls):
    ids = Ids()
    objects = []

    # The interface, built first so the screen's fields can point into it.
    game_id = ids()
    canvas_id, canvas = canvas_components(ids)

    locking_id = ids()

    def item_button(index):
        icon_id, icon = image(ids, None, raycast=False)
        lock_id, lock_image = image(ids, "Sprites/UI/lock")
        lock_object_id = ids()
        # A press opens the unlock dialog; "StarExit" grows and fades the lock once unlocked.
        lock = ui_object(ids, f"Lock{index}", centered((0, 0), (200, 200)), [
            lock_image,
            {"id": ids(), "class": "Button", "fields": {
                "targetGraphic": ref(lock_id),
                "onClick": [call(locking_id, "BtnLock", ref(lock_object_id))]}},
            {"id": ids(), "class": "Animator", "fields": {"bindings": [
                {"flag": "StarExit", "property": "scale", "whenTrue": [1.6, 1.6, 1],
                 "whenFalse": [1, 1, 1], "duration": 1.5},
                {"flag": "StarExit", "property": "color", "whenTrue": [1, 1, 1, 0],
                 "whenFalse": [1, 1, 1, 1], "duration": 1.5}]}}], active=False)
        lock["id"] = lock_object_id
        obj, _ = button(ids, f"BtnItem{index}",
                        ((0, 0.5), (0, 0.5), CENTER, (130 + 230 * index, 0), (200, 200)),
                        "Sprites/UI/item_button", [], [
                            ui_object(ids, "Icon", centered((0, 0), (160, 160)), [icon]), lock])
        obj["components"][2]["fields"]["onClick"] = [
            {"target": ref(game_id), "method": "OnItemBtnPressed",
             "argument": ref(obj["id"])}]
        return obj

    def group_button(index):
        _, icon = image(ids, None, raycast=False)
        obj, _ = button(ids, f"BtnItemGroup{index}",
                        ((0, 0.5), (0, 0.5), CENTER, (100 + 170 * index, 0), (160, 160)),
                        "Sprites/UI/tab_button", [],
                        [ui_object(ids, "Icon", centered((0, 0), (128, 128)), [icon])])
        obj["components"][2]["fields"]["onClick"] = [
            {"target": ref(game_id), "method": "OnItemGroupBtnPressed",
             "argument": ref(obj["id"])}]
        return obj

    pagers = {}

    def scroll_view(name, content_name, bottom, height, buttons):
        content_rect = rect(ids, (0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0))
        content = {"id": ids(), "name": content_name, "components": [content_rect],
                   "children": buttons}
        viewport_rect = rect(ids, (0, 0), (1, 1), CENTER, (0, 0), (0, 0))
        viewport = {"id": ids(), "name": "Viewport", "components": [
            viewport_rect, {"id": ids(), "class": "RectMask2D"},
            image(ids, None, color=(1, 1, 1, 0.01))[1]], "children": [content]}
        _, background = image(ids, "Sprites/UI/white_pixel", color=(1, 1, 1, 0.55))
        # The strip follows a finger (a drag that starts on a button scrolls and presses
        # nothing) and glides on after a flick; its arrows move it a page (StripPager).
        scroll_id = ids()
        view = ui_object(ids, name, ((0, 0), (1, 0), (0.5, 0), (0, bottom), (-220, height)), [
            background,
            {"id": scroll_id, "class": "ScrollRect", "fields": {
                "content": ref(content_rect["id"]), "viewport": ref(viewport_rect["id"]),
                "horizontal": True, "vertical": False, "movementType": 2}},
            {"id": ids(), "class": "StripPager", "fields": {"strip": ref(scroll_id),
                                                             "nudge": ARROW_NUDGE}}], [viewport])
        pagers[name] = view["components"][-1]["id"]
        return view

    def arrow(name, sprite, side, y, method, strip):
        # Beside a list: at the screen's left (side -1) or right (side 1) edge. The screen's
        # nudge first, then the rest of a page.
        anchor = (0 if side < 0 else 1, 0)
        page = call(pagers[strip], "PageBack" if side < 0 else "PageForward")
        obj, _ = button(ids, name, (anchor, anchor, CENTER, (-55 * side, y), (96, 96)), sprite,
                        [call(game_id, method), page])
        return obj

    items_view = scroll_view("ScrollRectItems", "PanelItems", 200, 260,
                             [item_button(0), item_button(1)])
    groups_view = scroll_view("ScrollRectItemGroups", "PanelItemGroups", 10, 180,
                              [group_button(0), group_button(1)])

    portrait_image_id, portrait_image = image(ids, "Sprites/UI/btn_zoom")
    portrait_id = ids()
    cam_size_id = ids()
    portrait = ui_object(ids, "BtnPortert", ((1, 1), (1, 1), CENTER, (-110, -110), (150, 150)), [
        portrait_image,
        {"id": ids(), "class": "Button", "fields": {"targetGraphic": ref(portrait_image_id),
                                                     "onClick": [call(cam_size_id,
                                                                      "BtnPortret")]}},
        {"id": ids(), "class": "Animator", "fields": {"bindings": [
            {"flag": "portret", "property": "scale", "whenTrue": [1.15, 1.15, 1, 1],
             "whenFalse": [1, 1, 1, 1], "duration": 0.15}]}}])
    portrait["id"] = portrait_id
    blur_id = ids()
    blur_button, blur_image = button(ids, "BtnBlur", ((1, 1), (1, 1), CENTER, (-280, -110),
                                                      (150, 150)), "Sprites/UI/btn_blur",
                                     [call(blur_id, "Bluring")])

    unequip_image_id, unequip_image = image(ids, None, raycast=False)
    # The take-off question: the item's icon between the yes and no answers.
    answer_yes, _ = button(ids, "BtnUnequipYes", centered((-200, -40), (130, 130)),
                           "Sprites/UI/btn_yes", [call(game_id, "OnUnequipItemA", True)])
    answer_no, _ = button(ids, "BtnUnequipNo", centered((200, -40), (130, 130)),
                          "Sprites/UI/btn_no", [call(game_id, "OnUnequipItemA", False)])
    popup_unequip = modal(ids, ui_object(ids, "PopupUnequipQ", centered((0, 200), (600, 400)), [
        image(ids, "Sprites/UI/popup_panel")[1]], [
        text(ids, "Question", centered((0, 120), (560, 80)), "UnequipQuestion", 48),
        ui_object(ids, "ImgItem", centered((0, -40), (160, 160)), [unequip_image]),
        answer_yes, answer_no],
        active=False))
    popup_screenshot = status_popup(ids, "PopupScreenshot", "BtnCloseScreenshot", game_id,
                                    "CloseScreenshotStatusPopup")
    # The second way to take a picture: the camera button hands it to the screenshot-capture
    # package (after Android's storage permission), whose popup says how the export went.
    capture_id = ids()
    popup_localize_id = ids()
    popup_export = status_popup(ids, "PopupExport", "BtnCloseExport", popup_localize_id,
                                "CloseScreenshotStatusPopup")
    # A column at the right edge above the items, beside the doll's legs: save, camera, music.
    def side_column(index):
        return ((1, 0), (1, 0), CENTER, (-90, 560 + 160 * index), (130, 130))

    save_button, _ = button(ids, "BtnSave", side_column(0), "Sprites/UI/btn_save",
                            [call(game_id, "MakeScreenshotToGallery")])
    camera_button, _ = button(ids, "BtnCamera", side_column(1), "Sprites/UI/btn_camera", [])
    camera_button["components"].append({"id": ids(), "class": "ScreenshotButton"})
    music_id = ids()
    music_button, music_image = button(ids, "BtnMusic", side_column(2), "Sprites/UI/btn_music_on",
                                       [call(music_id, "BtnSound")])
    music_button["components"].extend([{"id": music_id, "class": "Music"},
                                       switch_icon(ids, "muz", music_image, "music")])
    # The sound effects' switch, above the music's.
    sounds_id = ids()
    sounds_button, sounds_image = button(ids, "BtnSoundEffects", side_column(3),
                                         "Sprites/UI/btn_sound_on",
                                         [call(sounds_id, "BtnSoundEffects")])
    sounds_button["components"].extend([{"id": sounds_id, "class": "SoundEffectsSwitch"},
                                        switch_icon(ids, "sound", sounds_image, "sound")])
    dialog_unlock, reward_wait = unlock_dialog(ids, locking_id)

    cards = []
    doll_cards = []
    for number, (doll_key, card) in enumerate(dolls):
        # Over the card's picture, the doll in its last look once it has one.
        last_look_id, last_look = image(ids, None, raycast=False, extra={"preserveAspect": True})
        card_button, _ = button(ids, f"DollCard{number + 1}",
                                centered(((number - 0.5) * 460, -80), (420, 560)), card,
                                [{"target": ref(game_id), "method": "StartGameWithDoll",
                                  "argument": template(doll_key)}],
                                [ui_object(ids, "LastLook", ((0, 0), (1, 1), CENTER, (0, 0),
                                                             (-40, -40)), [last_look],
                                           active=False)])
        cards.append(card_button)
        doll_cards.append((doll_key, last_look_id))
    # The more-games button of the selection: its link comes from a small file on the web,
    # and is the designer's link until that has arrived.
    more_games_banner, _ = button(ids, "BtnMoreGamesBanner", centered((0, -600), (150, 150)),
                                  "Sprites/UI/btn_more_games", [])
    more_games_id = ids()
    more_games_banner["components"].extend([
        {"id": more_games_id, "class": "MoreGames", "fields": {"url": MORE_GAMES_LINK}},
        {"id": ids(), "class": "moreGamesloader", "fields": {"url": MORE_GAMES_FILE}}])
    more_games_banner["components"][2]["fields"]["onClick"] = [call(more_games_id, "open")]
    selection = ui_object(ids, "PanelDollSelection", full_screen(), [
        image(ids, "Sprites/UI/white_pixel", color=(1, 0.94, 0.97, 0.92))[1]],
        [text(ids, "Title", centered((0, 480), (900, 120)), "ChooseDoll", 72), *cards,
         more_games_banner])

    look, look_cache_id = look_camera(ids)
    look_buttons, colour_panel, picker_id = look_and_colour_interface(ids, look_cache_id)
    looks_id = ids()
    pictures, picture_camera_id = picture_camera(ids)
    looks_column, looks_panel, looks_question, looks = looks_interface(
        ids, looks_id, picker_id, picture_camera_id, doll_cards)
    # The menu at the top left: start again, rate the game, more games, the privacy policy.
    def menu_button(index, name, sprite, method):
        corner = (0, 1)
        obj, _ = button(ids, name, (corner, corner, CENTER, (90 + 150 * index, -110), (130, 130)),
                        sprite, [call(game_id, method)])
        return obj

    menu = [menu_button(0, "BtnReset", "Sprites/UI/btn_reset", "OnBtnResetPressed"),
            menu_button(1, "BtnRate", "Sprites/UI/btn_rate", "OnBtnGiveRatingPressed"),
            menu_button(2, "BtnMoreGames", "Sprites/UI/btn_more_games", "OnBtnMoreGamesPressed"),
            menu_button(3, "BtnPrivacy", "Sprites/UI/btn_privacy", "PrivacyPol")]
    top_bar = ui_object(ids, "TopBar", ((0, 1), (1, 1), (0.5, 1), (0, -BANNER_SPACE), (0, 220)),
                        [],
                        [portrait, blur_button, *menu, *look_buttons])
    canvas_root = {"id": ids(), "name": "Canvas", "components": [
        rect(ids, (0, 0), (0, 0), (0, 0), (0, 0), REFERENCE), *canvas,
        {"id": blur_id, "class": "BtnBlur"},
        {"id": cam_size_id, "class": "CamSize", "fields": {"icon": ref(portrait_image_id)}},
        {"id": locking_id, "class": "Locking", "fields": {
            "dialogUnlock": ref(dialog_unlock["id"])}},
        reward_wait, looks],
        "children": [
            groups_view, items_view,
            arrow("BtnGroupsLeft", "Sprites/UI/arrow_left", -1, 100, "ScrollLeftItemGroupsList",
                  "ScrollRectItemGroups"),
            arrow("BtnGroupsRight", "Sprites/UI/arrow_right", 1, 100, "ScrollRightItemGroupsList",
                  "ScrollRectItemGroups"),
            arrow("BtnItemsLeft", "Sprites/UI/arrow_left", -1, 330, "ScrollLeftItemsList",
                  "ScrollRectItems"),
            arrow("BtnItemsRight", "Sprites/UI/arrow_right", 1, 330, "ScrollRightItemsList",
                  "ScrollRectItems"),
            top_bar, save_button, camera_button, music_button, sounds_button, *looks_column,
            colour_panel, looks_panel, popup_unequip, looks_question, popup_screenshot,
            popup_export, dialog_unlock, selection,
            *ad_status_panel(ids)]}
    capture = {"id": ids(), "name": "ScreenshotCapture", "components": [
        {"id": capture_id, "class": "ScreenshotCaptureManager", "fields": {
            "folderName": ALBUM_NAME, "filePrefix": "DressUp_",
            "onExportFailurePermission": [call(popup_localize_id,
                                               "ExportFailurePermissionCallback")]}},
        {"id": popup_localize_id, "class": "ScreenPopupLocalize", "fields": {
            "popupScreenshot": ref(popup_export["id"])}}]}

    # The tabs: one object per item group, with a camera marker where the tab frames a part
    # of the doll. Markers are disabled cameras: only their place and size count.
    group_objects = []
    group_ids = []
    for name, icon, keys in groups:
        group_id = ids()
        group_ids.append(group_id)
        obj = {"id": ids(), "name": f"Group{name}", "components": [
            {"id": group_id, "class": "EquippableItemGroup", "fields": {
                "icon": asset(icon), "items": [item(k) for k in keys],
                "anim": name in FACE_TABS, "random": name in RANDOM_TABS,
                "randomNothingWeight": RANDOM_TABS.get(name, 0)}}]}
        if name in FRAMINGS:
            y, size = camera_marker(name)
            obj["children"] = [{"id": ids(), "name": "CameraMarker", "position": [0, y, -10],
                                "components": [{"id": ids(), "class": "Camera", "enabled": False,
                                                "fields": {"orthographicSize": size}}]}]
        group_objects.append(obj)
    objects.append({"id": ids(), "name": "ItemGroups", "children": group_objects})

    canvas_ref = ref(canvas_id)
    # The portrait zoom: the flag magnifies whatever the tab framed.
    camera_animator = {"id": ids(), "class": "Animator", "fields": {"bindings": [
        {"flag": "camSize", "property": "zoom", "whenTrue": [PORTRAIT_ZOOM],
         "whenFalse": [1], "duration": 0.4}]}}
    camera = camera_object(ids, "Camera", CAMERA_Y, CAMERA_SIZE, [
        {"id": ids(), "class": "TouchScreen", "fields": {"tapTolerancePixels": 10,
                                                          "rootUICanvas": canvas_ref}},
        {"id": game_id, "class": "GameDressUp", "fields": {
            "screenshotsAlbumName": ALBUM_NAME,
            "panelDollSelection": ref(selection["id"]),
            "itemGroups": [ref(g) for g in group_ids],
            "btn_item": asset("Sprites/UI/item_button"),
            "btn_item_equipped": asset("Sprites/UI/item_button_worn"),
            "btn_item_group": asset("Sprites/UI/tab_button"),
            "btn_item_group_selected": asset("Sprites/UI/tab_button_selected"),
            "itemsEquippedByDefault": [item("Items/Backgrounds/bg_01")],
            "slotsThatCantBeEmpty": SLOTS_THAT_CANT_BE_EMPTY,
            "popupScreenshot": ref(popup_screenshot["id"]),
            "canvas": ref(canvas_root["id"]),
            "audioMakeScreenshot": asset("Sounds/shutter"),
            "popupUnequipQ": ref(popup_unequip["id"]),
            "imgItemToUnequip": ref(unequip_image_id),
            "cameraTransitionDurationSec": 0.6,
            "btn_portret": ref(portrait_id),
            "buttons_for_down": [ref(top_bar["id"])],
            "looks": ref(looks_id)}},
        camera_animator,
        {"id": ids(), "class": "AudioSource", "fields": {"playOnAwake": False}}])
    # The portrait zoom flips the flag on the camera object's animator.
    cam_size = next(c for c in canvas_root["components"] if c["class"] == "CamSize")
    cam_size["fields"]["cam"] = ref(camera["id"])
    camera["components"][0]["fields"]["zoomCentre"] = [0, ZOOM_CENTRE]

    # The interface comes first: its rectangles are laid out as they wake, so that the screen
    # reads the buttons' real places when it wakes after them.
    objects = [canvas_root, event_system(ids), *objects, camera, *dress_up_ads_objects(ids), look,
               pictures,
               unloader_object(ids), diagnostics_object(ids), capture,
               music_object(ids), screenshots_maker(ids)]
    write(CONTENT / "Scenes" / "GameDressUp.json", objects)


def main():
    shutil.rmtree(CONTENT / "Templates", ignore_errors=True)
    groups = write_item_templates()
    dolls = write_doll_templates()
    write_look_card_template()
    write_render_textures()
    write_rain_template()
    write_translations()
    write_loading_scene()
    write_dress_up_scene(groups, dolls)


if __name__ == "__main__":
    main()
