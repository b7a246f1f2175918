#!/usr/bin/env python3
"""Makes the first draft of each level map (and the tilesets) in content/.

    python3 tools/levelgen/levels.py [--force] [Chapter1_Level6 ...]

The pictures below are where a level starts; Tiled is where it is finished. A map is written
only while it is still the generator's draft: once it has been edited in Tiled (or saved there
as .tmx) it is kept, and the run says so. --force overwrites the named maps (or all of them)
anyway, throwing the editor's work away. Then check with build/dev/tools/content_check and look
at a screenshot. See maps.py for the legend and docs/content.md for the whole way of a level.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from maps import MapBuilder, BORDER, Ref, save_draft  # noqa: E402
from tilesets import make_tilesets, object_tiles, write_tilesets  # noqa: E402

HUD_ROWS = 2  # the in-level interface bar is 80 of 720 pixels: two rows of an 18-row frame
ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")


# What the water level's script says and calls: its speakers, lines, and links by name.
GHOST, ELF = "Story/Ghost", "Story/Elf"
WITCH = "Story/Witch"  # the witch at the chasm speaks as she does in the opening


def line(speaker, text):
    return {"character": speaker, "text": text}


def refs(*names):
    return json.dumps([{"ref": n} for n in names])


def calls(*operations):
    return json.dumps([{"target": {"ref": "LevelController"}, "operation": o} for o in operations])


LEVELS = {
    # The meadow, two fields one above the other with the camera on one at a time: hedges stop
    # the elf, the ponds drown it. The way down to the lower field is the gap in the long hedge;
    # four of the ten coins lie off the shortest way, six open the flag.
    "Chapter1_Level1": dict(
        seed=11, time=40, deaths=3, flag=6, rows=[
            "############",
            "#S.........#",
            "#..........#",
            "#......hh..#",
            "#......~~~.#",
            "#......~~~.#",
            "#.....h~~~.#",
            "#.....h....#",
            "#......h..c#",
            "#.h........#",
            "#.h........#",
            "#.....hh...#",
            "#..........#",
            "#..........#",
            "#..c...hh.c#",
            "#hhhh..hhhh#",
            "#..c.......#",
            "#c....C....#",
            "#.....c....#",
            "#..~~~.....#",
            "#..~~~....h#",
            "#..hhh.....#",
            "#..........#",
            "#..........#",
            "#..........#",
            "#...c..~~..#",
            "#....hh~~..#",
            "#....h..hh.#",
            "#..cc..c..F#",
            "############",
        ],
        camera_areas=[(0, 0, 11, 15), (0, 14, 11, 29)],
        # The opening cutscene plays in the top-left meadow, where the elf starts: the witch comes
        # up the lane in column 2 to the elf's start, the elf ends its charge there and play
        # begins; the felled sister stays lying on the meadow.
        controller="Chapter1Level1Controller",
        areas={"CutSceneSize": (0, 0, 9, 6), "CutSceneSize2": (0, 0, 11, 9), "CutSceneSize3": (0, 0, 7, 5)},
        objects=[
            dict(name="CutsceneElf", cls="Story/Elf", at=(4, 1), point=True),
            dict(name="Sister", cls="Story/Sister", at=(6, 2), point=True),
            dict(name="Witch", cls="Story/Witch", at=(2, 2), point=True),
            dict(name="PoisonSpell", cls="Story/PoisonSpell", at=(2, 2), point=True, active=False),
            dict(name="PoisonHit", cls="Story/PoisonHit", at=(6, 2), point=True, active=False),
            dict(name="Dust1", cls="Story/Dust", at=(1, 2), point=True, active=False),
            dict(name="Dust2", cls="Story/Dust", at=(2, 2), point=True, active=False),
            dict(name="Dust3", cls="Story/Dust", at=(3, 2), point=True, active=False),
            dict(name="LevelMusic", at=(0, 0), point=True, props={
                "LevelMusic.loop": True, "AudioSource.clip": "music/chapter1", "AudioSource.playOnEnable": True}),
        ],
        script="opening"),
    # The cottage garden, two gardens one above the other: thorn hedges kill, holes swallow, the
    # round blocks bounce the elf back the way it came, which is sometimes the only way to a
    # resting place. Ten coins, seven open the flag.
    "Chapter1_Level2": dict(
        seed=23, time=60, deaths=4, flag=7, rows=[
            "############",
            "#S.........#",
            "#..........#",
            "#.RRRRR__..#",
            "#.HWHWH....#",
            "#.H===Hx...#",
            "#.HHDHHx...#",
            "#.._...._..#",
            "#.h.c...xx.#",
            "#.h........#",
            "#.h.c......#",
            "#.....xxx..#",
            "#c..c...o..#",
            "#..........#",
            "#....h.....#",
            "#hhh..hhhhh#",
            "#..c.......#",
            "#..........#",
            "#...c......#",
            "#..........#",
            "#...c......#",
            "#......c...#",
            "#hhh.....o.#",
            "#.c..hhh.h.#",
            "#........h.#",
            "#.._......c#",
            "#..........#",
            "#........o.#",
            "#.........F#",
            "############",
        ],
        camera_areas=[(0, 0, 11, 15), (0, 14, 11, 29)]),
    # The marsh, running fast the whole way: ponds and thorns by the grass, holes in the stone
    # court below, bouncers that throw the elf back across them. Twelve coins, eight open the
    # flag.
    "Chapter1_Level3": dict(
        seed=37, time=75, deaths=5, flag=8, perma="Effects/Fast", rows=[
            "############",
            "#S....c....#",
            "#..........#",
            "#.....~~...#",
            "#c....~~...#",
            "#........_.#",
            "#o.........#",
            "#....~~....#",
            "#..oh~~._..#",
            "#..........#",
            "#h.........#",
            "#..........#",
            "#.......~~.#",
            "#....xx.~~.#",
            "#c........c#",
            "#::::::::::#",
            "#:::h::::::#",
            "#:::hC:c:::#",
            "#::c::::::h#",
            "#:::::c::::#",
            "#::::ch::o:#",
            "#::::::::::#",
            "#,hh,c,,,,,#",
            "#c,h,hh,,,,#",
            "#,,~~~,,,,,#",
            "#c,~~~,,xxx#",
            "#,,,,,,,,hh#",
            "#,,,,,,,,hh#",
            "#,,,c,,,,,F#",
            "############",
        ],
        camera_areas=[(0, 0, 11, 15), (0, 14, 11, 29)]),
    # The traps, two yards one above the other: spikes that rise and sink on a three-second
    # cycle and floors that break under an elf that stops on them above; below, two saws with a
    # coin between them, one saw shuttling along a row, axes turning and fire places that light
    # up one after another and burn on. Fourteen coins, ten open the flag.
    "Chapter1_Level4": dict(
        seed=41, time=60, deaths=4, flag=10, rows=[
            "############",
            "#Sc.......h#",
            "#.........h#",
            "#...^^.....#",
            "#........h.#",
            "#c....b..h.#",
            "#c.........#",
            "#.b........#",
            "#c......^..#",
            "#.......^..#",
            "#.........c#",
            "#c...b....c#",
            "#......h...#",
            "#.^^..h..hh#",
            "#...h......#",
            "#c.c.......#",
            "#..$....h..#",
            "#c.c.c..h..#",
            "#..$.hh.h..#",
            "#..........#",
            "#c......a..#",
            "#........h.#",
            "#.m......h.#",
            "#h.........#",
            "#h.a.hh....#",
            "#h......hh.#",
            "#.f....f...#",
            "#.........c#",
            "#....f....F#",
            "############",
        ],
        camera_areas=[(0, 0, 11, 15), (0, 14, 11, 29)],
        saws=[((2, 22), (7, 22))],
        props={(4, 3): {"Spikes.delay": 1.0}, (5, 3): {"Spikes.delay": 1.0},
               (8, 8): {"Spikes.delay": 2.0}, (8, 9): {"Spikes.delay": 2.0},
               (2, 13): {"Spikes.delay": 2.0}, (3, 13): {"Spikes.delay": 2.0},
               (2, 26): {"FirePlace.Delay": 1.0, "FirePlace.Alive": 150.0},
               (7, 26): {"FirePlace.Delay": 2.0, "FirePlace.Alive": 150.0},
               (5, 28): {"FirePlace.Delay": 3.0, "FirePlace.Alive": 150.0}}),
    # The goblins, in two fields one above the other. Above: two goblins pace a row penned by
    # hedges (cross it beyond them), a turret's fireballs cross a lane into their catcher and an
    # archer shoots left along a row held short by a hedge. Below: a knife goblin and a turning
    # archer in a walled corridor who only glimpse the elf as it passes its mouth going down (the
    # goblin's charge ends in the mouth, so there is no way back up through it), and a bow that
    # bounces the elf that runs into it. Fourteen coins, ten open the flag.
    "Chapter1_Level5": dict(
        seed=53, time=70, deaths=5, flag=10, rows=[
            "############",
            "#S...ch...c#",
            "#.....h....#",
            "#.......c..#",
            "#hhg..g.h..#",
            "#..........#",
            "#.x........#",
            "#....o.....#",
            "#..........#",
            "#hh....xx..#",
            "#z.....h...#",
            "#........x.#",
            "#........x.#",
            "#....h...<.#",
            "#.........c#",
            "#..........#",
            "#.....x...h#",
            "#..c.c...ch#",
            "#hhhhhhhh..#",
            "#t.k.......#",
            "#hhhhhhhh..#",
            "#.c...c..c.#",
            "#..........#",
            "#.....c....#",
            "#....B...h.#",
            "#.c......c.#",
            "#.hhh.h....#",
            "#..........#",
            "#......ch.F#",
            "############",
        ],
        camera_areas=[(0, 0, 11, 15), (0, 14, 11, 29)],
        turrets=[(6, 10)],
        props={(5, 24): {"Bow.Direction": "LEFT"}}),
    # The lakes, for a phone held upright: two lakes one above the other, the camera on one at a
    # time. The ghost waits in the corridor by the first pond and glides ahead when the elf
    # reaches it; at the narrows it switches the upper checkpoint on, takes the camera up to the
    # upper lake and a hedge closes the way back; on the last stretch it vanishes. The hero, the
    # goblin pacing above its pond and the ghost are mirrored where they stand over water.
    # Fourteen coins (four off the fewest-turn route, in the nook by the upper checkpoint and the
    # lower pond's bay), nine open the flag.
    "Chapter1_Level6": dict(
        seed=61, time=70, deaths=5, flag=9, controller="WaterLevelController", rows=[
            "############",
            "#F.c....c..#",
            "#~~~.###...#",
            "#~~~.......#",
            "#.........c#",
            "#..........#",
            "#.....~~~..#",
            "#.....~~~..#",
            "#.....~~~.c#",
            "#hh.#......#",
            "#......c...#",
            "#..#C#.....#",
            "#.c#.#g...h#",
            "#c.#.#~~~~.#",
            "####.#######",
            "#hh#.#~~~~~#",
            "#hh#.#~~~~~#",
            "#.........h#",
            "#..#...c...#",
            "#c.......#c#",
            "#.....~~~#.#",
            "#.....~~~#.#",
            "#....#...#.#",
            "#.c.....c..#",
            "#~~~.......#",
            "#~~~.c.....#",
            "#~~~.......#",
            "#....C.....#",
            "#S.c..#....#",
            "############",
        ],
        names={(5, 27): "CheckPoint1", (4, 11): "CheckPoint2", (6, 12): "Goblin"},
        areas={"LowerLake": (0, 13, 11, 29), "UpperLake": (0, -2, 11, 14)},
        layer_props={"Water": {"Water2DScript": {}}},  # the default slow drift along x
        objects=[
            # Once the camera is up at the upper lake this hedge closes the way back down.
            dict(name="Seal", cls="Story/ClosingHedge", at=(4, 17), active=False),
            dict(name="Ghost", cls="Story/Ghost", at=(10, 21), point=True),
            dict(name="GhostStop1", cls="Story/GhostStop", at=(10, 21), point=True, props={
                "WaterGhostCollider.Ghost": Ref("Ghost"), "WaterGhostCollider.NextPosition": Ref("GhostStop2"),
                "WaterGhostCollider.CallBack": calls("OnGhost1")}),
            dict(name="GhostStop2", cls="Story/GhostStop", at=(4, 15), point=True, props={
                "WaterGhostCollider.Ghost": Ref("Ghost"), "WaterGhostCollider.NextPosition": Ref("GhostStop3"),
                "WaterGhostCollider.ActivateGameObjects": refs("CheckPoint2", "Seal"),
                "WaterGhostCollider.DisableGameObjects": refs("CheckPoint1"),
                "WaterGhostCollider.CallBack": calls("NextArea", "OnGhost2")}),
            dict(name="GhostStop3", cls="Story/GhostStop", at=(6, 1), point=True, props={
                "WaterGhostCollider.Ghost": Ref("Ghost")}),
        ],
        controller_lists={
            "Areas": [{"ref": "LowerLake"}, {"ref": "UpperLake"}],
            "ReflectiveObjects": [{"ref": n} for n in ("Elf", "Goblin", "Ghost")],
            "DialogueOnStart": [
                line(GHOST, "Don't be afraid, little elf. I am the spirit of these lakes."),
                line(GHOST, "The water here is deep and cold. One wrong step and it takes you."),
                line(ELF, "Can you show me the way to my sister?"),
                line(GHOST, "Follow me. Wherever I wait, come to me, and I will lead you on.")],
            "Dialogue1": [
                line(GHOST, "Careful, little elf! Find a wall to stop against before you run."),
                line(GHOST, "And come to me: where I wait, the way is safe.")],
            "DialogueOnGhost1": [
                line(GHOST, "Well done. A goblin walks by the upper lake: keep clear of it."),
                line(ELF, "Are you coming with me?"),
                line(GHOST, "I go ahead. Meet me at the narrows.")],
            "DialogueOnGhost2": [
                line(GHOST, "The narrows close behind you now. There is no way back."),
                line(GHOST, "The flag is past the last bend. I will wait for you there once more.")],
        }),
    # The locked garden and the dark cave, for a phone held upright. Below, the gate to the
    # garden opens with the key lying among the hedges; in the garden a walker paces a row, a
    # goblin a column, and a portal leads into the walled nook where the golden portal waits. That
    # one goes one way only, up into the cave, which is dark but for the light round the elf and
    # where a ghost goblin drifts through the walls along its row.
    "Chapter1_Level7": dict(
        seed=71, time=100, deaths=6, flag=12, rows=[
            "############",
            "#F...h..c..#",
            "#.#....#...#",
            "#c..h.....h#",
            "#...#.c#...#",
            "#h.....h..c#",
            "#..c...h...#",
            "#.h..#.h.h.#",
            "#c...#...#.#",
            "#..h....c..#",
            "#.....h#...#",
            "#..c...h...#",
            "#...#..h...#",
            "#c.....#.c.#",
            "############",
            "#c...#..c..#",
            "#.%..#.O...#",
            "#....#######",
            "#c.......%.#",
            "#..hh..w...#",
            "#.......h.h#",
            "#.O..G....c#",
            "#C.........#",
            "#####LL#####",
            "#c...h....c#",
            "#..#....#..#",
            "#....#K....#",
            "#.h.....h..#",
            "#S..c.#...c#",
            "############",
        ],
        portals=[((2, 21), (7, 16))],
        helps=["Levels/Help/Keys", "Levels/Help/Portals"],
        start_area=(0, 12, 11, 29), areas={"Cave": (0, -2, 11, 14)},
        groups={"Garden": dict(cells=(0, 15, 11, 28)), "CaveLife": dict(active=False)},
        objects=[
            # What the golden portal does is the far end's: it reframes, moves the respawn point
            # and switches the garden off and the cave's life on.
            dict(name="GoldenPortal", cls="Portals/DimensionPortal", at=(10, 15), group="Garden", props={
                "DimensionPortal.LinkPortal": Ref("CaveMouth")}),
            dict(name="CaveMouth", cls="Portals/DimensionPortal", at=(10, 12), props={
                "DimensionPortal.MainLevel": Ref("Main Camera"), "DimensionPortal.CheckPoint": Ref("CaveStart"),
                "DimensionPortal.LevelSize": Ref("Cave"), "DimensionPortal.DisableLevel": Ref("Garden"),
                "DimensionPortal.EnableLevel": Ref("CaveLife")}),
            # The cave lies dark above the garden until the elf goes in.
            dict(name="CaveShade", cls="Scenery/NightCover", at=(5, 6), point=True, group="Garden"),
            dict(name="CaveStart", at=(10, 12), point=True),
            dict(name="Ghost", cls="Enemies/GoblinGhost", at=(4, 6), group="CaveLife"),
            dict(name="GhostTurnLeft", cls="Enemies/GoblinWall", at=(0, 6), group="CaveLife"),
            dict(name="GhostTurnRight", cls="Enemies/GoblinWall", at=(11, 6), group="CaveLife"),
            dict(name="Darkness", cls="Scenery/LightHole", at=(10, 12), point=True, group="CaveLife",
                 props={"LightHole.target": Ref("Elf")}),
            dict(name="Pinwheel1", cls="Scenery/Pinwheel", at=(3, 25)),
            dict(name="Pinwheel2", cls="Scenery/Pinwheel", at=(8, 25)),
            dict(name="Pinwheel3", cls="Scenery/Pinwheel", at=(8, 20)),
        ]),
    # The end of chapter 1, no play: back at the cottage the elf and the cured sister talk on the
    # path, the witch appears in dust below them with her bag of gold, and strikes the sister down
    # when they will not sell. Framed whole on any screen; the script is FINALE below.
    "Chapter1_FinalScene": dict(
        seed=71, story="finale", rows=[
            "hhhhhhhhhhhh",
            "h*.RRRRRR.*h",
            "h..HWHDHW..h",
            "h....,,....h",
            "h*...,,...*h",
            "h....,,....h",
            "h..........h",
            "h.*......*.h",
            "h..........h",
            "h*........*h",
            "h..........h",
            "h...*..*...h",
            "h..........h",
            "hhhhhhhhhhhh",
        ],
        # The stage is the upper garden; the dialogue box covers the lower rows at 16:9.
        areas={"LevelSize": (0, 0, 11, 13)},
        objects=[
            dict(name="FinaleElf", cls="Story/Elf", at=(4, 4), point=True),
            dict(name="Sister", cls="Story/Sister", at=(7, 4), point=True),
            dict(name="SisterGlow", cls="Story/SisterGlow", at=(7, 4), point=True),
            dict(name="Witch", cls="Story/Witch", at=(5, 7), point=True),
            dict(name="MoneyBag", cls="Story/MoneyBag", at=(6, 6), point=True),
            dict(name="ArrivalDust1", cls="Story/Dust", at=(4, 7), point=True),
            dict(name="ArrivalDust2", cls="Story/Dust", at=(5, 7), point=True),
            dict(name="ArrivalDust3", cls="Story/Dust", at=(6, 7), point=True),
            dict(name="GoingDust1", cls="Story/Dust", at=(5, 6), point=True),
            dict(name="GoingDust2", cls="Story/Dust", at=(5, 7), point=True),
            dict(name="GoingDust3", cls="Story/Dust", at=(5, 8), point=True),
            dict(name="Music", at=(0, 0), point=True, props={
                "LevelMusic.loop": True, "AudioSource.clip": "music/cutscene", "AudioSource.playOnEnable": True,
                "AudioSource.loop": True, "AudioSource.bus": "music"}),
        ]),
    # The witch's lands begin: imps stand in the rock and shoot at the elf for as long as they see
    # it. Walls hide the elf; stopping where an imp looks is the mistake the level teaches.
    "Chapter2_Level1": dict(
        seed=71, time=75, deaths=5, flag=7, base=",", helps=["Levels/Help/Minions"], rows=[
            "############",
            "#F,,#,,,c,,#",
            "#,,,#,#,,,,#",
            "#,~~,,#,M,,#",
            "#,~~,,,,,#,#",
            "#c,,,,,,,,c#",
            "#,,#,,,#,,,#",
            "#,,,,,x,,,,#",
            "#,,,,,,,#,,#",
            "#######,####",
            "#M,,,,,,#,,#",
            "#,,,,,,c,,o#",
            "#,,###,,#,,#",
            "#,c,,,,,#,c#",
            "#,,_,,#,,x,#",
            "#,,#,,,,,,,#",
            "####,#######",
            "#c,,,#,,,,M#",
            "#,#,,#,###,#",
            "#,#,,,,,,,c#",
            "#,,c#~#,,,,#",
            "#,,,~~,,x,,#",
            "#S,,,,,,#,,#",
            "############",
        ]),
    # The imps keep a beat: some stand and shoot every two seconds whether they see the elf or
    # not, some run to and fro along a row or a column, shooting as they go. Walls stop their
    # spells; the runners are crossed between two passes. Ten coins, seven open the flag.
    "Chapter2_Level2": dict(
        seed=83, time=90, deaths=6, flag=7, base=",", helps=["Levels/Help/Rhythm"], rows=[
            "############",
            "#c,,,#,c,#F#",
            "#,,,,#,,,#,#",
            "#,#,,,,N,#,#",
            "#,,,##,#,#,#",
            "#,,c,,,,#,,#",
            "#,,,ix,,#,c#",
            "##,,,,,,,,,#",
            "##,#########",
            "#,,#,,c,,,,#",
            "#,,,,,##i,,#",
            "#c,,,,,,,#,#",
            "####,,n,,,,#",
            "#,,,,#,,##,#",
            "#,i,,#,c,,,#",
            "#,b,,,,,#,,#",
            "#########,##",
            "#c,,,,,i#,,#",
            "#,##,,,,,,,#",
            "#,,,n,,,#,,#",
            "#,#,##,,#,,#",
            "#,b,,,,,#c,#",
            "#c,,#,,,,,S#",
            "############",
        ]),
    # The chasm: the witch bars the way on and cannot be hurt. She casts along the rows from the
    # right wall and down the columns from over the chasm; the spikes come out in her second stage
    # and close the corners where nothing of hers reaches; a nest drops coins while she rages. Her
    # script's end grows a bridge out of the portal in the hedge and the elf crosses to the flag.
    # Surviving is the test: the flag asks no coins, as none of the nest's is sure to be had.
    "Chapter2_Level3": dict(
        seed=83, time=210, deaths=6, flag=0, spawner=dict(MaxCoins=6, MaxCoinsAlive=2, Delay=1.5), rows=[
            "###########",
            "#....F....#",
            "#.........#",
            "#h.......h#",
            "#____.____#",
            "#____.____#",
            "#____.____#",
            "#____.____#",
            "#hhhh.hhhh#",
            "#^..h....^#",
            "#....h....#",
            "#.p.......#",
            "#......h..#",
            "#..h...p..#",
            "#.........#",
            "#....P....#",
            "#.........#",
            "#..h...h..#",
            "#......p.h#",
            "#.p.......#",
            "#hh.......#",
            "#..h......#",
            "#^...S...^#",
            "###########",
        ],
        props={(1, 9): {"Spikes.delay": 0.75}, (9, 22): {"Spikes.delay": 0.75}},
        # The lane the bridge covers: a fall until the bridge stands, then the script takes it away.
        layers=[dict(name="ChasmLane", rows=["           "] * 4 + ["     _     "] * 4 + ["           "] * 16)],
        marks={"solverScriptOpens": "5,4 5,5 5,6 5,7"},  # the bridge, for the slide checks
        helps=["Levels/Help/Witch"],
        points={"Side0": (10, 11), "Side1": (10, 14), "Side2": (10, 17), "Side3": (10, 20),
                "Top0": (3, 6), "Top1": (5, 6), "Top2": (7, 6),
                "Low0": (3, 21), "Low1": (5, 21), "Low2": (7, 21),
                "Back0": (9, 5), "Back1": (5, 5), "Back2": (10, 10), "Back3": (10, 16),
                "Away0": (9, 2), "Away1": (15, -6)},
        objects=[
            dict(name="BridgeWitch", cls="Witch/WitchBridge", at=(9, 5), point=True, props={
                "WitchBridgeBoss.VerticalPositions": refs("Side0", "Side1", "Side2", "Side3"),
                "WitchBridgeBoss.HorizontalTopPositions": refs("Top0", "Top1", "Top2"),
                "WitchBridgeBoss.HorizontalBottomPositions": refs("Low0", "Low1", "Low2"),
                "WitchBridgeBoss.BackPositions": refs("Back0", "Back1", "Back2", "Back3"),
                "WitchBridgeBoss.GoAwayPositions": refs("Away0", "Away1"),
                "WitchBridgeBoss.AirCollider": json.dumps({"ref": "ChasmLane"}),
                "WitchBridgeBoss.Bridge": Ref("Bridge"),
                "WitchBridgeBoss.PortalBridge": Ref("BridgePortal"),
                "WitchBridgeBoss.coinSpawner": Ref("CoinSpawner"),
                "WitchBridgeBoss.DustBridge": refs("BridgeDust1", "BridgeDust2", "BridgeDust3"),
                "WitchBridgeBoss.StartDialogue": json.dumps([
                    line(WITCH, "So the little elf followed my trail all the way to the chasm."),
                    line(ELF, "Give me the cure for my sister, witch!"),
                    line(WITCH, "There is no way across, and you will not live long enough to find one.")]),
                "WitchBridgeBoss.EndDialogue": json.dumps([
                    line(WITCH, "Still standing? You are more stubborn than your sister."),
                    line(WITCH, "Cross, then. My keep is waiting, and it is not as kind as I am."),
                    line(ELF, "Run while you can. I am coming.")])}),
            dict(name="BridgePortal", cls="Witch/BridgePortal", at=(5, 8), point=True),
            dict(name="Bridge", cls="Witch/Bridge", at=(5, 8), point=True),
            dict(name="BridgeDust1", cls="Story/Dust", at=(5, 8), point=True, active=False),
            dict(name="BridgeDust2", cls="Story/Dust", at=(5, 6), point=True, active=False),
            dict(name="BridgeDust3", cls="Story/Dust", at=(5, 4), point=True, active=False),
            dict(name="LevelMusic", at=(0, 0), point=True, props={
                "LevelMusic.loop": True, "AudioSource.clip": "music/chapter2", "AudioSource.playOnEnable": True}),
        ]),
    # The witch's portal: imps with a violet ring watch the flag's lane, and whatever their spells
    # hit is stunned and carried back to the portal in the bottom room, beside the start. Imps
    # that look, one on a beat and a runner guard the way up, and a goblin paces across the
    # flag's lane. Ten coins, nine open the flag.
    "Chapter2_Level4": dict(
        seed=97, time=100, deaths=6, flag=9, base=",", helps=["Levels/Help/HitPortal"], rows=[
            "############",
            "#F,,#,,c,#q#",
            "#,,,#c##,,,#",
            "#,~~,,,#,###",
            "#,g,#,,,,,,#",
            "#cq,,,,,#,,#",
            "#,,,#,x,,,c#",
            "#,,,,,##,,,#",
            "#########,##",
            "#,,c,#M,#,,#",
            "#,#,,,,#,#,#",
            "#,,,,n,,,,,#",
            "#,##,#,##,,#",
            "#c,,,#i,#,c#",
            "#,,#,,,,,,,#",
            "#,,,##,,,,,#",
            "#,##########",
            "#,,,#,,,,c,#",
            "#c#,,,,#,,,#",
            "#,#Q#,~~,#,#",
            "#,,,,c~~,,,#",
            "#,,#,,,,,x,#",
            "#,,,,#,,,,S#",
            "############",
        ]),
    # The witch's arena: she flies over the upper yard while the elf fires the two bows up at her,
    # one on the landing under the yard, one across the chasm by the gate; the bridge and the
    # gate fall away in her third stage.
    "Chapter2_Level5": dict(
        seed=25, time=600, deaths=8, rows=[
            "###########",
            "#c.c.#...c#",
            "#.........#",
            "#...#.#...#",
            "#.........#",
            "#c..#.#..c#",
            "#.^.....^.#",
            "#.#.....#.#",
            "#.........#",
            "#.#.#.#####",
            "#....B.C..#",
            "##_____._##",
            "##_____._##",
            "##_____._##",
            "##_____._##",
            "##_____._##",
            "#.........#",
            "#.#.....#.#",
            "#..B......#",
            "#C.....S.C#",
            "###########",
        ],
        names={(5, 10): "BowTop", (3, 18): "BowGate", (7, 10): "CheckPointTopMiddle",
               (1, 19): "CheckPointBottomLeft", (9, 19): "CheckPointBottomRight"},
        props={(5, 10): {"Bow.Direction": "TOP"}, (3, 18): {"Bow.Direction": "TOP"}},
        layers=[dict(name="BrokenBridge", active=False, rows=[
            "           ",
            "           ",
            "           ",
            "           ",
            "           ",
            "           ",
            "           ",
            "           ",
            "           ",
            "           ",
            "           ",
            "       _   ",
            "       _   ",
            "       _   ",
            "       _   ",
            "       _   ",
            " _________ ",
            " _ _____ _ ",
            " _________ ",
            " _________ ",
            "           ",
        ])],
        areas={"LevelSizeBrokenBridge": (0, -2, 10, 10), "CutsceneStartSize": (0, -2, 10, 10),
               "CutsceneSize": (2, 2, 8, 7)},
        points={"WitchCenter": (5, 4),
                "Fly1": (2, 3), "Fly2": (8, 4), "Fly3": (5, 7), "Fly4": (3, 2), "Fly5": (7, 6),
                "Row1": (1, 2), "Row2": (5, 2), "Row3": (9, 2),
                "Diag1": (1, 7), "Diag2": (9, 2), "Diag3": (9, 7), "Diag4": (1, 2),
                "Fire1": (3, 4), "Fire2": (7, 4),
                "FireTarget1": (1, 8), "FireTarget2": (9, 8), "FireTarget3": (2, 1), "FireTarget4": (8, 1),
                "GoblinEntry": (1, 8),
                "ElfJump": (4, 5), "WitchLanding": (5, 6), "ElfEnd": (4, 6)},
        objects=[
            dict(name="Witch", cls="Witch/WitchBoss", at=(5, 4), point=True, props={
                "WitchBossBattle.Positions": refs("Fly1", "Fly2", "Fly3", "Fly4", "Fly5"),
                "WitchBossBattle.HorizontalPositions": refs("Row1", "Row2", "Row3"),
                "WitchBossBattle.DiagonalPositions": refs("Diag1", "Diag2", "Diag3", "Diag4"),
                "WitchBossBattle.CenterPosition": Ref("WitchCenter"),
                "WitchBossBattle.FirePosition": refs("Fire1", "Fire2"),
                "WitchBossBattle.FireSpawnerPositions": refs("FireTarget1", "FireTarget2", "FireTarget3",
                                                             "FireTarget4"),
                "WitchBossBattle.LevelSizeBrokenBridge": Ref("LevelSizeBrokenBridge"),
                "WitchBossBattle.Portals": refs("WitchPortalA", "WitchPortalB"),
                "WitchBossBattle.Bows": refs("BowTop", "BowGate"),
                "WitchBossBattle.BowPortals": refs("BowPortalTop", "BowPortalGate"),
                "WitchBossBattle.HideOnBroken": refs("CheckPointBottomLeft", "CheckPointBottomRight", "WarningBridge",
                                                     "WarningGate"),
                "WitchBossBattle.ShowOnBroken": refs("BrokenBridge"),
                "WitchBossBattle.HpBar": json.dumps({"ref": "HpBar"}),
                "WitchBossBattle.HpUI": json.dumps({"ref": "HpPanel"}),
                "WitchBossBattle.GoblinSpawner": Ref("GoblinSpawner"),
                "WitchBossBattle.GoblinKiller": Ref("GoblinKiller"),
                "WitchBossBattle.FinalLevelMusic": Ref("FinalMusic"),
                "WitchBossBattle.mainLevel": Ref("Main Camera"),
                "WitchBossBattle.CutsceneStartSize": Ref("CutsceneStartSize"),
                "WitchBossBattle.CutsceneSize": Ref("CutsceneSize"),
                "WitchBossBattle.WitchAnimator": Ref("FallingWitch"),
                "WitchBossBattle.WitchHat": Ref("WitchHat"),
                "WitchBossBattle.WitchBroom": Ref("WitchBroom"),
                "WitchBossBattle.CutsceneSoundController": Ref("CutsceneSounds"),
                "WitchBossBattle.ElfAnimator": Ref("BossElf"),
                "WitchBossBattle.HitJumpEffect": Ref("HitStar"),
                "WitchBossBattle.CutScenePositions": refs("ElfJump", "WitchLanding", "ElfEnd"),
                "WitchBossBattle.StartDialogue": json.dumps([
                    line(WITCH, "So the little elf crawled all the way to my tower."),
                    line(ELF, "Give me the cure for my sister, witch!"),
                    line(WITCH, "Come and take it, if you can touch me up here!"),
                    line(ELF, "Those old bows... an arrow might reach her.")]),
                "WitchBossBattle.FinalDialogue": json.dumps([
                    line(WITCH, "No... my broom... my beautiful tower..."),
                    line(ELF, "The cure, witch. Now!"),
                    line(WITCH, "Never! If I fall, you fall with me!")])}),
            dict(name="WitchPortalA", cls="Witch/HitPortal", at=(1, 2), point=True),
            dict(name="WitchPortalB", cls="Witch/HitPortal", at=(9, 2), point=True),
            dict(name="BowPortalTop", cls="Witch/HitPortal", at=(5, 10), point=True),
            dict(name="BowPortalGate", cls="Witch/HitPortal", at=(3, 18), point=True),
            dict(name="WarningBridge", cls="Witch/WarningMarker", at=(7, 13), point=True),
            dict(name="WarningGate", cls="Witch/WarningMarker", at=(5, 17), point=True),
            dict(name="GoblinSpawner", cls="Enemies/GoblinSpawner", at=(1, 8), point=True, props={
                "GoblinSpawner.Positions": refs("GoblinEntry")}),
            dict(name="GoblinKiller", cls="Enemies/GoblinKiller", at=(9, 8), point=True),
            dict(name="BossHealth", cls="Witch/BossHealth", at=(0, 0), point=True),
            dict(name="BossElf", cls="Story/BossElf", at=(1, 6), point=True),
            dict(name="FallingWitch", cls="Story/FallingWitch", at=(5, 4), point=True),
            dict(name="WitchHat", cls="Story/WitchHat", at=(6, 6), point=True),
            dict(name="WitchBroom", cls="Story/WitchBroom", at=(4, 7), point=True),
            dict(name="HitStar", cls="Story/HitStar", at=(5, 5), point=True),
            dict(name="CutsceneSounds", at=(0, 0), point=True, props={
                "CutsceneSoundController.Sounds": json.dumps([
                    {"audioClip": "sounds/jump", "name": "jump", "volume": 0.6},
                    {"audioClip": "sounds/hit", "name": "hit", "volume": 0.7}])}),
            dict(name="LevelMusic", at=(0, 0), point=True, props={
                "LevelMusic.loop": True, "AudioSource.clip": "music/boss", "AudioSource.playOnEnable": True,
                "AudioSource.loop": True, "AudioSource.bus": "music"}),
            dict(name="FinalMusic", at=(0, 0), point=True, active=False, props={
                "LevelMusic.loop": True, "AudioSource.clip": "music/boss_final", "AudioSource.playOnEnable": True,
                "AudioSource.loop": True, "AudioSource.bus": "music"}),
        ]),
    # The chapter's last maze, for a phone held upright, climbed from the bottom: a turret's
    # speeding bolts by the start, goblins streaming out of their burrow along the second band, a
    # sentry that flies in and fires slowing bolts at the elf, a lane of stunning bolts, the big
    # orc's hall, a fan of confusing bolts and a scout archer by the way out. The exit opens the
    # chapter's finale.
    "Chapter1_Level8": dict(
        seed=83, time=120, deaths=6, flag=14, exit="Chapter1_FinalScene",
        helps=["Levels/Help/StatusBolts", "Levels/Help/GoblinBurrow", "Levels/Help/BigOrc"], rows=[
            "##############",
            "#F...c..c....#",
            "#z......e....#",
            "############.#",
            "#:c:::c:::c::#",
            "#:::::Y::::::#",
            "#:c::::::::c:#",
            "#:############",
            "#..c...c....C#",
            "#z...........#",
            "#...c.....c..#",
            "############.#",
            "#ssscsssscssC#",
            "#ssssssssssss#",
            "#scsssssssscs#",
            "#,############",
            "#,,,,c,,,,c,,#",
            "#,,,,,,,,,,,,#",
            "#,c,,,,,,,c,,#",
            "############.#",
            "#...c........#",
            "#z...........#",
            "#S.....c.....#",
            "##############",
        ],
        turrets=[(12, 2), (12, 9), (12, 21)],
        props={(1, 2): {"ProjectileSpawner.Projectile": '{"template": "Projectiles/ConfusionVolley"}',
                        "ProjectileSpawner.SpawnTimer": 3.0},
               (1, 9): {"ProjectileSpawner.Projectile": '{"template": "Projectiles/StunBolt"}',
                        "ProjectileSpawner.SpawnTimer": 2.0},
               (1, 21): {"ProjectileSpawner.Projectile": '{"template": "Projectiles/FastBolt"}',
                         "ProjectileSpawner.SpawnTimer": 2.5}},
        points={"Burrow": (1, 17), "SentryPost": (6, 13)},
        objects=[
            dict(name="GoblinBurrow", cls="Enemies/GoblinBurrow", at=(1, 17), point=True,
                 props={"GoblinSpawner.Positions": refs("Burrow")}),
            dict(name="BurrowMark", cls="Enemies/Target", at=(1, 17), point=True,
                 props={"Target.Parent": Ref("GoblinBurrow")}),
            dict(name="BurrowPortal", cls="Enemies/BurrowPortal", at=(12, 17),
                 props={"GoblinKiller.goblinSpawner": Ref("GoblinBurrow")}),
            dict(name="Sentry", cls="Projectiles/Sentry", at=(16, 13), point=True,
                 props={"ProjectileMoveSpawner.Target": Ref("SentryPost")}),
        ]),
}


def level_objects(m, level, name):
    if "story" in level:
        story_objects(m, level)
        return
    p = lambda n, t, v: {"name": n, "type": t, "value": v}
    left, top = BORDER * 16, BORDER * 16
    w, h = m.w * 16, m.h * 16
    # The framed area: the play area with HUD_ROWS of scenery above it so the interface bar
    # never covers the maze.
    top -= HUD_ROWS * 16
    h += HUD_ROWS * 16
    if "start_area" in level:  # a level of several parts starts framed on one of them
        m.add_area("LevelSize", level["start_area"])
    elif "camera_areas" in level:
        camera_areas(m, level["camera_areas"], left + w / 2, top + h / 2)
    else:
        m.add_area_px("LevelSize", left, top, w, h)
    cx, cy = left + w / 2, top + h / 2
    # Before the camera: its framing component makes a controller when it finds none.
    controller_type = level.get("controller", "LevelController")
    controller = {"LevelTime": level["time"], "MaxNumberOfDeaths": level["deaths"]}
    if "helps" in level:  # help pages shown before play: data assets of type GameHelpUI
        controller["GameHelps"] = json.dumps(level["helps"])
    controller_id = m.add_object("LevelController", "", cx, cy, point=True,
                                 props=[p(controller_type, "class", controller)] + [
                                     p("%s.%s" % (controller_type, k), "string", json.dumps(v))
                                     for k, v in level.get("controller_lists", {}).items()])
    camera_props = []
    if os.path.exists(os.path.join(ROOT, "templates", "UI", "PlayerUI.json")):
        camera_props.append(p("MainLevel.PlayerUI", "string", '{"template": "UI/PlayerUI"}'))
    m.add_object("Main Camera", "Level/MainCamera", cx, cy, point=True, props=camera_props)
    m.add_object("SwipeDetector", "", cx, cy, point=True, props=[
        p("SwipeDetector", "class", {"detectSwipeOnlyAfterRelease": False, "SWIPE_THRESHOLD": 30})])
    if hasattr(m, "flag"):  # a boss arena ends with her fall instead
        fx, fy = m.flag
        if "exit" in level:  # the way out opens another scene: a flag to show the count, an exit to leave by
            m.add_object("Flag", "Coins/FlagSign", fx, fy, props=[p("Flag.MaxCoins", "float", level["flag"])])
            m.add_object("Exit", "Level/SceneExit", fx, fy, props=[
                p("LevelEndLoadScene.SceneName", "string", level["exit"]), p("LevelEndLoadScene.Coins", "int", level["flag"])])
        else:
            m.add_object("Flag", "Coins/Flag", fx, fy, props=[p("Flag.MaxCoins", "float", level["flag"])])
    sx, sy = m.start
    m.add_object("Elf", "Player/Elf", sx, sy)
    if "spawner" in level:
        sx, sy = m.spawner_at
        fields = dict(level["spawner"])
        fields["CoinPositions"] = [{"ref": i} for i in m.spots]
        kind = lambda v: "string" if isinstance(v, list) else "int" if isinstance(v, int) else "float"
        props = [p("CoinSpawner.%s" % k, kind(v), json.dumps(v) if isinstance(v, list) else v) for k, v in fields.items()]
        m.add_object("CoinSpawner", "Coins/CoinSpawner", sx, sy, props=props)
    if "perma" in level:
        m.add_object("PermaEffect", "", cx, cy, point=True, props=[p("PermaEffect.Effect", "string", level["perma"])])
    for marker, cell in level.get("points", {}).items():
        m.add_point(marker, cell)
    for marker, cells in level.get("areas", {}).items():
        m.add_area(marker, cells)
    ids = {entry["name"]: m.add_free(entry) for entry in level.get("objects", ())}
    if level.get("script") == "opening":
        opening_script(m, m.find(controller_id), ids)


def camera_areas(m, areas, cx, cy):
    """A level cut into areas for the camera: (column0, row0, column1, row1) of play each, framed
    with the HUD_ROWS above them. The first, where the elf starts, is the level's "LevelSize"."""
    names = ["LevelSize"] + ["Area%d" % (i + 1) for i in range(1, len(areas))]
    for name, (c0, r0, c1, r1) in zip(names, areas):
        m.add_area(name, (c0, r0 - HUD_ROWS, c1, r1))
    m.add_object("CameraAreas", "", cx, cy, point=True, props=[
        {"name": "CameraAreas.Areas", "type": "string", "value": json.dumps([{"ref": n} for n in names])}])


