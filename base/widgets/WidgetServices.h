#pragma once
// The windows of the foundation put in place behind the model's seams: the real message
// boxes, the translated texts of the message form and of the units form, the owner window of
// the database's boxes and the save dialog of the glossary. Called once at start-up, after
// the QApplication exists, by the program and by the widget tests.

void InstallFoundationWidgets();
