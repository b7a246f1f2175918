#pragma once
// A level taller than one screen is cut into areas, and the camera frames the one the hero is
// in: when the hero leaves the framed area for another, the camera glides there. Areas may
// overlap; the framed one is kept while the hero is still inside it, so a hero resting on the
// seam does not set the camera swinging. Scripts, cutscenes and the close-up at the finish keep
// the camera while they play.
#include <vector>

#include "platform/core/core.h"

namespace elf {

class CameraAreas : public Component {
 public:
  std::vector<Handle<SceneObject>> Areas;  // each an area marker with a sprite (its bounds)
  float GlideSeconds = 0.4f;

  // The first area holding `point`, the framed one first; none when no area holds it.
  SceneObject* AreaAt(Vec2 point) const;

  void onFrame() override;
  static void describe(TypeBuilder<CameraAreas>& t);
};

}  // namespace elf
