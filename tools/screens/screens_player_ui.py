"""The in-level interface template "UI/PlayerUI" that the level's camera framing clones."""
from make_screens import write
from ui_kit import *  # noqa: F403

UI = "PlayerUI"


def hud():
    def stat(name, sprite, oid, x, width=120, value="0"):
        return node(name, rect((0, 0.5), (0, 0.5), (x, 0), (width, 48), (0, 0.5)), [], [
            icon("Icon", sprite, rect((0, 0.5), (0, 0.5), (18, 0), (32, 30))),
            label("Value", value, rect((0, 0), (1, 1), (22, 0), (-44, 0)), 22, "MiddleLeft", oid=oid)])
    bar = node("Top Bar", rect((0, 1), (1, 1), (0, -40), (0, 80)), [image("#00000080")], [
        node("Level Badge", rect((0, 0.5), (0, 0.5), (48, 0), (72, 60)), [image(GREEN_DARK, raycast=False)], [
            label("LevelText", "01", fill(), 32, oid="HudLevel")]),
        stat("Coins", "art/ui#coin_icon", "HudCoins", 92, 110, "0/0"),
        stat("Lifes", "art/ui#heart", "HudLifes", 200, 100),
        stat("Deaths", "art/ui#skull", "HudDeaths", 298, 76),
        stat("Timer", "art/ui#clock", "HudTimer", 372, 116, "00:00"),
        button("PauseButton", "", rect((1, 0.5), (1, 0.5), (-124, 0), (64, 64)), UI, "PauseGame",
               "PlayerUIController", PANEL_LIGHT, icon_sprite="art/ui#icon_pause"),
        button("MenuButton", "", rect((1, 0.5), (1, 0.5), (-48, 0), (64, 64)), UI, "GoToMenu", "PlayerUIController",
               PANEL_LIGHT, icon_sprite="art/ui#icon_menu", oid="HudMenu"),
    ])
    return node("HUD", fill(), [], [bar, node("PlayerWinGroup", fill(), [], active=False, oid="PlayerWinGroup")],
                oid="HUD")


def win_screen():
    # The three big stars are the one readout of the result; the rows say what earned them.
    def row(name, sprite, y, value_id):
        return node(name, rect((0.5, 1), pos=(0, y), size=(460, 50)), [image(PANEL_LIGHT, raycast=False)], [
            icon("Icon", sprite, rect((0, 0.5), (0, 0.5), (34, 0), (34, 32))),
            label("Value", "", rect((0, 0.5), (0, 0.5), (200, 0), (260, 44)), 26, "MiddleLeft", oid=value_id)])
    stars = [icon("Star%d" % (i + 1), "art/ui#star_full",
                  rect((0.5, 1), pos=(-110 + 110 * i, -150 + (12 if i == 1 else 0)), size=(96, 96)),
                  oid="WinStar%d" % (i + 1)) for i in range(3)]
    panel = node("Win Panel", rect(size=(560, 600)), [image(PANEL)], [
        label("Win Title", "Level complete!", rect((0.5, 1), pos=(0, -50), size=(520, 60)), 40, color=GOLD),
        *stars,
        row("Time Row", "art/ui#clock", -240, "WinTime"),
        row("Coins Row", "art/ui#coin_icon", -298, "WinCoins"),
        row("Deaths Row", "art/ui#skull", -356, "WinDeaths"),
        # Says why "next" is greyed, whatever the reason.
        label("TxtInsuficientCoins", "", rect((0.5, 0), pos=(0, 158), size=(500, 56)), 20, "MiddleCenter", GOLD,
              oid="WinNoCoins"),
        button("Win Menu", "", rect((0.5, 0), pos=(-150, 70), size=(120, 80)), UI, "GoToMenu", "PlayerUIController",
               PANEL_LIGHT, icon_sprite="art/ui#icon_menu"),
        button("Win Retry", "", rect((0.5, 0), pos=(0, 70), size=(120, 80)), UI, "RestartLevel",
               "PlayerUIController", PANEL_LIGHT, icon_sprite="art/ui#icon_retry"),
        button("BtNextLevel", "", rect((0.5, 0), pos=(150, 70), size=(120, 80)), UI, "NextLevel",
               "PlayerUIController", GREEN, icon_sprite="art/ui#icon_next", oid="WinNext"),
    ], oid="WinPanel")
    # Only a light shade: the hero who won stays in view beside the panel.
    return node("WinScreen", fill(), [image("#00000040")], [panel], active=False, oid="WinScreen")


