/*
 * Edits a finished PDF in place with a plain byte scan, not a parser. The scan steps over stream
 * bodies and hands each "/XObject" followed by "<<" to BlankRepeats, which keeps the first entry
 * of a name, overwrites later ones with spaces and says where to resume.
 */
#include "device/pdf_resources.h"

#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace {

bool At(const std::vector<unsigned char>& pdf, std::size_t at, const char* text) {
  const std::size_t length = std::strlen(text);
  return at + length <= pdf.size() && std::memcmp(pdf.data() + at, text, length) == 0;
}

bool IsSpace(unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Blanks repeated "/name N G R" entries of the dictionary opening at `at`
// ("<<"); returns where it ends. Any other entry stops the scan.
std::size_t BlankRepeats(std::vector<unsigned char>& pdf, std::size_t at) {
  // Starts empty for each dictionary, since different pages may use the same name.
  std::set<std::string> seen;
  std::size_t i = at + 2;
  for (;;) {
    while (i < pdf.size() && IsSpace(pdf[i])) ++i;
    if (i >= pdf.size() || pdf[i] != '/') return i;
    const std::size_t start = i++;
    while (i < pdf.size() && !IsSpace(pdf[i]) && pdf[i] != '/' && pdf[i] != '<' && pdf[i] != '>') {
      ++i;
    }
    const std::string key(pdf.begin() + long(start), pdf.begin() + long(i));
    // The value: object number, generation, R.
    std::size_t j = i;
    for (int part = 0; part < 2; ++part) {
      while (j < pdf.size() && IsSpace(pdf[j])) ++j;
      // A value of another form ends the scan with its entry untouched.
      if (j >= pdf.size() || !std::isdigit(pdf[j])) return i;
      while (j < pdf.size() && std::isdigit(pdf[j])) ++j;
    }
    while (j < pdf.size() && IsSpace(pdf[j])) ++j;
    if (j >= pdf.size() || pdf[j] != 'R') return i;
    ++j;
    // In "/x5 5 0 R /x5 5 0 R" the second entry's 9 bytes, from slash to R, become spaces.
    if (!seen.insert(key).second) {
      for (std::size_t k = start; k < j; ++k) pdf[k] = ' ';
    }
    i = j;
  }
}

}  // namespace

void CA_BlankRepeatedPdfResources(std::vector<unsigned char>& pdf) {
  for (std::size_t i = 0; i < pdf.size(); ++i) {
    // The byte before the word rules out the tail of "endstream".
    if (At(pdf, i, "stream") && i + 6 < pdf.size() && (pdf[i + 6] == '\n' || pdf[i + 6] == '\r') &&
        (i == 0 || IsSpace(pdf[i - 1]) || pdf[i - 1] == '>')) {
      // Skip the stream's bytes: only dictionaries are looked at.
      const unsigned char* end = nullptr;
      for (std::size_t k = i + 6; k + 9 <= pdf.size(); ++k) {
        if (std::memcmp(pdf.data() + k, "endstream", 9) == 0) {
          end = pdf.data() + k;
          break;
        }
      }
      if (!end) return;
      // Lands on the last letter of "endstream"; the loop's increment steps past it.
      i = std::size_t(end - pdf.data()) + 8;
      continue;
    }
    if (At(pdf, i, "/XObject")) {
      std::size_t j = i + 8;
      while (j < pdf.size() && IsSpace(pdf[j])) ++j;
      if (At(pdf, j, "<<")) i = BlankRepeats(pdf, j);
    }
  }
}
