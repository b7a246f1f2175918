#pragma once
// Calls authored in content: an operation by name on a component of a scene object, e.g.
// {"target": {"ref": "Cutscene"}, "operation": "Play"}.
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace elf {

struct AuthoredCall {
  Handle<SceneObject> target;
  std::string operation;
  static void describe(TypeBuilder<AuthoredCall>& t) {
    t.field("target", &AuthoredCall::target).field("operation", &AuthoredCall::operation);
  }
};

// Calls each entry in order on the first component of its target that declares the operation;
// a missing target or operation is logged and skipped.
void invokeAll(const std::vector<AuthoredCall>& calls);

}  // namespace elf
