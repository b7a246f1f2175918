"""The level list, the lose scene, the curtain and the in-level interface."""
from make_screens import CLICK, out_state, player_info, stat, write
from ui_kit import *  # noqa: F403


def level_card():
    stars = [icon("Star%d" % (i + 1), "art/ui#star_full", rect((1, 0.5), (1, 0.5), (-150 + 46 * i, 18), (40, 40)),
                  oid="CardStar%d" % (i + 1)) for i in range(3)]
    unlocked = node("Unlocked", fill(), [], [
        node("Number Badge", rect((0, 0.5), (0, 0.5), (62, 0), (96, 96)), [image(GREEN_DARK, raycast=False)], [
            label("Number", "1", fill(), 40, oid="CardNumber")], oid="CardNumberBg"),
        label("Name", "Level 1", rect((0, 1), (0, 1), (130, -32), (240, 40), (0, 0.5)), 28, "MiddleLeft",
              oid="CardName"),
        stat("Coins Stat", "art/ui#coin_icon", "CardCoins", 130, 120, "0/0"),
        stat("Deaths Stat", "art/ui#skull", "CardDeaths", 250, 90),
        stat("Time Stat", "art/ui#clock", "CardTime", 340, 120, "00:00"),
        *stars,
        label("Score", "0", rect((1, 0.5), (1, 0.5), (-104, -26), (140, 30)), 20, "MiddleCenter", GOLD,
              oid="CardScore"),
    ], oid="CardUnlocked")
    for st in unlocked["children"][2:5]:
        st["components"][0]["anchoredPosition"][1] = -22
    locked = node("Locked", fill(), [], [
        icon("Lock", "art/ui#lock", rect((0, 0.5), (0, 0.5), (62, 0), (56, 60))),
        label("Locked Name", "Level 2", rect((0, 1), (0, 1), (130, -32), (240, 40), (0, 0.5)), 28, "MiddleLeft",
              MUTED, oid="CardLockedName"),
        node("Coins Needed", rect((0, 0), (1, 0), (0, 34), (-140, 40)), [], [
            icon("Icon", "art/ui#coin_icon", rect((0, 0.5), (0, 0.5), (146, 0), (28, 26))),
            label("Missing", "5", rect((0, 0.5), (0, 0.5), (196, 0), (60, 36)), 24, "MiddleCenter", GOLD,
                  oid="CardMissing"),
            label("Missing Text", "more chapter coins to open", rect((0, 0.5), (0, 0.5), (370, 0), (300, 36)), 20,
                  "MiddleLeft", MUTED)], oid="CardCoinsLocked"),
    ], active=False, oid="CardLocked")
    return node("LevelTemplate", rect(size=(600, 120)), [image(PANEL_LIGHT), {"type": "Button"}, {
        "type": "LevelDataUI", "UnLockedLevelContainer": {"ref": "CardUnlocked"},
        "ButtonOpenLevel": {"ref": "LevelTemplate"}, "LevelNumberTxt": {"ref": "CardNumber"},
        "LevelNameTxt": {"ref": "CardName"}, "ScoreTxt": {"ref": "CardScore"}, "BestTimeTxt": {"ref": "CardTime"},
        "CoinsTxt": {"ref": "CardCoins"}, "DeathsTxt": {"ref": "CardDeaths"},
        "Stars": [{"ref": "CardStar1"}, {"ref": "CardStar2"}, {"ref": "CardStar3"}],
        "Bg": {"ref": "LevelTemplate"}, "BgWinColor": "#2F5A37", "BgColor": PANEL_LIGHT,
        "BgLevelText": {"ref": "CardNumberBg"}, "BgLevelWinColor": "#D9A521", "BgLevelColor": GREEN_DARK,
        "LockedLevelContainer": {"ref": "CardLocked"}, "LevelLockedNameTxt": {"ref": "CardLockedName"},
        "CoinsLockedGroup": {"ref": "CardCoinsLocked"}, "CoinsLockedTxt": {"ref": "CardMissing"},
        "BgLockedColor": "#262B27"}], [unlocked, locked], oid="LevelTemplate")


