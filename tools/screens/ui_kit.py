"""Small helpers that write interface objects in the scene format, so every screen of the game
shares one look: colours, fonts sizes, buttons, icons. Used by make_screens.py."""

INK = "#FFFFFF"
MUTED = "#C9D7C0"
GOLD = "#FFD34D"
# Opaque: nothing behind a dialog shows through its text.
PANEL = "#1E2A22"
PANEL_DARK = "#121A15"
PANEL_LIGHT = "#2F4234"
GREEN = "#3F8F4A"
GREEN_DARK = "#2B6434"
RED = "#A8413A"
BLUE = "#3A6EA8"
SHADE = "#000000B0"


def rect(aMin=(0.5, 0.5), aMax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    aMax = aMax if aMax is not None else aMin
    return {"type": "RectTransform", "anchorMin": list(aMin), "anchorMax": list(aMax),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def node(name, r, comps=(), children=(), active=True, oid=None):
    # An object that others refer to is named by its reference, so code and tests find it too.
    o = {"name": oid or name, "components": [r] + list(comps)}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def image(color="#FFFFFF", sprite=None, raycast=True, aspect=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if aspect:
        c["preserveAspect"] = True
    c.update(extra)
    return c


def text(value, size=24, align="MiddleCenter", color=INK):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}


def label(name, value, r, size=24, align="MiddleCenter", color=INK, oid=None, active=True):
    return node(name, r, [text(value, size, align, color)], oid=oid, active=active)


def icon(name, sprite, r, color="#FFFFFF", oid=None, active=True):
    return node(name, r, [image(color, sprite, raycast=False, aspect=True)], oid=oid, active=active)


def calls(target, operation, component=None):
    c = {"target": {"ref": target}, "operation": operation}
    if component:
        c["component"] = component
    return c


def button(name, caption, r, target=None, operation=None, component=None, color=GREEN, size=26,
           icon_sprite=None, oid=None, active=True, interactable=True, label_id=None):
    on_click = [calls(target, operation, component)] if target else []
    b = {"type": "Button", "onClick": on_click, "interactable": interactable}
    children = []
    if icon_sprite and caption:
        children.append(icon("Icon", icon_sprite, rect((0, 0.5), (0, 0.5), (30, 0), (34, 34))))
        children.append(label("Label", caption, rect((0, 0), (1, 1), (22, 0), (-50, 0)), size, oid=label_id))
    elif icon_sprite:
        children.append(icon("Icon", icon_sprite, rect((0, 0), (1, 1), (0, 0), (-16, -16))))
    else:
        children.append(label("Label", caption, fill(), size, oid=label_id))
    return node(name, r, [image(color), b], children, oid=oid, active=active)


def animation(states, play_on_enable=""):
    return {"type": "UiAnimation", "states": states, "playOnEnable": play_on_enable, "enabled": False}


def state(name, duration, from_alpha=1, to_alpha=1, from_offset=(0, 0), to_offset=(0, 0), on_end=()):
    return {"name": name, "duration": duration, "fromAlpha": from_alpha, "toAlpha": to_alpha,
            "fromOffset": list(from_offset), "toOffset": list(to_offset), "onEnd": list(on_end)}


def canvas(name, children, order=0, match=0.5, extra=()):
    return node(name, {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": match,
                       "sortingOrder": order}, [{"type": "RectTransform"}] + list(extra), children)


def sound(name, clip, volume=0.5, cooldown=0):
    return {"audioClip": clip, "name": name, "volume": volume, "cooldown": cooldown}


def music(tune):
    return {"name": "Music", "components": [
        {"type": "LevelMusic", "OverrideVolume": True, "loop": True},
        {"type": "AudioSource", "clip": tune, "loop": True, "playOnEnable": True, "bus": "music"}]}


def camera(background="#101813"):
    return {"name": "Main Camera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 5, "background": background}]}
