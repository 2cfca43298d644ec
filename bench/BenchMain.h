#pragma once
// The main of a benchmark that works on projects: everything the database writes into the
// settings stays in a temporary folder, windows use the offscreen platform, the application
// object is App (QGuiApplication or QApplication) and the diagram options take their defaults.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "project/DiagramOptions.h"

template <class App>
int RunProjectBenchmarks(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  App app(argc, argv);
  CTDiagramOptions::SetDefaultValues();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