def ads_bar():
    def offer(name, caption, sprite, x, op, oid):
        return button(name, caption, rect((0.5, 0), (0.5, 0), (x, 56), (196, 72)), "AdsRoot", op, "LevelSelectAds",
                      BLUE, 22, sprite, oid=oid)
    return node("AdsRoot", rect((0, 0), (1, 0), (0, 0), (0, 112), (0.5, 0)), [
        {"type": "AdsTest", "gameId": ""},
        {"type": "LevelSelectAds", "LifesButtonAd": {"ref": "AdLifes"}, "CoinsButtonAd": {"ref": "AdCoins"},
         "PassLevelButtonAd": {"ref": "AdPass"}, "AdsController": {"ref": "AdsRoot"},
         "Sounds": [sound("clickAd", "sounds/click", 0.6), sound("Lifes", "sounds/life_up", 0.7),
                    sound("Coin", "sounds/coin", 0.7), sound("Level", "sounds/level_unlock", 0.7)],
         "LoadingAds": {"ref": "LoadingAds"}, "Loader": {"ref": "Loader"}, "ErrorScreen": {"ref": "AdError"}}], [
        offer("Ad Lifes", "+50 lives", "art/ui#heart", -204, "LifesAdButtonClick", "AdLifes"),
        offer("Ad Coins", "+1 coin", "art/ui#coin_icon", 0, "CoinsAdButtonClick", "AdCoins"),
        offer("Ad Pass", "Pass level", "art/ui#icon_next", 204, "PassLevelAdButtonClick", "AdPass"),
    ], oid="AdsRoot")


def ads_overlays():
    loading = node("LoadingAds", fill(), [image(SHADE)], [
        icon("Loader", "art/ui#icon_settings", rect(pos=(0, 40), size=(96, 96)), oid="Loader"),
        label("Loading Text", "Getting your advertisement ready...", rect(pos=(0, -50), size=(600, 40)), 26)],
        oid="LoadingAds")
    error = node("AdError", fill(), [image(SHADE)], [
        node("Error Panel", rect(size=(580, 280)), [image(PANEL)], [
            label("Error Title", "No advertisement", rect((0.5, 1), pos=(0, -48), size=(520, 48)), 32),
            label("Error Text", "The advertisement could not be shown. Try again in a moment.",
                  rect(pos=(0, 10), size=(520, 70)), 22, "MiddleCenter", MUTED),
            button("Error Close", "Close", rect((0.5, 0), pos=(0, 56), size=(200, 64)), "AdsRoot", "CloseError",
                   "LevelSelectAds")])], oid="AdError")
    return [loading, error]


def menu():
    content = node("LevelListContent", rect((0, 1), (1, 1), (0, 0), (0, 100), (0.5, 1)),
                   [{"type": "LayoutGroup", "spacing": 12, "padding": 10}], [level_card()], oid="LevelListContent")
    scroll = node("LevelList", rect((0.5, 0), (0.5, 1), (0, -10), (620, -260)),
                  [image("#00000040"), {"type": "ScrollView", "content": {"ref": "LevelListContent"}}], [content],
                  oid="LevelList")
    top = node("Top Bar", rect((0, 1), (1, 1), (0, -56), (0, 112)), [], [
        button("Back", "", rect((0, 0.5), (0, 0.5), (60, 0), (72, 72)), "MenuUI", "BackToChapterSelection", "Menu",
               PANEL_LIGHT, icon_sprite="art/ui#icon_back"),
        label("ChapterText", "Chapter 1", rect(pos=(0, 0), size=(420, 60)), 40, oid="ChapterText"),
        button("Help", "", rect((1, 0.5), (1, 0.5), (-60, 0), (72, 72)), "MenuUI", "OpenHelpCenter", "Menu",
               PANEL_LIGHT, icon_sprite="art/ui#icon_help"),
    ])
    info = player_info("LEVEL", (0.5, 1), (0, -134))
    warning = label("InsuficientLifesText", "No lives left! Watch an advertisement for 50 more.",
                    rect((0.5, 0), pos=(0, 126), size=(640, 36)), 22, "MiddleCenter", "#FF8A80",
                    oid="NoLives", active=False)
    group = node("LevelsGroup", fill(), [{"type": "CanvasGroup"}, animation([out_state()])],
                 [top, info, scroll, warning, ads_bar()] + ads_overlays())
    ui = canvas("MenuUI", [node("Background", fill(), [image(PANEL_DARK, raycast=False)]), group], extra=[
        {"type": "Menu", "UIGroup": {"ref": "LevelsGroup"}, "ChapterText": {"ref": "ChapterText"},
         "InsuficientLifesText": {"ref": "NoLives"}, "LevelsContainer": {"ref": "LevelListContent"},
         "LevelTemplate": {"ref": "LevelTemplate"}, "LevelList": {"ref": "LevelList"},
         "LevelListContent": {"ref": "LevelListContent"}, "Click": CLICK},
        {"type": "BackAction", "onBack": [calls("MenuUI", "BackToChapterSelection")]},
    ])
    write("scenes/Menu.json", {"objects": [camera(), music("music/title"), ui]})


