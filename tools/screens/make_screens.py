#!/usr/bin/env python3
"""Writes the game's screens as content: the title, chapter selection, level list, lose and
credits scenes, the curtain resource and the in-level interface template. Run from the repository
root after changing a layout: python3 tools/screens/make_screens.py"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui_kit import *  # noqa: E402,F403

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")
CLICK = sound("Click", "sounds/click", 0.6)


def out_state(duration=0.3):
    return state("Out", duration, 1, 0, (0, 0), (0, 40))


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def stat(name, sprite, oid, x, width=130, value="0"):
    return node(name, rect((0, 0.5), (0, 0.5), (x, 0), (width, 40), (0, 0.5)), [], [
        icon("Icon", sprite, rect((0, 0.5), (0, 0.5), (16, 0), (30, 30))),
        label("Value", value, rect((0, 0), (1, 1), (20, 0), (-40, 0)), 24, "MiddleLeft", oid=oid)])


# ---------------------------------------------------------------- title
def settings_panel():
    def volume_row(title, y, down, up, fill_id, text_id, sprite):
        return node(title + " Row", rect((0.5, 0.5), pos=(0, y), size=(520, 70)), [], [
            icon("Icon", sprite, rect((0, 0.5), (0, 0.5), (24, 0), (40, 40))),
            label("Name", title, rect((0, 0.5), (0, 0.5), (120, 0), (140, 40)), 24, "MiddleLeft"),
            button(title + " Down", "-", rect((0, 0.5), (0, 0.5), (220, 0), (56, 56)), "TitleUI", down, "SettingsPanel"),
            node(title + " Bar", rect((0, 0.5), (0, 0.5), (345, 0), (170, 22)), [image(PANEL_DARK, raycast=False)], [
                node(fill_id, fill(), [image(GOLD, raycast=False, filled=True, fillAmount=1)], oid=fill_id)]),
            button(title + " Up", "+", rect((0, 0.5), (0, 0.5), (470, 0), (56, 56)), "TitleUI", up, "SettingsPanel"),
            label(text_id, "100%", rect((1, 0.5), (1, 0.5), (30, 0), (80, 40)), 20, "MiddleLeft", MUTED, oid=text_id)])

    # An on/off setting: its name (and a line saying what it does) and a button showing On or Off.
    def toggle_row(title, y, operation, oid, label_id, sprite, hint=None):
        children = [
            icon("Icon", sprite, rect((0, 0.5), (0, 0.5), (24, 0), (40, 40))),
            label("Name", title, rect((0, 0.5), (0, 0.5), (200, 10 if hint else 0), (300, 36)), 24, "MiddleLeft"),
            button(title + " Toggle", "Off", rect((1, 0.5), (1, 0.5), (-80, 0), (140, 56)), "TitleUI",
                   operation, "SettingsPanel", BLUE, oid=oid, label_id=label_id)]
        if hint:
            children.insert(2, label("Hint", hint, rect((0, 0.5), (0, 0.5), (200, -18), (300, 24)), 16,
                                     "MiddleLeft", MUTED))
        return node(title + " Row", rect(pos=(0, y), size=(520, 70)), [], children)

    return node("Settings", fill(), [image(SHADE)], [
        node("Settings Panel", rect(size=(600, 720)), [image(PANEL)], [
            label("Settings Title", "Settings", rect((0.5, 1), pos=(0, -44), size=(500, 50)), 36),
            volume_row("Music", 255, "MusicDown", "MusicUp", "MusicFill", "MusicValue", "art/ui#icon_music"),
            volume_row("Sound", 180, "SoundDown", "SoundUp", "SoundFill", "SoundValue", "art/ui#icon_sound"),
            toggle_row("Fullscreen", 105, "ToggleFullscreen", "FullscreenButton", "FullscreenValue",
                       "art/ui#icon_fullscreen"),
            keys_row(30),
            toggle_row("Lane snap", -45, "ToggleLaneSnap", "LaneSnapButton", "LaneSnapValue", "art/ui#icon_next",
                       "turns line up with the lane"),
            toggle_row("Buffered turn", -120, "ToggleBufferedTurn", "BufferedTurnButton", "BufferedTurnValue",
                       "art/ui#icon_play", "early turns wait for the gap"),
            # Each tap takes the next rate: 300, 60, 30 frames a second.
            toggle_row("Frame rate", -195, "NextFrameRate", "FrameRateButton", "FrameRateValue", "art/ui#clock",
                       "fewer frames save battery"),
            button("Settings Close", "Done", rect((0.5, 0), pos=(0, 50), size=(220, 64)), "TitleUI", "Close",
                   "SettingsPanel")])], active=True, oid="SettingsRoot")


def keys_row(y):
    # Opens the keys panel in place of the settings panel.
    change = button("Keys Change", "Change", rect((1, 0.5), (1, 0.5), (-80, 0), (140, 56)), "TitleUI", "OpenKeys",
                    "KeyBindingsPanel", BLUE, oid="KeysButton")
    change["components"][2]["onClick"].append(calls("TitleUI", "Close", "SettingsPanel"))
    return node("Keys Row", rect(pos=(0, y), size=(520, 70)), [], [
        icon("Icon", "art/ui#icon_settings", rect((0, 0.5), (0, 0.5), (24, 0), (40, 40))),
        label("Name", "Keys", rect((0, 0.5), (0, 0.5), (140, 0), (180, 40)), 24, "MiddleLeft"), change])


KEY_ROWS = [("Up", "RebindUp", "UpKey"), ("Down", "RebindDown", "DownKey"), ("Left", "RebindLeft", "LeftKey"),
            ("Right", "RebindRight", "RightKey"), ("Confirm", "RebindConfirm", "ConfirmKey")]


def keys_panel():
    def key_row(title, operation, text_id, y):
        return node(title + " Key Row", rect(pos=(0, y), size=(520, 56)), [], [
            label("Name", title, rect((0, 0.5), (0, 0.5), (110, 0), (180, 40)), 24, "MiddleLeft"),
            button(title + " Key", "W", rect((1, 0.5), (1, 0.5), (-130, 0), (240, 50)), "TitleUI", operation,
                   "KeyBindingsPanel", BLUE, 22, label_id=text_id)])

    rows = [key_row(title, op, text_id, 150 - 60 * i) for i, (title, op, text_id) in enumerate(KEY_ROWS)]
    return node("Keys", fill(), [image(SHADE)], [
        node("Keys Panel", rect(size=(600, 540)), [image(PANEL)], [
            label("Keys Title", "Keys", rect((0.5, 1), pos=(0, -44), size=(500, 50)), 36)] + rows + [
            label("Keys Hint", "Tap one, then press its new key. The arrow keys steer too.",
                  rect(pos=(0, -150), size=(540, 40)), 18, "MiddleCenter", MUTED),
            button("Keys Defaults", "Defaults", rect((0.5, 0), pos=(-120, 56), size=(200, 64)), "TitleUI",
                   "ResetKeys", "KeyBindingsPanel", PANEL_LIGHT),
            button("Keys Close", "Done", rect((0.5, 0), pos=(120, 56), size=(200, 64)), "TitleUI", "CloseKeys",
                   "KeyBindingsPanel")])], active=True, oid="KeysRoot")


def quit_confirm():
    return node("QuitConfirm", fill(), [image(SHADE)], [
        node("Quit Panel", rect(size=(600, 300)), [image(PANEL)], [
            label("Quit Title", "Quit Elf Maze?", rect((0.5, 1), pos=(0, -50), size=(540, 50)), 32),
            label("Quit Text", "Your progress is saved.", rect((0.5, 0.5), pos=(0, 10), size=(520, 60)), 22,
                  "MiddleCenter", MUTED),
            button("Quit Yes", "Quit", rect((0.5, 0), pos=(-120, 60), size=(200, 64)), "TitleUI", "Quit", "StartUp",
                   RED),
            button("Quit No", "Stay", rect((0.5, 0), pos=(120, 60), size=(200, 64)), "TitleUI", "CancelQuit",
                   "StartUp")])], active=False, oid="QuitConfirm")


def reset_confirm():
    return node("ResetConfirm", fill(), [image(SHADE)], [
        node("Reset Panel", rect(size=(600, 300)), [image(PANEL)], [
            label("Reset Title", "Erase all progress?", rect((0.5, 1), pos=(0, -50), size=(540, 50)), 32),
            label("Reset Text", "Every level result, coin and life goes back to a new game.",
                  rect((0.5, 0.5), pos=(0, 10), size=(520, 60)), 22, "MiddleCenter", MUTED),
            button("Reset Yes", "Erase", rect((0.5, 0), pos=(-120, 60), size=(200, 64)), "TitleUI", "ResetSaveGame",
                   "StartUp", RED),
            button("Reset No", "Keep", rect((0.5, 0), pos=(120, 60), size=(200, 64)), "TitleUI",
                   "CancelResetSaveGame", "StartUp")])], active=False, oid="ResetConfirm")


def start_up():
    group = node("TitleGroup", fill(), [{"type": "CanvasGroup"}, animation([state("Out", 0.8, 1, 0, (0, 0), (0, 60))])], [
        icon("Logo", "art/logo#logo", rect(pos=(0, 190), size=(600, 113))),
        label("Tagline", "Steer the elf. Grab the coins. Mind the witch.", rect(pos=(0, 95), size=(640, 40)), 24,
              color=MUTED),
        button("Play", "Play", rect(pos=(0, 0), size=(340, 84)), "TitleUI", "OpenMenu", "StartUp", GREEN, 36,
               "art/ui#icon_play"),
        button("Open Settings", "Settings", rect(pos=(0, -100), size=(340, 64)), "TitleUI", "Open", "SettingsPanel",
               PANEL_LIGHT, 26, "art/ui#icon_settings"),
        button("Reset Progress", "Reset progress", rect(pos=(0, -180), size=(340, 56)), "TitleUI",
               "AskResetSaveGame", "StartUp", RED, 22),
        button("Quit", "Quit", rect(pos=(0, -250), size=(340, 56)), "TitleUI", "Quit", "StartUp", PANEL_LIGHT, 22,
               oid="QuitButton"),
        label("Footer", "Swipe or hold W A S D to steer", rect((0.5, 0), pos=(0, 40), size=(640, 30)), 18,
              color=MUTED),
        # Hidden buttons of the full unlock: clear, in the two bottom corners.
        node("UnlockLeft", rect((0, 0), (0, 0), (70, 70), (140, 140)),
             [image("#00000000"), {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#FFFFFF",
                                   "onClick": [calls("TitleUI", "UnlockLeft", "StartUp")]}]),
        node("UnlockRight", rect((1, 0), (1, 0), (-70, 70), (140, 140)),
             [image("#00000000"), {"type": "Button", "normalColor": "#FFFFFF", "pressedColor": "#FFFFFF",
                                   "onClick": [calls("TitleUI", "UnlockRight", "StartUp")]}]),
    ])
    ui = canvas("TitleUI", [node("Background", fill(), [image(PANEL_DARK, raycast=False)]), group,
                            reset_confirm(), quit_confirm(), settings_panel(), keys_panel()], extra=[
        {"type": "StartUp", "Click": CLICK, "TransitionAnimator": {"ref": "TitleGroup"},
         "ResetConfirm": {"ref": "ResetConfirm"}, "UnlockLeftTaps": 3, "UnlockRightTaps": 5,
         "QuitConfirm": {"ref": "QuitConfirm"}, "QuitButton": {"ref": "QuitButton"},
         "Overlays": [{"ref": "SettingsRoot"}, {"ref": "KeysRoot"}]},
        {"type": "SettingsPanel", "Panel": {"ref": "SettingsRoot"}, "MusicVolumeText": {"ref": "MusicValue"},
         "SoundVolumeText": {"ref": "SoundValue"}, "MusicVolumeFill": {"ref": "MusicFill"},
         "SoundVolumeFill": {"ref": "SoundFill"}, "FullscreenText": {"ref": "FullscreenValue"},
         "LaneSnapText": {"ref": "LaneSnapValue"}, "BufferedTurnText": {"ref": "BufferedTurnValue"},
         "FrameRateText": {"ref": "FrameRateValue"}},
        {"type": "KeyBindingsPanel", "Panel": {"ref": "KeysRoot"}, "UpKeyText": {"ref": "UpKey"},
         "DownKeyText": {"ref": "DownKey"}, "LeftKeyText": {"ref": "LeftKey"}, "RightKeyText": {"ref": "RightKey"},
         "ConfirmKeyText": {"ref": "ConfirmKey"}, "onClose": [calls("TitleUI", "Open")]},
    ])
    write("scenes/StartUp.json", {"objects": [camera(), music("music/title"), ui]})


# ---------------------------------------------------------------- chapters
def chapter_card():
    def card_stat(name, sprite, oid, x, width, value):
        return node(name, rect((0, 0), (0, 0), (x, 50), (width, 40), (0, 0.5)), [], [
            icon("Icon", sprite, rect((0, 0.5), (0, 0.5), (16, 0), (30, 30))),
            label("Value", value, rect((0, 0), (1, 1), (20, 0), (-40, 0)), 24, "MiddleLeft", oid=oid)])
    return node("ChapterTemplate", rect(size=(620, 220)), [image(PANEL_LIGHT), {"type": "Button"}, {
        "type": "ChapterDataUi", "Bg": {"ref": "ChapterTemplate"}, "BgColor": "#2A2A2A",
        "Chapterbutton": {"ref": "ChapterTemplate"}, "ChapterImage": {"ref": "ChapterImage"},
        "Locket": {"ref": "Locket"}, "ChapterNumber": {"ref": "ChapterNumber"}, "ChapterName": {"ref": "ChapterName"},
        "Levels": {"ref": "ChapterLevels"}, "Coins": {"ref": "ChapterCoins"}, "Stars": {"ref": "ChapterStars"}}], [
        node("ChapterImage", rect((0, 0.5), (0, 0.5), (110, 0), (180, 180)),
             [image(PANEL_DARK, raycast=False, aspect=True)], oid="ChapterImage"),
        icon("Locket", "art/ui#lock", rect((0, 0.5), (0, 0.5), (110, 0), (90, 96)), oid="Locket"),
        label("ChapterNumber", "Chapter 1", rect((0, 1), (1, 1), (120, -40), (-260, 40)), 30, "MiddleLeft",
              oid="ChapterNumber"),
        label("ChapterName", "", rect((0, 1), (1, 1), (120, -84), (-260, 36)), 24, "MiddleLeft", GOLD,
              oid="ChapterName"),
        # Stars earned (the chapter's one star readout), coins, and how many levels are won.
        card_stat("Stars Stat", "art/ui#star_full", "ChapterStars", 220, 130, "0/0"),
        card_stat("Coins Stat", "art/ui#coin_icon", "ChapterCoins", 340, 150, "0/0"),
        node("Levels Stat", rect((0, 0), (0, 0), (492, 50), (128, 40), (0, 0.5)), [], [
            label("Value", "0/0", rect((0, 0), (0, 1), (30, 0), (60, 0)), 24, "MiddleLeft", oid="ChapterLevels"),
            label("Caption", "won", rect((0, 0), (0, 1), (92, 0), (56, 0)), 18, "MiddleLeft", MUTED)]),
    ], oid="ChapterTemplate")


def chapter_selection():
    group = node("ChapterGroup", fill(), [{"type": "CanvasGroup"}, animation([out_state()])], [
        button("Back", "", rect((0, 1), (0, 1), (60, -56), (72, 72)), "ChapterUI", "OpenStartUp",
               "ChapterSelectorScene", PANEL_LIGHT, icon_sprite="art/ui#icon_back"),
        label("Title", "Choose a chapter", rect((0.5, 1), pos=(0, -56), size=(560, 60)), 40),
        player_info("CHAPTER", (0.5, 1), (0, -118)),
        node("ChapterPanel", rect(pos=(0, -70), size=(620, 100)),
             [{"type": "LayoutGroup", "spacing": 24, "padding": 0}], [chapter_card()], oid="ChapterPanel"),
    ])
    ui = canvas("ChapterUI", [node("Background", fill(), [image(PANEL_DARK, raycast=False)]), group], extra=[
        {"type": "ChapterSelectorScene", "ChapterPanel": {"ref": "ChapterPanel"},
         "ChapterTemplate": {"ref": "ChapterTemplate"}, "Click": CLICK, "UIGroup": {"ref": "ChapterGroup"}},
        {"type": "BackAction", "onBack": [calls("ChapterUI", "OpenStartUp")]},
    ])
    write("scenes/ChapterSelection.json", {"objects": [camera(), music("music/title"), ui]})


def player_info(kind, anchor, pos):
    children = [
        node("Lifes Stat", rect((0, 0.5), (0, 0.5), (0, 0), (120, 40), (0, 0.5)), [], [
            icon("Icon", "art/ui#heart", rect((0, 0.5), (0, 0.5), (16, 0), (32, 28))),
            label("Value", "0", rect((0, 0), (1, 1), (20, 0), (-40, 0)), 26, "MiddleLeft", oid="InfoLifes")]),
        node("CoinsGroup", rect((0, 0.5), (0, 0.5), (120, 0), (120, 40), (0, 0.5)), [], [
            icon("Icon", "art/ui#coin_icon", rect((0, 0.5), (0, 0.5), (16, 0), (30, 28))),
            label("Value", "0", rect((0, 0), (1, 1), (20, 0), (-40, 0)), 26, "MiddleLeft", oid="InfoCoins")],
             oid="InfoCoinsGroup"),
        node("CoinsChapterGroup", rect((0, 0.5), (0, 0.5), (220, 0), (80, 40), (0, 0.5)), [], [
            label("Value", "+0", rect((0, 0), (1, 1), (0, 0), (0, 0)), 22, "MiddleLeft", GOLD, oid="InfoExtra")],
             oid="InfoChapterGroup"),
    ]
    return node("PlayerInfo", rect(anchor, anchor, pos, (260, 50)), [{
        "type": "MenuPlayerInfo", "Coins": {"ref": "InfoCoins"}, "Lifes": {"ref": "InfoLifes"},
        "ExtraCoins": {"ref": "InfoExtra"}, "CoinsGroup": {"ref": "InfoCoinsGroup"},
        "CoinsChapterGroup": {"ref": "InfoChapterGroup"}, "Type": kind}], children)


if __name__ == "__main__":
    import screens_levels  # noqa: F401  (the level list, lose scene, curtain and level interface)
    start_up()
    chapter_selection()
    screens_levels.write_all()
    import screens_story  # noqa: F401  (the closing credits)
    screens_story.write_all()
