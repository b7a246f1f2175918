#pragma once
// The running game as the browser test sees it (see browser_probe.cpp for what it can ask).
#include "platform/core/engine.h"

namespace elf::web {
void setProbedEngine(Engine* engine);
}  // namespace elf::web
