#include "tools/tamber-updater/Updater.h"

#ifndef TAMBER_UPDATE_PUBLIC_KEY
#error "the build sets TAMBER_UPDATE_PUBLIC_KEY"
#endif

int main(int argc, char** argv) {
  BuildSignature::PublicKey key{};
  // A key that does not parse stays zero and verifies nothing.
  BuildSignature::ParseKey(TAMBER_UPDATE_PUBLIC_KEY, key);
  return RunUpdater(argc, argv, key);
}
