"""Builds a Tiled map (.tmj, as Tiled 1.8 saves it) from a text picture of a level.

Legend, one cell each (rows top to bottom):
  floors   .  grass    ,  earth    :  rock    =  wood (house floor)    *  flowers    s  sand
  walls    #  stone    h  hedge    R  roof    H  house wall    W  window    T  timber    D  door
  danger   x  thorns (kills)    o  bouncing block    ~  deep water (drowns)    _  hole (falls)
  objects  S  start    C  checkpoint    c  coin    F  flag    p  coin spot of the spawner    P  the spawner (a nest, not a spot)
  traps    ^  spikes    $  saw    m  moving saw (its ends in the level's "saws", in reading order)
           a  axe (turning about the top edge of its cell)    f  fire place    b  breaking floor
  enemies  g  goblin (along x)    G  goblin (along y)    k  knife goblin    w  walker
           >  <  v  u  archer shooting right, left, down, up    t  turning archer
           B  bow (its Direction in the level's props, else right)
           Y  big orc (on guard, turning round every two seconds; charges a hero it sees)
           e  scout archer (turns to the hero and shoots while it sees it; flees when touched)
           z  turret (its catcher's cell in the level's "turrets", in reading order; it fires toward it)
  keys     K  key    L  locked wall (opened by the level's only key, else by the key its cell names in
           the level's "locks": {(column, row): (key column, key row)})
  scenery  %  bush (the elf, enemies and shots pass under it and it rustles)
           O  portal (linked in pairs both ways by the level's "portals": [((column, row), (column, row))])
  minions  M  minion that shoots while it sees the elf    i  minion that shoots on a beat
           n  running minion (along x)    N  running minion (along y)
           q  minion whose shots send what they hit to a hit portal Q: the only one, else its cell in
              the level's "hit_portals" (one per q, in reading order)
A level's "props" give single objects their own fields: {(column, row): {"Spikes.delay": 1.5}}.
Objects and walls stand on the floor found to their left (else the level's base floor).

What scripted levels add (cells are (column, row) of the play area, as in the picture; cells
outside it, in the scenery border, are allowed):
  names    {(column, row): "CheckPoint2"}: the object the picture places there gets that name
  points   {"WitchStop1": (column, row)}: named point markers at cell centres
  areas    {"CutSceneSize": (column0, row0, column1, row1)}: named area markers over those cells
           (inclusive), plain rectangles on the locked "Areas" layer like the level's own
           "LevelSize", framed by the camera and never drawn
  groups   {"Section2": dict(cells=(column0, row0, column1, row1), active=False)}: an object layer
           of that name holding what the picture places in those cells and the free objects that
           name it; an inactive group starts switched off until a script switches it on
  objects  [dict(name="Witch", cls="Story/Witch", at=(column, row), props={...}, group="Cutscene",
           active=False, point=False)]: free objects, placed at a cell (a point sits at its
           centre), with fields like "props"; Ref("Name") links to another object (or a group) by
           name
  layers   [dict(name="Bridge", rows=[...], active=False)]: an extra tile layer drawn from its own
           picture of the same size (a space is an empty cell), all of one kind: floor, walls,
           thorns, bouncers, holes or water, with that kind's colliders; inactive until switched on
  layer_props  {"Water": {"Water2DScript": {}}}: more properties of a tile layer (a component to add)
  camera_areas (levels.py) [(column0, row0, column1, row1), ...]: the level cut into areas the
           camera moves between, the first (where the elf starts) its "LevelSize"
"""
import json
import math
import random

from drafts import save_draft, sorted_props
from tiled_json import EDITOR, FORMAT

FLOOR = {".": "grass", ",": "earth", ":": "rock", "=": "wood", "*": "flowers", "s": "sand"}
WALLS = {"#": "stone", "h": "hedge", "R": "house_5", "H": "house_1", "W": "house_2", "T": "house_3", "D": "house_6"}
OBJECTS = set("SCcFpP")
ENEMIES = {"g": "Enemies/Goblin", "G": "Enemies/GoblinVertical", "k": "Enemies/KnifeGoblin", "w": "Enemies/Walker",
           ">": "Enemies/Archer", "<": "Enemies/ArcherLeft", "v": "Enemies/Archer", "u": "Enemies/Archer",
           "t": "Enemies/TurningArcher", "B": "Enemies/Bow", "z": "Projectiles/Turret",
           "Y": "Enemies/BigOrc", "e": "Enemies/ScoutArcher"}
