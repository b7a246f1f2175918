"""The map editor's tilesets over the floor, wall and water sheets, with each tile's `name`."""
import json
import os

from drafts import save_draft
from tiled_json import EDITOR, FORMAT

FLOOR_NAMES = {
    "grass": "grass_type", "flowers": "flowers_animated", "earth": "earth_type", "rock": "rock_type",
    "wood": "house_4", "sand": "sand_type", "hole": "hole_type",
}
WALL_NAMES = {
    "stone": "stone_wall", "hedge": "hedge_wall", "thorns": "thorns_wall", "bounce": "bounce_block",
    "start": "start_mark", "checkpoint": "checkpoint",
}


def load_sheet(root, sheet):
    with open(os.path.join(root, "art", sheet + ".sheet.json")) as f:
        return json.load(f)["slices"]


def rect_of(s):
    return s["rect"] if isinstance(s, dict) else s


class Tileset:
    """Tile ids of one sheet laid out as a plain 16-pixel grid."""

    def __init__(self, root, sheet, name, names, animations=None):
        self.sheet, self.name = sheet, name
        slices = load_sheet(root, sheet)
        self.width = max(rect_of(s)[0] + rect_of(s)[2] for s in slices.values())
        self.height = max(rect_of(s)[1] + rect_of(s)[3] for s in slices.values())
        self.columns = self.width // 16
        self.ids = {}
        for slice_name, s in slices.items():
            x, y, w, h = rect_of(s)
            if w == 16 and h == 16 and x % 16 == 0 and y % 16 == 0:
                self.ids[slice_name] = (y // 16) * self.columns + x // 16
        self.names = names
        self.animations = animations or {}
        self.firstgid = 1

    def tile_name(self, slice_name):
        if slice_name.startswith("house_"):
            return slice_name  # house pieces keep their own names: house_1 .. house_6
        if slice_name.startswith("water"):
            return "water_type"
        stem = slice_name.split("_")[0]
        return self.names.get(stem, "")

    def gid(self, slice_name):
        return self.firstgid + self.ids[slice_name]

    def to_json(self):
        tiles = []
        for slice_name, tid in sorted(self.ids.items(), key=lambda kv: kv[1]):
            entry = {"id": tid}
            n = self.tile_name(slice_name)
            if n:
                entry["properties"] = [{"name": "name", "type": "string", "value": n}]
            if slice_name in self.animations:
                frames, ms = self.animations[slice_name]
                entry["animation"] = [{"tileid": self.ids[f], "duration": ms} for f in frames]
            tiles.append(entry)
        return {
            "type": "tileset", "version": FORMAT, "tiledversion": EDITOR, "name": self.name,
            "image": "../art/%s.png" % self.sheet, "imagewidth": self.width, "imageheight": self.height,
            "tilewidth": 16, "tileheight": 16, "tilecount": self.columns * (self.height // 16),
            "columns": self.columns, "margin": 0, "spacing": 0, "tiles": tiles,
        }


def make_tilesets(root):
    floor = Tileset(root, "tiles", "floor", FLOOR_NAMES,
                    {"flowers_0": (["flowers_0", "flowers_1"], 600), "flowers_1": (["flowers_1", "flowers_0"], 600)})
    walls = Tileset(root, "walls", "walls", WALL_NAMES,
                    {"checkpoint_on_0": (["checkpoint_on_0", "checkpoint_on_1"], 400)})
    water_slices = [n for n in load_sheet(root, "water") if n.endswith("_0")]
    water_anim = {n: ([n[:-1] + str(k) for k in range(4)], 250) for n in water_slices}
    water = Tileset(root, "water", "water", {}, water_anim)
    floor.firstgid = 1
    walls.firstgid = floor.firstgid + floor.columns * (floor.height // 16)
    water.firstgid = walls.firstgid + walls.columns * (walls.height // 16)
    return [floor, walls, water]


def write_tilesets(root, tilesets, force=False):
    os.makedirs(os.path.join(root, "tilesets"), exist_ok=True)
    for ts in tilesets:
        save_draft(os.path.join(root, "tilesets", ts.name + ".tsj"), ts.to_json(), force)


def object_tiles(root):
    """The object tileset content_check --write-tiled-project makes: {template: tile id}, empty
    while there is none. A placed object of a template with a tile shows its sprite in Tiled."""
    path = os.path.join(root, "tilesets", "objects.tsj")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return {t["type"]: t["id"] for t in json.load(f)["tiles"] if t.get("type")}
