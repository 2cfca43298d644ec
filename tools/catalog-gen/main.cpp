// tamber-catalog-gen: reads the readable sources of the device catalogue, expands the
// capacity parameter files, assigns IDs and resolves every reference; fails with the
// file, line and column of each problem, and on values no real equipment could have
// (PlausibilityRules.h holds the ranges).
//
//   tamber-catalog-gen --check DIR [--out FILE]   one line per table: name and row count
//   tamber-catalog-gen --dump DIR [--out FILE] [--table Tbl_X]
//                                                 every row: table, ID and field=value
//   tamber-catalog-gen --figures DIR [--out FILE]  the figures the physical rules judge,
//                                                 one line each: device, quantity, value
//   tamber-catalog-gen --write OUT.txt DIR [--packed FILE]
//                                                 the device database: every row stored
//                                                 through the object database, checked,
//                                                 written as the database text (and
//                                                 compressed); fails at the row rejected

#include "tools/catalog-gen/CatalogBuild.h"
#include "tools/catalog-gen/CatalogSources.h"
#include "tools/catalog-gen/PlausibilityRules.h"
#include "db/FileIO.h"

#include <QSaveFile>

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int Usage() {
  std::cerr << "usage: tamber-catalog-gen (--check | --dump | --figures) DIR [--out FILE] [--table "
               "Tbl_X]\n"
               "       tamber-catalog-gen --write OUT.txt DIR [--packed FILE]\n";
  return 2;
}

int ReportErrors(const std::vector<SGenError>& errors, const std::string& what,
                 const std::string& dir) {
  for (const SGenError& e : errors) std::cerr << e.ToString() << '\n';
  std::cerr << errors.size() << (errors.size() == 1 ? " problem" : " problems") << " in " << what
            << " of " << dir << '\n';
  return 1;
}

// Through a temporary file and a rename: a failed build leaves the old file as it was.
bool WriteFile(const std::string& name, const QByteArray& data) {
  QSaveFile f(QString::fromStdString(name));
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
    f.cancelWriting();
    std::cerr << name << ": cannot be written\n";
    return false;
  }
  if (!CommitSaveFile(f)) {
    std::cerr << name << ": cannot be written\n";
    return false;
  }
  return true;
}

int Write(const SGenCatalog& catalog, const std::string& dir, const std::string& textFile,
          const std::string& packedFile) {
  const SGenBuildResult built = BuildCatalogDatabase(catalog);
  if (!built.errors.empty()) return ReportErrors(built.errors, "the catalogue database", dir);
  if (!WriteFile(textFile, built.plain)) return 1;
  if (!packedFile.empty() && !WriteFile(packedFile, built.packed)) return 1;
  return 0;
}

void Dump(std::ostream& out, const SGenTable& t) {
  for (const SGenRow& r : t.rows) {
    out << t.name << ' ' << r.id;
    for (std::size_t i = 1; i < t.plan->fields.size(); ++i)
      out << ' ' << t.plan->fields[i].name << '=' << FormatGenValue(t.plan->fields[i], r.values[i]);
    out << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode, dir, outFile, table, packedFile;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--check" || a == "--dump" || a == "--figures") && mode.empty() && i + 1 < argc) {
      mode = a;
      dir = argv[++i];
    } else if (a == "--write" && mode.empty() && i + 2 < argc) {
      mode = a;
      outFile = argv[++i];
      dir = argv[++i];
    } else if (a == "--packed" && i + 1 < argc) {
      packedFile = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      outFile = argv[++i];
    } else if (a == "--table" && i + 1 < argc) {
      table = argv[++i];
    } else {
      return Usage();
    }
  }
  if (mode.empty() || (!packedFile.empty() && mode != "--write") ||
      (mode == "--write" && !table.empty()))
    return Usage();

  const SGenResult result = LoadCatalogSources(dir);
  if (!result.errors.empty()) return ReportErrors(result.errors, "the catalogue sources", dir);
  // Sound data can still describe equipment that cannot exist: the check and the build
  // fail on it; the dump and the figures show such a catalogue as it is.
  if (mode == "--check" || mode == "--write") {
    const std::vector<SGenError> implausible = CheckPlausibility(result.catalog);
    if (!implausible.empty()) return ReportErrors(implausible, "the physics", dir);
  }
  if (mode == "--write") return Write(result.catalog, dir, outFile, packedFile);

  std::ofstream file;
  if (!outFile.empty()) {
    file.open(outFile, std::ios::binary | std::ios::trunc);
    if (!file) {
      std::cerr << outFile << ": cannot be written\n";
      return 1;
    }
  }
  std::ostream& out = outFile.empty() ? std::cout : file;
  if (!table.empty() && !result.catalog.TableByName(table)) {
    std::cerr << table << " is not a concrete table of the device database\n";
    return 1;
  }
  if (mode == "--figures") {
    for (const SPlausibleFigure& f : PlausibilityFigures(result.catalog))
      out << f.device << '\t' << f.quantity << '\t' << f.value << '\n';
    out.flush();
    return out ? 0 : 1;
  }
  for (const SGenTable& t : result.catalog.tables) {
    if (!table.empty() && t.name != table) continue;
    if (mode == "--check")
      out << t.name << ' ' << t.rows.size() << '\n';
    else
      Dump(out, t);
  }
  out.flush();
  return out ? 0 : 1;
}