SPEAKERS = {"E": "Story/Elf", "L": "Story/Sister", "W": "Story/Witch"}
# Each line: (speaker, text, action when shown, action when left). The talking actions switch
# the speaker's mouth on and off; a conversation's last line cannot run its leaving action.
OPENING = {
    "FirstDialogue": [
        ("L", "Brother! The flowers by the pond have turned grey overnight.", "ElfSisterTalk", "ElfSisterIdle"),
        ("E", "Grey? The whole meadow smells of ash. Something is wrong.", "ElfTalk", "ElfIdle"),
        ("L", "I heard footsteps in the lane before dawn. Heavy ones.", "ElfSisterTalk", "ElfSisterIdle"),
        ("E", "Stay close to me. Someone is coming up the path.", "ElfTalk", ""),
    ],
    "SecondDialogue": [
        ("W", "Two little elves, all alone in my new garden.", "", ""),
        ("E", "This is our meadow, witch. Leave it be!", "ElfTalk", "ElfIdle"),
        ("W", "Yours? Not for long. Let me teach you whose it is.", "", ""),
    ],
    "ThirdDialogue": [
        ("E", "Lia! Lia, wake up!", "ElfTalk", "ElfIdle"),
        ("L", "So... cold... the poison...", "", ""),
        ("W", "Only my brew can wake her. Come and take it, if you dare.", "", ""),
        ("E", "You will pay for this!", "ElfTalk", ""),
    ],
    "FourthDialogue": [
        ("E", "Gone, in a puff of dust... but her trail leads through the maze.", "ElfTalk", "ElfIdle"),
        ("E", "Hold on, Lia. I will bring the cure back, whatever it costs.", "ElfTalk", ""),
    ],
}


