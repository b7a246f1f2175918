#pragma once
// Interface text: TrueType through the front end's rasteriser, colour tags, word wrap inside
// its rectangle, one of nine alignments. The laid-out lines are kept until the text, its size
// or its width changes, and the pictures of each piece come from the shared text cache.
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace elf {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
ELF_ENUM_NAMES(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
               {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
               {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
               {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
               {TextAnchor::LowerRight, "LowerRight"})

// One line of laid-out text: pieces of one colour each, at x offsets from the line's start.
struct TextLine {
  struct Piece {
    std::string text;
    Color color;
    int x;
  };
  std::vector<Piece> pieces;
  int width = 0;
};

// Lays out `runs` at `pixels` size, wrapping at `maxWidth` pixels (no wrap when <= 0).
std::vector<TextLine> layoutText(const std::vector<TextRun>& runs, int pixels, int maxWidth, TextCache& cache);

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 24;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1;

  void drawUi(UiDrawContext& ctx, const UiRect& rect) override;
  // The lines as last laid out (for tests and for sizing to content).
  const std::vector<TextLine>& lines() const { return lines_; }
  static void describe(TypeBuilder<Text>& t);

 private:
  std::vector<TextLine> lines_;
  std::string laidText_;
  int laidPixels_ = -1, laidWidth_ = -1;
  bool laidRich_ = true;
  Color laidColor_;
};

// Draws laid-out lines inside `rect` (screen pixels, y up) with an alignment.
void drawTextLines(UiDrawContext& ctx, const std::vector<TextLine>& lines, const UiRect& rect, int pixels,
                   float lineSpacing, TextAnchor align, float alpha);

}  // namespace elf
