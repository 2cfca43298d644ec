#pragma once
// Projects on the sample catalogue built in code: the project of the program's user check and
// of the tests (three heat-pump systems and one heat-recovery system with BS boxes), and large
// projects for the benchmarks. Every indoor unit has a room of its own with a cooling and a
// heating requirement; models are left to the selection.

class Cls_DuvProject;

struct SSampleProjectShape {
  int heatPumpSystems = 3;
  int heatRecoverySystems = 1;
  int unitsPerSystem = 4;  // on a heat-recovery system: below its BS boxes
  // Units on each heat-recovery system; below 0: unitsPerSystem.
  int unitsPerHeatRecoverySystem = -1;
  // Every room's requirements times this (smaller rooms let more units share a system).
  double requirementScale = 1.0;
};

// The realistic project of the benchmarks: 36 heat-pump systems of 27 units and 4
// heat-recovery systems of 7 units (1,000 indoor units), rooms at 0.6 of the sample's needs, so
// that every system finds its model.
inline SSampleProjectShape ThousandUnitProjectShape() {
  SSampleProjectShape shape;
  shape.heatPumpSystems = 36;
  shape.heatRecoverySystems = 4;
  shape.unitsPerSystem = 27;
  shape.unitsPerHeatRecoverySystem = 7;
  shape.requirementScale = 0.6;
  return shape;
}

// Fills a new project of the sample catalogue (the catalogue caches loaded): refrigerant
// R410A and group "Aster", heat-pump systems of series "KX4", heat-recovery systems of series
// "KR4" with a one-port box for the first unit and four-port boxes for the rest.
void BuildSampleProject(Cls_DuvProject* pProject, const SSampleProjectShape& shape = {});
