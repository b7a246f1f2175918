// Frame cost of the renderer and the interface at 1280 x 720 without a GPU (SDL's software
// renderer, or OpenGL on llvmpipe under xvfb-run), against a plain SDL loop drawing the same map
// and sprites in the same binary.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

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
    // Naming a driver switches SDL's own batching off unless asked for; the game's window, which
    // names none, has it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer) backend = std::make_unique<SdlRenderBackend>(renderer);
  }
  // "software", or SDL's driver and the OpenGL renderer under it ("opengl: llvmpipe (...)").
  std::string name() const {
    if (software) return "software";
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::string n = info.name ? info.name : "?";
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
      if (const unsigned char* gl = get(kGlRenderer)) n += ": " + std::string(reinterpret_cast<const char*>(gl));
    }
    return n;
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

// What the engine's own savings may be switched off, to show what each is worth.
struct Savings {
  bool scaledCopies = true, batching = true, keptGround = true;
};
// The camera pans as it does following the hero, so the ground is new every frame.
constexpr float kPanPerFrame = 0.013f;

void engineLoop(benchmark::State& state, const Scenario& s, bool gl, Savings savings = {}, bool panning = false) {
  Engine engine;
  Output out(gl);
  if (!out.get()) {
    state.SkipWithError("no OpenGL renderer (run under xvfb-run)");
    return;
  }
  if (!savings.scaledCopies) out.get()->setScaledCopies(false);
  if (!savings.batching) out.get()->setBatching(false);
  if (!savings.keptGround) out.get()->setGroundCache(false);
  TtfFont font(TtfFont::defaultPath());
  engine.service<UiSystem>().setFont(&font);
  engine.service<RenderSystem>().setBackend(out.get());
  buildScene(engine, s);
  HeadlessRunner runner(engine);
  runner.runFrames(2);
  auto meshes = [&] { return out.get()->batching() ? out.get()->batching()->batch().meshesSent() : 0; };
  uint64_t meshesBefore = meshes();
  Transform& camera = engine.findComponent<Camera>()->transform();
  float pan = 0;
  for (auto _ : state) {
    if (panning) camera.setPosition({std::fmod(pan += kPanPerFrame, 1.0f), 0, -10});
    runner.runFrames(1);
  }
  // Draw calls of the batched path per frame (0 when each picture is drawn by itself).
  state.counters["meshes"] = double(meshes() - meshesBefore) / double(std::max<int64_t>(1, state.iterations()));
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawn"] = double(engine.service<RenderSystem>().drawnRenderers());
  state.SetLabel(out.name());
  engine.service<RenderSystem>().setBackend(nullptr);
}

