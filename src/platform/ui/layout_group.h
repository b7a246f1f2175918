#pragma once
#include "platform/ui/rect_transform.h"

namespace elf {

// Stacks the active children of its object from the top (or left), sizes them across, and
// grows its own rectangle to hold them: the content of a scrolling list.
class LayoutGroup : public Component {
 public:
  bool verticalStack = true;
  float spacing = 0;  // canvas units between children
  float padding = 0;  // canvas units around them
  bool fitContent = true;

  // Positions the children now (the interface does this every frame before drawing).
  void arrange();
  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<LayoutGroup>& t);
};

}  // namespace elf
