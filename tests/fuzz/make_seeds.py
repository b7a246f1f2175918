#!/usr/bin/env python3
"""Writes the fuzz targets' seeds (seeds/<target>/) that reach their loaders' deep paths: map,
layer and object properties of every kind, tile animations, nested group layers, templates of
templates, layered sounds, tunes with repeats. Run it after changing a file format; the
shipped content's own files are seeds too (copied here, so a seed never changes under a fuzzer).
"""
import base64
import json
import pathlib
import shutil
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
SEEDS = HERE / "seeds"
SEPARATOR = "\n%%\n"


def put(target, name, text):
    folder = SEEDS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(text if isinstance(text, bytes) else text.encode())


def files(*parts):
    return SEPARATOR.join(p if isinstance(p, str) else json.dumps(p, indent=1) for p in parts)


def shipped(target, pattern, rename=lambda p: p.name):
    for path in sorted(ROOT.glob(pattern)):
        put(target, rename(path), path.read_bytes())


# --- maps: the map, its external tileset, a template its objects use -------------------------
def tile_layer(name, width, height, data, properties=(), encoded=False, **extra):
    layer = {"id": 1, "name": name, "type": "tilelayer", "width": width, "height": height, "x": 0, "y": 0,
             "opacity": 1, "visible": True, "properties": list(properties), **extra}
    if encoded:
        raw = b"".join(struct.pack("<I", gid) for gid in data)
        layer.update(encoding="base64", compression="zlib", data=base64.b64encode(zlib.compress(raw)).decode())
    else:
        layer["data"] = data
    return layer


def prop(name, kind, value, **extra):
    return {"name": name, "type": kind, "value": value, **extra}


TILESET = {
    "type": "tileset", "version": "1.10", "tiledversion": "1.10.2", "name": "fuzz", "image": "../art/water.png",
    "imagewidth": 208, "imageheight": 64, "tilewidth": 16, "tileheight": 16, "tilecount": 52, "columns": 13,
    "margin": 0, "spacing": 0,
    "tiles": [
        {"id": 0, "properties": [prop("name", "string", "water_type")],
         "animation": [{"tileid": 0, "duration": 250}, {"tileid": 13, "duration": 250},
                       {"tileid": 26, "duration": 100}]},
        {"id": 1, "animation": [{"tileid": 1, "duration": 1}, {"tileid": 14, "duration": 60000}]},
        {"id": 2, "properties": [prop("name", "string", "hole_type"), prop("speed", "float", 1.5)]},
    ],
}
TEMPLATE = {
    "name": "Thing", "layer": "Object",
    "components": [
        {"type": "SpriteRenderer", "sprite": "art/items#coin_0", "sortingLayer": "Objects"},
        {"type": "Animator", "controller": "Animations/Coin"},
        {"type": "CircleCollider", "isTrigger": True, "radius": 0.3},
    ],
    "children": [{"name": "Inner", "position": [0.5, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1]}]},
                 {"template": "Coins/Coin", "name": "Nested"}],
}
OBJECTS = {
    "id": 5, "name": "Objects", "type": "objectgroup", "opacity": 1, "visible": True, "offsetx": 8, "offsety": -8,
    "objects": [
        {"id": 1, "name": "StartPoint", "type": "Level/StartPoint", "x": 16, "y": 16, "width": 16, "height": 16,
         "rotation": 0, "visible": True},
        {"id": 2, "name": "Thing", "type": "Fuzz/Thing", "x": 32, "y": 16, "width": 16, "height": 16,
         "rotation": 90, "visible": True,
         "properties": [prop("CircleCollider", "class", {"radius": 0.4, "isTrigger": False}),
                        prop("SpriteRenderer.color", "color", "#80ff0000"),
                        prop("SpriteRenderer.flipX", "bool", True),
                        prop("layer", "string", "Enemie"), prop("active", "bool", True)]},
        {"id": 3, "name": "Coin", "type": "Coins/Coin", "x": 48, "y": 32, "width": 16, "height": 16,
         "visible": False, "properties": [prop("Coin.Particle", "string", "{\"template\": \"Coins/CoinPickup\"}")]},
        {"id": 4, "name": "Tile", "gid": 0x80000001, "x": 0, "y": 48, "width": 16, "height": 16, "visible": True},
        {"id": 5, "name": "Marker", "point": True, "x": 8, "y": 8, "visible": True},
        {"id": 6, "name": "Elf", "type": "Player/Elf", "x": 16, "y": 32, "width": 16, "height": 16},
        {"id": 7, "name": "Camera", "type": "Level/MainCamera", "x": 0, "y": 0, "width": 16, "height": 16,
         "properties": [prop("Thing", "object", 2), prop("SpriteRenderer.sortingOrder", "int", 3)]},
        {"id": 8, "name": "Spikes", "type": "Hazards/Spikes", "x": 48, "y": 16, "width": 16, "height": 16},
    ],
}