// The best plain SDL2 does with the same picture: every tile, coin frame and text packed once
// into one atlas texture, the sprites animated and moved with the same arithmetic, drawn either
// as one SDL_RenderCopy per picture (which SDL batches) or as two SDL_RenderGeometry meshes (the
// opaque floor unblended, then the blended sprites and text).
class PlainAtlas {
 public:
  PlainAtlas(SDL_Renderer* r, TtfFont& font) {
    std::vector<std::shared_ptr<const Image>> images;
    for (const char* t : kTiles) images.push_back(demo::demoSprite(t)->image);
    for (int i = 0; i < 4; ++i) images.push_back(demo::demoSprite("coin_" + std::to_string(i))->image);
    for (int i = 0; i < 10; ++i) images.push_back(font.render("Score " + std::to_string(i * 100), 24));
    // One shelf per kind: the eight 16-pixel pictures in a row, then the texts one under another.
    int x = 0, y = 0, shelf = 0;
    for (const auto& img : images) {
      if (x + img->width > kSize) x = 0, y += shelf + 1, shelf = 0;
      rects_.push_back({x, y, img->width, img->height});
      x += img->width + 1;
      shelf = std::max(shelf, img->height);
    }
    texture_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    std::vector<uint8_t> clear(size_t(kSize) * kSize * 4, 0);
    SDL_UpdateTexture(texture_, nullptr, clear.data(), kSize * 4);
    for (size_t i = 0; i < images.size(); ++i) {
      SDL_UpdateTexture(texture_, &rects_[i], images[i]->rgba.data(), images[i]->width * 4);
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  ~PlainAtlas() { SDL_DestroyTexture(texture_); }
  PlainAtlas(const PlainAtlas&) = delete;
  PlainAtlas& operator=(const PlainAtlas&) = delete;
  SDL_Texture* texture() const { return texture_; }
  const SDL_Rect& tile(size_t i) const { return rects_[i]; }
  const SDL_Rect& frame(size_t i) const { return rects_[4 + i]; }
  const SDL_Rect& text(size_t i) const { return rects_[8 + i]; }

 private:
  static constexpr int kSize = 512;
  SDL_Texture* texture_ = nullptr;
  std::vector<SDL_Rect> rects_;
};

// Appends a quad (two triangles) copying `src` of the atlas to `dst`.
void addQuad(std::vector<SDL_Vertex>& v, const SDL_Rect& src, const SDL_Rect& dst, float atlasSize) {
  float u0 = src.x / atlasSize, v0 = src.y / atlasSize;
  float u1 = (src.x + src.w) / atlasSize, v1 = (src.y + src.h) / atlasSize;
  float x0 = float(dst.x), y0 = float(dst.y), x1 = float(dst.x + dst.w), y1 = float(dst.y + dst.h);
  SDL_Color white{255, 255, 255, 255};
  SDL_Vertex a{{x0, y0}, white, {u0, v0}}, b{{x1, y0}, white, {u1, v0}};
  SDL_Vertex c{{x1, y1}, white, {u1, v1}}, d{{x0, y1}, white, {u0, v1}};
  v.insert(v.end(), {a, b, c, a, c, d});
}

enum class PlainDraw { Copies, Meshes };

void plainLoop(benchmark::State& state, const Scenario& s, bool gl, PlainDraw how) {
  Output out(gl);
  if (!out.get()) {
    state.SkipWithError("no OpenGL renderer (run under xvfb-run)");
    return;
  }
  SDL_Renderer* r = out.get()->renderer();
  TtfFont font(TtfFont::defaultPath());
  PlainAtlas atlas(r, font);
  SDL_Texture* tex = atlas.texture();
  int atlasW = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &atlasW, nullptr);
  std::vector<SDL_Vertex> floor, blended;
  float ppu = kH / (2 * s.orthoSize);
  float viewW = kW / ppu;
  double time = 0;
  for (auto _ : state) {
    time += 1.0 / 60;
    floor.clear();
    blended.clear();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);  // floors are opaque
    for (int y = 0; y < s.mapH; ++y) {
      for (int x = 0; x < s.mapW; ++x) {
        float wx = x - s.mapW / 2.0f, wy = y - s.mapH / 2.0f;
        if (wx + 1 < -viewW / 2 || wx > viewW / 2 || wy + 1 < -s.orthoSize || wy > s.orthoSize) continue;
        int x0 = int(std::lround((wx + viewW / 2) * ppu)), x1 = int(std::lround((wx + 1 + viewW / 2) * ppu));
        int y0 = int(std::lround(kH - (wy + 1 + s.orthoSize) * ppu)),
            y1 = int(std::lround(kH - (wy + s.orthoSize) * ppu));
        SDL_Rect d{x0, y0, x1 - x0, y1 - y0};
        const SDL_Rect& src = atlas.tile((size_t(y) * s.mapW + x) * 7 / 5 % 4);
        if (how == PlainDraw::Copies) SDL_RenderCopy(r, tex, &src, &d);
        else addQuad(floor, src, d, float(atlasW));
      }
    }
    if (how == PlainDraw::Meshes) SDL_RenderGeometry(r, tex, floor.data(), int(floor.size()), nullptr, 0);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto put = [&](const SDL_Rect& src, const SDL_Rect& d) {
      if (how == PlainDraw::Copies) SDL_RenderCopy(r, tex, &src, &d);
      else addQuad(blended, src, d, float(atlasW));
    };
    for (int i = 0; i < s.sprites; ++i) {
      Vec2 p = spritePos(i, s);
      float along = std::fmod(float(time * 2), 4.0f);
      float off = along > 2 ? 4 - along : along;
      if (i % 2) p.x += off;
      else p.y += off;
      SDL_Rect d{int(std::lround((p.x - 0.5f + viewW / 2) * ppu)),
                 int(std::lround(kH - (p.y + 0.5f + s.orthoSize) * ppu)), int(ppu), int(ppu)};
      put(atlas.frame(size_t(std::floor((time + i * 0.01) * 8)) % 4), d);
    }
    for (size_t i = 0; i < 10; ++i) {
      const SDL_Rect& src = atlas.text(i);
      put(src, {20 + int(i % 5) * 250, 20 + int(i / 5) * 40, src.w, src.h});
    }
    if (how == PlainDraw::Meshes) SDL_RenderGeometry(r, tex, blended.data(), int(blended.size()), nullptr, 0);
    if (gl) SDL_RenderPresent(r);
    else SDL_RenderFlush(r);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(out.name());
}

void BM_StressScene_Engine_Software(benchmark::State& s) { engineLoop(s, kStress, false); }
void BM_StressScene_PlainSdl_Software(benchmark::State& s) { plainLoop(s, kStress, false, PlainDraw::Copies); }
// What the scaled copies save: every blended picture through SDL's scaling blitter.
void BM_StressScene_EngineNoCopies_Software(benchmark::State& s) {
  engineLoop(s, kStress, false, {.scaledCopies = false});
}
void BM_LevelScene_EngineNoCopies_Software(benchmark::State& s) {
  engineLoop(s, kLevel, false, {.scaledCopies = false});
}
void BM_LevelScene_Engine_Software(benchmark::State& s) { engineLoop(s, kLevel, false); }
void BM_LevelScene_PlainSdl_Software(benchmark::State& s) { plainLoop(s, kLevel, false, PlainDraw::Copies); }
void BM_StressScene_Engine_OpenGL(benchmark::State& s) { engineLoop(s, kStress, true); }
// What batching and the kept ground are worth on a GPU.
void BM_StressScene_EngineUnbatched_OpenGL(benchmark::State& s) { engineLoop(s, kStress, true, {.batching = false}); }
void BM_StressScene_EngineNoKeptGround_OpenGL(benchmark::State& s) {
  engineLoop(s, kStress, true, {.keptGround = false});
}
void BM_StressScene_PlainSdl_OpenGL(benchmark::State& s) { plainLoop(s, kStress, true, PlainDraw::Copies); }
void BM_StressScene_PlainSdlMeshes_OpenGL(benchmark::State& s) { plainLoop(s, kStress, true, PlainDraw::Meshes); }
void BM_LevelScene_Engine_OpenGL(benchmark::State& s) { engineLoop(s, kLevel, true); }
void BM_LevelScenePanning_Engine_OpenGL(benchmark::State& s) { engineLoop(s, kLevel, true, {}, true); }
void BM_LevelScene_PlainSdl_OpenGL(benchmark::State& s) { plainLoop(s, kLevel, true, PlainDraw::Copies); }
void BM_LevelScene_PlainSdlMeshes_OpenGL(benchmark::State& s) { plainLoop(s, kLevel, true, PlainDraw::Meshes); }
// Frame rates on a shared machine wander, the GPU ones most: each is run five times, interleaved
// with the others (scripts/bench asks for that), and the median compared.
void frameRate(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_StressScene_Engine_Software)->Apply(frameRate);
BENCHMARK(BM_StressScene_PlainSdl_Software)->Apply(frameRate);
BENCHMARK(BM_LevelScene_Engine_Software)->Apply(frameRate);
BENCHMARK(BM_LevelScene_PlainSdl_Software)->Apply(frameRate);
BENCHMARK(BM_StressScene_EngineNoCopies_Software)->Apply(frameRate);
BENCHMARK(BM_LevelScene_EngineNoCopies_Software)->Apply(frameRate);
BENCHMARK(BM_StressScene_Engine_OpenGL)->Apply(frameRate);
BENCHMARK(BM_StressScene_EngineUnbatched_OpenGL)->Apply(frameRate);
BENCHMARK(BM_StressScene_EngineNoKeptGround_OpenGL)->Apply(frameRate);
BENCHMARK(BM_StressScene_PlainSdl_OpenGL)->Apply(frameRate);
BENCHMARK(BM_StressScene_PlainSdlMeshes_OpenGL)->Apply(frameRate);
BENCHMARK(BM_LevelScene_Engine_OpenGL)->Apply(frameRate);
BENCHMARK(BM_LevelScenePanning_Engine_OpenGL)->Apply(frameRate);
BENCHMARK(BM_LevelScene_PlainSdl_OpenGL)->Apply(frameRate);
BENCHMARK(BM_LevelScene_PlainSdlMeshes_OpenGL)->Apply(frameRate);

}  // namespace
}  // namespace elf
