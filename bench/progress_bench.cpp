// Saving and loading a full progress record (2 chapters x 30 levels), through the save manager
// with its atomic write and backup, against the baseline of writing and parsing the same text with
// plain stdio and nlohmann-json.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "progress/save_game_manager.h"

namespace {
namespace fs = std::filesystem;

fs::path benchFolder() {
  static fs::path f = [] {
    auto p = fs::temp_directory_path() / "elfmaze-bench-progress";
    fs::create_directories(p);
    return p;
  }();
  return f;
}

elf::SaveData fullRecord() {
  elf::SaveData d;
  d.coins = 900;
  d.lifes = 100;
  d.version = 8;
  d.chapters.resize(2);
  for (int c = 0; c < 2; ++c) {
    for (int i = 1; i <= 30; ++i) {
      auto score = std::make_shared<elf::Score>(elf::Score{100, 60, 60, 2.4f});
      d.chapters[c].levels.push_back(std::make_shared<elf::LevelData>(elf::LevelData{i, 12, 75, 2, score, 70}));
    }
  }
  return d;
}

void BM_SaveProgress(benchmark::State& state) {
  elf::SaveGameManager m(benchFolder());
  m.data = fullRecord();
  for (auto _ : state) m.SaveGameData();
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

void BM_LoadProgress(benchmark::State& state) {
  elf::SaveGameManager writer(benchFolder());
  writer.data = fullRecord();
  writer.SaveGameData();
  writer.SetPlayerLifes(0);
  for (auto _ : state) {
    elf::SaveGameManager m(benchFolder());
    m.LoadGameData();
    benchmark::DoNotOptimize(m.data.chapters.size());
  }
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond);

// Baselines: the same text written with plain stdio (no flush to disk, no rename) and read back
// with a plain parse into an untyped document.
void BM_Baseline_PlainWrite(benchmark::State& state) {
  std::string text = elf::toJsonText(fullRecord());
  fs::path file = benchFolder() / "plain.json";
  for (auto _ : state) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}
BENCHMARK(BM_Baseline_PlainWrite)->Unit(benchmark::kMicrosecond);

void BM_Baseline_PlainReadParse(benchmark::State& state) {
  fs::path file = benchFolder() / "plain.json";
  std::ofstream(file) << elf::toJsonText(fullRecord());
  for (auto _ : state) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    auto j = nlohmann::json::parse(s.str());
    benchmark::DoNotOptimize(j.size());
  }
}
BENCHMARK(BM_Baseline_PlainReadParse)->Unit(benchmark::kMicrosecond);

}  // namespace
