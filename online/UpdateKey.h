#pragma once
// The public key that published builds are signed with. It is part of the deployment: the
// build option TAMBER_UPDATE_PUBLIC_KEY (64 hexadecimal digits) sets it for the program and
// its updater alike; it is never read from the user's settings or the environment.

#include "online/BuildSignature.h"

class CTUpdateKey {
public:
  // The key builds are verified with: the built-in one, unless the test suite installed its
  // own through InstallForTest.
  static const BuildSignature::PublicKey& Current();
  static const BuildSignature::PublicKey& BuiltIn();

  // The test suite signs its builds with a key pair of its own. Nothing in the program calls
  // this; an empty call goes back to the built-in key.
  static void InstallForTest(const BuildSignature::PublicKey* pKey);
};
