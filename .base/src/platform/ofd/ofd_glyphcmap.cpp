/*
 * Rebuilds a single sfnt font file with a character map that reaches glyphs by index.
 * OFD_MakeGlyphIndexedFont checks the table directory, copies the tables except the old cmap, adds
 * the one from GlyphCmap and writes a new directory with fresh offsets and checksums. Numbers are
 * big-endian throughout, as sfnt requires.
 */
#include "ofd/ofd_glyphcmap.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The read helpers do no bounds checks; callers must make sure that the bytes exist.
uint32_t Read32(const std::vector<unsigned char>& b, std::size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
uint16_t Read16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}
void Put16(std::vector<unsigned char>& b, uint16_t v) {
  b.push_back(static_cast<unsigned char>(v >> 8));
  b.push_back(static_cast<unsigned char>(v));
}
void Put32(std::vector<unsigned char>& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v >> 16));
  Put16(b, static_cast<uint16_t>(v));
}

struct Table {
  uint32_t tag;
  std::vector<unsigned char> data;
};

// Needs at least one glyph, since a count of 0 would put the last code below the first. 300 glyphs
// cover 0xE000 to 0xE12B.
std::vector<unsigned char> GlyphCmap(unsigned glyphCount) {
  unsigned count = glyphCount < OFD_GLYPH_CODE_COUNT ? glyphCount : OFD_GLYPH_CODE_COUNT;
  const uint16_t first = static_cast<uint16_t>(OFD_GLYPH_CODE_BASE);
  const uint16_t last = static_cast<uint16_t>(OFD_GLYPH_CODE_BASE + count - 1);
  std::vector<unsigned char> t;
  Put16(t, 0);   // version
  Put16(t, 1);   // one encoding record
  Put16(t, 3);   // Windows
  Put16(t, 1);   // Unicode BMP
  Put32(t, 12);  // subtable offset
  // Format 4 with two segments: the glyph range by delta, and the end mark.
  Put16(t, 4);
  // 16 bytes of fixed fields, including the pad, plus four 2-byte values for each of two segments:
  // 32.
  Put16(t, 16 + 2 * 8);  // length
  Put16(t, 0);           // language
  Put16(t, 4);           // segCountX2
  Put16(t, 4);           // searchRange
  Put16(t, 1);           // entrySelector
  Put16(t, 0);           // rangeShift
  Put16(t, last);
  Put16(t, 0xFFFF);
  Put16(t, 0);  // reservedPad
  Put16(t, first);
  Put16(t, 0xFFFF);
  // The sum is taken modulo 65536: 0xE005 + 0x2000 leaves glyph 5.
  Put16(t, static_cast<uint16_t>(0x10000 - OFD_GLYPH_CODE_BASE));  // idDelta: code -> glyph
  // The end segment's delta of 1 maps 0xFFFF to glyph 0, the missing glyph.
  Put16(t, 1);
  Put16(t, 0);  // idRangeOffset
  Put16(t, 0);
  return t;
}

// Sums big-endian 32-bit words with wraparound. A short last word is filled with zeros, matching
// the padding written after each table.
uint32_t Checksum(const std::vector<unsigned char>& data) {
  uint32_t sum = 0;
  for (std::size_t i = 0; i < data.size(); i += 4) {
    uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < data.size() ? data[i + k] : 0);
    sum += word;
  }
  return sum;
}

}  // namespace

bool OFD_MakeGlyphIndexedFont(const std::vector<unsigned char>& font,
                              std::vector<unsigned char>& out) {
  if (font.size() < 12) return false;
  uint32_t version = Read32(font, 0);
  if (version != 0x00010000u && version != 0x4F54544Fu /* OTTO */ && version != 0x74727565u) {
    return false;
  }
  unsigned numTables = Read16(font, 4);
  // The directory must fit before any record is read: 10 tables need 12 + 160 bytes.
  if (numTables == 0 || 12 + std::size_t(numTables) * 16 > font.size()) return false;
  std::vector<Table> tables;
  unsigned glyphCount = 0;
  for (unsigned i = 0; i < numTables; ++i) {
    std::size_t record = 12 + std::size_t(i) * 16;
    uint32_t tag = Read32(font, record);
    // Held in 64 bits so that offset + length cannot wrap around and slip past the size check.
    uint64_t offset = Read32(font, record + 8);
    uint64_t length = Read32(font, record + 12);
    if (offset + length > font.size()) return false;
    // The glyph count occupies bytes 4 and 5 of maxp, hence the minimum length of 6.
    if (tag == 0x6D617870u /* maxp */ && length >= 6) glyphCount = Read16(font, offset + 4);
    if (tag == 0x636D6170u /* cmap */) continue;
    Table table;
    table.tag = tag;
    table.data.assign(font.begin() + static_cast<std::ptrdiff_t>(offset),
                      font.begin() + static_cast<std::ptrdiff_t>(offset + length));
    tables.push_back(std::move(table));
  }
  if (glyphCount == 0) return false;
  Table cmap;
  cmap.tag = 0x636D6170u;
  cmap.data = GlyphCmap(glyphCount);
  // The directory is kept sorted by tag, as readers may search it.
  std::size_t at = 0;
  while (at < tables.size() && tables[at].tag < cmap.tag) ++at;
  // The other tables keep their input order, so the result is sorted only if the input was.
  tables.insert(tables.begin() + static_cast<std::ptrdiff_t>(at), std::move(cmap));

  std::vector<unsigned char> file;
  uint16_t count = static_cast<uint16_t>(tables.size());
  uint16_t power = 1;
  uint16_t selector = 0;
  // Finds the largest power of two within the count, for the directory's search fields. 10 tables
  // give power 8, selector 3, search range 128 and range shift 32.
  while (power * 2 <= count) {
    power = static_cast<uint16_t>(power * 2);
    ++selector;
  }
  Put32(file, version);
  Put16(file, count);
  Put16(file, static_cast<uint16_t>(power * 16));
  Put16(file, selector);
  Put16(file, static_cast<uint16_t>(count * 16 - power * 16));
  uint32_t offset = 12 + uint32_t(count) * 16;
  for (const Table& table : tables) {
    Put32(file, table.tag);
    Put32(file, Checksum(table.data));
    Put32(file, offset);
    Put32(file, static_cast<uint32_t>(table.data.size()));
    // Offsets advance by the padded length while the directory stores the true one: a table of 5
    // bytes takes 8. The second loop must pad the same way.
    offset += static_cast<uint32_t>((table.data.size() + 3) & ~std::size_t(3));
  }
  for (const Table& table : tables) {
    file.insert(file.end(), table.data.begin(), table.data.end());
    while (file.size() % 4) file.push_back(0);
  }
  // Swapped in only when complete, so a false return leaves `out` untouched.
  out.swap(file);
  return true;
}
