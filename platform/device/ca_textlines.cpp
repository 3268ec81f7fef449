// Characters into words and lines, as a reader takes them.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/ca_textdevice.h"

namespace {

// Of a line's size: how far off its baseline a character may sit, how far
// back it may step, and the gap that parts words.
constexpr double kBaselineSlack = 1.0 / 3;
// Measured back from the line's end: at size 12 a character may start up to 6 units before the end
// and still follow on.
constexpr double kStepBack = 0.5;
// At size 12 a gap of more than 4 units starts a new word.
constexpr double kWordGap = 1.0 / 3;

// A line while it is being gathered. chars holds indexes into the caller's array, so that array
// must not be reordered until the final copy. The direction and offset come from the first
// character and stay fixed; start, end and size grow.
struct Line {
  std::vector<std::size_t> chars;
  double dirX = 1;
  double dirY = 0;
  double offset = 0;  // the baseline's distance across its direction
  double start = 0;   // along the direction
  double end = 0;
  double size = 0;
  std::size_t order = 0;  // of its first character

  // For a unit direction this allows a tilt of about 2.5 degrees. Text running right to left has
  // dirX near -1 and does not count as horizontal.
  bool Horizontal() const { return dirX > 0.999; }
};

// The dot product gives the position along the direction and the cross product the distance from
// it: for direction (1, 0) they are simply x and y.
double Along(const CA_TextChar& ch, double dirX, double dirY) { return ch.x * dirX + ch.y * dirY; }
double Across(const CA_TextChar& ch, double dirX, double dirY) {
  return ch.y * dirX - ch.x * dirY;
}

// Sets a limit on stepping back but none on the gap ahead, so a far column on the same baseline
// still belongs to the line. For size 12 and a line ending at 100 on baseline 50, a character fits
// from x 94 onwards with y between 46 and 54.
bool Fits(const Line& line, const CA_TextChar& ch) {
  if (ch.dirX * line.dirX + ch.dirY * line.dirY < 0.999) return false;
  const double size = std::max(line.size, double(ch.size));
  if (std::fabs(Across(ch, line.dirX, line.dirY) - line.offset) > kBaselineSlack * size) {
    return false;
  }
  return Along(ch, line.dirX, line.dirY) >= line.end - kStepBack * size;
}

// The offset is taken once, from the first character, so small shifts cannot add up and let a line
// wander off its baseline.
void Extend(Line& line, const CA_TextChar& ch, std::size_t index) {
  const double along = Along(ch, line.dirX, line.dirY);
  if (line.chars.empty()) {
    line.offset = Across(ch, line.dirX, line.dirY);
    line.start = along;
    line.end = along;
    line.order = index;
  }
  line.chars.push_back(index);
  line.start = std::min(line.start, along);
  line.end = std::max(line.end, along + ch.advance);
  line.size = std::max(line.size, double(ch.size));
}

}  // namespace