def lose():
    group = node("LoseGroup", fill(), [{"type": "CanvasGroup"}, animation([out_state(0.5)])], [
        icon("Heart", "art/ui#heart", rect(pos=(0, 170), size=(120, 100)), "#777777"),
        label("Lose Title", "Out of lives", rect(pos=(0, 70), size=(640, 70)), 52),
        label("Lose Text", "The elf needs a rest. Watch an advertisement on the level list for 50 more lives.",
              rect(pos=(0, -10), size=(600, 80)), 24, "MiddleCenter", MUTED),
        button("Back To Levels", "Back to the levels", rect(pos=(0, -120), size=(380, 80)), "LoseUI",
               "GoBacktoMenu", "LoseScreen", GREEN, 30, "art/ui#icon_menu"),
    ])
    ui = canvas("LoseUI", [node("Background", fill(), [image("#1C1212", raycast=False)]), group], extra=[
        {"type": "LoseScreen", "UIgroup": {"ref": "LoseGroup"}, "Click": CLICK},
        {"type": "BackAction", "onBack": [calls("LoseUI", "GoBacktoMenu")]},
    ])
    sting = {"name": "Lose Sting", "components": [
        {"type": "AudioSource", "clip": "sounds/lose", "volume": 0.7, "playOnEnable": True}]}
    write("scenes/Lose.json", {"objects": [camera("#1C1212"), sting, ui]})


def curtain():
    inner = node("Curtain", fill(), [image(PANEL_DARK), {"type": "CanvasGroup"}, {
        "type": "UiAnimation", "states": [
            state("In", 0.3, 0, 1),
            state("Out", 0.4, 1, 0, on_end=[calls("Curtain", "Hide")])]},
        {"type": "LevelTransitionAnimator"}], [
        icon("Logo", "art/logo#logo", rect(pos=(0, 60), size=(552, 104)), oid="CurtainLogo", active=False),
        node("Progress Bar", rect((0.5, 0), pos=(0, 120), size=(420, 20)), [image(PANEL_LIGHT, raycast=False)], [
            node("Progress Fill", fill(), [image(GOLD, raycast=False, filled=True, fillAmount=0)], oid="ProgressFill")]),
        label("Progress Text", "Loading 0%", rect((0.5, 0), pos=(0, 80), size=(420, 36)), 22, "MiddleCenter", MUTED,
              oid="ProgressText"),
    ], oid="Curtain")
    root = canvas("LevelTransition", [inner], order=900, extra=[
        {"type": "LevelTransition", "animator": {"ref": "Curtain"}, "LogoGroup": {"ref": "CurtainLogo"},
         "ProgressFill": {"ref": "ProgressFill"}, "ProgressText": {"ref": "ProgressText"}}])
    write("UI/LevelTransition.json", root)


def write_all():
    menu()
    lose()
    curtain()
    import screens_player_ui
    screens_player_ui.write_player_ui()
