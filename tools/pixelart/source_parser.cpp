/*
 * Reads the line-based sheet source into a SheetSource. The parser is a small state machine: run
 * sends a line to gridLine while a drawn frame is open, to legendLine inside a legend block, and
 * otherwise to statement, which enters those two states. After an error it reads on, so later
 * lines are still checked. A derived frame is stored as its operation and arguments, with its grid
 * left empty for a later step.
 */
#include <charconv>
#include <sstream>

#include "pixelart/pixelart.h"

namespace elf::pixelart {
namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// from_chars stops at the first character it cannot use, so the end test is what rejects "16px".
// By then v already holds 16, so callers must not rely on v after a false result.
template <typename T>
bool number(const std::string& s, T& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

std::string trimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

// The cast matters because isalnum is undefined for negative char values.
bool validName(const std::string& n) {
  if (n.empty()) return false;
  for (char c : n)
    if (!(isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

class Parser {
 public:
  Parser(const std::string& file, const Palette& palette, SheetSource& out, Diagnostics& diag)
      : file_(file), palette_(palette), out_(out), diag_(diag) {
    out_.file = file;
    // Copied first, so the file's own legend entries add to the defaults or replace them.
    out_.legend = palette.legend;
  }

  void run(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
      ++line_;
      // Also drops the '\r' of Windows line ends, and keeps trailing blanks from counting towards
      // a row's width.
      std::string l = trimRight(raw);
      // Tested before comments and blank lines, so inside a drawing '#' is a pixel and a blank
      // line is a row.
      if (grid_) {
        gridLine(l);
      } else if (inLegend_) {
        legendLine(l);
      } else if (!l.empty() && l.find_first_not_of(" \t") != std::string::npos &&
                 l[l.find_first_not_of(" \t")] != '#') {
        statement(words(l));
      }
    }
    // The unfinished frame is never added to the frame list.
    if (grid_) error(grid_->line, "frame '" + grid_->name + "' has no 'end'");
    if (inLegend_) error(line_, "legend has no 'end'");
  }

 private:
  void error(int line, const std::string& m) { diag_.error(file_, line, m); }

  // Needs at least one word; run passes only lines with a visible character.
  void statement(const std::vector<std::string>& w) {
    const std::string& k = w[0];
    // The settings do their work inside the conditions, where number stores the value, hence the
    // empty bodies. A value out of range, such as "ppu 0", falls through to the final error.
    if (k == "ppu" && w.size() == 2 && number(w[1], out_.pixelsPerUnit) && out_.pixelsPerUnit > 0) {
    } else if (k == "pivot" && w.size() == 3 && number(w[1], out_.pivot.x) && number(w[2], out_.pivot.y)) {
    } else if (k == "width" && w.size() == 2 && number(w[1], out_.maxWidth) && out_.maxWidth > 0) {
    } else if (k == "padding" && w.size() == 2 && number(w[1], out_.padding) && out_.padding >= 0) {
    } else if (k == "legend" && w.size() == 1) {
      inLegend_ = true;
    } else if (k == "use" && w.size() == 2 && validName(w[1])) {
      out_.uses.push_back({w[1], line_});
    } else if (k == "row" && w.size() == 1) {
      rowBreak_ = true;
    } else if (k == "frame") {
      frame(w);
    } else {
      error(line_, "cannot read '" + joined(w) + "'");
    }
  }

  static std::string joined(const std::vector<std::string>& w) {
    std::string s;
    for (const auto& x : w) s += (s.empty() ? "" : " ") + x;
    return s;
  }

  void legendLine(const std::string& l) {
    auto w = words(l);
    if (w.empty() || w[0][0] == '#') return;
    if (w.size() == 1 && w[0] == "end") {
      inLegend_ = false;
    } else if (w.size() != 2 || w[0].size() != 1 || w[0][0] == kTransparent) {
      error(line_, "legend entries are 'C colour_name' with C one character other than '.'");
    } else if (!palette_.colors.count(w[1])) {
      error(line_, "legend '" + w[0] + "' names unknown colour '" + w[1] + "'");
    } else {
      out_.legend[w[0][0]] = w[1];
    }
  }

  void frame(const std::vector<std::string>& w) {
    Frame f;
    f.line = line_;
    f.rowBreakBefore = rowBreak_;
    // Cleared before the name check, so a frame with a bad name still uses up the "row".
    rowBreak_ = false;
    if (w.size() < 2 || !validName(w[1])) {
      error(line_, "frame needs a name of letters, digits, '_' or '-'");
      return;
    }
    f.name = w[1];
    size_t i = 2;
    // Options run up to "=". In "frame b pivot 0.5 0 = op a" the pivot skips its two numbers and
    // the loop stops at i = 5, so the operation is w[6] and its arguments start at w[7].
    for (; i < w.size() && w[i] != "="; ++i) {
      Pivot p;
      if (w[i] == "hidden") {
        f.hidden = true;
      } else if (w[i] == "pivot" && i + 2 < w.size() && number(w[i + 1], p.x) && number(w[i + 2], p.y)) {
        f.pivot = p;
        i += 2;
      } else {
        error(line_, "frame '" + f.name + "': cannot read option '" + w[i] + "'");
      }
    }
    if (i < w.size()) {
      if (i + 1 >= w.size()) {
        error(line_, "frame '" + f.name + "': '=' needs an operation");
        return;
      }
      f.derived = Derivation{w[i + 1], std::vector<std::string>(w.begin() + i + 2, w.end())};
      out_.frames.push_back(std::move(f));
    } else {
      // Held open until "end" adds it to the list. No other statement is read before then, so the
      // frames keep their source order.
      grid_ = std::move(f);
    }
  }

  void gridLine(const std::string& l) {
    if (l == "end") {
      if (grid_->grid.h == 0) error(grid_->line, "frame '" + grid_->name + "' is empty");
      out_.frames.push_back(std::move(*grid_));
      grid_.reset();
      return;
    }
    Grid& g = grid_->grid;
    if (g.h == 0) g.w = int(l.size());
    if (int(l.size()) != g.w) {
      error(line_, "frame '" + grid_->name + "': row is " + std::to_string(l.size()) + " wide, the first row is " +
                       std::to_string(g.w));
    }
    std::string row = l;
    // A row of the wrong width is reported, then cut or filled with transparent cells, so cells
    // stays w * h long as Grid::at needs.
    row.resize(size_t(g.w), kTransparent);
    g.cells.insert(g.cells.end(), row.begin(), row.end());
    ++g.h;
  }

  // These are references, so the constructor's arguments must outlive the parser.
  const std::string& file_;
  const Palette& palette_;
  SheetSource& out_;
  Diagnostics& diag_;
  int line_ = 0;
  bool inLegend_ = false;
  bool rowBreak_ = false;
  std::optional<Frame> grid_;
};

}  // namespace

bool parseSource(const std::string& text, const std::string& file, const Palette& palette, SheetSource& out,
                 Diagnostics& diag) {
  const size_t before = diag.errors.size();
  Parser(file, palette, out, diag).run(text);
  return diag.errors.size() == before;
}

}  // namespace elf::pixelart