// Reorders chars into reading order and returns lines whose first and count refer to that new
// order. Characters are first chained in drawing order, then whole pieces are sorted and joined,
// and words are cut last.
std::vector<CA_TextLine> CA_GroupTextLines(std::vector<CA_TextChar>& chars) {
  std::vector<Line> lines;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const CA_TextChar& ch = chars[i];
    if (lines.empty() || !Fits(lines.back(), ch)) {
      Line line;
      line.dirX = ch.dirX;
      line.dirY = ch.dirY;
      lines.push_back(line);
    }
    Extend(lines.back(), ch, i);
  }

  // Horizontal lines by baseline; those of one baseline left to right, joined
  // unless they overlap (text drawn over text stays apart).
  std::vector<Line> across;
  std::vector<Line> others;
  for (Line& line : lines) (line.Horizontal() ? across : others).push_back(std::move(line));
  std::stable_sort(across.begin(), across.end(),
                   [](const Line& a, const Line& b) { return a.offset < b.offset; });
  std::vector<Line> ordered;
  // Each piece is compared with the first of its run, not with its neighbour, so baselines cannot
  // chain: at size 12, offsets 100 and 103 share a run, while 105 starts the next.
  for (std::size_t begin = 0; begin < across.size();) {
    std::size_t end = begin + 1;
    while (end < across.size() &&
           across[end].offset - across[begin].offset <=
               kBaselineSlack * std::max(across[begin].size, across[end].size)) {
      ++end;
    }
    std::stable_sort(across.begin() + begin, across.begin() + end,
                     [](const Line& a, const Line& b) { return a.start < b.start; });
    ordered.push_back(std::move(across[begin]));
    for (std::size_t i = begin + 1; i < end; ++i) {
      Line& last = ordered.back();
      Line& next = across[i];
      // The smaller size sets the allowed overlap here, so a large heading does not swallow small
      // text drawn across it.
      if (next.start >= last.end - kStepBack * std::min(last.size, next.size)) {
        last.chars.insert(last.chars.end(), next.chars.begin(), next.chars.end());
        last.end = std::max(last.end, next.end);
        last.size = std::max(last.size, next.size);
      } else {
        ordered.push_back(std::move(next));
      }
    }
    begin = end;
  }
  // Lines in other directions follow all horizontal ones, in the order they were drawn.
  for (Line& line : others) ordered.push_back(std::move(line));

  std::vector<CA_TextChar> result;
  result.reserve(chars.size());
  std::vector<CA_TextLine> grouped;
  for (Line& line : ordered) {
    // A character may have stepped back within its line, so positions are sorted again; equal ones
    // keep their drawing order.
    std::stable_sort(line.chars.begin(), line.chars.end(), [&](std::size_t a, std::size_t b) {
      return Along(chars[a], line.dirX, line.dirY) < Along(chars[b], line.dirX, line.dirY);
    });
    CA_TextLine out;
    out.first = result.size();
    double wordEnd = 0;
    for (std::size_t index : line.chars) {
      const CA_TextChar& ch = chars[index];
      const double along = Along(ch, line.dirX, line.dirY);
      const std::size_t position = result.size();
      result.push_back(ch);
      // An undrawn character keeps its place in the array but joins no word. It also splits words:
      // with "a" at 0 and an undrawn one at 1, a "b" at 2 no longer follows on from the first
      // word.
      if (!ch.drawn) continue;
      CA_TextWord* word = out.words.empty() ? nullptr : &out.words.back();
      if (!word || word->first + word->count != position ||
          along - wordEnd > kWordGap * std::max(double(ch.size), 1e-6)) {
        CA_TextWord fresh;
        fresh.first = position;
        fresh.box = ch.box;
        out.words.push_back(fresh);
        word = &out.words.back();
      }
      ++word->count;
      word->box.Union(ch.box);
      // If the union still comes out empty, the word takes this character's own box.
      if (word->box.IsRectEmpty()) word->box = ch.box;
      wordEnd = along + ch.advance;
    }
    out.count = result.size() - out.first;
    for (const CA_TextWord& word : out.words) {
      if (out.box.IsRectNull()) out.box = word.box;
      out.box.Union(word.box);
    }
    grouped.push_back(std::move(out));
  }
  chars = std::move(result);
  return grouped;
}

// Only characters inside words are written, so undrawn ones drop out. Words are parted by one
// space, and each line that has words ends in a newline, the last included.
CCA_String CA_TextOfLines(const std::vector<CA_TextChar>& chars,
                          const std::vector<CA_TextLine>& lines) {
  std::vector<CA_WCHAR> units;
  for (const CA_TextLine& line : lines) {
    bool firstWord = true;
    for (const CA_TextWord& word : line.words) {
      if (!firstWord) units.push_back(u' ');
      firstWord = false;
      for (std::size_t i = word.first; i < word.first + word.count && i < chars.size(); ++i) {
        const CCA_WString& text = chars[i].text;
        units.insert(units.end(), text.GetBuffer(), text.GetBuffer() + text.GetLength());
      }
    }
    if (!line.words.empty()) units.push_back(u'\n');
  }
  return CCA_WString(units.data(), static_cast<int>(units.size())).ToUTF8();
}

// Touching edges count as inside. The test is a negated "overlaps", so a box with a NaN edge is
// removed. Erasing shifts positions, so this belongs before CA_GroupTextLines, whose lines refer
// to them.
void CA_KeepTextWithin(std::vector<CA_TextChar>& chars, const CCA_GRect& area) {
  chars.erase(std::remove_if(chars.begin(), chars.end(),
                             [&area](const CA_TextChar& ch) {
                               return !(ch.box.right >= area.left && ch.box.left <= area.right &&
                                        ch.box.bottom >= area.top && ch.box.top <= area.bottom);
                             }),
              chars.end());
}
