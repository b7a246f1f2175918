/*
 * Lays out child rectangles one after another by rewriting their anchors, pivot and position, and
 * then sizes its own rectangle to fit. Each child's length along the stack is read, not set, while
 * its size across is overwritten.
 */
#include "platform/ui/layout_group.h"

#include "platform/ui/ui_system.h"

namespace elf {

void LayoutGroup::arrange() {
  RectTransform* own = getComponent<RectTransform>();
  if (!own) return;
  float pos = padding;
  for (Transform* child : transform().children()) {
    SceneObject& o = child->object();
    RectTransform* r = o.getComponent<RectTransform>();
    if (!o.activeSelf() || !r) continue;
    if (verticalStack) {
      r->anchorMin = {0, 1};
      r->anchorMax = {1, 1};
      r->pivot = {0.5f, 1};
      r->anchoredPosition = {0, -pos};
      // The anchors already span the full width, so this leaves the padding free on both sides.
      r->sizeDelta.x = -2 * padding;
      pos += r->sizeDelta.y + spacing;
    } else {
      r->anchorMin = {0, 0};
      r->anchorMax = {0, 1};
      r->pivot = {0, 0.5f};
      r->anchoredPosition = {pos, 0};
      r->sizeDelta.y = -2 * padding;
      pos += r->sizeDelta.x + spacing;
    }
  }
  if (!fitContent) return;
  // The last child added a spacing with nothing after it. Two children of 40 with spacing 10 and
  // padding 5 end at 105, giving 105 - 10 + 5 = 100.
  float extent = pos - (pos > padding ? spacing : 0) + padding;
  if (verticalStack) own->sizeDelta.y = extent;
  else own->sizeDelta.x = extent;
}

void LayoutGroup::onEnable() { engine().service<UiSystem>().join(this); }
void LayoutGroup::onDisable() {
  if (auto* ui = engine().findService<UiSystem>()) ui->leave(this);
}

void LayoutGroup::describe(TypeBuilder<LayoutGroup>& t) {
  t.field("verticalStack", &LayoutGroup::verticalStack)
      .field("spacing", &LayoutGroup::spacing)
      .field("padding", &LayoutGroup::padding)
      .field("fitContent", &LayoutGroup::fitContent);
}

ELF_REGISTER(LayoutGroup)

}  // namespace elf
