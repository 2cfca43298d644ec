/*
 * Turns CSV and INI text into records that keep the place each value came from, and converts
 * between text and numbers. Both parsers walk the text once, counting lines as they go, and append
 * what they find wrong to the caller's error list without clearing it. They still return the
 * records they could read, so a returned result says nothing about success: the error list does.
 * Values stay text in the records; turning them into numbers is a separate step that reports
 * failure by its return value and has no position to give.
 */
#include "tools/catalog-gen/SourceText.h"

#include <charconv>
#include <system_error>

std::string SSourcePos::ToString() const {
  std::string s = file;
  if (line > 0) {
    s += ":" + std::to_string(line);
    if (column > 0) s += ":" + std::to_string(column);
  }
  return s;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Commas count as blanks and runs of separators collapse, so "1, 2,,3" gives three parts and never
// an empty one. The parts are views into s, whose characters must outlive them.
std::vector<std::string_view> SplitBlanks(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == ',')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != ',') ++i;
    if (i > start) parts.push_back(s.substr(start, i - start));
  }
  return parts;
}

bool ParseDouble(std::string_view s, double& out) {
  s = Trim(s);
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [p, ec] =
      std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
  // The whole text must be consumed: "12 kW" returns false. By then out already holds 12, so it
  // must not be used after a failure.
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseInt64(std::string_view s, long long& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

std::string FormatDouble(double v) {
  char buf[64];
  const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("nan");
}

std::vector<SCsvLine> ParseCsv(std::string_view text, const std::string& file,
                               std::vector<SGenError>& errors) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<SCsvLine> lines;
  std::size_t i = 0;
  int lineNo = 1;
  std::size_t lineStart = 0;
  while (i < text.size()) {
    // Skip blank and comment lines.
    std::size_t j = i;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r')) ++j;
    // Blanks after the last line break must not become a record with one empty cell.
    if (j >= text.size()) break;
    if (text[j] == '\n' || text[j] == '#') {
      while (j < text.size() && text[j] != '\n') ++j;
      i = j + 1;
      ++lineNo;
      lineStart = i;
      continue;
    }
    SCsvLine line;
    line.line = lineNo;
    bool endOfRecord = false;
    // i still stands at the line start, not at j, so columns include the indentation. A comma
    // always leads to another pass, even at the end of the text: "a,b," gives three cells, the
    // last one empty.
    while (!endOfRecord) {
      SCsvCell cell;
      // Leading blanks of the field.
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
      cell.column = static_cast<int>(i - lineStart) + 1;
      if (i < text.size() && text[i] == '"') {
        cell.quoted = true;
        // Line breaks inside the field move lineNo on; an unclosed quote is reported where it
        // opened.
        const int openLine = lineNo;
        const int openColumn = cell.column;
        ++i;
        bool closed = false;
        while (i < text.size()) {
          const char c = text[i];
          if (c == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              cell.text += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          if (c == '\n') {
            ++lineNo;
            lineStart = i + 1;
          }
          // Dropping the carriage return makes a CRLF inside a quoted field a plain line feed.
          if (c != '\r') cell.text += c;
          ++i;
        }
        if (!closed) {
          errors.push_back({{file, openLine, openColumn}, "quoted field is not closed"});
          // The rest of the text has been swallowed by the open field, so the unfinished record is
          // dropped and only earlier ones are returned.
          return lines;
        }
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
        if (i < text.size() && text[i] != ',' && text[i] != '\n') {
          // The cell keeps its quoted text and reading resumes at the next comma or line end, so
          // later errors are found too.
          errors.push_back({{file, lineNo, static_cast<int>(i - lineStart) + 1},
                            "unexpected text after a quoted field"});
          while (i < text.size() && text[i] != ',' && text[i] != '\n') ++i;
        }
      } else {
        const std::size_t start = i;
        while (i < text.size() && text[i] != ',' && text[i] != '\n') ++i;
        cell.text = std::string(Trim(text.substr(start, i - start)));
      }
      line.cells.push_back(std::move(cell));
      if (i >= text.size()) {
        endOfRecord = true;
      } else if (text[i] == ',') {
        ++i;
      } else {  // '\n'
        ++i;
        ++lineNo;
        lineStart = i;
        endOfRecord = true;
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The first of several equal keys wins, since ParseIni keeps duplicates. The pointer is valid only
// while entries is unchanged.
const SIniEntry* SIniSection::Find(std::string_view key) const {
  for (const SIniEntry& e : entries)
    if (e.key == key) return &e;
  return nullptr;
}

std::vector<SIniSection> ParseIni(std::string_view text, const std::string& file,
                                  std::vector<SGenError>& errors) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<SIniSection> sections;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::string_view raw =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    ++lineNo;
    // One past the end stops the loop, which runs while pos <= size so that a last line without a
    // line break is read.
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    // Cut a comment: ';' or '#' at the start or after a blank.
    std::size_t cut = raw.size();
    // A mark inside a word stays: "a#b" is kept whole, "a #b" is cut to "a".
    for (std::size_t k = 0; k < raw.size(); ++k)
      if ((raw[k] == ';' || raw[k] == '#') && (k == 0 || raw[k - 1] == ' ' || raw[k - 1] == '\t')) {
        cut = k;
        break;
      }
    const std::string_view body = raw.substr(0, cut);
    const std::string_view line = Trim(body);
    if (line.empty()) continue;
    const int firstColumn = static_cast<int>(body.find(line.front())) + 1;
    if (line.front() == '[') {
      if (line.back() != ']') {
        errors.push_back({{file, lineNo, firstColumn}, "section header without ']'"});
        continue;
      }
      // A lone "[" was rejected above, so the line has at least two characters and size() - 2
      // cannot wrap.
      sections.push_back({std::string(Trim(line.substr(1, line.size() - 2))), lineNo, {}});
      continue;
    }
    // The first '=' splits the line, so "a=b=c" has the value "b=c".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      errors.push_back({{file, lineNo, firstColumn}, "expected \"key = value\""});
      continue;
    }
    if (sections.empty()) {
      errors.push_back({{file, lineNo, firstColumn}, "entry outside any section"});
      continue;
    }
    const std::string_view value = Trim(line.substr(eq + 1));
    // Searching from the '=' keeps a key with the same text from matching: in "x = x" the value is
    // at column 5. An empty value gets 0, which stands for the whole line.
    const int valueColumn =
        value.empty()
            ? 0
            : static_cast<int>(body.find(value, static_cast<std::size_t>(firstColumn - 1) + eq)) +
                  1;
    sections.back().entries.push_back(
        {std::string(Trim(line.substr(0, eq))), std::string(value), lineNo, valueColumn});
  }
  return sections;
}
