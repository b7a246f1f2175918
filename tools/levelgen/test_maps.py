#!/usr/bin/env python3
"""What scripted levels ask of the map builder, checked on a small map over the real tilesets.

    python3 tools/levelgen/test_maps.py
    python3 tools/levelgen/test_maps.py --write   (rewrites the map the game's loader is tested on)

The game's side (tests/platform/content/scripted_map_test.cpp) loads FIXTURE, which must be
what this builder writes today.
"""
import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import levels  # noqa: E402
from drafts import draft_state, save_draft  # noqa: E402
from maps import BORDER, MapBuilder, Ref  # noqa: E402
from tiled_json import dumps  # noqa: E402
from tilesets import make_tilesets  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")
FIXTURE = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "fixtures", "scripted_map.tmj")
ROWS = [
    "#######",
    "#S.C.^#",
    "#..g..#",
    "#..C.F#",
    "#######",
]


def build(**level):
    return MapBuilder(make_tilesets(ROOT), ROWS, seed=3, **level).build()


def layer(doc, name):
    found = [la for la in doc["layers"] if la["name"] == name]
    assert len(found) == 1, name
    return found[0]


def prop(o, name):
    found = [p for p in o.get("properties", []) if p["name"] == name]
    return found[0]["value"] if found else None


def named(doc, name):
    objects = [o for la in doc["layers"] if la["type"] == "objectgroup" for o in la["objects"]]
    found = [o for o in objects if o["name"] == name]
    assert len(found) == 1, "%s: %d objects" % (name, len(found))
    return found[0]


def fixture_map():
    """Every addition at once, for the game's loader."""
    m = build(names={(3, 3): "CheckPointB"}, groups={"Section2": dict(cells=(3, 2, 5, 3), active=False)},
              layers=[dict(name="Bridge", rows=["       ", "       ", "       ", "       ", " ##### "], active=False)])
    m.add_point("WitchStop10", (1, 2))
    m.add_area("CutSceneSize", (1, 1, 4, 2))
    m.add_free(dict(name="Turret1", cls="Projectiles/Turret", at=(1, 3), point=True))
    m.add_free(dict(name="Catcher1", cls="Projectiles/Catcher", at=(5, 3), group="Section2",
                    props={"ProjectileDestroyer.Spawner": Ref("Turret1")}))
    m.add_free(dict(name="Sleeping", at=(2, 1), point=True, active=False))
    return m.tmj()


def fixture_text():
    return json.dumps(fixture_map(), indent=1, sort_keys=True) + "\n"


