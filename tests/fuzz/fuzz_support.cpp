/*
 * Gives each fuzz process a private scratch folder and, inside it, a content tree made mostly of
 * links to the shipped one. The folder, the tree and the sound library are function statics, so
 * the first input that needs them builds them and later inputs reuse them. The tree has to exist
 * before a target writes its files into it, and the files before the tree is installed into an
 * engine. Fixture maps go another way, through one engine kept for the whole process.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "elf_build_paths.h"
#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "platform/content/tiled_map_loader.h"
#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace elf::fuzz {

namespace {
// At namespace scope because the exit handler cannot capture, and scratchFolder's own static,
// completed after the handler is registered, is destroyed before it runs.
fs::path removeAtExit;

// A folder of the copy: a real one, with the shipped entries of the same place linked in.
void ownFolder(const fs::path& shipped, const fs::path& copy) {
  std::error_code ec;
  // A link here leads to the shipped folder, so it must go first, or the target's files would land
  // among the shipped ones.
  if (fs::is_symlink(copy)) fs::remove(copy);
  fs::create_directories(copy);
  for (const auto& entry : fs::directory_iterator(shipped, ec))
    if (!fs::exists(copy / entry.path().filename())) fs::create_symlink(entry.path(), copy / entry.path().filename());
}
}  // namespace

const fs::path& scratchFolder() {
  static fs::path folder = [] {
    // ELFMAZE_FUZZ_LOG=warning shows what the loaders say of an input (writing seeds).
    const char* level = std::getenv("ELFMAZE_FUZZ_LOG");
    log::setLevel(level ? level : "off");
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path f = base / ("elfmaze-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(f);
    removeAtExit = f;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(removeAtExit, ec);
    });
    return f;
  }();
  return folder;
}

void emptyFolder(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

std::vector<std::string> splitFiles(const uint8_t* data, size_t size, size_t count) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  constexpr std::string_view separator = "\n%%\n";
  // The last part takes all that remains, further separators included. With count 3, "a\n%%\nb"
  // gives "a", "b" and "". A separator uses up both its newlines, so an empty middle file needs a
  // blank line between two "%%" lines.
  while (parts.size() + 1 < count) {
    size_t at = text.find(separator);
    if (at == std::string_view::npos) break;
    parts.emplace_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  parts.emplace_back(text);
  parts.resize(count);
  return parts;
}

const fs::path& contentCopy(std::initializer_list<const char*> ownFolders) {
  static fs::path root = [&] {
    fs::path shipped = ELF_TEST_CONTENT_DIR;
    fs::path copy = scratchFolder() / "content";
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(shipped))
      fs::create_symlink(entry.path(), copy / entry.path().filename());
    // Only the first call's list counts. Parents become real before children: "templates" stops
    // being a link before "templates/Fuzz" is made in it.
    for (const char* own : ownFolders) {
      fs::path relative;
      for (const auto& part : fs::path(own)) {
        relative /= part;
        ownFolder(shipped / relative, copy / relative);
      }
    }
    return copy;
  }();
  return root;
}

bool useContent(Engine& engine, const fs::path& root, LoadContext* settingsErrors) {
  bool ok = installContent(engine, root, settingsErrors);
  // Sounds come from the shipped folder whatever `root` is.
  static AudioLibrary sounds(ELF_TEST_CONTENT_DIR, 4000);
  contentLookups(engine).setAssetResolver(typeid(AudioClip), [](const std::string& path, LoadContext& ctx) -> std::any {
    std::vector<std::string> errors;
    AudioClip clip = sounds.load(path, &errors);
    for (const std::string& e : errors) ctx.error(e);
    return clip;
  });
  return ok;
}

void writeFile(const fs::path& file, const std::string& text) {
  std::error_code ec;
  // Writing through a link would overwrite the shipped file behind it.
  fs::remove(file, ec);
  fs::create_directories(file.parent_path(), ec);
  std::ofstream(file, std::ios::binary) << text;
}

void loadFixtureMap(const Json& map, const char* file) {
  static const std::filesystem::path fixtures = std::filesystem::path(ELF_FIXTURES_DIR) / "content";
  static Engine* engine = [] {
    log::setLevel("off");
    auto* e = new Engine();
    installContent(*e, fixtures);
    return e;
  }();
  LoadContext ctx(file);
  TiledMapLoader loader(*engine, content(*engine));
  loader.load(map, fixtures / "maps", engine->activeScene(), ctx);
  // The engine outlives this input, so the map's objects must not stay for the next one.
  for (SceneObject* o : engine->activeScene().roots()) engine->destroy(*o);
  engine->frame(0.02);
}

}  // namespace elf::fuzz
