// The price-file generator.
//
//   tamber-price-gen --check DIR [--catalog CATALOG.txt]
//   tamber-price-gen --write OUT.kpz DIR [--text OUT.txt] [--catalog CATALOG.txt]
//
// --check reads and checks the sources; --write also builds the price file (compressed) and,
// with --text, its plain database text. With --catalog every entry must name an item of that
// catalogue database; --allow-shadowed accepts entries hidden by an earlier one of the same
// class, object and name (fixtures of the look-up rules). Errors go to the error output as "file:line: text"; the exit code is 1
// when there is any.

#include "tools/price-gen/PriceGen.h"
#include "db/FileIO.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <iostream>

namespace {

int Usage() {
  std::cerr
      << "usage: tamber-price-gen --check DIR [--catalog CATALOG.txt]\n"
         "       tamber-price-gen --write OUT.kpz DIR [--text OUT.txt] [--catalog CATALOG.txt]\n"
         "       (either form also takes --allow-shadowed)\n";
  return 2;
}

bool Report(const std::vector<SPriceGenError>& errors) {
  for (const SPriceGenError& e : errors)
    std::cerr << (e.where.empty() ? std::string() : e.where + ": ") << e.text << "\n";
  return errors.empty();
}

bool WriteFile(const std::string& name, const QByteArray& data) {
  QSaveFile f(QString::fromStdString(name));
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !CommitSaveFile(f)) {
    std::cerr << name << ": cannot be written\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::string mode, outFile, dir, textFile, catalog;
  SPriceGenSources src;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") {
      mode = a;
    } else if (a == "--write" && i + 1 < argc) {
      mode = a;
      outFile = argv[++i];
    } else if (a == "--text" && i + 1 < argc) {
      textFile = argv[++i];
    } else if (a == "--allow-shadowed") {
      src.allowShadowed = true;
    } else if (a == "--catalog" && i + 1 < argc) {
      catalog = argv[++i];
    } else if (!a.empty() && a[0] != '-' && dir.empty()) {
      dir = a;
    } else {
      return Usage();
    }
  }
  if (mode.empty() || dir.empty() || (mode == "--check" && !textFile.empty())) return Usage();
  if (!Report(ReadPriceSources(QString::fromStdString(dir), src))) return 1;
  if (!catalog.empty() && !Report(CheckAgainstCatalog(src, QString::fromStdString(catalog))))
    return 1;
  if (mode == "--check") return 0;
  const SPriceGenResult built = BuildPriceFile(src);
  if (!Report(built.errors)) return 1;
  if (!textFile.empty() && !WriteFile(textFile, built.plain)) return 1;
  return WriteFile(outFile, built.packed) ? 0 : 1;
}
