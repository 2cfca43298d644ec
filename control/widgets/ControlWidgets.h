#pragma once
// The control windows behind the model's and the main window's seams: the Wiring and the
// Centralized Controllers tabs' frames and the controller dialogs. Called once at start-up,
// before the main window.
void InstallControlWidgets();
