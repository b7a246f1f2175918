/*
 * Resolves authored calls by name at run time; an entry that can't be resolved costs a warning and
 * the rest still run.
 */
#include "level/authored_calls.h"

namespace elf {

ELF_REGISTER(AuthoredCall)

void invokeAll(const std::vector<AuthoredCall>& calls) {
  for (const AuthoredCall& call : calls) {
    SceneObject* target = call.target.get();
    if (!target) {
      log::warning("LEVEL: an authored call of '{}' has no target", call.operation);
      continue;
    }
    bool called = false;
    for (auto& c : target->components()) {
      if (c->type().operation(call.operation)) {
        c->call(call.operation);
        called = true;
        // Without this a second component declaring the same name would run too, and the list
        // would be walked on after a call that may have changed it.
        break;
      }
    }
    if (!called) log::warning("LEVEL: '{}' has no operation '{}'", target->name(), call.operation);
  }
}

}  // namespace elf
