/*
 * Turns coloured runs of text into lines of placed pieces and draws them inside a screen
 * rectangle. layoutText cuts the runs into words and hands them to LineBuilder, which measures
 * through the TextCache and decides where lines break; drawTextLines then aligns the lines and
 * draws one cached picture per piece. Text::drawUi joins the two steps and lays out again only
 * when an input differs from the last layout. Both steps must use the same pixel size, or pieces
 * would not land where they were measured.
 */
#include "platform/ui/text.h"

#include <cmath>

namespace elf {
namespace {
struct Chunk {
  std::string text;
  Color color;
};

// Builds lines from words; a word may be several chunks of different colours.
class LineBuilder {
 public:
  LineBuilder(int pixels, int maxWidth, TextCache& cache) : px_(pixels), max_(maxWidth), cache_(cache) {
    space_ = cache_.width(" ", px_);
    lines_.emplace_back();
  }
  // Wraps before the word when it would not fit: with a limit of 100, a line of 60, a space of 5
  // and a word of 40, 105 is too wide and the word opens a new line. A word wider than the limit
  // stays whole and sticks out, since a fresh line is not broken again. The word is emptied for
  // the caller to reuse.
  void addWord(std::vector<Chunk>& word, bool spaceBefore) {
    if (word.empty()) return;
    int w = 0;
    for (auto& c : word) w += cache_.width(c.text, px_);
    TextLine& line = lines_.back();
    bool fresh = line.pieces.empty();
    int gap = fresh || !spaceBefore ? 0 : space_;
    if (!fresh && max_ > 0 && line.width + gap + w > max_) {
      newLine();
      gap = 0;
    }
    // Fetched again because newLine() may have reallocated lines_, which leaves the earlier
    // reference dangling.
    TextLine& l = lines_.back();
    for (size_t i = 0; i < word.size(); ++i) put(l, word[i], i == 0 ? gap : 0);
    word.clear();
  }
  void newLine() { lines_.emplace_back(); }
  std::vector<TextLine> take() { return std::move(lines_); }

 private:
  // Joins a chunk to the line's last piece when they share a colour, so a line of one colour is
  // one picture; positions come from measuring the joined text.
  void put(TextLine& l, const Chunk& c, int gap) {
    if (!l.pieces.empty() && l.pieces.back().color == c.color) {
      auto& p = l.pieces.back();
      // A joined chunk carries its gap as a real space in the text; a new piece gets it as an x
      // offset instead.
      if (gap > 0) p.text += ' ';
      p.text += c.text;
      l.width = p.x + cache_.width(p.text, px_);
      return;
    }
    l.pieces.push_back({c.text, c.color, l.width + gap});
    l.width = l.pieces.back().x + cache_.width(c.text, px_);
  }
  int px_, max_, space_;
  TextCache& cache_;
  std::vector<TextLine> lines_;
};
}  // namespace

// The word outlives the loop over runs, so a colour change inside a word does not allow a break
// there. The result has at least one line, even without runs.
std::vector<TextLine> layoutText(const std::vector<TextRun>& runs, int pixels, int maxWidth, TextCache& cache) {
  LineBuilder b(pixels, maxWidth, cache);
  std::vector<Chunk> word;
  bool spaceBefore = false, pendingSpace = false;
  for (const TextRun& run : runs) {
    std::string current;
    auto flushChunk = [&] {
      if (!current.empty()) word.push_back({std::move(current), run.color});
      // A moved-from string has unspecified contents, so it is cleared before reuse.
      current.clear();
    };
    for (char ch : run.text) {
      if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
        flushChunk();
        // The word goes in before a newline is handled, so it ends the old line. An empty word is
        // ignored, which makes several spaces count as one.
        b.addWord(word, spaceBefore);
        if (ch == '\n') {
          b.newLine();
          pendingSpace = false;
        } else if (ch != '\r') {
          pendingSpace = true;
        }
        continue;
      }
      // The gap is fixed at the word's first character, because pendingSpace then starts to
      // collect for the next word.
      if (word.empty() && current.empty()) {
        spaceBefore = pendingSpace;
        pendingSpace = false;
      }
      current += ch;
    }
    flushChunk();
  }
  b.addWord(word, spaceBefore);
  return b.take();
}

void drawTextLines(UiDrawContext& ctx, const std::vector<TextLine>& lines, const UiRect& rect, int pixels,
                   float lineSpacing, TextAnchor align, float alpha) {
  int lh = ctx.text.lineHeight(pixels);
  float step = lh * lineSpacing;
  float total = lines.empty() ? 0 : step * (lines.size() - 1) + lh;
  // The enum runs row by row, so MiddleRight, 5, gives column 2 and row 1. Reordering its values
  // would break this.
  int a = static_cast<int>(align);
  int col = a % 3, row = a / 3;
  float top = rect.y + rect.h;  // screen y up
  if (row == 1) top = rect.y + rect.h - (rect.h - total) * 0.5f;
  if (row == 2) top = rect.y + total;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    float left = rect.x;
    if (col == 1) left = rect.x + (rect.w - line.width) * 0.5f;
    if (col == 2) left = rect.x + rect.w - line.width;
    float lineTop = top - step * i;
    for (const auto& p : line.pieces) {
      auto image = ctx.text.get(p.text, pixels);
      if (!image) continue;
      Color c = p.color;
      c.a *= alpha;
      ScreenRect t{int(std::lround(left + p.x)), int(std::lround(ctx.screen.y - lineTop)), image->width, image->height};
      ctx.backend.draw({image, {0, 0, image->width, image->height}, t, c, false, false, 0});
    }
  }
}

void Text::drawUi(UiDrawContext& ctx, const UiRect& rect) {
  int px = std::max(1, int(std::lround(fontSize * ctx.scale)));
  int width = wrap ? int(std::lround(rect.w)) : 0;
  Color base = color;
  // The laid sizes start at -1 while px is at least 1, so the first draw lays out. Fading through
  // alpha does not cause a new layout, but a new base colour does, as pieces store it.
  if (px != laidPixels_ || width != laidWidth_ || text != laidText_ || richText != laidRich_ || base != laidColor_) {
    auto runs = richText ? parseColorTags(text, base) : std::vector<TextRun>{{text, base}};
    lines_ = layoutText(runs, px, width, ctx.text);
    laidText_ = text;
    laidPixels_ = px;
    laidWidth_ = width;
    laidRich_ = richText;
    laidColor_ = base;
  }
  float alpha = ctx.alpha * stateTint.a;
  if (alpha <= 0 || text.empty()) return;
  drawTextLines(ctx, lines_, rect, px, lineSpacing, alignment, alpha);
}

void Text::describe(TypeBuilder<Text>& t) {
  t.inherits<Graphic>()
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("richText", &Text::richText)
      .field("wrap", &Text::wrap)
      .field("lineSpacing", &Text::lineSpacing);
}

ELF_REGISTER(Text)

}  // namespace elf
