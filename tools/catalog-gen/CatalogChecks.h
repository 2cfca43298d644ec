#pragma once
// The checks a catalogue object has to pass before it is written into the catalogue: its
// name, description and deletion checks, every field check Chk<F>(QObject*) its class (or an
// ancestor) offers, and its class constraints.

#include <QString>
#include <vector>

class CTDbObject;
class QObject;

struct SGenCheckFailure {
  QString check;  // "ChkSeries", "ValidateClassConstraints"
};

// Runs every check of the object; the checks that failed, in the order they ran.
std::vector<SGenCheckFailure> RunObjectChecks(CTDbObject& obj, QObject* pRsc = nullptr);

// The number of field checks known for the class index (the virtual ones not counted), or
// -1 when the class has no catalogue class of its own.
int FieldCheckCount(int clsId);