def opening_script(m, controller, ids):
    """Wires level 1's controller to its stage: shots, actors, the spell, dust, lines and sounds."""
    props = controller["properties"]
    field = "Chapter1Level1Controller.%s"
    link = lambda name, target: props.append({"name": field % name, "type": "object", "value": object_id(m, target)})
    text = lambda name, value: props.append({"name": field % name, "type": "string", "value": json.dumps(value)})
    for area in ("LevelSize", "CutSceneSize", "CutSceneSize2", "CutSceneSize3"):
        link(area, area)
    link("ElfAnimator", "CutsceneElf")
    link("ElfsisterAnimator", "Sister")
    link("WitchAnimator", "Witch")
    link("WitchPoisionProjectile", "PoisonSpell")
    link("WitchPoisionProjectileEffect", "PoisonHit")
    link("soundController", "LevelController")
    link("BackGroundMusic", "LevelController")
    text("Dust", [{"ref": ids[n]} for n in ("Dust1", "Dust2", "Dust3")])
    for conversation, lines in OPENING.items():
        text(conversation, [{"character": SPEAKERS[who], "text": t, "levelAction": a, "levelActionEndDialogue": b}
                            for who, t, a, b in lines])
    text("CallBeforeLevelStart", [{"target": {"ref": controller["id"]}, "operation": "StartCutscene"}])
    props.append({"name": "CutsceneSoundController.Sounds", "type": "string",
                  "value": json.dumps([{"audioClip": "sounds/spell_hit", "name": "SpellHit", "volume": 0.6}])})
    props.append({"name": "AudioSource.clip", "type": "string", "value": "music/cutscene"})
    props.append({"name": "AudioSource.loop", "type": "bool", "value": True})
    props.append({"name": "AudioSource.bus", "type": "string", "value": "music"})


