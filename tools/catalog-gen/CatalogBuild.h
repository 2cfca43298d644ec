#pragma once
// The second stage of the catalogue generator: the resolved sources become the device
// database through the program's own object database. Every row is created as its class,
// given its values and stored with its ID in a memory engine; then its references are set,
// every object runs its checks, and the database is written as the system's database text,
// plain and compressed. Whatever the engine refuses, the checks reject or the reader would
// drop when the program loads the file is an error at the source row.

#include "tools/catalog-gen/CatalogSources.h"

#include <QByteArray>
#include <string>
#include <vector>

struct SGenBuildResult {
  std::vector<SGenError> errors;  // empty when the database is sound
  QByteArray plain;               // the database text file
  QByteArray packed;              // the same, compressed ("Bq7" and LZSS)
};

// The compression signature of the program's database files.
inline constexpr const char* kCatalogSignature = "Bq7";

// Builds the device database of a catalogue without errors of its own. Registers the
// catalogue classes; changes the memory engine's class settings (file format, compression)
// for the duration and restores them.
SGenBuildResult BuildCatalogDatabase(const SGenCatalog& catalog);
