// Loads every scene, map, template, data asset and sprite sheet of a content folder and prints
// every error found, with file, object and field. Exit status 1 when there is any.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "platform/content/content_check.h"

int main(int argc, char** argv) {
  CLI::App app{"Checks the content folder of Elf Maze."};
  std::string root = ELF_CONTENT_DIR;
  bool verbose = false;
  app.add_option("content", root, "Content folder")->capture_default_str();
  app.add_flag("-v,--verbose", verbose, "List every file checked and skipped");
  CLI11_PARSE(app, argc, argv);

  elf::ContentReport report = elf::checkContent(root);
  if (verbose) {
    for (auto& f : report.checked) std::printf("checked %s\n", f.c_str());
    for (auto& f : report.skipped) std::printf("skipped %s (no \"type\" and no objects)\n", f.c_str());
  }
  for (auto& e : report.errors) std::printf("%s\n", e.text().c_str());
  std::printf("content_check: %zu files, %zu errors\n", report.checked.size(), report.errors.size());
  return report.errors.empty() ? 0 : 1;
}