# The chapter 1 finale's five conversations, lines as in OPENING.
FINALE = {
    "Dialogue1": [
        ("L", "You came back for me, brother. The cure tasted of moss and moonlight.", "ElfSisterTalk", "ElfSisterIdle"),
        ("E", "I crossed the marsh, the traps and the goblins' wood for it. You were worth it.", "ElfTalk", "ElfIdle"),
        ("L", "Then we are home again. The meadow will be green by spring.", "ElfSisterTalk", "ElfSisterIdle"),
        ("E", "Wait... do you smell ash again?", "ElfTalk", ""),
    ],
    "Dialogue2": [
        ("W", "Clever little elf. You stole my brew and ran my whole maze.", "", ""),
        ("E", "We owe you nothing, witch. Leave our home!", "ElfTalk", "ElfIdle"),
        ("W", "Owe? No, no. I have come to trade. Look what I brought you.", "", ""),
    ],
    "DialogueMoney": [
        ("W", "Gold, enough for a hundred meadows. Sell me the meadow and your sister's magic.", "", ""),
        ("L", "Never. Our magic is not for sale.", "ElfSisterTalk", "ElfSisterIdle"),
        ("E", "You heard her. Take your gold and go.", "ElfTalk", ""),
    ],
    "DialogueKillSister": [
        ("E", "Lia! No... no...", "ElfTalk", "ElfIdle"),
        ("W", "What I cannot buy, I take. Find me in my keep, if you dare.", "", ""),
    ],
    "DialogueRevenge": [
        ("E", "Her keep lies past the mountains. I will find it.", "ElfTalk", "ElfIdle"),
        ("E", "Rest, Lia. The witch will answer for this, whatever it costs.", "ElfTalk", ""),
    ],
}


