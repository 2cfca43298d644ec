#pragma once
// The about box: the program's icon, the product title, the program and catalogue versions,
// the language, the distributor (labels the interface glossary fills; a label still "<r-t>" or
// empty is hidden with its icon), the maker and the developer (settings of the "About" group:
// "MakerName", "MakerAddress1", "MakerAddress2", "MakerWeb", "DeveloperName",
// "DeveloperAddress1", "DeveloperAddress2", "DeveloperWeb", each with the program's own details
// as default), and the terms of use for reading. A panel left with no line to show is hidden.

#include <functional>

#include "base/widgets/BasicDialog.h"

class QGroupBox;
class QLabel;
class QPushButton;

class TFrm_AboutBox : public TBasicDialog {
  Q_OBJECT

public:
  using CTTermsCallback = std::function<void(QWidget* pOwner)>;
  // Opens the upgrade dialog over the about box; the online service installs it at start-up
  // ("Upgrade..." stays hidden without one).
  using CTUpgradeCallback = std::function<void(QWidget* pOwner)>;
  static void SetUpgradeHandler(CTUpgradeCallback upgrade);
  static CTUpgradeCallback& UpgradeHandler();

  TFrm_AboutBox(QWidget* pOwner, CTTermsCallback terms, const QString& szDataVersion, int nTitleID);

  // The text of a label not filled.
  static QString NotFilled() { return QStringLiteral("<r-t>"); }
  // The maker's web address (the setting "MakerWeb" of the group, with its default).
  static QString MakerWebAddress();
  static QString SettingsGroup() { return QStringLiteral("Hi-Nolra Selection/NolraTamber/About"); }

  // Clicks: a web label opens "http://" + its text, the mail label "mailto:" + its text.
  void OpenWebLink(QLabel* pLabel);
  void OpenMailLink(QLabel* pLabel);
  void Btn_DisclaimerClick();

  QGroupBox *Pnl_Program, *Pnl_Distrib, *Pnl_Corvane, *Pnl_Bq7;
  QLabel* Img_Program;
  QLabel *Lbl_ProductName, *Lbl_Version, *Lbl_Language, *Lbl_DataVersion, *Lbl_VersionAndConfig;
  QLabel *Lbl_Distrib1, *Lbl_Distrib2, *Lbl_Distrib3, *Lbl_DistribTel;
  QLabel *Lbl_WWWDistrib, *Img_WWWDistrib, *Lbl_MailDistrib, *Img_MailDistrib;
  QLabel *Lbl_CorvaneName, *Lbl_CorvaneAddress1, *Lbl_CorvaneAddress2, *Lbl_WWWCorvane,
      *Img_WWWCorvane;
  QLabel *Lbl_Bq7Name, *Lbl_Bq7Address1, *Lbl_Bq7Address2, *Lbl_WWWBq7, *Img_WWWBq7;
  QPushButton *Btn_OK, *Btn_Disclaimer, *Btn_Update;

protected:
  void InitDialog() override;
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  // Hides an empty or unfilled label with its icon.
  static void LayoutLinkLabel(QLabel* pLabel, QLabel* pIcon);

  CTTermsCallback v_terms;
  QString v_dataVersion;
  int v_titleID;
};
