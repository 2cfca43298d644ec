// The font configuration loaded on a worker at start-up: waited for before the first text,
// harmless when there is none, and never waited for once it has gone.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include "base/widgets/FontWarmUp.h"

TEST(FontWarmUp, TheFirstTextWaitsForTheRunningWarmUpOnly) {
  // None running: nothing to wait for.
  CTFontWarmUp::BeforeFirstText();

  {
    CTFontWarmUp warmUp;
    CTFontWarmUp::BeforeFirstText();
    // Loaded: the configuration is there with the system's fonts, and Qt finds them.
    FcConfig* config = FcConfigReference(nullptr);
    ASSERT_NE(config, nullptr);
    EXPECT_NE(FcConfigGetFonts(config, FcSetSystem), nullptr);
    FcConfigDestroy(config);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    warmUp.Wait();  // once more: returns at once
  }

  // A warm-up that went without being waited for before the first text is not waited for
  // afterwards (it has ended with its object).
  { const CTFontWarmUp unattended; }
  CTFontWarmUp::BeforeFirstText();

  // A second one while the first is still held: each ends on its own.
  CTFontWarmUp first;
  {
    CTFontWarmUp second;
    CTFontWarmUp::BeforeFirstText();
  }
  CTFontWarmUp::BeforeFirstText();
  first.Wait();
}