def story_objects(m, level):
    """A scene with no play: its camera frames LevelSize, and its script is its own object."""
    p = lambda n, t, v: {"name": n, "type": t, "value": v}
    for marker, cells in level.get("areas", {}).items():
        m.add_area(marker, cells)
    x0, y0, x1, y1 = level["areas"]["LevelSize"]
    left, top = m.cell_px(x0, y0)
    cx, cy = left + (x1 - x0 + 1) * 8, top + (y1 - y0 + 1) * 8
    m.add_object("Main Camera", "Level/MainCamera", cx, cy, point=True, props=[p("MainLevel.IsLevel", "bool", False)])
    ids = {entry["name"]: m.add_free(entry) for entry in level.get("objects", ())}
    if level["story"] == "finale":
        finale_script(m, m.add_object("Cutscene", "", cx, cy, point=True), ids)


def finale_script(m, cutscene_id, ids):
    field = "Chapter1FinalCutscene.%s"
    props = m.find(cutscene_id).setdefault("properties", [])
    link = lambda name, target: props.append({"name": field % name, "type": "object", "value": ids[target]})
    text = lambda name, value: props.append({"name": field % name, "type": "string", "value": json.dumps(value)})
    link("ElfAnimator", "FinaleElf")
    link("ElfsisterAnimator", "Sister")
    link("WitchAnimator", "Witch")
    link("MoneyBag", "MoneyBag")
    props.append({"name": field % "soundController", "type": "object", "value": cutscene_id})
    text("PlayerUI", {"template": "UI/PlayerUI"})
    text("Dust", [{"ref": ids[n]} for n in ("ArrivalDust1", "ArrivalDust2", "ArrivalDust3")])
    text("DustDisapear", [{"ref": ids[n]} for n in ("GoingDust1", "GoingDust2", "GoingDust3")])
    text("ElfSisterParticles", [{"ref": ids["SisterGlow"]}])
    for conversation, lines in FINALE.items():
        text(conversation, [{"character": SPEAKERS[who], "text": t, "levelAction": a, "levelActionEndDialogue": b}
                            for who, t, a, b in lines])
    props.append({"name": "CutsceneSoundController.Sounds", "type": "string", "value": json.dumps([
        {"audioClip": "sounds/bag_money", "name": "bag_money", "volume": 0.6},
        {"audioClip": "sounds/blood", "name": "blood", "volume": 0.7}])})