def help_screen():
    bullets = node("Bullets", rect((0.5, 0), pos=(0, 140), size=(40, 24)),
                   [{"type": "LayoutGroup", "verticalStack": False, "spacing": 12}], [
        node("Bullet", rect(size=(18, 18)), [image("#FFFFFF", "art/ui#bullet", raycast=False)], oid="HelpBullet")])
    panel = node("Help Panel", rect(size=(600, 620)), [image(PANEL)], [
        node("Help Picture", rect((0.5, 1), pos=(0, -150), size=(420, 250)), [image(PANEL_DARK, raycast=False)], [
            node("GameHelpImage", rect(size=(400, 240)), [image("#FFFFFF", raycast=False, aspect=True)],
                 oid="HelpImage")]),
        label("GameHelpTitle", "", rect((0.5, 1), pos=(0, -310), size=(540, 50)), 34, color=GOLD, oid="HelpTitle"),
        label("GameHelpDescription", "", rect((0.5, 1), pos=(0, -390), size=(540, 100)), 24, "UpperCenter", MUTED,
              oid="HelpText"),
        bullets,
        button("GameHelpPrev", "", rect((0.5, 0), pos=(-200, 70), size=(96, 80)), UI, "PrevGameHelp",
               "PlayerUIController", PANEL_LIGHT, icon_sprite="art/ui#icon_back", oid="HelpPrev"),
        button("GameHelpNext", "Got it", rect((0.5, 0), pos=(130, 70), size=(220, 80)), UI, "NextGameHelp",
               "PlayerUIController", GREEN, 28, "art/ui#icon_next", oid="HelpNext"),
    ])
    return node("GameHelpScreen", fill(), [image(SHADE)], [panel], active=False, oid="GameHelpScreen")


def pause_screen():
    def item(name, caption, op, y, sprite, color=PANEL_LIGHT):
        return button(name, caption, rect(pos=(0, y), size=(340, 72)), UI, op, "PlayerUIController", color, 28, sprite)
    panel = node("Pause Panel", rect(size=(440, 500)), [image(PANEL)], [
        label("Pause Title", "Paused", rect((0.5, 1), pos=(0, -50), size=(400, 60)), 42),
        item("Continue", "Continue", "ContinueGame", 110, "art/ui#icon_play", GREEN),
        item("Restart", "Restart", "RestartLevel", 25, "art/ui#icon_retry"),
        item("Pause Menu", "Level list", "GoToMenu", -60, "art/ui#icon_menu"),
        item("Pause Help", "Help", "OpenHelpCenter", -145, "art/ui#icon_help"),
    ])
    return node("PauseScreen", fill(), [image(SHADE)], [panel], active=False, oid="PauseScreen")


def dialogue_screen():
    # The line carries its speaker's name in the speaker's colour: "<color=#RRGGBB>Name</color>: ...".
    return node("DialogueScreen", rect((0, 0), (1, 0), (0, 110), (-40, 200)), [image(PANEL)], [
        label("Line", "", rect((0, 0), (1, 1), (-40, -10), (-200, -40)), 26, "UpperLeft", oid="DialogueText"),
        button("Next", "", rect((1, 0), (1, 0), (-70, 60), (90, 90)), UI, "NextDialogue", "DialogueManager",
               PANEL_LIGHT, icon_sprite="art/ui#icon_next", oid="DialogueNext"),
    ], active=False, oid="DialogueScreen")


def write_player_ui():
    fade = node("Fade", fill(), [image("#000000", raycast=False), {"type": "CanvasGroup", "alpha": 0}], oid="Fade")
    refs = {k: {"ref": v} for k, v in {
        "HUD": "HUD", "LevelText": "HudLevel", "CoinsText": "HudCoins", "PlayerLifes": "HudLifes",
        "PlayerDeaths": "HudDeaths", "PlayerWinGroup": "PlayerWinGroup", "TimerText": "HudTimer",
        "MenuButton": "HudMenu", "WinScreen": "WinScreen", "BtNextLevel": "WinNext",
        "TxtInsuficientCoins": "WinNoCoins", "TxtTimer": "WinTime",
        "TxtCoins": "WinCoins", "TxtDeaths": "WinDeaths",
        "Star1": "WinStar1", "Star2": "WinStar2", "Star3": "WinStar3", "WinPanel": "WinPanel", "GameHelpScreen": "GameHelpScreen",
        "GameHelpImage": "HelpImage", "GameHelpTitleText": "HelpTitle", "GameHelpDescriptionText": "HelpText",
        "GameHelpPrevButton": "HelpPrev", "GameHelpNextButton": "HelpNext", "GameHelpBulletTemplate": "HelpBullet",
        "PauseScreen": "PauseScreen", "DialogueScreen": "DialogueScreen", "FadeObject": "Fade"}.items()}
    controller = {"type": "PlayerUIController", **refs, "Sounds": [
        sound("DialogueTalk", "sounds/dialogue_talk", 0.4, 0.06), sound("Click", "sounds/click", 0.6),
        sound("Star", "sounds/star", 0.7), sound("Win", "sounds/player_win", 0.7)]}
    dialogue = {"type": "DialogueManager", "PlayerUI": {"ref": UI}, "DialogueScreen": {"ref": "DialogueScreen"},
                "TxtDialogue": {"ref": "DialogueText"}, "BtNextDialogue": {"ref": "DialogueNext"}}
    root = canvas(UI, [hud(), win_screen(), help_screen(), pause_screen(), dialogue_screen(), fade], order=10,
                  extra=[controller, dialogue, {"type": "FPSDisplay"}])
    write("templates/UI/PlayerUI.json", root)
