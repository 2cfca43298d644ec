// tamber-catalog-gen: reads the readable sources of the device catalogue, expands the
// capacity parameter files, assigns IDs and resolves every reference; fails with the
// file, line and column of each problem.
//
//   tamber-catalog-gen --check DIR [--out FILE]   one line per table: name and row count
//   tamber-catalog-gen --dump DIR [--out FILE] [--table Tbl_X]
//                                                 every row: table, ID and field=value

#include "tools/catalog-gen/CatalogSources.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: tamber-catalog-gen (--check | --dump) DIR [--out FILE] [--table Tbl_X]\n";
    return 2;
}

void Dump(std::ostream &out, const SGenTable &t)
{
    for (const SGenRow &r : t.rows) {
        out << t.name << ' ' << r.id;
        for (std::size_t i = 1; i < t.plan->fields.size(); ++i)
            out << ' ' << t.plan->fields[i].name << '=' << FormatGenValue(t.plan->fields[i], r.values[i]);
        out << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::string mode, dir, outFile, table;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--check" || a == "--dump") && mode.empty() && i + 1 < argc) {
            mode = a;
            dir = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            outFile = argv[++i];
        } else if (a == "--table" && i + 1 < argc) {
            table = argv[++i];
        } else {
            return Usage();
        }
    }
    if (mode.empty())
        return Usage();

    const SGenResult result = LoadCatalogSources(dir);
    if (!result.errors.empty()) {
        for (const SGenError &e : result.errors)
            std::cerr << e.ToString() << '\n';
        std::cerr << result.errors.size() << (result.errors.size() == 1 ? " problem" : " problems")
                  << " in the catalogue sources of " << dir << '\n';
        return 1;
    }

    std::ofstream file;
    if (!outFile.empty()) {
        file.open(outFile, std::ios::binary | std::ios::trunc);
        if (!file) {
            std::cerr << outFile << ": cannot be written\n";
            return 1;
        }
    }
    std::ostream &out = outFile.empty() ? std::cout : file;
    if (!table.empty() && !result.catalog.TableByName(table)) {
        std::cerr << table << " is not a concrete table of the device database\n";
        return 1;
    }
    for (const SGenTable &t : result.catalog.tables) {
        if (!table.empty() && t.name != table)
            continue;
        if (mode == "--check")
            out << t.name << ' ' << t.rows.size() << '\n';
        else
            Dump(out, t);
    }
    out.flush();
    return out ? 0 : 1;
}