class ScriptedLevels(unittest.TestCase):
    def test_the_map_the_game_loads_is_what_the_builder_writes(self):
        with open(FIXTURE) as f:
            self.assertEqual(f.read(), fixture_text(), "run test_maps.py --write")

    def test_named_checkpoints_points_and_areas(self):
        m = build(names={(3, 1): "CheckPointA", (3, 3): "CheckPointB"})
        m.add_point("WitchStop10", (1, 2))
        m.add_area("CutSceneSize", (1, 1, 4, 2))
        doc = m.tmj()
        a, b = named(doc, "CheckPointA"), named(doc, "CheckPointB")
        self.assertEqual((a["type"], b["type"]), ("Level/CheckPoint", "Level/CheckPoint"))
        self.assertEqual((a["x"], a["y"]), ((3 + BORDER) * 16, (1 + BORDER) * 16))
        stop = named(doc, "WitchStop10")
        self.assertTrue(stop["point"])
        self.assertEqual((stop["x"], stop["y"]), ((1 + BORDER) * 16 + 8, (2 + BORDER) * 16 + 8))
        area = named(doc, "CutSceneSize")
        self.assertEqual((area["width"], area["height"]), (4 * 16, 2 * 16))
        self.assertEqual((area["x"], area["y"]), ((1 + BORDER) * 16, (1 + BORDER) * 16), "a plain rectangle")
        self.assertNotIn("gid", area)
        areas = layer(doc, "Areas")
        self.assertTrue(areas["locked"], "never picked by a click meant for an object")
        self.assertIs(prop(areas, "areas"), True)
        self.assertEqual([o["name"] for o in areas["objects"]], ["CutSceneSize"])

    def test_a_draft_is_rewritten_but_a_map_edited_in_tiled_is_kept(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "Chapter9_Level1.tmj")
            doc = build().tmj()
            self.assertTrue(save_draft(path, doc), "a new map")
            with open(path) as f:
                first = f.read()
            self.assertEqual(dumps(json.loads(first)), first, "laid out as Tiled 1.8 saves it")
            self.assertTrue(save_draft(path, build().tmj()), "still the generator's draft")
            # What a save in the editor without a change gives: the same content, ints as floats.
            resaved = json.loads(first)
            resaved["layers"][-1]["objects"][0]["x"] = float(resaved["layers"][-1]["objects"][0]["x"])
            with open(path, "w") as f:
                f.write(dumps(resaved))
            self.assertEqual(draft_state(path), "draft")
            edited = json.loads(first)
            edited["layers"][-1]["objects"][0]["x"] += 16
            with open(path, "w") as f:
                f.write(dumps(edited))
            with contextlib.redirect_stdout(io.StringIO()) as said:
                self.assertFalse(save_draft(path, doc))
            self.assertIn("edited in Tiled", said.getvalue())
            with open(path) as f:
                self.assertEqual(json.loads(f.read()), edited, "the designer's work is untouched")
            self.assertTrue(save_draft(path, doc, force=True))
            with open(os.path.join(d, "Chapter9_Level1.tmx"), "w") as f:
                f.write("<map/>")
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertFalse(save_draft(path, doc), "saved as XML in the editor")
            os.remove(os.path.join(d, "Chapter9_Level1.tmx"))
            with open(path, "w") as f:
                f.write(dumps({"type": "map"}))
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertFalse(save_draft(path, doc), "a map drawn in Tiled from scratch")

    def test_a_name_where_nothing_is_placed_is_refused(self):
        with self.assertRaises(AssertionError):
            build(names={(2, 2): "Nothing"})

    def test_groups_take_their_cells_and_start_off(self):
        m = build(groups={"Section2": dict(cells=(3, 2, 5, 3), active=False), "Cutscene": dict()})
        m.add_free(dict(name="Witch", cls="", at=(4, 1), group="Cutscene", point=True,
                        props={"Animator.enabled": False}))
        doc = m.tmj()
        section = layer(doc, "Section2")
        self.assertFalse(section["visible"], "a group made inactive starts switched off")
        self.assertEqual(sorted(o["name"] for o in section["objects"]), ["CheckPoint", "Goblin"])
        self.assertEqual([o["name"] for o in layer(doc, "Objects")["objects"]], ["StartPoint", "CheckPoint", "Spikes"])
        self.assertTrue(layer(doc, "Cutscene")["visible"])
        self.assertEqual([o["name"] for o in layer(doc, "Cutscene")["objects"]], ["Witch"])
        ids = [o["id"] for la in doc["layers"] if la["type"] == "objectgroup" for o in la["objects"]]
        self.assertEqual(len(ids), len(set(ids)), "ids stay unique across groups")
        self.assertGreater(doc["nextlayerid"], max(la["id"] for la in doc["layers"]))

    def test_free_objects_carry_typed_properties_and_links_by_name(self):
        m = build()
        m.add_free(dict(name="Gate", cls="Projectiles/Portal", at=(1, 3), props={"Portal.LinkPortal": Ref("Exit")}))
        m.add_free(dict(name="Exit", cls="Projectiles/Portal", at=(5, 2), active=False,
                        props={"Portal.TurnSpeed": 45.0, "Portal.Grow": True, "Portal.Count": 2, "Note": "x"}))
        doc = m.tmj()
        gate, exit_ = named(doc, "Gate"), named(doc, "Exit")
        self.assertEqual(prop(gate, "Portal.LinkPortal"), exit_["id"])
        types = {p["name"]: p["type"] for p in exit_["properties"]}
        self.assertEqual(types, {"Portal.TurnSpeed": "float", "Portal.Grow": "bool", "Portal.Count": "int",
                                 "Note": "string", "active": "bool"})
        self.assertIs(prop(exit_, "active"), False)

    def test_locked_walls_take_their_keys_and_portals_their_partners(self):
        rows = ["#########",
                "#S.K.L.F#",
                "#O.K.L.O#",
                "#########"]
        doc = MapBuilder(make_tilesets(ROOT), rows, seed=3, locks={(5, 1): (3, 2), (5, 2): (3, 1)},
                         portals=[((1, 2), (7, 2))]).build().tmj()
        objects = [o for la in doc["layers"] if la["type"] == "objectgroup" for o in la["objects"]]
        at = lambda cls: sorted((o for o in objects if o["type"] == cls), key=lambda o: (o["y"], o["x"]))
        keys, walls, portals = at("Hazards/Key"), at("Hazards/LockerWall"), at("Portals/Portal")
        self.assertEqual([prop(w, "LockerWall.KeyRef") for w in walls], [keys[1]["id"], keys[0]["id"]])
        self.assertEqual([prop(p, "Portal.LinkPortal") for p in portals], [portals[1]["id"], portals[0]["id"]])
        one = MapBuilder(make_tilesets(ROOT), ["#####", "#KLL#", "#####"], seed=3).build().tmj()
        objects = [o for la in one["layers"] if la["type"] == "objectgroup" for o in la["objects"]]
        key = [o for o in objects if o["type"] == "Hazards/Key"][0]
        self.assertEqual([prop(o, "LockerWall.KeyRef") for o in objects if o["type"] == "Hazards/LockerWall"],
                         [key["id"]] * 2, "the level's only key opens every wall")

    def test_a_wall_with_no_key_and_a_portal_with_no_partner_are_refused(self):
        for rows in (["######", "#KLK.#", "######"], ["#####", "#L..#", "#####"], ["#####", "#O.O#", "#####"]):
            with self.assertRaises(AssertionError, msg=rows[1]):
                MapBuilder(make_tilesets(ROOT), rows, seed=3).build()

    def test_a_link_to_a_group_names_its_layer(self):
        m = build(groups={"Section2": dict(cells=(3, 2, 5, 3), active=False)})
        m.add_free(dict(name="Door", at=(1, 3), props={"DimensionPortal.EnableLevel": Ref("Section2")}))
        door = named(m.tmj(), "Door")
        self.assertEqual([(p["type"], json.loads(p["value"])) for p in door["properties"]
                          if p["name"] == "DimensionPortal.EnableLevel"], [("string", {"ref": "Section2"})])

    def test_a_link_to_a_missing_or_doubled_name_is_refused(self):
        m = build()
        m.add_free(dict(name="Gate", at=(1, 3), props={"Portal.LinkPortal": Ref("Nowhere")}))
        with self.assertRaises(AssertionError):
            m.tmj()

    def test_an_extra_tile_layer_keeps_its_kind_and_starts_inactive(self):
        bridge = ["       ", "       ", "  ###  ", "       ", "       "]
        doc = build(layers=[dict(name="Bridge", rows=bridge, active=False)]).tmj()
        la = layer(doc, "Bridge")
        self.assertIs(prop(la, "active"), False)
        self.assertEqual(prop(la, "physicsLayer"), "Wall", "walls keep their colliders")
        filled = [i for i, v in enumerate(la["data"]) if v]
        w = len(ROWS[0]) + 2 * BORDER
        self.assertEqual(filled, [(2 + BORDER) * w + BORDER + x for x in (2, 3, 4)])
        names = [la["name"] for la in doc["layers"]]
        self.assertLess(names.index("Bridge"), names.index("Objects"), "drawn under the objects")

    def test_an_extra_layer_of_mixed_kinds_is_refused(self):
        with self.assertRaises(AssertionError):
            build(layers=[dict(name="Mixed", rows=["       ", " #~    ", "       ", "       ", "       "])])