def fuzz_map(layers, properties=(), tilesets=None):
    return {
        "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
        "renderorder": "right-down", "infinite": False, "width": 4, "height": 3, "tilewidth": 16, "tileheight": 16,
        "nextlayerid": 9, "nextobjectid": 8, "properties": list(properties),
        "tilesets": tilesets or [{"firstgid": 1, "source": "../tilesets/fuzz.tsj"},
                                 {"firstgid": 100, "source": "../tilesets/walls.tsj"}],
        "layers": layers,
    }


GROUND = tile_layer("Ground", 4, 3, [1, 2, 1, 2, 1, 1, 3, 1, 2, 1, 1, 1],
                    [prop("sortingLayer", "string", "Floor")])
WALLS = tile_layer("Walls", 4, 3, [100, 101, 100, 101, 0, 0, 0, 0, 0, 0, 0x40000000 | 102, 0],
                   [prop("collider", "bool", True), prop("physicsLayer", "string", "Wall"),
                    prop("sortingLayer", "string", "Walls")], encoded=True)
WATER = tile_layer("Water", 4, 3, [0, 1, 1, 0] * 3,
                   [prop("collider", "bool", True), prop("trigger", "bool", True), prop("surface", "string", "Wallcollider"),
                    prop("Wallcollider.Type", "string", "WATER")], offsetx=4, offsety=4)
GROUPS = {"id": 6, "name": "Outer", "type": "group", "visible": True, "offsetx": 16, "offsety": 0,
          "properties": [prop("sortingLayer", "string", "Objects")],
          "layers": [{"id": 7, "name": "Inner", "type": "group", "visible": False,
                      "layers": [WATER, OBJECTS,
                                 {"id": 8, "name": "Picture", "type": "imagelayer", "image": "../art/water.png"}]}]}

MAP_PROPERTIES = [prop("name", "string", "Fuzz level"), prop("MainLevel.LevelTime", "float", 90),
                  prop("Level.Chapter", "int", 0)]
put("fuzz_map_file", "layers_groups_animation", files(fuzz_map([GROUND, WALLS, GROUPS], MAP_PROPERTIES), TILESET,
                                                      TEMPLATE))
put("fuzz_map_file", "template_of_templates", files(fuzz_map([GROUND, OBJECTS]), TILESET,
                                                    {"template": "Fuzz/Thing", "name": "Loop"}))
put("fuzz_map_file", "embedded_tileset", files(
    fuzz_map([GROUND, WALLS], tilesets=[{"firstgid": 1, **{k: v for k, v in TILESET.items() if k != "type"}},
                                        {"firstgid": 100, "source": "../tilesets/floor.tsj"}]), "{}", "{}"))
level5 = (ROOT / "content/maps/Chapter1_Level5.tmj").read_text()
put("fuzz_map_file", "level5", files(level5.replace("../tilesets/water.tsj", "../tilesets/fuzz.tsj"),
                                     (ROOT / "content/tilesets/water.tsj").read_text(), TEMPLATE))

# The map from memory (its tilesets resolve against the test fixtures).
put("fuzz_tiled_map", "groups_animation", json.dumps(fuzz_map(
    [GROUND, GROUPS], MAP_PROPERTIES,
    tilesets=[{"firstgid": 1, **{k: v for k, v in TILESET.items() if k != "type"}, "image": "tiles.png",
               "imagewidth": 32, "imageheight": 16, "tilecount": 2, "columns": 2,
               "tiles": [{"id": 0, "animation": [{"tileid": 0, "duration": 100}, {"tileid": 1, "duration": 100}]},
                         {"id": 1, "properties": [prop("name", "string", "wall_type")]}]},
              {"firstgid": 10, "source": "../tilesets/tiles.tsj"}]), indent=1))

# --- scene files: the scene, a template, a resource ----------------------------------------
SCENE = {"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Thing", "template": "Fuzz/Thing", "position": [1, 2, 0]},
    {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}, {"type": "RectTransform"}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                                                     "anchorMax": [1, 1]}]}]},
    {"name": "Holder", "components": [{"type": "SpriteRenderer", "sprite": "art/items#coin_1"}],
     "children": [{"name": "Child", "active": False, "children": [{"name": "Grandchild"}]}]},
]}
put("fuzz_scene_file", "scene_template_resource", files(SCENE, TEMPLATE, {"name": "Resource", "children": [
    {"template": "Fuzz/Thing"}, {"name": "Plain", "components": [{"type": "SpriteRenderer"}]}]}))
