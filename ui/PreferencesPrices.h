#pragma once
// The "Prices" tab of the Preferences dialog: the price file (TFrmPriceFileAdmin) in the group
// "Price file", and under "Prices in" the categories the loaded file prices and the prices of
// the chosen one (TFrmMatPrices). Choosing or clearing the price file acts at once, so OK and
// Cancel have nothing left to do here.

#include <memory>

#include "ui/Preferences.h"

class TFrmMatPrices;
class TFrmPriceFileAdmin;

class CTPreferencesPricesFrame : public IPreferencesFrame {
public:
  // The settings key of the program's own price file.
  static QString RegistryKey() { return QStringLiteral("Software\\Corvane"); }

  explicit CTPreferencesPricesFrame(TFrm_Preferences& dlg);
  ~CTPreferencesPricesFrame() override;

  QWidget* Widget() override;
  void Load() override;
  bool Validate() override { return true; }
  void Apply() override {}

  // The categories the loaded price file has entries of, under "Prices in" with its currency;
  // the group hidden without a usable price file. The first category is shown.
  void FillMaterialCategories();
  // Shows the prices of the chosen category, or hides the price grid when there is none.
  void Cmb_MatCatClick();

  TFrmPriceFileAdmin* PriceFileAdmin() const { return v_admin; }
  TFrmMatPrices* MatPrices() const { return v_prices; }

private:
  TFrm_Preferences& v_dlg;
  TFrmPriceFileAdmin* v_admin = nullptr;  // owned by the widget tree
  TFrmMatPrices* v_prices = nullptr;
};
