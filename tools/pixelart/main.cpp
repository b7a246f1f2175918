// pixelart: compiles text pixel-art sources into the committed PNG sheets and slice tables.
//   pixelart content/art/src/*.txt                 regenerate content/art/<name>.png/.sheet.json
//   pixelart --check content/art/src/*.txt         report sheets that are out of date
//   pixelart --preview /tmp/art content/art/src/hero.txt   also write 8x enlarged views
//   pixelart --out build/icons --frames build/icons content/art/src/icon.txt
//                                                  also write each frame as <frame>.png (icons)
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "pixelart/pixelart.h"

namespace fs = std::filesystem;
using namespace elf::pixelart;

namespace {

// Binary mode keeps the bytes as they are: PNG data passes through here, and --check compares
// contents exactly.
bool readFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Replaces the whole file but creates no folder, so --out must name an existing one; the preview
// and frame folders are created by their callers.
bool writeFile(const fs::path& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary);
  out << data;
  return bool(out);
}

// The default paths are relative to the working directory. An empty previewDir or framesDir turns
// that output off.
struct Options {
  std::string palette = "content/art/palette.json";
  std::string outDir = "content/art";
  std::string previewDir;
  std::string framesDir;
  int scale = 8;
  bool check = false;
  std::vector<std::string> sources;
};

bool writeFrames(const fs::path& dir, const Sheet& sheet) {
  std::error_code ec;
  // A failure here is not reported by itself; it shows when the first frame cannot be written.
  fs::create_directories(dir, ec);
  for (const Slice& slice : sheet.slices) {
    const fs::path file = dir / (slice.name + ".png");
    if (!writeFile(file, encodePng(cutOut(sheet.image, slice)))) {
      std::cerr << file.string() << ": cannot write\n";
      return false;
    }
  }
  return true;
}

// Compiles one source and writes, checks or previews it; false on any problem.
bool process(const Options& o, const Palette& palette, const fs::path& source) {
  std::string text;
  if (!readFile(source, text)) {
    std::cerr << source.string() << ": cannot read\n";
    return false;
  }
  // Fresh for each source, so one sheet's errors are not printed again with the next.
  Diagnostics diag;
  Compiled c;
  const fs::path dir = source.parent_path();
  // A used sheet is looked for beside the source that is being compiled: 'hero' in
  // content/art/src/icon.txt means content/art/src/hero.txt.
  auto load = [&](const std::string& sheet, std::string& out) { return readFile(dir / (sheet + ".txt"), out); };
  if (!compileSource(text, source.string(), palette, c, diag, load)) {
    std::cerr << diag.text();
    return false;
  }
  // content/art/src/hero.txt gives hero.png and hero.sheet.json, so sources with the same file
  // name in different folders would share their outputs.
  const std::string stem = source.stem().string();
  const fs::path png = fs::path(o.outDir) / (stem + ".png");
  const fs::path json = fs::path(o.outDir) / (stem + ".sheet.json");
  // From here on a failure is remembered but does not stop the remaining outputs.
  bool ok = true;
  if (o.check) {
    std::string had;
    // Both files are checked even when the first differs, and one that cannot be read counts as
    // out of date.
    for (const auto& [path, want] : {std::pair{png, c.png}, std::pair{json, c.json}})
      if (!readFile(path, had) || had != want) {
        std::cerr << path.string() << ": out of date with " << source.string() << "\n";
        ok = false;
      }
  } else if (!writeFile(png, c.png) || !writeFile(json, c.json)) {
    std::cerr << o.outDir << ": cannot write " << stem << "\n";
    ok = false;
  }
  // Not tied to --check: enlarged views and single frames are written in that mode too, as it only
  // spares the committed outputs.
  if (!o.previewDir.empty()) {
    std::error_code ec;
    fs::create_directories(o.previewDir, ec);
    const fs::path view = fs::path(o.previewDir) / (stem + ".png");
    if (!writeFile(view, encodePng(enlarged(c.sheet.image, o.scale)))) {
      std::cerr << view.string() << ": cannot write\n";
      ok = false;
    }
  }
  if (!o.framesDir.empty() && !writeFrames(o.framesDir, c.sheet)) ok = false;
  std::cout << stem << ": " << c.sheet.image.w << "x" << c.sheet.image.h << ", " << c.sheet.slices.size()
            << " slices\n";
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"Compiles text pixel art into PNG sprite sheets"};
  app.add_option("--palette", o.palette, "shared palette")->capture_default_str();
  app.add_option("--out", o.outDir, "folder for the PNG and .sheet.json")->capture_default_str();
  app.add_option("--preview", o.previewDir, "also write enlarged views to this folder");
  app.add_option("--frames", o.framesDir, "also write each frame as a PNG of its own to this folder");
  app.add_option("--scale", o.scale, "enlargement of the views")->check(CLI::Range(1, 64));
  app.add_flag("--check", o.check, "compare with the committed outputs instead of writing");
  app.add_option("sources", o.sources, "text sources")->required();
  // Returns from main on a bad argument or --help, so the options below are complete and the scale
  // is within its range.
  CLI11_PARSE(app, argc, argv);

  std::string paletteText;
  Palette palette;
  Diagnostics diag;
  if (!readFile(o.palette, paletteText)) {
    std::cerr << o.palette << ": cannot read\n";
    return 1;
  }
  // Parsed once and shared by all the sources; without it no sheet can be compiled, so the run
  // ends here.
  if (!parsePalette(paletteText, o.palette, palette, diag)) {
    std::cerr << diag.text();
    return 1;
  }
  bool ok = true;
  // process stands on the left of && so that it still runs after an earlier source has failed; the
  // other way round, the first failure would skip the rest.
  for (const auto& s : o.sources) ok = process(o, palette, s) && ok;
  return ok ? 0 : 1;
}
