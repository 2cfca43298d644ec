#pragma once
// The notice on data processing, which the user accepts before a build is downloaded from a
// server that collects usage data. The notice is written through the document writer
// (OutputContent) into a text document shown in a text browser; "$1" then becomes the
// program name. The maker's contact and company details are configuration of the
// deployment: the "Privacy" group of the program's settings ("Email", "Fax", "Postal",
// "CompanyName", "CompanyEmail", "Street", "PostalCode", "Town", "Country", "Registration",
// "CompanyFax", "PolicyAddress"), each with a neutral default.

#include <QString>

#include "base/widgets/BasicDialog.h"

class QPushButton;
class QRadioButton;
class QTextBrowser;
class CTDocOutput;

class TFrm_Privacy : public TBasicDialog {
  Q_OBJECT

public:
  TFrm_Privacy(QWidget* pOwner, const QString& szProgName);

  // Writes the notice (placeholder "$1" not yet replaced); off screen the page caption comes
  // first in bold with an empty line.
  static void OutputContent(CTDocOutput& writer, bool bOnScreen);
  static QString SettingsGroup() {
    return QStringLiteral("Hi-Nolra Selection/NolraTamber/Privacy");
  }

  // 1 when "I accept these conditions" is checked, 2 otherwise.
  int NoticeResult() const;
  QString DisplayedText() const;

  QTextBrowser* Txt_Notice = nullptr;
  QRadioButton* Rbn_Accept = nullptr;
  QRadioButton* Rbn_NotAccept = nullptr;
  QPushButton* Btn_OK = nullptr;

protected:
  void InitDialog() override;
  void done(int nResult) override;

public slots:
  void accept() override;

private:
  void UpdateEnabling();
  void FillText();

  QString v_progName;
};
