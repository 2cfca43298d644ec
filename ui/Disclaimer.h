#pragma once
// The terms of use: shown at start-up with the accept choice (the program goes on only when
// the user accepts) and from the about box for reading.
//
// The terms are written through the document writer (OutputContent) into a text document
// shown in a text browser; the placeholders "$1" to "$6" then become the program name, the
// contact address, the short and long maker name, and the country and city of the applicable
// law. Empty texts take their defaults from the settings ("Terms" group of the program's
// settings: "Email", "ShortCompanyName", "LongCompanyName", "LawCountry", "LawCity").

#include <QString>

#include "base/widgets/BasicDialog.h"

class QRadioButton;
class QPushButton;
class QTextBrowser;
class CTDocOutput;

class TFrm_Disclaimer : public TBasicDialog {
  Q_OBJECT

public:
  TFrm_Disclaimer(QWidget* pOwner, bool bShowAcceptBtns, const QString& szProgName,
                  const QString& szEmail = QString(), const QString& szShortCompanyName = QString(),
                  const QString& szLongCompanyName = QString(),
                  const QString& szLawCountryName = QString(),
                  const QString& szLawCityName = QString());

  // Writes the terms (placeholders not yet replaced); off screen the page title comes first.
  static void OutputContent(CTDocOutput& writer, bool bOnScreen);
  // The six texts that replace "$1" to "$6", in that order.
  QStringList Substitutions() const;
  // The text shown, after the placeholders were replaced.
  QString DisplayedText() const;

  // 1 without accept choice; with it 1 only when "I accept these conditions" is checked.
  int TermsResult() const;

  QTextBrowser* Txt_DisplayText = nullptr;
  QRadioButton* Rbn_Accept = nullptr;
  QRadioButton* Rbn_NotAccept = nullptr;
  QPushButton* Btn_OK = nullptr;

  // The settings group of the default texts.
  static QString SettingsGroup();

protected:
  void InitDialog() override;
  void done(int nResult) override;

public slots:
  void accept() override;

private:
  void UpdateEnabling();
  void FillText();

  bool v_showAcceptBtns;
  QString v_progName, v_email, v_shortCompanyName, v_longCompanyName, v_lawCountryName,
      v_lawCityName;
};
