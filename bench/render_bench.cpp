// Frame cost of the renderer and the interface at 1280 x 720 without a GPU (SDL's software
// renderer, or OpenGL on llvmpipe under xvfb-run), against a plain SDL loop drawing the same map
// and sprites in the same binary.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/backend/headless/headless_runner.h"
#include "platform/backend/sdl/sdl_render_backend.h"
#include "platform/backend/sdl/ttf_font.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui.h"
#include "support/demo/demo_art.h"
#include "support/demo/demo_components.h"

namespace elf {
namespace {

constexpr int kW = 1280, kH = 720;
const char* kTiles[] = {"grass", "path", "wall", "water"};

struct Scenario {
  int mapW, mapH, sprites;
  float orthoSize;
};
const Scenario kStress{64, 64, 2000, 32};  // the whole 64 x 64 map in view
const Scenario kLevel{20, 12, 100, 6};     // a 20 x 12 tile view

Vec2 spritePos(int i, const Scenario& s) {
  return {float((i * 37) % s.mapW) - s.mapW / 2.0f + 0.5f, float((i * 53) % s.mapH) - s.mapH / 2.0f + 0.5f};
}

// Builds the scene through the engine: camera, map, walking animated sprites, a HUD of 10 texts.
void buildScene(Engine& engine, const Scenario& s) {
  engine.createObject("Camera").addComponent<Camera>().orthographicSize = s.orthoSize;
  auto grid = std::make_shared<TileGrid>();
  grid->width = s.mapW;
  grid->height = s.mapH;
  grid->origin = {-s.mapW / 2.0f, -s.mapH / 2.0f};
  grid->cells.resize(size_t(s.mapW) * s.mapH);
  for (size_t i = 0; i < grid->cells.size(); ++i) grid->cells[i].sprite = demo::demoSprite(kTiles[(i * 7 / 5) % 4]);
  engine.createObject("Map").addComponent<TileMapRenderer>().grid = grid;
  std::vector<Sprite> frames;
  for (int f = 0; f < 4; ++f) frames.push_back(demo::demoSprite("coin_" + std::to_string(f)));
  for (int i = 0; i < s.sprites; ++i) {
    auto& o = engine.createObject("S");
    o.transform().setPosition(Vec3(spritePos(i, s)));
    o.addComponent<SpriteRenderer>().sprite = frames[0];
    auto& a = o.addComponent<demo::DemoFrames>();
    a.frames = frames;
    a.framesPerSecond = 8;
    a.phase = i * 0.01f;
    auto& w = o.addComponent<demo::DemoWalker>();
    w.direction = {i % 2 ? 1.0f : 0.0f, i % 2 ? 0.0f : 1.0f};
    w.distance = 2;
  }
  auto& canvas = engine.createObject("UI");
  canvas.addComponent<Canvas>();
  canvas.addComponent<RectTransform>();
  for (int i = 0; i < 10; ++i) {
    auto& t = engine.createObject("Hud" + std::to_string(i), &canvas);
    auto& r = t.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {0, 1};
    r.pivot = {0, 1};
    r.anchoredPosition = {20.0f + (i % 5) * 250, -20.0f - (i / 5) * 40};
    r.sizeDelta = {240, 36};
    auto& text = t.addComponent<Text>();
    text.text = "Score <color=#FFD700>" + std::to_string(i * 100) + "</color>";
    text.fontSize = 24;
  }
}

// Where frames are drawn: SDL's software renderer into a surface, or (when a display such as
// Xvfb is there) a window's OpenGL renderer, which runs on llvmpipe without a GPU.
struct Output {
  explicit Output(bool gl) {
    if (!gl) {
      software = std::make_unique<SoftwareTarget>(kW, kH);
      return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer) backend = std::make_unique<SdlRenderBackend>(renderer);
  }
  ~Output() {
    backend.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  SdlRenderBackend* get() { return software ? &software->backend() : backend.get(); }
  std::unique_ptr<SoftwareTarget> software;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderBackend> backend;
};

void engineLoop(benchmark::State& state, const Scenario& s, bool gl, bool scaledCopies = true) {
  Engine engine;
  Output out(gl);
  if (!out.get()) {
    state.SkipWithError("no OpenGL renderer (run under xvfb-run)");
    return;
  }
  if (!scaledCopies) out.get()->setScaledCopies(false);
  TtfFont font(TtfFont::defaultPath());
  engine.service<UiSystem>().setFont(&font);
  engine.service<RenderSystem>().setBackend(out.get());
  buildScene(engine, s);
  HeadlessRunner runner(engine);
  runner.runFrames(2);
  for (auto _ : state) runner.runFrames(1);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawn"] = double(engine.service<RenderSystem>().drawnRenderers());
  engine.service<RenderSystem>().setBackend(nullptr);
}

// The same picture with SDL calls only: textures made once, every tile and sprite copied, the
// sprites animated and moved with the same arithmetic, 10 text textures drawn.
void plainLoop(benchmark::State& state, const Scenario& s, bool gl) {
  Output out(gl);
  if (!out.get()) {
    state.SkipWithError("no OpenGL renderer (run under xvfb-run)");
    return;
  }
  SDL_Renderer* r = out.get()->renderer();
  auto tex = [&](const Sprite& sp) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sp->rect.w, sp->rect.h);
    SDL_UpdateTexture(t, nullptr, sp->image->rgba.data(), sp->image->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
  };
  SDL_Texture* tiles[4];
  SDL_Texture* frames[4];
  for (int i = 0; i < 4; ++i) {
    tiles[i] = tex(demo::demoSprite(kTiles[i]));
    SDL_SetTextureBlendMode(tiles[i], SDL_BLENDMODE_NONE);  // floors are opaque
  }
  for (int i = 0; i < 4; ++i) frames[i] = tex(demo::demoSprite("coin_" + std::to_string(i)));
  TtfFont font(TtfFont::defaultPath());
  std::vector<SDL_Texture*> texts;
  for (int i = 0; i < 10; ++i) {
    auto img = font.render("Score " + std::to_string(i * 100), 24);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->width, img->height);
    SDL_UpdateTexture(t, nullptr, img->rgba.data(), img->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    texts.push_back(t);
  }
  float ppu = kH / (2 * s.orthoSize);
  float viewW = kW / ppu;
  double time = 0;
  for (auto _ : state) {
    time += 1.0 / 60;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (int y = 0; y < s.mapH; ++y) {
      for (int x = 0; x < s.mapW; ++x) {
        float wx = x - s.mapW / 2.0f, wy = y - s.mapH / 2.0f;
        if (wx + 1 < -viewW / 2 || wx > viewW / 2 || wy + 1 < -s.orthoSize || wy > s.orthoSize) continue;
        int x0 = int(std::lround((wx + viewW / 2) * ppu)), x1 = int(std::lround((wx + 1 + viewW / 2) * ppu));
        int y0 = int(std::lround(kH - (wy + 1 + s.orthoSize) * ppu)),
            y1 = int(std::lround(kH - (wy + s.orthoSize) * ppu));
        SDL_Rect d{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderCopy(r, tiles[(size_t(y) * s.mapW + x) * 7 / 5 % 4], nullptr, &d);
      }
    }
    for (int i = 0; i < s.sprites; ++i) {
      Vec2 p = spritePos(i, s);
      float along = std::fmod(float(time * 2), 4.0f);
      float off = along > 2 ? 4 - along : along;
      if (i % 2) p.x += off;
      else p.y += off;
      SDL_Rect d{int(std::lround((p.x - 0.5f + viewW / 2) * ppu)),
                 int(std::lround(kH - (p.y + 0.5f + s.orthoSize) * ppu)), int(ppu), int(ppu)};
      SDL_RenderCopy(r, frames[size_t(std::floor((time + i * 0.01) * 8)) % 4], nullptr, &d);
    }
    for (int i = 0; i < 10; ++i) {
      int w, h;
      SDL_QueryTexture(texts[i], nullptr, nullptr, &w, &h);
      SDL_Rect d{20 + (i % 5) * 250, 20 + (i / 5) * 40, w, h};
      SDL_RenderCopy(r, texts[i], nullptr, &d);
    }
    if (gl) SDL_RenderPresent(r);
    else SDL_RenderFlush(r);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  for (auto* t : tiles) SDL_DestroyTexture(t);
  for (auto* t : frames) SDL_DestroyTexture(t);
  for (auto* t : texts) SDL_DestroyTexture(t);
}

void BM_StressScene_Engine_Software(benchmark::State& s) { engineLoop(s, kStress, false); }
void BM_StressScene_PlainSdl_Software(benchmark::State& s) { plainLoop(s, kStress, false); }
// What the scaled copies save: every blended picture through SDL's scaling blitter.
void BM_StressScene_EngineNoCopies_Software(benchmark::State& s) { engineLoop(s, kStress, false, false); }
void BM_LevelScene_EngineNoCopies_Software(benchmark::State& s) { engineLoop(s, kLevel, false, false); }
void BM_LevelScene_Engine_Software(benchmark::State& s) { engineLoop(s, kLevel, false); }
void BM_LevelScene_PlainSdl_Software(benchmark::State& s) { plainLoop(s, kLevel, false); }
void BM_StressScene_Engine_OpenGL(benchmark::State& s) { engineLoop(s, kStress, true); }
void BM_StressScene_PlainSdl_OpenGL(benchmark::State& s) { plainLoop(s, kStress, true); }
void BM_LevelScene_Engine_OpenGL(benchmark::State& s) { engineLoop(s, kLevel, true); }
void BM_LevelScene_PlainSdl_OpenGL(benchmark::State& s) { plainLoop(s, kLevel, true); }
BENCHMARK(BM_StressScene_Engine_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StressScene_PlainSdl_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelScene_Engine_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelScene_PlainSdl_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StressScene_EngineNoCopies_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelScene_EngineNoCopies_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StressScene_Engine_OpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StressScene_PlainSdl_OpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelScene_Engine_OpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelScene_PlainSdl_OpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace elf
