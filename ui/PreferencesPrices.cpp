/*
 * Fills the price tab from the shared price file: the file panel sits in the frame's place, while
 * the price table goes into the dialog's own group. Loading, or the panel's callback, rebuilds the
 * category list, and the selected category decides which prices the table shows. Both paths end in
 * the same display routine.
 */
#include "ui/PreferencesPrices.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "base/widgets/BottomPanel.h"
#include "online/PriceFile.h"
#include "ui/FrmMatPrices.h"
#include "ui/FrmPriceFileAdmin.h"

CTPreferencesPricesFrame::CTPreferencesPricesFrame(TFrm_Preferences& dlg)
    : v_dlg(dlg), v_admin(new TFrmPriceFileAdmin), v_prices(new TFrmMatPrices) {
  v_dlg.Grb_PricesIn->layout()->addWidget(v_prices);
  v_prices->Grd_MatPrices->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With v_prices as context the connection ends when the table is deleted, so the longer-lived
  // combo box cannot call into a destroyed frame.
  QObject::connect(v_dlg.Cmb_MatCat, &QComboBox::currentIndexChanged, v_prices,
                   [this] { Cmb_MatCatClick(); });
  for (QWidget* w : std::initializer_list<QWidget*>{v_admin->Btn_Browse, v_admin->Btn_Clear,
                                                    v_prices->Grd_MatPrices})
    v_dlg.BottomPanel()->WatchControl(w);
}

CTPreferencesPricesFrame::~CTPreferencesPricesFrame() {
  delete v_admin;
  delete v_prices;
}

QWidget* CTPreferencesPricesFrame::Widget() { return v_admin; }

void CTPreferencesPricesFrame::Load() {
  v_admin->Initialize(RegistryKey(), false, kPriceFileWarningDays,
                      [this] { FillMaterialCategories(); });
  FillMaterialCategories();
}

void CTPreferencesPricesFrame::FillMaterialCategories() {
  QGroupBox* group = v_dlg.Grb_PricesIn;
  QComboBox* combo = v_dlg.Cmb_MatCat;
  // The group's own caption is kept in its hint.
  group->setTitle(group->toolTip());
  {
    // Clearing and refilling would otherwise emit index changes and redraw the table from a
    // half-built list; the call at the end draws it once.
    const QSignalBlocker quiet(combo);
    combo->clear();
    Cls_PriceAndPrefsFile* h = Cls_PriceAndPrefsFile::UniqueInstance();
    if (!h || h->Expired()) {
      group->hide();
    } else {
      try {
        const ObjectList* entries = h->AllPriceEntries();
        for (int cat : TFrmMatPrices::Categories())
          TFrmMatPrices::AddMaterialCategory(combo, entries, cat);
        // Built from the hint, not the current title, so repeated fills never append the currency
        // twice.
        group->setTitle(group->toolTip() + u' ' + h->GetCurrencyUsed());
        group->show();
      } catch (...) {
        // A file that cannot be read here offers no category.
      }
    }
    if (combo->count() > 0) combo->setCurrentIndex(0);
  }
  Cmb_MatCatClick();
}

void CTPreferencesPricesFrame::Cmb_MatCatClick() {
  QComboBox* combo = v_dlg.Cmb_MatCat;
  Cls_PriceAndPrefsFile* h = Cls_PriceAndPrefsFile::UniqueInstance();
  // An empty list has index -1, which hides the table.
  if (combo->currentIndex() >= 0 && h) {
    v_prices->DisplayPrices(h->AllPriceEntries(), combo->currentData().toInt(), true, false,
                            QString());
    v_prices->show();
  } else {
    v_prices->hide();
  }
}
