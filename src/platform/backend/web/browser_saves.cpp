#include "platform/backend/web/browser_saves.h"

#include <emscripten.h>

#include "platform/services/storage.h"

namespace elf::web {

void flushSaves() {
  // The page's script (web/pre.js) owns the copying: it mounted the folder and knows whether a
  // copy is in flight.
  EM_ASM({
    if (Module.elfmazeFlushSaves) Module.elfmazeFlushSaves();
  });
}

namespace {
const bool kInstalled = [] {
  storage::setChangeListener([](const std::filesystem::path&) { flushSaves(); });
  return true;
}();
}  // namespace

}  // namespace elf::web
