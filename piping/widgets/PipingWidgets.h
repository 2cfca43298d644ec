#pragma once
// The piping windows behind the model's and the main window's seams: the Piping tab's frame
// and the piping dialogs a node opens. Called once at start-up, before the main window.
void InstallPipingWidgets();
