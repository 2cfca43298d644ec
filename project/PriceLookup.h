#pragma once
// The price look-up of the loaded price file, as the project's material lines use it.
//
// The price file belongs to the online services, above the model; they register their
// look-up here (SetPriceLookup). Until a price file layer is registered every look-up
// answers "no price" (nullptr).

#include <QString>

class CTDbObject;

class IPriceLookup {
public:
  virtual ~IPriceLookup() = default;
  // The price entry of the loaded price file for the category (class id), object id and
  // name (compared as a number with bNameIsNumber); nullptr when nothing matches or no price
  // file is loaded. The entry belongs to the price file.
  virtual CTDbObject* SearchPrice(int nClsID, int nObjID, const QString& szName,
                                  bool bNameIsNumber) = 0;
};

IPriceLookup* SetPriceLookup(IPriceLookup* pLookup);
IPriceLookup* PriceLookup();

// The look-up through the registered price file; nullptr without one.
CTDbObject* SearchPrice(int nClsID, int nObjID, const QString& szName, bool bNameIsNumber);
// The same for a catalogue device: its class index, object ID and name.
CTDbObject* SearchPrice(const CTDbObject* pDevice, bool bNameIsNumber);
