#pragma once
// Reading the readable sources of the catalogue: CSV tables and INI parameter files, with
// the line and column of every cell so that each error can point at its place.

#include <string>
#include <string_view>
#include <vector>

struct SSourcePos {
  std::string file;  // as shown in messages: relative to the catalogue folder
  int line = 0;      // 1-based; 0 when the problem concerns the whole file
  int column = 0;    // 1-based; 0 when the problem concerns the whole line

  std::string ToString() const;
};

struct SGenError {
  SSourcePos pos;
  std::string message;

  std::string ToString() const { return pos.ToString() + ": " + message; }
};

struct SCsvCell {
  std::string text;
  int column = 0;
  bool quoted = false;
};

struct SCsvLine {
  int line = 0;
  std::vector<SCsvCell> cells;
};

// RFC 4180 fields separated by commas, quoted with double quotes ("" inside a quoted
// field is one quote; a quoted field may span lines). Unquoted fields are trimmed of
// blanks and tabs so that columns may be aligned. Blank lines and lines whose first
// non-blank character is '#' are skipped. A UTF-8 byte-order mark is ignored.
// The first line returned is the header.
std::vector<SCsvLine> ParseCsv(std::string_view text, const std::string& file,
                               std::vector<SGenError>& errors);

struct SIniEntry {
  std::string key;
  std::string value;
  int line = 0;
  int valueColumn = 0;
};

struct SIniSection {
  std::string name;
  int line = 0;
  std::vector<SIniEntry> entries;

  const SIniEntry* Find(std::string_view key) const;
};

// "[name]" starts a section, "key = value" adds an entry; ';' or '#' starts a comment
// (at the start of a line or after a blank). Keys are case-sensitive.
std::vector<SIniSection> ParseIni(std::string_view text, const std::string& file,
                                  std::vector<SGenError>& errors);

// Numbers are always written with '.' as decimal separator, whatever the locale.
bool ParseDouble(std::string_view s, double& out);
bool ParseInt64(std::string_view s, long long& out);
std::string FormatDouble(double v);

std::string_view Trim(std::string_view s);
std::vector<std::string_view> SplitBlanks(std::string_view s);