def object_id(m, name):
    found = [o["id"] for o in m.all_objects() if o["name"] == name]
    assert len(found) == 1, "%d objects named %s" % (len(found), name)
    return found[0]


def main(argv=None):
    args = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    args.add_argument("--force", action="store_true", help="overwrite maps edited in Tiled since they were drafted")
    args.add_argument("levels", nargs="*", help="scene names (default: every level below)")
    opts = args.parse_args(argv)
    unknown = [n for n in opts.levels if n not in LEVELS]
    if unknown:
        args.error("no picture for %s (known: %s)" % (", ".join(unknown), ", ".join(LEVELS)))
    tilesets = make_tilesets(ROOT)
    write_tilesets(ROOT, tilesets, opts.force)
    os.makedirs(os.path.join(ROOT, "maps"), exist_ok=True)
    for name in opts.levels or LEVELS:
        level = LEVELS[name]
        m = MapBuilder(tilesets, level["rows"], base=level.get("base", "."), seed=level["seed"],
                       saws=level.get("saws", ()), props=level.get("props"), turrets=level.get("turrets", ()),
                       names=level.get("names"), groups=level.get("groups"), layers=level.get("layers", ()),
                       object_tiles=object_tiles(ROOT), layer_props=level.get("layer_props"),
                       locks=level.get("locks"), portals=level.get("portals", ()),
                       hit_portals=level.get("hit_portals", ())).build()
        level_objects(m, level, name)
        marks = [{"name": k, "type": "string", "value": v} for k, v in level.get("marks", {}).items()]
        if m.save(os.path.join(ROOT, "maps", name + ".tmj"), opts.force, marks):
            coins = sum(r.count("c") for r in level["rows"])
            print("%s: %dx%d, %d coins placed" % (name, m.w, m.h, coins))


if __name__ == "__main__":
    main()
