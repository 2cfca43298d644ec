#pragma once
// The price of a catalogue item or a pipe size from the loaded price file, as a value: what
// the material list and the project model ask. A quote is a copy, so it stays valid when the
// price file is reloaded or released.

#include <QString>
#include <optional>

class CTDbObject;

// The price category of refrigerant pipes: the class index of the pipe diameters.
inline constexpr int kPipePriceCategory = 103;

struct CTPriceQuote {
  double nMaterialCost = 0;  // per piece; per metre for pipes, per kg for refrigerant
  double nInstallationCost = 0;
  QString szCurrency;  // of the price file
  QString szName;      // as the entry spells it
  QString szDescription;
  QString szDescription2;
  int nRefClsID = 0;
  int nRefObjID = 0;  // 0: the entry prices every object of its class by that name
};

// The price of an item of class nClsID (its table index), object id nObjID and name szName;
// nothing without a loaded, unexpired price file or without an entry.
std::optional<CTPriceQuote> LookUpPrice(int nClsID, int nObjID, const QString& szName);
// The same for a catalogue object (its class index, id and name); nothing for nullptr.
std::optional<CTPriceQuote> LookUpPrice(const CTDbObject* pItem);
// The price per metre of a refrigerant pipe of this diameter (mm).
std::optional<CTPriceQuote> LookUpPipePrice(double nDiameterMm);

// The currency of the loaded price file ("Prices in ..."); nothing without a loaded, unexpired
// price file.
std::optional<QString> LoadedPriceCurrency();

// A pipe size as the price entries name it: the general number format with 15 significant
// digits and a "." as decimal separator, whatever the locale ("22.22", "12.7").
QString PipePriceName(double nDiameterMm);
