// Loads every scene, map, template, data asset and sprite sheet of a content folder and prints
// every error found, with file, object and field. Exit status 1 when there is any.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "platform/audio/audio_assets.h"
#include "platform/content/content_check.h"
#include "platform/content/content_library.h"
#include "platform/content/tiled_project.h"
#include "platform/core/engine.h"
#if __has_include("demo/demo_art.h")
#include "demo/demo_art.h"  // sprites the demo scene draws from generated art
#define ELF_HAS_DEMO_ART 1
#endif

int main(int argc, char** argv) {
  CLI::App app{"Checks the content folder of Elf Maze."};
  std::string root = ELF_CONTENT_DIR;
  bool verbose = false;
  app.add_option("content", root, "Content folder")->capture_default_str();
  bool writeProject = false;
  app.add_flag("-v,--verbose", verbose, "List every file checked and skipped");
  app.add_flag("--write-tiled-project", writeProject,
               "Rewrite <content>/elfmaze.tiled-project from the component types and templates");
  CLI11_PARSE(app, argc, argv);
  elf::addAudioAssets(root);  // sounds named in templates resolve as they do in the game
#ifdef ELF_HAS_DEMO_ART
  elf::demo::installDemoArt();
#endif

  if (writeProject) {
    elf::Engine engine;
    elf::installContent(engine, root);
    auto file = std::filesystem::path(root) / "elfmaze.tiled-project";
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (!out) {
      std::fprintf(stderr, "content_check: cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::string text = elf::tiledProject(elf::content(engine).templateNames()).dump(2) + "\n";
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    std::printf("content_check: wrote %s\n", file.string().c_str());
  }

  elf::ContentReport report = elf::checkContent(root);
  if (verbose) {
    for (auto& f : report.checked) std::printf("checked %s\n", f.c_str());
    for (auto& f : report.skipped) std::printf("skipped %s (no \"type\" and no objects)\n", f.c_str());
  }
  for (auto& e : report.errors) std::printf("%s\n", e.text().c_str());
  std::printf("content_check: %zu files, %zu errors\n", report.checked.size(), report.errors.size());
  return report.errors.empty() ? 0 : 1;
}