for scene in sorted((ROOT / "content/scenes").glob("*.json")):
    put("fuzz_scene_file", scene.stem, files(scene.read_text(), TEMPLATE, (ROOT / "content/UI/LevelTransition.json")
                                             .read_text()))

# --- settings, data assets, sprite sheets, pictures ----------------------------------------
shipped("fuzz_content_settings", "content/settings.json")
shipped("fuzz_content_settings", "tests/fixtures/content/settings.json", lambda p: "fixture_settings.json")
for folder in ("Effects", "Animations", "Levels", "Ads", "Enemies"):
    shipped("fuzz_data_asset", f"content/{folder}/*.json", lambda p, f=folder: f"{f}_{p.name}")
shipped("fuzz_sprite_sheet", "tests/fixtures/content/art/blink.sheet.json")
put("fuzz_sprite_sheet", "every_field", json.dumps({"pixelsPerUnit": 4, "pivot": [0, 1], "slices": {
    "a": [0, 0, 32, 8], "b": {"rect": [1, 1, 2, 2], "pivot": [0.25, 0.75]}, "c": [31, 7, 1, 1]}}))
shipped("fuzz_picture", "tests/fixtures/content/art/*.png")
shipped("fuzz_picture", "tests/fixtures/content/tilesets/*.png")

# --- sounds and tunes: the effect, then the tune ---------------------------------------------
sounds = sorted((ROOT / "content/sounds").glob("*.sfx.json"))
tunes = sorted((ROOT / "content/music").glob("*.music.json"))
for i, sound in enumerate(sounds[:8]):
    put("fuzz_sound", sound.name.split(".")[0], files(sound.read_text(), tunes[i % len(tunes)].read_text()))
layered = [s for s in sounds if "layers" in s.read_text()]
if layered:
    put("fuzz_sound", "layered", files(layered[0].read_text(), "{}"))

# --- replays, preferences, the player's id ---------------------------------------------------
shipped("fuzz_replay", "tests/fixtures/replays/*.replay")
put("fuzz_replay", "every_event", "elfmaze-replay 1\nseed 7\nscene Chapter1_Level1\nscreen 720 1560\n"
    "frames 0.0166666667 x 40, 0.02 x 3\n2 down D\n5 up D\n6 down Escape\n7 up Escape\n8 touch-began 0 10 20\n"
    "9 touch-moved 0 200 20\n10 touch-ended 0 200 20\n11 down F11\n12 up F11\n")
put("fuzz_preferences", "settings", json.dumps({"MusicVolume": 0.5, "SoundVolume": 1, "Fullscreen": 1}))
put("fuzz_preferences", "odd_values", json.dumps({"MusicVolume": "loud", "SoundVolume": -3, "Fullscreen": 2.5,
                                                  "Other": [1, {"a": None}]}))
put("fuzz_user_data", "identifier", "3f0e2a1c-5b7d-4e8f-9a0b-1c2d3e4f5a6b")
put("fuzz_user_data", "upper_case", "3F0E2A1C-5B7D-4E8F-9A0B-1C2D3E4F5A6B\n")

# --- faults found by fuzzing and mended: their inputs stay as seeds --------------------------
put("fuzz_sprite_sheet", "int_edges", json.dumps({"slices": {
    "farRight": [2147483647, 0, 1, 1], "farDown": [0, 2147483647, 1, 1], "cutDown": [0, 0, 4294967297, 1]}}))
put("fuzz_replay", "long_scene_name", "elfmaze-replay 1\nseed 7\nscene Chapter" + '"' * 300 + "1_Level1\n"
    "screen 1280 720\nframes 0.0166666667 x 10\n2 down D\n")
put("fuzz_map_file", "long_names", files(fuzz_map([GROUND, {**OBJECTS, "objects": [
    {"id": 1, "name": "Far", "type": "Coins/" + "C" * 300, "x": 16, "y": 16, "width": 16, "height": 16},
    {"id": 2, "name": "Thing", "type": "Fuzz/Thing", "x": 32, "y": 16, "width": 16, "height": 16,
     "properties": [prop("SpriteRenderer.sprite", "string", "art/" + "a" * 300 + "#x")]}]}]), TILESET,
    {**TEMPLATE, "components": TEMPLATE["components"] + [{"type": "Animator", "controller": "Animations/" + "A" * 300}]}))
