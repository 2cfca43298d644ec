/*
 * Reads capacity-table rows and interpolates along them. A header row supplies the column
 * temperatures and how many are in use; a data row holds values at those temperatures. The caller
 * takes both from the header with GetTempRow and hands them to GetValAt of a data row, which has
 * no link to its header.
 */
#include "catalog/CapacityTable.h"

#include <cmath>
#include <limits>

// Columns count from 1 here but from 0 in TTabTable: GetDataVal(1) equals GetDataRow()[0].
double Cls_Tabular::GetDataVal(int TheIndex) const {
  switch (TheIndex) {
    case 1:
      return GetCol1();
    case 2:
      return GetCol2();
    case 3:
      return GetCol3();
    case 4:
      return GetCol4();
    case 5:
      return GetCol5();
    case 6:
      return GetCol6();
    case 7:
      return GetCol7();
    default:
      return 0.0;
  }
}

TTabTable Cls_Tabular::GetDataRow() const {
  return {GetCol1(), GetCol2(), GetCol3(), GetCol4(), GetCol5(), GetCol6(), GetCol7()};
}

int Cls_Tabular::ColumnCount(double Select) {
  const double n = std::nearbyint(Select);
  if (!(n > 0)) return 0;  // NaN too
  // Converting a double beyond the int range is undefined, hence the clamp. The result may still
  // exceed 7; ValAt cuts it down.
  return n >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                              : static_cast<int>(n);
}

void Cls_Tabular::GetTempRow(int& TempULimit, TTabTable& TempData) const {
  if (IsHeaderType(GetType())) {
    TempULimit = ColumnCount(GetSelect());
    TempData = GetDataRow();
  } else {
    // Both outputs are overwritten, and a count of 0 makes a later ValAt return 0.
    TempULimit = 0;
    TempData.fill(0.0);
  }
}

// With temperatures 10 and 20, values 5 and 7 and ULimit 2, a temperature of 15 gives 5 + 2 * 5 /
// 10 = 6, while 21 gives 0.
double Cls_Tabular::ValAt(const TTabTable& Data, double TheTemp, int ULimit,
                          const TTabTable& TempData) {
  const int n = ULimit > 7 ? 7 : ULimit;
  // The negated comparison rejects NaN along with temperatures below the first column.
  if (n <= 0 || !(TheTemp >= TempData[0])) return 0.0;
  for (int k = 0; k < n; ++k) {
    if (TheTemp > TempData[k]) continue;
    if (TheTemp == TempData[k] || k == 0) return Data[k];
    const double t0 = TempData[k - 1], t1 = TempData[k];
    return Data[k - 1] + (Data[k] - Data[k - 1]) * (TheTemp - t0) / (t1 - t0);
  }
  return 0.0;  // above the last column in use
}

double Cls_Tabular::GetValAt(double TheTemp, int ULimit, const TTabTable& TempData) const {
  return ValAt(GetDataRow(), TheTemp, ULimit, TempData);
}

bool Cls_Tabular::IsCoolingType(int nType) {
  switch (nType) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 10:
    case 11:
    case 12:
      return true;
    default:
      return false;
  }
}

// The casts are unchecked, so both objects must be Cls_Tabular rows. Rows of equal Te compare as
// equivalent.
bool Cls_Tabular::CompareTabular(CTObject* T1, CTObject* T2) {
  return static_cast<Cls_Tabular*>(T1)->GetTe() < static_cast<Cls_Tabular*>(T2)->GetTe();
}

void Cls_Tabular::SetTabularObject(int TheType, double TheSelection, double TheGeneric,
                                   double TheTE, const TTabTable& TheData) {
  SetType(TheType);
  SetSelect(TheSelection);
  SetGeneric(TheGeneric);
  SetTe(TheTE);
  SetCol1(TheData[0]);
  SetCol2(TheData[1]);
  SetCol3(TheData[2]);
  SetCol4(TheData[3]);
  SetCol5(TheData[4]);
  SetCol6(TheData[5]);
  SetCol7(TheData[6]);
}
