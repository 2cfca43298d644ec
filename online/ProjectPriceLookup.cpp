/*
 * Passes the project's price searches on to the loaded price file.
 */
#include "online/ProjectPriceLookup.h"

#include "online/PriceFile.h"

CTDbObject* CTPriceFileLookup::SearchPrice(int nClsID, int nObjID, const QString& szName,
                                           bool bNameIsNumber) {
  return Cls_PriceAndPrefsFile::SearchPrice(nClsID, nObjID, szName, bNameIsNumber);
}

IPriceLookup* RegisterPriceFileLookup() {
  // Static, because the pointer stays registered after this function returns.
  static CTPriceFileLookup lookup;
  return SetPriceLookup(&lookup);
}