# Archers shooting up or down: their data, and the turn (clockwise on screen, as Tiled keeps it)
# that points the bow the way they shoot.
ARCHER_AIM = {"v": ("Enemies/ArcherDown", 90), "u": ("Enemies/ArcherUp", -90)}
PIECES = {"K": "Hazards/Key", "L": "Hazards/LockerWall", "%": "Scenery/Bush", "O": "Portals/Portal"}
MINIONS = {"M": "Witch/Minion", "i": "Witch/ShootingMinion", "n": "Witch/RunningMinion",
           "N": "Witch/RunningMinion", "q": "Witch/PortalMinion", "Q": "Witch/HitPortal"}
TRAPS = {"^": "Hazards/Spikes", "$": "Hazards/CircularSaw", "m": "Hazards/MovingSaw", "a": "Hazards/PendulumAxe",
         "f": "Hazards/FirePlace", "b": "Hazards/BrokenFloor"}
VARIANTS = {"grass": [("grass_0", 6), ("grass_1", 3), ("grass_2", 1)],
            "earth": [("earth_0", 5), ("earth_1", 3), ("earth_2", 2)],
            "rock": [("rock_0", 5), ("rock_1", 3), ("rock_2", 2)],
            "wood": [("wood_0", 1), ("wood_1", 1)], "sand": [("sand_0", 3), ("sand_1", 1)],
            "flowers": [("flowers_0", 1), ("flowers_1", 1)],
            "stone": [("stone_0", 4), ("stone_1", 1)], "hedge": [("hedge_0", 3), ("hedge_1", 1)],
            "thorns": [("thorns_0", 1), ("thorns_1", 1)]}
BORDER = 7  # cells of scenery round the play area, seen on screens narrower or wider than it and
#            round the close-up on the hero at the win (half a screen at 16:9 is 7 cells)


class Ref:
    """A property value linking to another object of the map by its name."""

    def __init__(self, name):
        self.name = name


def typed_property(name, value):
    if isinstance(value, Ref):
        return {"name": name, "type": "object", "value": value}
    if isinstance(value, bool):
        return {"name": name, "type": "bool", "value": value}
    if isinstance(value, int):
        return {"name": name, "type": "int", "value": value}
    if isinstance(value, float):
        return {"name": name, "type": "float", "value": value}
    if isinstance(value, dict):
        return {"name": name, "type": "class", "value": value}
    return {"name": name, "type": "string", "value": value}


# Tile layer kinds: which picture characters each holds.
def layer_kind(c):
    if c in FLOOR:
        return "Map"
    if c in WALLS:
        return "Walls"
    return {"x": "Thorns", "o": "Bouncers", "_": "Holes", "~": "Water"}.get(c)


def pick(rng, kind):
    if kind not in VARIANTS:
        return kind
    names, weights = zip(*VARIANTS[kind])
    return rng.choices(names, weights)[0]


