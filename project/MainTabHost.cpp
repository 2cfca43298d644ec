/*
 * Keeps one frame maker per tab in a table built on first use, so registering works even during
 * static initialisation.
 */
#include "project/MainTabHost.h"

#include <array>
#include <utility>

namespace {
// TabReports must stay the last tab for this count to hold.
constexpr int kTabs = IMainTabHost::TabReports + 1;
std::array<CTMainTabFrameMaker, kTabs>& Makers() {
  static std::array<CTMainTabFrameMaker, kTabs> makers;
  return makers;
}
}  // namespace

CTMainTabFrameMaker SetMainTabFrameMaker(int nTab, CTMainTabFrameMaker maker) {
  if (nTab < 0 || nTab >= kTabs) return {};
  return std::exchange(Makers()[static_cast<std::size_t>(nTab)], std::move(maker));
}

const CTMainTabFrameMaker& MainTabFrameMaker(int nTab) {
  // Static because callers receive a reference.
  static const CTMainTabFrameMaker none;
  if (nTab < 0 || nTab >= kTabs) return none;
  return Makers()[static_cast<std::size_t>(nTab)];
}
