#pragma once
// Small services shared by all components: the physics layers the game relies on, the test for
// the hero's colliders, the clock text, an angle normaliser, the level-win routine, fades,
// copying a result record and scene loading with and without the curtain.
#include <functional>
#include <string>

#include "platform/core/core.h"
#include "progress/level_data.h"

namespace elf {

class SceneCurtain;

class Utils {
 public:
  Utils() = delete;

  // Physics layer numbers by name, looked up on first use (-1 while the name is unknown).
  static int LAYER_WALL();
  static int LAYER_WALL_ENEMIE();
  static int LAYER_PLAYER();
  static int LAYER_ENEMIE();
  static int LAYER_OBJECT();

  // True for the layers whose contact projectiles, arrows and enemies react to.
  static bool EnemiesHitLayers(int layer);
  // True when the collider (or the other body of a collision) sits on the hero's own object.
  static bool IsCollidingWithPlayer(const SceneObject* colliderObject);
  static void NotifyAll(const CallbackList* list);
  static std::string GetTimerToString(int currentTimeInSeconds);
  static float UnwrapAngle(float angle);
  static LevelRecord CopyLevel(const LevelData& level);

  // Routines: the caller starts them on one of its own components.
  static Routine OnFinishLevelRoutine();
  // `time` is a rate per second: 2 fades in about half a second. Scaled time, so a fade stands
  // still while the game is frozen. `setAlpha` applies the alpha to the element (its renderer)
  // or to a group.
  using AlphaSetter = std::function<void(float)>;
  static Routine FadeInRoutine(Handle<SceneObject> element, AlphaSetter setAlpha, float time);
  static Routine FadeOutRoutine(Handle<SceneObject> element, AlphaSetter setAlpha, float time);
  // `Failed` runs, before `Cb`, when the scene cannot be opened and the player stays.
  static Routine OpenSceneAsync(std::string scene, Callback Cb = {}, Callback Failed = {});
  static Routine OpenSceneNoTransitionAsync(std::string scene, float delay, Callback Cb = {});

  // The curtain drawn over scene loads, which registers itself in the game session; or none.
  static SceneCurtain* Curtain();

 private:
  static Routine Fade(Handle<SceneObject> element, AlphaSetter setAlpha, float time, bool in);
  static Routine OpenScene(std::string scene, float wait, Callback Cb, bool curtain, Callback Failed = {});
  static int layer(int which);
};

}  // namespace elf