class MapBuilder:
    def __init__(self, tilesets, rows, base=".", seed=1, saws=(), props=None, turrets=(), names=None, groups=None,
                 layers=(), object_tiles=None, layer_props=None, locks=None, portals=(), hit_portals=()):
        self.floor_ts, self.walls_ts, self.water_ts = tilesets
        self.object_tiles = object_tiles or {}  # template -> tile of the object tileset
        self.rows = rows
        self.h, self.w = len(rows), len(rows[0])
        assert all(len(r) == self.w for r in rows), "every row the same width"
        self.base = base
        self.rng = random.Random(seed)
        self.W, self.H = self.w + 2 * BORDER, self.h + 2 * BORDER
        self.layers = {k: [0] * (self.W * self.H) for k in ("Map", "Water", "Holes", "Walls", "Thorns", "Bouncers")}
        self.objects = []
        self.areas = []  # plain rectangles of the "Areas" layer
        self.next_id = 1
        self.saws = list(saws)  # [((x0, y0), (x1, y1)), ...]: the ends of each moving saw
        self.props = props or {}
        self.turrets = list(turrets)  # [(x, y), ...]: each turret's catcher cell
        self.names = dict(names or {})
        self.groups = {g: dict(entry, objects=[]) for g, entry in (groups or {}).items()}
        self.extra_layers = list(layers)
        self.layer_props = dict(layer_props or {})  # {"Water": {"Water2DScript": {...}}}: more properties
        self.group = None  # the group the cell being built places its objects in
        self.locks = dict(locks or {})  # {lock cell: key cell}
        self.portals = list(portals)  # [(cell, cell), ...]: portals linked both ways
        self.pieces = {}  # cell -> (char, object id) of keys, locked walls and portals
        self.hit_portals = list(hit_portals)  # [(x, y), ...]: each portal minion's hit portal cell
        self.portal_minions, self.portal_cells = [], {}  # object ids; hit portal ids by cell

    def char(self, x, y):  # play-area coordinates, rows from the top; outside is hedge
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.rows[y][x]
        return "h"

    def floor_under(self, x, y):
        for dx in range(0, self.w):
            c = self.char(x - dx, y)
            if c in FLOOR:
                return c
        return self.base

    def put(self, layer, x, y, gid):
        self.layers[layer][(y + BORDER) * self.W + (x + BORDER)] = gid

    def build(self):
        for y in range(-BORDER, self.h + BORDER):
            for x in range(-BORDER, self.w + BORDER):
                self.group = self.group_at(x, y)
                placed = self.cell(x, y)
                if (x, y) in self.names:
                    assert placed, "names: nothing is placed at (%d, %d)" % (x, y)
                    self.find(placed)["name"] = self.names.pop((x, y))
        self.group = None
        assert not self.names, "names: cells outside the map: %s" % sorted(self.names)
        self.link_pieces()
        self.link_portal_minions()
        for entry in self.extra_layers:
            self.build_layer(entry)
        return self

    def group_at(self, x, y):
        for name, entry in self.groups.items():
            if "cells" in entry:
                x0, y0, x1, y1 = entry["cells"]
                if x0 <= x <= x1 and y0 <= y <= y1:
                    return name
        return None

    def find(self, oid):
        for o in self.all_objects():
            if o["id"] == oid:
                return o
        raise KeyError(oid)

    def all_objects(self):
        yield from self.objects
        yield from self.areas
        for entry in self.groups.values():
            yield from entry["objects"]

    def build_layer(self, entry):
        rows = entry["rows"]
        assert len(rows) == self.h and all(len(r) == self.w for r in rows), \
            "layer %s: a picture the size of the level's" % entry["name"]
        kinds = {layer_kind(c) for r in rows for c in r if c != " "}
        assert len(kinds) == 1 and None not in kinds, "layer %s: cells of one kind, found %s" % (entry["name"], kinds)
        kind = kinds.pop()
        data = [0] * (self.W * self.H)
        at = lambda x, y: rows[y][x] if 0 <= x < self.w and 0 <= y < self.h else " "
        for y in range(self.h):
            for x in range(self.w):
                c = rows[y][x]
                if c == " ":
                    continue
                if kind == "Map":
                    gid = self.floor_ts.gid(pick(self.rng, FLOOR[c]))
                elif kind == "Walls":
                    gid = self.walls_ts.gid(pick(self.rng, WALLS[c]))
                elif kind == "Thorns":
                    gid = self.walls_ts.gid(pick(self.rng, "thorns"))
                elif kind == "Bouncers":
                    gid = self.walls_ts.gid("bounce_0")
                elif kind == "Holes":
                    gid = self.floor_ts.gid("hole" if at(x, y - 1) == "_" else "hole_top")
                else:
                    gid = self.water_ts.gid(self.water_tile(x, y, lambda cx, cy: at(cx, cy) == "~"))
                data[(y + BORDER) * self.W + (x + BORDER)] = gid
        self.layers[entry["name"]] = data
        entry["kind"] = kind

    # Answers the id of the object the cell places, if any.
    def cell(self, x, y):
        c = self.char(x, y)
        floor = FLOOR.get(c) or ("sand" if c == "~" else "earth" if c == "_" else FLOOR[self.floor_under(x, y)])
        self.put("Map", x, y, self.floor_ts.gid(pick(self.rng, floor)))
        if c == "~":
            self.put("Water", x, y, self.water_ts.gid(self.water_tile(x, y)))
        elif c == "_":
            above = self.char(x, y - 1)
            self.put("Holes", x, y, self.floor_ts.gid("hole" if above == "_" else "hole_top"))
        elif c == "x":
            self.put("Thorns", x, y, self.walls_ts.gid(pick(self.rng, "thorns")))
        elif c == "o":
            self.put("Bouncers", x, y, self.walls_ts.gid("bounce_0"))
        elif c in WALLS:
            self.put("Walls", x, y, self.walls_ts.gid(pick(self.rng, WALLS[c])))
        elif c in OBJECTS and 0 <= x < self.w:
            return self.place_marker(c, x, y)
        elif c in TRAPS and 0 <= x < self.w:
            return self.place_trap(c, x, y)
        elif c in ENEMIES and 0 <= x < self.w:
            return self.place_enemy(c, x, y)
        elif c in PIECES and 0 <= x < self.w:
            px, py = self.cell_px(x, y)
            oid = self.add_object(PIECES[c].split("/")[1], PIECES[c], px, py, props=self.cell_props(x, y))
            self.pieces[(x, y)] = (c, oid)
            return oid
        elif c in MINIONS and 0 <= x < self.w:
            return self.place_minion(c, x, y)
        return None

    # Locked walls to their keys, portals to their partners.
    def link_pieces(self):
        keys = {cell: oid for cell, (c, oid) in self.pieces.items() if c == "K"}
        for cell, (c, oid) in self.pieces.items():
            if c != "L":
                continue
            key = self.locks.get(cell)
            if key is None:
                assert len(keys) == 1, "the locked wall at %s: name its key in the level's locks" % (cell,)
                key = next(iter(keys))
            assert key in keys, "the locked wall at %s: no key at %s" % (cell, key)
            self.find(oid).setdefault("properties", []).append(
                {"name": "LockerWall.KeyRef", "type": "object", "value": keys[key]})
        portals = {cell for cell, (c, _) in self.pieces.items() if c == "O"}
        paired = set()
        for a, b in self.portals:
            assert a in portals and b in portals, "portals: no portal at %s or %s" % (a, b)
            for here, there in ((a, b), (b, a)):
                self.find(self.pieces[here][1]).setdefault("properties", []).append(
                    {"name": "Portal.LinkPortal", "type": "object", "value": self.pieces[there][1]})
            paired |= {a, b}
        assert paired == portals, "portals with no partner in the level's portals: %s" % sorted(portals - paired)

    def water_tile(self, x, y, water=None):
        water = water or (lambda cx, cy: self.char(cx, cy) == "~")
        land = lambda dx, dy: not water(x + dx, y + dy) and 0 <= x + dx < self.w and 0 <= y + dy < self.h
        n, e, s, w = land(0, -1), land(1, 0), land(0, 1), land(-1, 0)
        for flag, name in ((n and w, "nw"), (n and e, "ne"), (s and e, "se"), (s and w, "sw"),
                           (n, "n"), (e, "e"), (s, "s"), (w, "w")):
            if flag:
                return "water_%s_0" % name
        for flag, name in ((land(-1, -1), "nw"), (land(1, -1), "ne"), (land(1, 1), "se"), (land(-1, 1), "sw")):
            if flag:
                return "water_inner_%s_0" % name
        return "water_0"

    # Objects -------------------------------------------------------------------------------

    def add_object(self, name, cls="", x=0.0, y=0.0, w=16, h=16, props=None, gid=None, point=False, group=None):
        o = {"id": self.next_id, "name": name, "type": cls, "x": x, "y": y, "width": w, "height": h,
             "rotation": 0, "visible": True}
        if point:
            o.update(point=True, width=0, height=0)
        if gid:
            o["gid"] = gid
        if props:
            o["properties"] = props
        self.next_id += 1
        group = group or self.group
        if group:
            assert group in self.groups, "no group named %s" % group
            self.groups[group]["objects"].append(o)
        else:
            self.objects.append(o)
        return o["id"]

    # What scripted levels add ----------------------------------------------------------------

    def add_point(self, name, cell, group=None):
        px, py = self.cell_px(*cell)
        return self.add_object(name, "", px + 8, py + 8, point=True, group=group)

    # An area marker: a plain rectangle over the cells on the "Areas" layer, which the game
    # frames and never draws. Groups hold none: an area is only a measure.
    def add_area(self, name, cells):
        x0, y0, x1, y1 = cells
        assert x0 <= x1 and y0 <= y1, "area %s: its first cell is its top-left one" % name
        left, top = self.cell_px(x0, y0)
        return self.add_area_px(name, left, top, (x1 - x0 + 1) * 16, (y1 - y0 + 1) * 16)

    def add_area_px(self, name, left, top, w, h):
        o = {"id": self.next_id, "name": name, "type": "", "x": left, "y": top, "width": w, "height": h,
             "rotation": 0, "visible": True}
        self.next_id += 1
        self.areas.append(o)
        return o["id"]

    def add_free(self, entry):
        px, py = self.cell_px(*entry["at"])
        point = entry.get("point", False)
        props = [typed_property(k, v) for k, v in entry.get("props", {}).items()]
        if not entry.get("active", True):
            props.append(typed_property("active", False))
        x, y = (px + 8, py + 8) if point else (px, py)
        return self.add_object(entry["name"], entry.get("cls", ""), x, y, point=point, props=props,
                               group=entry.get("group"))

    # Ref("Name") values become links to the object of that name, which must be unique, or name
    # the group of that name.
    def resolve_refs(self):
        by_name = {}
        for o in self.all_objects():
            by_name.setdefault(o["name"], []).append(o["id"])
        for o in self.all_objects():
            for prop in o.get("properties", []):
                if isinstance(prop["value"], Ref) and prop["value"].name in self.groups:
                    # A group is an object layer, which Tiled cannot link to: named instead.
                    prop.update(type="string", value=json.dumps({"ref": prop["value"].name}))
                    continue
                if isinstance(prop["value"], Ref):
                    ids = by_name.get(prop["value"].name, [])
                    assert len(ids) == 1, "%s.%s: %d objects named %s" % (o["name"], prop["name"], len(ids),
                                                                          prop["value"].name)
                    prop["value"] = ids[0]

    def cell_px(self, x, y):
        return (x + BORDER) * 16, (y + BORDER) * 16

    def place_marker(self, c, x, y):
        px, py = self.cell_px(x, y)
        if c == "S":
            self.start = (px, py)
            return self.add_object("StartPoint", "Level/StartPoint", px, py)
        elif c == "C":
            return self.add_object("CheckPoint", "Level/CheckPoint", px, py)
        elif c == "c":
            return self.add_object("Coin", "Coins/Coin", px, py)
        elif c == "F":
            self.flag = (px, py)
        elif c == "p":
            self.spots = getattr(self, "spots", [])
            self.spots.append(self.add_object("CoinSpot", "", px + 8, py + 8, point=True))
            return self.spots[-1]
        elif c == "P":
            self.spawner_at = (px, py)

    def cell_props(self, x, y):
        return [typed_property(k, v) for k, v in self.props.get((x, y), {}).items()]

    def place_enemy(self, c, x, y):
        px, py = self.cell_px(x, y)
        props = self.cell_props(x, y)
        name = ENEMIES[c].split("/")[1]
        if c == "z":
            return self.place_turret(x, y, props)
        elif c in ARCHER_AIM:
            data, turn = ARCHER_AIM[c]
            props.append({"name": "GoblinArcher.EnemyData", "type": "string", "value": data})
            # Tiled turns an object about its top-left corner: shift it so the centre stays put.
            ox, oy = (16, 0) if turn == 90 else (0, 16)
            oid = self.add_object(name, ENEMIES[c], px + ox, py + oy, props=props)
            self.find(oid)["rotation"] = turn
            return oid
        elif c == "B":  # the bow's picture points the way it shoots
            direction = self.props.get((x, y), {}).get("Bow.Direction", "RIGHT")
            turn = {"RIGHT": 0, "LEFT": 180, "TOP": -90, "BOTTOM": 90}.get(direction, 0)
            ox, oy = {0: (0, 0), 180: (16, 16), -90: (0, 16), 90: (16, 0)}[turn]
            oid = self.add_object(name, ENEMIES[c], px + ox, py + oy, props=props)
            self.find(oid)["rotation"] = turn
            return oid
        return self.add_object(name, ENEMIES[c], px, py, props=props)

    def place_turret(self, x, y, props):
        assert self.turrets, "a turret at (%d, %d) needs its catcher in the level's turrets" % (x, y)
        cx, cy = self.turrets.pop(0)
        assert cx == x or cy == y, "a turret fires along a row or a column to its catcher"
        turn = 0 if cx > x else 180 if cx < x else 90 if cy > y else -90  # clockwise on screen
        px, py = self.cell_px(x, y)
        qx, qy = self.cell_px(cx, cy)
        turret, catcher = self.next_id, self.next_id + 1
        self.add_object("Turret", ENEMIES["z"], px + 8, py + 8, point=True, props=props + [
            {"name": "ProjectileSpawner.Destroyer", "type": "object", "value": catcher}])
        self.find(turret)["rotation"] = turn
        self.add_object("Catcher", "Projectiles/Catcher", qx, qy, props=[
            {"name": "ProjectileDestroyer.Spawner", "type": "object", "value": turret}])
        return turret

    def place_minion(self, c, x, y):
        px, py = self.cell_px(x, y)
        props = self.cell_props(x, y)
        if c == "N":
            props.append(typed_property("WitchProjectile.Direction", "VERTICAL"))
        oid = self.add_object(MINIONS[c].split("/")[1], MINIONS[c], px, py, props=props)
        if c == "q":
            self.portal_minions.append(oid)
        elif c == "Q":
            self.portal_cells[(x, y)] = oid
        return oid

    # Each portal minion's shots send what they hit to its portal: the level's only one, or the
    # one at its cell in "hit_portals".
    def link_portal_minions(self):
        if not self.portal_minions:
            assert not self.hit_portals, "hit_portals: no portal minion (q) to link"
            return
        if self.hit_portals:
            assert len(self.hit_portals) == len(self.portal_minions), "hit_portals: one cell per portal minion (q)"
            portals = [self.portal_cells.get(tuple(cell)) for cell in self.hit_portals]
            assert None not in portals, "hit_portals: a cell without a hit portal (Q): %s" % self.hit_portals
        else:
            assert len(self.portal_cells) == 1, "portal minions (q) need one hit portal (Q), or hit_portals"
            portals = list(self.portal_cells.values()) * len(self.portal_minions)
        for minion, portal in zip(self.portal_minions, portals):
            self.find(minion).setdefault("properties", []).append(
                {"name": "WitchProjectile.HitPortal", "type": "object", "value": portal})

    def place_trap(self, c, x, y):
        px, py = self.cell_px(x, y)
        props = self.cell_props(x, y)
        if c == "m":
            assert self.saws, "a moving saw at (%d, %d) needs its ends in the level's saws" % (x, y)
            ends = []
            for i, (ex, ey) in enumerate(self.saws.pop(0)):
                ox, oy = self.cell_px(ex, ey)
                ends.append(self.add_object("SawStart" if i == 0 else "SawEnd", "", ox + 8, oy + 8, point=True))
            props += [{"name": "CircularSaw.StartPos", "type": "object", "value": ends[0]},
                      {"name": "CircularSaw.EndPos", "type": "object", "value": ends[1]}]
        if c == "a":  # the pivot on the cell's top edge: the head sweeps the cell and the one above
            return self.add_object("PendulumAxe", TRAPS[c], px + 8, py, point=True, props=props)
        return self.add_object(TRAPS[c].split("/")[1], TRAPS[c], px, py, props=props)

    # Output --------------------------------------------------------------------------------

    def layer_json(self, lid, name, props):
        return {"id": lid, "name": name, "type": "tilelayer", "x": 0, "y": 0, "width": self.W, "height": self.H,
                "opacity": 1, "visible": True, "data": self.layers[name], "properties": sorted_props(props)}

    # Objects of a template with a tile become tile objects of it, so the editor draws their
    # sprite. Tiled keeps a tile object by its bottom-left corner (and turns it about that): the
    # anchor moves so the object's centre stays where the rectangle's was.
    def show_sprites(self):
        if not self.object_tiles:
            return 0
        water = self.water_ts
        first = water.firstgid + water.columns * (water.height // 16)
        for o in self.all_objects():
            if o.get("point") or "gid" in o or o["type"] not in self.object_tiles or (o["width"], o["height"]) != (16, 16):
                continue
            turn = math.radians(o["rotation"])
            dx, dy = -16 * math.sin(turn), 16 * math.cos(turn)
            o["x"], o["y"] = round(o["x"] + dx, 6), round(o["y"] + dy, 6)
            o["x"], o["y"] = [int(v) if float(v).is_integer() else v for v in (o["x"], o["y"])]
            o["gid"] = first + self.object_tiles[o["type"]]
        return first

    @staticmethod
    def object_layer(lid, name, objects, visible=True, props=None, locked=False):
        for o in objects:
            if "properties" in o:
                o["properties"] = sorted_props(o["properties"])
        la = {"draworder": "topdown", "id": lid, "name": name, "type": "objectgroup", "opacity": 1,
              "visible": visible, "x": 0, "y": 0, "objects": objects}
        if props:
            la["properties"] = sorted_props(props)
        if locked:
            la["locked"] = True
        return la

    def tmj(self, extra_props=None):
        p = lambda n, t, v: {"name": n, "type": t, "value": v}
        surface = lambda kind: [p("collider", "bool", True), p("trigger", "bool", True),
                                p("surface", "string", "Wallcollider"), p("Wallcollider.Type", "string", kind),
                                p("sortingLayer", "string", "Floor")]
        solid = lambda extra: [p("collider", "bool", True), p("physicsLayer", "string", "Wall"),
                               p("sortingLayer", "string", "Floor")] + extra
        kinds = {
            "Map": [p("sortingLayer", "string", "Floor")],
            "Water": surface("WATER"),
            "Holes": surface("AIR"),
            "Walls": solid([]),
            "Thorns": solid([p("surface", "string", "Wallcollider"), p("Wallcollider.Type", "string", "WALL")]),
            "Bouncers": solid([p("surface", "string", "Wallcollider"), p("Wallcollider.Type", "string", "DIRECTION")]),
        }
        for name, extra in self.layer_props.items():
            kinds[name] = kinds[name] + [typed_property(k, v) for k, v in extra.items()]
        self.resolve_refs()
        objects_gid = self.show_sprites()
        layers = [self.layer_json(i + 1, kind, props) for i, (kind, props) in enumerate(kinds.items())]
        for entry in self.extra_layers:
            off = [] if entry.get("active", True) else [p("active", "bool", False)]
            layers.append(self.layer_json(len(layers) + 1, entry["name"], kinds[entry["kind"]] + off))
        layers.append(self.object_layer(len(layers) + 1, "Objects", self.objects))
        for name, entry in self.groups.items():
            layers.append(self.object_layer(len(layers) + 1, name, entry["objects"], entry.get("active", True)))
        if self.areas:
            # Locked, so a click meant for an object never picks the rectangle round the level.
            layers.append(self.object_layer(len(layers) + 1, "Areas", self.areas, locked=True,
                                            props=[{"name": "areas", "type": "bool", "value": True}]))
        ts = [{"firstgid": t.firstgid, "source": "../tilesets/%s.tsj" % t.name}
              for t in (self.floor_ts, self.walls_ts, self.water_ts)]
        if objects_gid:
            ts.append({"firstgid": objects_gid, "source": "../tilesets/objects.tsj"})
        doc = {"type": "map", "version": FORMAT, "tiledversion": EDITOR, "orientation": "orthogonal",
               "renderorder": "right-down", "infinite": False, "width": self.W, "height": self.H,
               "tilewidth": 16, "tileheight": 16, "nextlayerid": len(layers) + 1, "nextobjectid": self.next_id,
               "backgroundcolor": "#1b2a1e", "compressionlevel": -1, "tilesets": ts, "layers": layers}
        if extra_props:
            doc["properties"] = sorted_props(extra_props)
        return doc

    def save(self, path, force=False, extra_props=None):
        """Writes the map unless a designer changed it since the generator last wrote it."""
        return save_draft(path, self.tmj(extra_props), force)
