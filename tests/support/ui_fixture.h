#pragma once
// Builds a scene from inline JSON for interface and render tests, and a font that needs no
// files: every glyph is a 1-pixel-per-unit box, so widths are predictable.
#include <nlohmann/json.hpp>

#include "platform/backend/headless/headless_runner.h"
#include "platform/core/object_loader.h"
#include "platform/ui/font_rasterizer.h"

namespace elf::test {

// Loads `objects` (a JSON list) as scene "Fixture" and runs the frame that switches to it.
inline void loadFixture(Engine& engine, HeadlessRunner& runner, const std::string& objectsJson) {
  Json objects = Json::parse(objectsJson);
  engine.scenes().add("Fixture", [objects](Engine& e, Scene& s) {
    LoadContext ctx("fixture");
    ObjectLoader::loadObjects(e, s, objects, ctx);
    for (auto& err : ctx.errors()) ADD_FAILURE() << err.text();
    return ctx.ok();
  });
  engine.loadScene("Fixture");
  runner.runFrames(1);
}

class BoxFont : public FontRasterizer {
 public:
  std::shared_ptr<const Image> render(std::string_view text, int pixels) override {
    ++renders;
    auto img = std::make_shared<Image>();
    img->name = std::string(text);
    img->width = width(text, pixels);
    img->height = pixels;
    img->rgba.assign(size_t(img->width) * img->height * 4, 255);
    return img;
  }
  // Each byte is half the size wide.
  int width(std::string_view text, int pixels) override { return int(text.size()) * (pixels / 2); }
  int lineHeight(int pixels) override { return pixels + 2; }
  int renders = 0;
};

}  // namespace elf::test
