// Loads every scene, map, template, data asset and sprite sheet of a content folder and prints
// every error found, with file, object and field. Exit status 1 when there is any.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "content_check/tiled_project_writer.h"
#include "platform/audio/audio_library.h"
#include "platform/content/content_check.h"
#include "platform/content/content_root.h"
#include "platform/core/engine.h"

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
  elf::tools::GeneratedProject project = elf::tools::generateTiledProject(root);
  for (auto& e : project.errors) std::printf("%s\n", e.text().c_str());
  size_t stale = 0;
  if (writeProject) {
    std::string why;
    if (!elf::tools::writeTiledProject(root, project, why)) {
      std::fprintf(stderr, "content_check: %s\n", why.c_str());
      return 1;
    }
    for (auto& f : project.files) std::printf("content_check: wrote %s\n", (root / f.path).string().c_str());
  } else if (project.errors.empty() && std::filesystem::exists(root / "elfmaze.tiled-project")) {
    for (auto& rel : elf::tools::staleTiledProjectFiles(root, project)) {
      ++stale;
      std::printf("%s: out of date with the component types and templates; run content_check --write-tiled-project\n",
                  (root / rel).string().c_str());
    }
  }

  elf::ContentReport report = elf::checkContent(root);
  if (verbose) {
    for (auto& f : report.checked) std::printf("checked %s\n", f.c_str());
    for (auto& f : report.skipped) std::printf("skipped %s (no \"type\" and no objects)\n", f.c_str());
  }
  for (auto& e : report.errors) std::printf("%s\n", e.text().c_str());
  size_t errors = report.errors.size() + stale + project.errors.size();
  std::printf("content_check: %zu files, %zu errors\n", report.checked.size(), errors);
  return errors == 0 ? 0 : 1;
}
