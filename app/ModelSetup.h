#pragma once
// The classes of the model layers and the services they offer one another, registered as the
// program registers them at start-up: catalogue fields, project classes, the piping and
// controls layers with their services, the price-file classes and the price look-up. The
// program and the command-line tools share it, so that a tool computes what the program shows.

// Registers everything (once per factory to be made; a second call registers nothing twice).
void RegisterModelClassesAndServices();
// Takes back the services the registration installed and the registered classes and fields.
void UnregisterModelClassesAndServices();
