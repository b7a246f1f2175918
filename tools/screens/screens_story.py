"""The closing credits scene: its pages, the falling elf and the camera they fall through."""
from make_screens import write
from ui_kit import *  # noqa: F403

# Each page: a heading and its lines (a line is (text, size, colour)). The libraries and the font
# are the ones NOTICE.md lists, with their licences.
PAGES = [
    ("Elf Maze", [("made by", 22, MUTED), ("the Elf Maze developers", 26, INK), ("", 20, INK),
                  ("Thank you", 30, GOLD), ("for playing!", 30, GOLD)]),
    ("Built with", [("SDL2, SDL2_image,", 24, INK), ("SDL2_mixer, SDL2_ttf", 24, INK), ("zlib licence", 20, MUTED),
                    ("", 14, INK), ("Box2D", 24, INK), ("MIT licence", 20, MUTED)]),
    ("Built with", [("nlohmann-json", 24, INK), ("MIT licence", 20, MUTED), ("", 10, INK),
                    ("spdlog and {fmt}", 24, INK), ("MIT licence", 20, MUTED), ("", 10, INK),
                    ("CLI11", 24, INK), ("BSD 3-Clause licence", 20, MUTED)]),
    ("The font", [("DotGothic16", 24, INK), ("by the DotGothic16", 20, INK), ("Project Authors", 20, INK),
                  ("SIL Open Font License 1.1", 18, MUTED), ("", 10, INK), ("or DejaVu Sans", 24, INK),
                  ("Bitstream Vera licence", 18, MUTED)]),
    ("Elf Maze", [("code, art, sounds, music", 22, INK), ("MIT licence", 20, MUTED), ("", 20, INK),
                  ("The End", 40, GOLD)]),
]
# Where the camera looks: off the origin, as a map's would, so the fall is measured from the view.
VIEW = (20, 12)
STARS = [(-12, 6), (-9, -3), (-6, 7), (-3.5, -7), (-1, 6.5), (1.5, -5.5), (3, 7.2), (5, -6.5), (8, 6), (10, -2),
         (12, 4), (-11, -6), (7, -7.5), (-13, 1), (13, -6), (-2.5, 4.8), (0.5, -7.4), (2.8, 5.2)]


def page(index, heading, lines):
    oid = "CreditsPage%d" % (index + 1)
    # Left of the middle, so the elf falling on the right passes beside the lines.
    children = [label("Heading", heading, rect((0.5, 0.5), pos=(-70, 170), size=(440, 60)), 40, color=GOLD)]
    y = 100
    for text_, size, colour in lines:
        if text_:
            children.append(label("Line", text_, rect((0.5, 0.5), pos=(-70, y), size=(440, size + 12)), size,
                                  color=colour))
        y -= size + 14
    return node(oid, fill(), [{"type": "CanvasGroup", "alpha": 0}], children, active=False, oid=oid)


def credits():
    x, y = VIEW
    cam = {"name": "Main Camera", "position": [x, y, -10],
           "components": [{"type": "Camera", "orthographicSize": 8, "background": "#0E1426"}]}
    elf = {"name": "FallingElf", "position": [x, y + 12, 0], "layer": "Effects", "components": [
        {"type": "SpriteRenderer", "sprite": "art/hero#walk_down_0", "sortingLayer": "Characters"},
        {"type": "Animator", "controller": "Animations/ElfFalling"}], "scale": [1.5, 1.5]}
    # A night sky the elf falls through: a few faint stars, wide enough for a 16:9 window.
    stars = [{"name": "Star", "position": [x + dx, y + dy, 0], "layer": "Effects", "components": [
        {"type": "SpriteRenderer", "sprite": "art/cutscene#star_%d" % (i % 2), "sortingLayer": "Background",
         "color": "#8FA3D9"}]} for i, (dx, dy) in enumerate(STARS)]
    pages = [page(i, h, lines) for i, (h, lines) in enumerate(PAGES)]
    ui = canvas("CreditsUI", pages)
    director = {"name": "Credits", "position": [x, y, 0], "components": [
        {"type": "FinalCreditsScene", "ElfAnimator": {"ref": "FallingElf"},
         "Groups": [{"ref": p["name"]} for p in pages], "soundController": {"ref": "Credits"}},
        {"type": "CutsceneSoundController", "Sounds": [sound("fall", "sounds/fall", 0.7)]}]}
    write("scenes/Chapter2_FinalScene.json", {"objects": [cam, music("music/cutscene"), *stars, elf, ui, director]})


def write_all():
    credits()
