#pragma once
// Registration of the controls classes (catalogue controllers, wiring labels, network
// variables and combinations; the project's control groups, memberships, controller models
// and control points) and of the controls services the project model calls.

#include <vector>

// The class indexes RegisterControlClasses registers, ascending.
const std::vector<int>& ControlClassIndexes();
// Registers the creator of every concrete controls class; harmless when called again.
void RegisterControlClasses();
// Registers the classes and installs the controls services (one instance for the run).
void InitializeControls();
