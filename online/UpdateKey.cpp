#include "online/UpdateKey.h"

#include <optional>

#ifndef TAMBER_UPDATE_PUBLIC_KEY
#error "the build sets TAMBER_UPDATE_PUBLIC_KEY"
#endif

namespace {
std::optional<BuildSignature::PublicKey> g_testKey;
}

const BuildSignature::PublicKey& CTUpdateKey::BuiltIn() {
  static const BuildSignature::PublicKey key = [] {
    BuildSignature::PublicKey k{};
    // A key that does not parse stays zero, and no signature verifies against it.
    BuildSignature::ParseKey(TAMBER_UPDATE_PUBLIC_KEY, k);
    return k;
  }();
  return key;
}

const BuildSignature::PublicKey& CTUpdateKey::Current() {
  return g_testKey ? *g_testKey : BuiltIn();
}

void CTUpdateKey::InstallForTest(const BuildSignature::PublicKey* pKey) {
  if (pKey)
    g_testKey = *pKey;
  else
    g_testKey.reset();
}
