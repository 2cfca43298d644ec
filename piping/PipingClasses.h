#pragma once
// Registers the persistent classes of the piping tree with the class factory: the node
// classes, the header placement, the port of a combined BS box, the pipe pieces and corners.
// Call it at start-up, before the factory is created (it may be called more than once).

void RegisterPipingClasses();
