#pragma once
// The system's font configuration, loaded ahead of the first text.
//
// The first widget that measures a text makes Qt fill its font database, and that first
// loads the system's font configuration: every configuration file parsed, the font caches
// mapped, several milliseconds on the main thread before a window with any text can paint.
// CTFontWarmUp loads the configuration on a worker thread of its own, started before the
// application object is made, so that both run side by side and Qt's font database then
// finds the configuration loaded.
//
// The font configuration library is thread-safe: a thread that initializes it while another
// one does loads a configuration of its own and drops it again when the other one was first,
// so nothing breaks, but the work is done twice. Waiting before the first text is measured
// (BeforeFirstText()) keeps it to once, and the work before that point (the application
// object, the window's menus and tool bar) runs beside the worker.

#include <thread>

class CTFontWarmUp {
public:
  // Starts the worker (without a thread, Qt loads the configuration itself when it needs it).
  // The object is the process's running warm-up until it has been waited for.
  CTFontWarmUp();
  // Waits for the worker.
  ~CTFontWarmUp();
  CTFontWarmUp(const CTFontWarmUp&) = delete;
  CTFontWarmUp& operator=(const CTFontWarmUp&) = delete;

  // Blocks until the configuration has loaded and the worker has ended; later calls return at
  // once. Called on the thread that made the object, before the first text is measured and
  // before the application object goes.
  void Wait();

  // Waits for the running warm-up of the process, if there is one; does nothing otherwise.
  // Called on the thread that made the warm-up, right before the first text is measured.
  static void BeforeFirstText();

private:
  std::thread v_worker;
  static CTFontWarmUp* s_running;
};
