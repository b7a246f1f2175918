#pragma once
// One help page a level shows before play.
#include <memory>
#include <string>

#include "platform/render/sprite.h"
#include "progress/data_assets.h"

namespace elf {

struct GameHelpUI {
  Sprite image;
  std::string title;
  std::string description;  // may span several lines
  static void describe(TypeBuilder<GameHelpUI>& t) {
    t.field("image", &GameHelpUI::image)
        .field("title", &GameHelpUI::title)
        .field("description", &GameHelpUI::description);
  }
};
using GameHelpPage = std::shared_ptr<const GameHelpUI>;

// Help pages are authored in place ({"title": ...}) or as asset files ("Help/Steering").
template <>
struct FieldTraits<GameHelpPage> {
  static constexpr const char* kind = "gamehelp";
  static void read(const Json& j, GameHelpPage& v, LoadContext& ctx) {
    auto page = std::make_shared<GameHelpUI>();
    Json body = j;
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (j.is_string() && !readDataAsset(j.get<std::string>(), body, ctx)) return;
    // A page in a file of its own names its type, as every data asset does.
    if (body.is_object() && body.contains("type")) {
      if (body["type"] != "GameHelpUI") {
        ctx.error("a help page is a GameHelpUI, found type " + jsonExcerpt(body["type"]));
        return;
      }
      body.erase("type");
    }
    FieldTraits<GameHelpUI>::read(body, *page, ctx);
    v = std::move(page);
  }
  static Json write(const GameHelpPage& v) { return v ? FieldTraits<GameHelpUI>::write(*v) : Json(); }
};

}  // namespace elf