class Minions(unittest.TestCase):
    """The witch's minions: each letter places its template; portal minions find their portal."""

    def minions(self, rows, **level):
        doc = MapBuilder(make_tilesets(ROOT), rows, seed=3, **level).build().tmj()
        objects = [o for la in doc["layers"] if la["type"] == "objectgroup" for o in la["objects"]]
        return {o["id"]: o for o in objects if o["type"].startswith("Witch/")}

    def test_each_letter_places_its_minion_and_a_runner_along_y_is_vertical(self):
        found = self.minions(["#######", "#SMinN#", "#....F#", "#######"])
        self.assertEqual(sorted(o["type"] for o in found.values()),
                         ["Witch/Minion", "Witch/RunningMinion", "Witch/RunningMinion", "Witch/ShootingMinion"])
        vertical = [prop(o, "WitchProjectile.Direction") for o in found.values()]
        self.assertEqual(vertical.count("VERTICAL"), 1, "only N runs along y")

    def test_portal_minions_shoot_to_the_only_portal_or_the_one_listed(self):
        one = self.minions(["#######", "#Sq.Qq#", "#....F#", "#######"])
        portal = [i for i, o in one.items() if o["type"] == "Witch/HitPortal"]
        links = [prop(o, "WitchProjectile.HitPortal") for o in one.values() if o["type"] == "Witch/PortalMinion"]
        self.assertEqual(links, portal * 2)
        two = self.minions(["#######", "#SqQ.Q#", "#q...F#", "#######"], hit_portals=[(5, 1), (3, 1)])
        by_cell = {(o["x"] // 16 - BORDER, o["y"] // 16 - BORDER): o for o in two.values()}
        self.assertEqual(prop(by_cell[(2, 1)], "WitchProjectile.HitPortal"), by_cell[(5, 1)]["id"])
        self.assertEqual(prop(by_cell[(1, 2)], "WitchProjectile.HitPortal"), by_cell[(3, 1)]["id"])

    def test_a_portal_minion_without_its_portal_is_refused(self):
        for rows, level in ((["#####", "#Sq.#", "#..F#", "#####"], {}),
                            (["######", "#SqQQ#", "#...F#", "######"], {}),
                            (["#####", "#SqQ#", "#..F#", "#####"], {"hit_portals": [(1, 2)]})):
            with self.assertRaises(AssertionError):
                self.minions(rows, **level)


class LevelEntries(unittest.TestCase):
    def level(self, **extra):
        rows = ["#########", "#S.Y.e.F#", "#########"]
        entry = dict(seed=5, time=30, deaths=3, flag=2, rows=rows, **extra)
        m = MapBuilder(make_tilesets(ROOT), rows, seed=5).build()
        levels.level_objects(m, entry, "Chapter9_Level1")
        return m.tmj()

    def test_the_orc_and_the_scout_archer_have_letters(self):
        doc = self.level()
        self.assertEqual(named(doc, "BigOrc")["type"], "Enemies/BigOrc")
        self.assertEqual(named(doc, "ScoutArcher")["type"], "Enemies/ScoutArcher")

    def test_an_exit_to_a_scene_replaces_the_flag_and_asks_the_same_coins(self):
        doc = self.level(exit="Chapter9_FinalScene")
        sign, way_out = named(doc, "Flag"), named(doc, "Exit")
        self.assertEqual(sign["type"], "Coins/FlagSign")
        self.assertEqual(way_out["type"], "Level/SceneExit")
        self.assertEqual((sign["x"], sign["y"]), (way_out["x"], way_out["y"]))
        self.assertEqual(prop(sign, "Flag.MaxCoins"), 2)
        self.assertEqual(prop(way_out, "LevelEndLoadScene.Coins"), 2)
        self.assertEqual(prop(way_out, "LevelEndLoadScene.SceneName"), "Chapter9_FinalScene")
        self.assertEqual(named(self.level(), "Flag")["type"], "Coins/Flag", "without an exit, the flag")


if __name__ == "__main__":
    if sys.argv[1:] == ["--write"]:
        with open(FIXTURE, "w") as f:
            f.write(fixture_text())
        print("wrote", os.path.normpath(FIXTURE))
    else:
        unittest.main()
