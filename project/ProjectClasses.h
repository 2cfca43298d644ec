#pragma once
// Registration of the project model's persistent classes with the system factory.

#include <vector>

// The class indexes RegisterProjectClasses registers, ascending.
const std::vector<int>& ProjectClassIndexes();

// Registers the project fields (RegisterProjectFields) and the creator of every concrete
// project class. Call it at start-up before the factory is created; calling it again is
// harmless. The piping and controls classes of the project database register in their own
// layers.
void RegisterProjectClasses();
