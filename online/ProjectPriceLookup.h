#pragma once
// The project's price seam answered by the loaded price file: material lines of the project
// find their prices here once start-up has registered the look-up.

#include "project/PriceLookup.h"

class CTPriceFileLookup : public IPriceLookup {
public:
  // The entry of the loaded, unexpired price file; nullptr without one or without an entry.
  CTDbObject* SearchPrice(int nClsID, int nObjID, const QString& szName,
                          bool bNameIsNumber) override;
};

// Registers the price file's look-up with the project (one instance for the run; repeated
// calls keep it). Answers the look-up registered before.
IPriceLookup* RegisterPriceFileLookup();
