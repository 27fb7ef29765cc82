/*
 * Binds the saved fields of the UI graphics, base class fields first, and splits text into lines
 * using widths reported by the caller's measure function.
 */
#include "engine/ui/graphics.h"

#include <algorithm>

#include "engine/scene/field_binder.h"

namespace eng {

void Graphic::describe(FieldBinder& b) {
  b.field("color", color);
  b.field("raycast_target", raycast_target);
}

void Image::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("sprite", sprite);
  b.field("type", type);
  b.field("fill_method", fill_method);
  b.field("preserve_aspect", preserve_aspect);
  float f = fill_amount_;
  b.field("fill_amount", f);
  // A value read in goes through the setter to be clamped: 1.5 is stored as 1.
  if (b.reading()) set_fill_amount(f);
}

void Text::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("text", text);
  b.field("font_size", font_size);
  b.field("font", font);
  b.field("alignment", alignment);
  b.field("horizontal_overflow", horizontal_overflow);
  b.field("line_spacing", line_spacing);
}

std::vector<std::string> wrap_lines(const std::string& text, bool wrap, float max_width,
                                    const std::function<float(const std::string&)>& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    // The text after the final newline counts as a paragraph, so "a\n" gives "a" and an empty
    // line.
    const bool last = nl == std::string::npos;
    if (last) nl = text.size();
    const std::string para = text.substr(start, nl - start);
    start = nl + 1;
    if (!wrap || measure(para) <= max_width) {
      lines.push_back(para);
    } else {
      std::vector<std::string> words;
      for (size_t a = 0; a <= para.size();) {
        size_t sp = para.find(' ', a);
        if (sp == std::string::npos) sp = para.size();
        // Runs of spaces make no empty words, so a wrapped paragraph loses its extra spaces; one
        // that fits keeps them.
        if (sp > a) words.push_back(para.substr(a, sp - a));
        a = sp + 1;
      }
      std::string line;
      for (const std::string& w : words) {
        const std::string cand = line.empty() ? w : line + " " + w;
        // With one unit per character and max_width 5, "ab cd ef" gives "ab cd" and "ef".
        if (!line.empty() && measure(cand) > max_width) {
          lines.push_back(line);
          line = w;
        } else {
          line = cand;
        }
      }
      // Empty when an overwide paragraph holds only spaces, which then adds no line.
      if (!line.empty()) lines.push_back(line);
    }
    if (last) break;
  }
  return lines;
}

}  // namespace eng
