#pragma once
// The updater's work:
//   tamber-updater TITLE FD BUILD EXE
// verifies BUILD against BUILD + ".sig" with the key, writes one ready byte to standard
// output, waits for end of file on FD (the program has ended), writes the build beside EXE
// (same mode), syncs it, renames it over EXE and starts EXE. On any failure EXE stays as it
// was. Exit codes: 0 done, 1 refused (no ready byte), 2 wrong arguments, 3 failed after the
// ready byte.

#include "online/BuildSignature.h"

int RunUpdater(int argc, char** argv, const BuildSignature::PublicKey& key);
