// A replay file as it arrives with a bug report: read or refused with the line and reason; a
// replay read is written back to the same text; its first frames play on the shipped content.
#include <cstdlib>

#include "elf_build_paths.h"
#include "fuzz_support.h"
#include "level/level_scene.h"
#include "platform/content/content_library.h"
#include "platform/core/core.h"
#include "platform/input/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = !elf::fuzz::scratchFolder().empty();
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size), why;
  elf::Replay replay;
  if (!elf::Replay::fromText(text, replay, why)) {
    if (why.empty()) std::abort();  // refused without saying why
    return 0;
  }
  std::string written = replay.toText();
  elf::Replay again;
  if (!elf::Replay::fromText(written, again, why) || again.toText() != written) std::abort();
  elf::Engine engine({.seed = replay.seed});
  elf::fuzz::useContent(engine, ELF_TEST_CONTENT_DIR);
  if (elf::LevelSceneId id; elf::parseLevelSceneId(replay.scene, id)) elf::prepareLevelState(id);
  if (!engine.loadScene(replay.scene)) return 0;
  elf::runReplay(engine, replay, 20);
  return 0;
}
