#include "base/widgets/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

CTFontWarmUp* CTFontWarmUp::s_running = nullptr;

CTFontWarmUp::CTFontWarmUp() {
  try {
    // Loads the default configuration and its fonts once for the process; Qt's own call finds
    // it loaded and returns at once.
    v_worker = std::thread([] { FcInit(); });
    s_running = this;
  } catch (const std::system_error&) {
    // No thread to be had: the configuration loads when the first text needs it.
  }
}

CTFontWarmUp::~CTFontWarmUp() { Wait(); }

void CTFontWarmUp::Wait() {
  if (v_worker.joinable()) v_worker.join();
  if (s_running == this) s_running = nullptr;
}

void CTFontWarmUp::BeforeFirstText() {
  if (s_running) s_running->Wait();
}
