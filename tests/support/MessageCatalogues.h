#pragma once
// The program's message catalogues (English), registered once for the test run.

#include "base/MessageCatalogueData.h"

namespace tamber::test {

inline void EnsureMessageCatalogues() {
  static const bool s_registered = [] {
    RegisterMessageCatalogues();
    return true;
  }();
  (void)s_registered;
}

}  // namespace tamber::test
