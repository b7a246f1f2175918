#pragma once
// Labels drawn for one frame only, without objects: debug overlays such as the frame-time
// display. Call `label` during the frame (a frame or late step); the interface pass draws what
// was asked, over everything else, and forgets it.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/text.h"

namespace elf {

class Engine;

struct GuiLabel {
  // Pixels from the screen's top-left corner, y downwards, as overlay code measures them.
  float x = 0, y = 0, w = 0, h = 0;
  std::string text;
  int fontSize = 14;  // pixels
  Color color = Color::white();
  Color background = Color::clear();
  TextAnchor alignment = TextAnchor::UpperLeft;
};

class ImmediateGui {
 public:
  explicit ImmediateGui(Engine&) {}
  void label(GuiLabel l) { labels_.push_back(std::move(l)); }
  const std::vector<GuiLabel>& labels() const { return labels_; }
  void clear() { labels_.clear(); }

 private:
  std::vector<GuiLabel> labels_;
};

}  // namespace elf
