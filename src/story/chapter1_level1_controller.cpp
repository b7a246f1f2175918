/*
 * Runs an opening cutscene as a queue of steps and then hands over to play. StartCutscene puts the
 * player and the interface away, frames the first shot and calls Init, which swaps the music,
 * notes the witch's place and queues the steps that onFrame advances. Some steps wait for a time,
 * while others move an object a little each frame and answer true on arrival. StartPlay is the
 * last step and undoes the setup: it restores the interface, the level's framing and music, and
 * the player.
 */
#include "story/chapter1_level1_controller.h"

#include "level/level.h"
#include "level/main_level.h"
#include "platform/render/camera.h"
#include "story/dialogue_host.h"
#include "story/dialogue_manager.h"
#include "story/talk_actions.h"

namespace elf {

ELF_REGISTER(Chapter1Level1Controller)

void Chapter1Level1Controller::describe(TypeBuilder<Chapter1Level1Controller>& t) {
  t.inherits<LevelController>();
  t.field("LevelSize", &Chapter1Level1Controller::LevelSize)
      .field("CutSceneSize", &Chapter1Level1Controller::CutSceneSize)
      .field("CutSceneSize2", &Chapter1Level1Controller::CutSceneSize2)
      .field("CutSceneSize3", &Chapter1Level1Controller::CutSceneSize3)
      .field("FirstDialogue", &Chapter1Level1Controller::FirstDialogue)
      .field("SecondDialogue", &Chapter1Level1Controller::SecondDialogue)
      .field("ThirdDialogue", &Chapter1Level1Controller::ThirdDialogue)
      .field("FourthDialogue", &Chapter1Level1Controller::FourthDialogue)
      .field("soundController", &Chapter1Level1Controller::soundController)
      .field("BackGroundMusic", &Chapter1Level1Controller::BackGroundMusic)
      .field("ElfAnimator", &Chapter1Level1Controller::ElfAnimator)
      .field("ElfsisterAnimator", &Chapter1Level1Controller::ElfsisterAnimator)
      .field("WitchAnimator", &Chapter1Level1Controller::WitchAnimator)
      .field("WitchPoisionProjectile", &Chapter1Level1Controller::WitchPoisionProjectile)
      .field("WitchPoisionProjectileEffect", &Chapter1Level1Controller::WitchPoisionProjectileEffect)
      .field("Dust", &Chapter1Level1Controller::Dust);
  t.operation("StartCutscene", &Chapter1Level1Controller::StartCutscene);
}

namespace {
float frameTime() { return Engine::current()->time().deltaTime(); }

// One frame's move toward a target in the ground plane; answers the distance left.
float StepToward(SceneObject& o, Vec2 target, float speed) {
  // moveTowards does not pass its target, so a target that stays put is reached without swinging
  // around it. At 2.5 units a second, a frame of 0.02 seconds moves the object 0.05.
  Vec2 p = moveTowards(o.transform().position().xy(), target, speed * frameTime());
  // Depth is flattened to 0 on each step; a caller that needs another z has to put it back on
  // arrival.
  o.transform().setPosition(Vec3(p, 0));
  return distance(p, target);
}

SceneObject* ObjectOf(const Handle<Animator>& a) { return a ? &a->object() : nullptr; }

void Play(const Handle<Animator>& a, std::string_view state) {
  if (a) a->play(state);
}

std::vector<AudioSource*> LevelMusicSources(const Engine& engine) {
  std::vector<AudioSource*> sources;
  engine.forEachObject([&](SceneObject& o) {
    for (auto& c : o.components()) {
      // Matched by registered type name, so the class itself is not needed here. The audio source
      // must sit on the same object as the LevelMusic component, or it is not found.
      if (c->type().name != "LevelMusic") continue;
      if (AudioSource* s = o.getComponent<AudioSource>()) sources.push_back(s);
    }
  });
  return sources;
}
}  // namespace

void Chapter1Level1Controller::onFrame() { stateMachine.Update(); }

void Chapter1Level1Controller::Frame(const Handle<SceneObject>& area, bool smooth, float duration) {
  MainLevel* framing = MainLevel::Instance();
  // With no MainLevel or an unset area, the camera keeps the framing it has.
  if (framing && area) framing->SetLevelSize(&area->transform(), smooth, duration);
}

void Chapter1Level1Controller::StopLevelMusic() {
  for (AudioSource* s : LevelMusicSources(engine())) {
    log::info("CUTSCENE: level music '{}' stopped", s->name());
    s->stop();
  }
}

void Chapter1Level1Controller::PlayLevelMusic() {
  for (AudioSource* s : LevelMusicSources(engine())) s->play();
}

// Meant for one call per level, since Init appends the whole cutscene to the machine each time.
// The player stays inactive until StartPlay.
void Chapter1Level1Controller::StartCutscene() {
  if (SceneObject* player = Level::PlayerObject()) player->setActive(false);
  if (auto* ui = dynamic_cast<DialogueHost*>(Level::PlayerUI().component())) ui->HideAllUI();
  // The stage lies in the level, so the camera closes in on it from the whole level's framing
  // rather than flying in from far off over two seconds of empty screen.
  Frame(CutSceneSize, true, 2);
  Init();
}

void Chapter1Level1Controller::Init() {
  StopLevelMusic();
  if (BackGroundMusic) BackGroundMusic->play();
  if (SceneObject* witch = ObjectOf(WitchAnimator)) {
    witch->setActive(false);
    // Noted before any step moves her: the entrance lowers her from this mark and walks her back
    // to it.
    witchPos_ = witch->transform().position();
  }
  AddTalkActions(*LevelActions, ElfAnimator, ElfsisterAnimator);

  // As long as the camera move begun in StartCutscene, so the first line waits for the shot to
  // settle.
  stateMachine.Add(std::make_unique<ActionState>(2.0f));
  AddDialogue(FirstDialogue);
  AddWitchEntrance();
  AddDialogue(SecondDialogue);
  stateMachine.Add(std::make_unique<ActionState>(0.5f));
  AddSpell();
  stateMachine.Add(std::make_unique<ActionState>(1.0f));
  AddDialogue(ThirdDialogue);
  AddCharge();
  AddDialogue(FourthDialogue);
  stateMachine.Add([this] { StartPlay(); });
  stateMachine.Start();
}

void Chapter1Level1Controller::AddDialogue(const std::vector<Dialogue>& lines) {
  stateMachine.Add(std::make_unique<DialogueState>(LevelActions, lines, false));
}

// She comes up from five units below her mark; the second shot opens as she nears the elf,
// unless the elf has already gone quiet.
void Chapter1Level1Controller::AddWitchEntrance() {
  stateMachine.Add([this] {
    SceneObject* witch = ObjectOf(WitchAnimator);
    if (!witch) return;
    witch->setActive(true);
    // Five units at the walking speed of 2.5 a second make an entrance of about two seconds.
    witch->transform().setPosition(witch->transform().position() - witch->transform().up() * 5.0f);
    Play(WitchAnimator, "Walk");
  });
  // Called every frame until it answers true. A missing witch answers true at once, because false
  // would hold the queue here for good.
  stateMachine.Add(std::make_unique<ReturnActionState>([this] {
    SceneObject* witch = ObjectOf(WitchAnimator);
    if (!witch) return true;
    float left = StepToward(*witch, witchPos_.xy(), 2.5f);
    if (left < 0.05f) {
      // Closes the last 0.05 units and restores the depth that StepToward flattened.
      witch->transform().setPosition(witchPos_);
      Play(WitchAnimator, "Idle");
      return true;
    }
    // She starts five units away, so this opens after about 0.8 seconds of walking. The flag keeps
    // the shot change to a single time even if the elf is found outside Idle again on a later
    // frame.
    if (left < 3.0f && ElfAnimator && !ElfAnimator->isInState("Idle")) {
      if (!camera2_) {
        Frame(CutSceneSize2, true, 2);
        camera2_ = true;
      }
      Play(ElfAnimator, "Idle");
    }
    return false;
  }));
}

// The witch casts, the spell homes on the sister and fells her, and the elf runs to her side.
void Chapter1Level1Controller::AddSpell() {
  stateMachine.Add([this] { Play(WitchAnimator, "Attack"); });
  stateMachine.Add(std::make_unique<ActionState>(
      [this] {
        SceneObject* witch = ObjectOf(WitchAnimator);
        if (!WitchPoisionProjectile || !witch) return;
        WitchPoisionProjectile->transform().setPosition(witch->transform().position());
        WitchPoisionProjectile->setActive(true);
      },
      1.0f));
  stateMachine.Add(std::make_unique<ReturnActionState>([this] {
    SceneObject* sister = ObjectOf(ElfsisterAnimator);
    // Without a spell or a sister the flight is skipped, and so is her fall, but the scene goes
    // on.
    if (!WitchPoisionProjectile || !sister) return true;
    // Her position is read anew each frame, so the spell follows her if she moves. It counts as a
    // hit when less than 0.1 units remain.
    if (StepToward(*WitchPoisionProjectile, sister->transform().position().xy(), 5.0f) >= 0.1f) return false;
    WitchPoisionProjectile->setActive(false);
    if (WitchPoisionProjectileEffect) {
      WitchPoisionProjectileEffect->transform().setPosition(sister->transform().position());
      WitchPoisionProjectileEffect->setActive(true);
    }
    Play(ElfsisterAnimator, "Fall");
    if (soundController) soundController->PlaySound("SpellHit");
    return true;
  }));
  stateMachine.Add(std::make_unique<ActionState>([this] { Play(ElfAnimator, "Run"); }, 0.3f));
  stateMachine.Add(std::make_unique<ReturnActionState>([this] {
    SceneObject* elf = ObjectOf(ElfAnimator);
    SceneObject* sister = ObjectOf(ElfsisterAnimator);
    if (!elf || !sister) return true;
    // One unit from the sister along this controller's own up axis, so the elf stops next to her
    // and not on top of her. With up at (0, 1) and the sister at (4, 2), the elf runs to (4, 3).
    Vec2 beside = (sister->transform().position() + object().transform().up()).xy();
    if (StepToward(*elf, beside, 3.0f) >= 0.1f) return false;
    Play(ElfAnimator, "Idle");
    return true;
  }));
}

// The elf charges; the witch vanishes, her dust rises, and the elf stops where she stood.
void Chapter1Level1Controller::AddCharge() {
  stateMachine.Add([this] {
    Frame(CutSceneSize3, true, 2);
    Play(ElfAnimator, "RunSide");
  });
  // Builds a step that keeps the elf running at the witch and calls `then` once the time is past
  // `seconds`. Three of them in a row, 0.5, 0.5 and 0.2, make one unbroken charge of about 1.2
  // seconds, at most some 3.6 units at this speed. The inner lambda copies `seconds` and `then`
  // because the step runs long after this method has returned.
  auto chargeUntil = [this](float seconds, std::function<void()> then) {
    return std::make_unique<ReturnActionState>([this, seconds, then] {
      SceneObject* elf = ObjectOf(ElfAnimator);
      SceneObject* witch = ObjectOf(WitchAnimator);
      if (elf && witch) StepToward(*elf, witch->transform().position().xy(), 3.0f);
      if (stateMachine.CurrentTime <= seconds) return false;
      then();
      return true;
    });
  };
  stateMachine.Add(chargeUntil(0.5f, [this] {
    Play(WitchAnimator, "Disapear");
    SceneObject* witch = ObjectOf(WitchAnimator);
    // Only her first child, the shadow, is switched off. Her own object stays active, so the
    // vanishing can be seen and her position still guides the charge.
    if (witch && !witch->transform().children().empty()) witch->transform().children()[0]->object().setActive(false);
  }));
  stateMachine.Add(chargeUntil(0.5f, [this] {
    for (auto& dust : Dust) {
      if (dust) dust->setActive(true);
    }
  }));
  stateMachine.Add(chargeUntil(0.2f, [this] { Play(ElfAnimator, "Idle"); }));
}

void Chapter1Level1Controller::StartPlay() {
  if (BackGroundMusic) BackGroundMusic->stop();
  // Ends the talk through the box, whose EndDialogue also asks the interface to reset; that
  // reverses the HideAllUI from StartCutscene.
  if (DialogueManager* box = DialogueManager::Instance()) box->EndDialogue();
  // Put back at the origin before the level is framed without smoothing, so play opens with a cut
  // and not a glide from the last shot.
  if (Camera* camera = Camera::main(engine())) camera->object().transform().setPosition({0, 0, -10});
  Frame(LevelSize, false, 2);
  PlayLevelMusic();
  // Started through the level's current controller, not by a call on this object.
  if (LevelController* controller = Level::CurrentLevelController().get()) controller->StartLevel();
  // The hero takes over from the cutscene's elf, at the level's start beside where it stopped.
  if (SceneObject* actor = ObjectOf(ElfAnimator)) actor->setActive(false);
  // Reverses the setActive(false) in StartCutscene.
  if (SceneObject* player = Level::PlayerObject()) player->setActive(true);
}

}  // namespace elf
