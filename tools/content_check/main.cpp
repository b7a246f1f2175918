// Loads every scene, map, template, data asset and sprite sheet of a content folder and prints
// every error found, with file, object and field. Exit status 1 when there is any.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>

#include "pixelart/pixelart.h"
#include "platform/audio/audio_library.h"
#include "platform/content/content_check.h"
#include "platform/content/content_library.h"
#include "platform/content/content_root.h"
#include "platform/content/tiled_project.h"
#include "platform/core/engine.h"

namespace {

// The editor's files, by path under the content folder, as they should be now.
std::vector<std::pair<std::string, std::string>> generatedProject(const std::filesystem::path& root) {
  elf::Engine engine;
  elf::installContent(engine, root);
  elf::TiledProjectFiles files = elf::tiledProjectFiles(engine);
  elf::pixelart::Image art{files.objectArt.width, files.objectArt.height, files.objectArt.rgba};
  return {{"elfmaze.tiled-project", files.project.dump(4) + "\n"},
          {elf::kTiledObjectTypesFile, files.objectTypes.dump(4) + "\n"},
          {elf::kTiledObjectTileset, elf::tiledJsonText(files.objectTileset)},
          {elf::kTiledObjectArt, elf::pixelart::encodePng(art)}};
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Checks the content folder of Elf Maze."};
  std::string contentDir;
  bool verbose = false;
  app.add_option(
      "--content,content", contentDir,
      "Content folder (else $ELFMAZE_CONTENT_DIR, else content/ next to the program, else the installed one)");
  bool writeProject = false;
  app.add_flag("-v,--verbose", verbose, "List every file checked and skipped");
  app.add_flag("--write-tiled-project", writeProject,
               "Rewrite the Tiled project, its object types and the object tileset from the component types and "
               "templates");
  CLI11_PARSE(app, argc, argv);
  auto located = elf::locateContent("content_check", contentDir, argc > 0 ? argv[0] : nullptr);
  if (!located) return 1;
  const std::filesystem::path& root = *located;

  // Authors place objects with the classes and tiles of these files: a component or template
  // added without rewriting them would be missing in the editor.
  size_t stale = 0;
  for (auto& [rel, text] : generatedProject(root)) {
    auto file = root / rel;
    if (writeProject) {
      if (!writeFile(file, text)) {
        std::fprintf(stderr, "content_check: cannot write %s\n", file.string().c_str());
        return 1;
      }
      std::printf("content_check: wrote %s\n", file.string().c_str());
    } else if (std::filesystem::exists(root / "elfmaze.tiled-project") && readFile(file) != text) {
      ++stale;
      std::printf("%s: out of date with the component types and templates; run content_check --write-tiled-project\n",
                  file.string().c_str());
    }
  }

  elf::ContentReport report = elf::checkContent(root);
  if (verbose) {
    for (auto& f : report.checked) std::printf("checked %s\n", f.c_str());
    for (auto& f : report.skipped) std::printf("skipped %s (no \"type\" and no objects)\n", f.c_str());
  }
  for (auto& e : report.errors) std::printf("%s\n", e.text().c_str());
  size_t errors = report.errors.size() + stale;
  std::printf("content_check: %zu files, %zu errors\n", report.checked.size(), errors);
  return errors == 0 ? 0 : 1;
}
