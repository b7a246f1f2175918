/*
 * Plays a scripted scene as a queue of steps that is filled once, at creation, and advanced every
 * frame. The steps are added in story order: waits, conversations, and short actions that show,
 * hide or animate the actors. They hold `this` and read the handles only when they run. The
 * interface copy has to exist before the queue starts, because the fades look it up through
 * Level::PlayerUI. The last step loads the menu scene.
 */
#include "story/chapter1_final_cutscene.h"

#include "level/level.h"
#include "level/player_ui_copy.h"
#include "story/cutscene_screen.h"
#include "story/dialogue_host.h"
#include "story/talk_actions.h"

namespace elf {

ELF_REGISTER(Chapter1FinalCutscene)

void Chapter1FinalCutscene::describe(TypeBuilder<Chapter1FinalCutscene>& t) {
  t.field("ElfAnimator", &Chapter1FinalCutscene::ElfAnimator)
      .field("ElfsisterAnimator", &Chapter1FinalCutscene::ElfsisterAnimator)
      .field("WitchAnimator", &Chapter1FinalCutscene::WitchAnimator)
      .field("MoneyBag", &Chapter1FinalCutscene::MoneyBag)
      .field("soundController", &Chapter1FinalCutscene::soundController)
      .field("Dialogue1", &Chapter1FinalCutscene::Dialogue1)
      .field("Dialogue2", &Chapter1FinalCutscene::Dialogue2)
      .field("DialogueMoney", &Chapter1FinalCutscene::DialogueMoney)
      .field("DialogueKillSister", &Chapter1FinalCutscene::DialogueKillSister)
      .field("DialogueRevenge", &Chapter1FinalCutscene::DialogueRevenge)
      .field("PlayerUI", &Chapter1FinalCutscene::PlayerUI)
      .field("Dust", &Chapter1FinalCutscene::Dust)
      .field("DustDisapear", &Chapter1FinalCutscene::DustDisapear)
      .field("ElfSisterParticles", &Chapter1FinalCutscene::ElfSisterParticles);
}

namespace {
// An unset handle is passed over here and in the two helpers below, so a missing actor loses its
// part without stopping the scene.
void Act(const Handle<Animator>& a, std::string_view state) {
  if (a) a->play(state);
}

void ShowActor(const Handle<Animator>& a, bool on) {
  if (a) a->object().setActive(on);
}

void ShowAll(const std::vector<Handle<SceneObject>>& objects, bool on) {
  for (const auto& o : objects) {
    if (o) o->setActive(on);
  }
}
}  // namespace

void Chapter1FinalCutscene::onCreate() {
  // The finale closes chapter 1 whichever way it was opened, so the list it ends in is chapter 1's.
  if (Level::CurrentChapter() < 0) Level::CurrentChapter() = 0;
  CreateInterface();
  PrepareStage();
  AddTalkActions(*LevelActions, ElfAnimator, ElfsisterAnimator);
  // The fade takes one second and the next step waits two, so the picture is clear before the
  // first line.
  stateMachine.Add([this] {
    if (CutsceneScreen* screen = Screen()) screen->FadeOut(1);
  });
  stateMachine.Add(std::make_unique<ActionState>(2.0f));
  AddDialogue(Dialogue1);
  stateMachine.Add(std::make_unique<ActionState>(1.0f));
  AddWitchArrival();
  AddDialogue(Dialogue2);
  AddMoneyBag();
  AddDialogue(DialogueMoney);
  stateMachine.Add(std::make_unique<ActionState>(0.5f));
  AddSisterDeath();
  AddDialogue(DialogueKillSister);
  AddWitchGoing();
  AddDialogue(DialogueRevenge);
  AddEnding();
  stateMachine.Start();
}

void Chapter1FinalCutscene::onFrame() { stateMachine.Update(); }

void Chapter1FinalCutscene::CreateInterface() {
  SceneObject* tmpl = PlayerUI.get();
  // The scene still runs to its end without a template, since each fade checks what Screen()
  // returns.
  if (!tmpl) {
    log::warning("CUTSCENE: '{}' has no PlayerUI template; the lines are not shown", name());
    return;
  }
  CopyPlayerUI(engine(), *tmpl);
  // Has to follow CopyPlayerUI, because the copy is reached through Level::PlayerUI.
  if (auto* box = dynamic_cast<DialogueHost*>(Level::PlayerUI().component())) box->HideAllUI();
}

// Looked up again at each use. The result is null when there is no interface or it has no overlay,
// so callers must check it.
CutsceneScreen* Chapter1FinalCutscene::Screen() const {
  return dynamic_cast<CutsceneScreen*>(Level::PlayerUI().component());
}

// Hides what later steps reveal, whatever state the scene was authored in. The sister's particles
// are left alone, as they are switched off only at her death.
void Chapter1FinalCutscene::PrepareStage() {
  ShowActor(WitchAnimator, false);
  ShowAll(Dust, false);
  ShowAll(DustDisapear, false);
  ShowActor(MoneyBag, false);
}

void Chapter1FinalCutscene::AddDialogue(const std::vector<Dialogue>& lines) {
  // All conversations share the one action map, so the talk actions added to it in onCreate serve
  // each of them.
  stateMachine.Add(std::make_unique<DialogueState>(LevelActions, lines, false));
}

// The dust rises half a second after she appears, and the wait after it holds the next
// conversation back until 2.5 seconds from her entrance.
void Chapter1FinalCutscene::AddWitchArrival() {
  stateMachine.Add([this] {
    ShowActor(WitchAnimator, true);
    Act(WitchAnimator, "Apear");
  });
  stateMachine.Add(std::make_unique<ActionState>(0.5f));
  stateMachine.Add([this] { ShowAll(Dust, true); });
  stateMachine.Add(std::make_unique<ActionState>(2.0f));
}

// The bag drops in with a jingle, jingles again, and is gone two seconds later.
void Chapter1FinalCutscene::AddMoneyBag() {
  // Copied into two steps that outlive this method. It captures only `this`, so the sound
  // controller is read when the jingle plays.
  auto jingle = [this] {
    if (soundController) soundController->PlaySound("bag_money");
  };
  stateMachine.Add([this, jingle] {
    jingle();
    ShowActor(MoneyBag, true);
    Animator* bag = MoneyBag.get();
    // No state name is fixed for the bag: the first state of its controller is played, and a bag
    // without a controller or states is merely shown.
    if (bag && bag->controller && !bag->controller->states.empty()) bag->play(bag->controller->states.front().name);
  });
  stateMachine.Add(std::make_unique<ActionState>(jingle, 0.5f));
  stateMachine.Add(std::make_unique<ActionState>([this] { ShowActor(MoneyBag, false); }, 2.0f));
}

// The blow lands one second into the attack, with the sound, the fall and the loss of the glow in
// the same step. Half a second of quiet follows before the next line.
void Chapter1FinalCutscene::AddSisterDeath() {
  stateMachine.Add([this] { Act(WitchAnimator, "Attack"); });
  stateMachine.Add(std::make_unique<ActionState>(
      [this] {
        if (soundController) soundController->PlaySound("blood");
        Act(ElfsisterAnimator, "Death");
        ShowAll(ElfSisterParticles, false);
      },
      1.0f));
  stateMachine.Add(std::make_unique<ActionState>(0.5f));
}

// Timed from the start of her vanishing, the dust comes at 0.5 seconds and she is switched off at
// 2.0.
void Chapter1FinalCutscene::AddWitchGoing() {
  stateMachine.Add([this] {
    ShowActor(WitchAnimator, true);
    Act(WitchAnimator, "Disapear");
    // Her shadow goes with her, as when she vanished in the meadow.
    SceneObject* witch = WitchAnimator ? &WitchAnimator->object() : nullptr;
    // Only the child at index 0 is switched off, so the shadow has to stay first under her.
    if (witch && !witch->transform().children().empty()) witch->transform().children()[0]->object().setActive(false);
  });
  stateMachine.Add(std::make_unique<ActionState>([this] { ShowAll(DustDisapear, true); }, 0.5f));
  // Her last frame is a wisp of smoke; once the dust has covered it, she is gone.
  stateMachine.Add(std::make_unique<ActionState>([this] { ShowActor(WitchAnimator, false); }, 1.5f));
}

// FadeIn brings in the black, not the picture. It starts at 0.5 seconds and is complete at 1.5,
// and the menu loads at 3.0, which leaves a second and a half of black.
void Chapter1FinalCutscene::AddEnding() {
  stateMachine.Add(std::make_unique<ActionState>(
      [this] {
        if (CutsceneScreen* screen = Screen()) screen->FadeIn(1);
      },
      0.5f));
  stateMachine.Add(std::make_unique<ActionState>([this] { engine().loadScene("Menu"); }, 2.5f));
}

}  // namespace elf
