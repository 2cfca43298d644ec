#pragma once
// The print parameters dialog: the distributor's three name-and-address lines and logo that
// every report page carries (report/PrintParams.h keeps them and builds the page header and
// footer). OK checks the logo's size, stores the lines trimmed and the logo's path, and drops
// the kept page decoration so that the next report takes the new values; Cancel changes
// nothing.
//
// The logo is read by Qt's image readers (BMP, JPEG, PNG, SVG where the SVG plugin is
// installed); a file no reader takes, an enhanced metafile among them, shows no preview and
// no size, and the report shows no logo for it.

#include <QImage>
#include <QString>
#include <QStringList>

#include "base/widgets/BasicDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TFraBottomPanelExt;

class TDlgPrintParams : public TBasicDialog {
  Q_OBJECT

public:
  explicit TDlgPrintParams(QWidget* pOwner);

  TFraBottomPanelExt* BottomPanel() const { return v_bottom; }
  // The chosen logo file (empty: none).
  const QString& LogoFile() const { return v_logoFile; }
  // The logo as read (a null image when the file cannot be read).
  const QImage& Logo() const { return v_logo; }
  // The preview's rectangle: the logo at its printed size at 300 dots per inch on this screen.
  QRect PreviewRect() const;

  // The file filter of "Browse...": the picture formats this program can read.
  static QString LogoFilter();
  // The distributor lines of the about box (unfilled lines empty), for the page footer.
  static QStringList AboutBoxDistributorLines();

  // --- Handlers ---
  void Btn_BrowseClick();
  void Btn_ClearClick();

  // --- Controls ---
  QTabWidget* Pgc_Main = nullptr;
  QWidget* Tsh_Headers = nullptr;
  QGroupBox *Grb_Distrib = nullptr, *Grb_Logo = nullptr;
  QLineEdit *Txt_Line1 = nullptr, *Txt_Line2 = nullptr, *Txt_Line3 = nullptr;
  QLabel* Lbl_FileName = nullptr;
  QLabel *Lbl_Width = nullptr, *Lbl_Height = nullptr;
  QLabel *Lbl_MaxWidth = nullptr, *Lbl_MaxHeight = nullptr;
  QWidget* Img_Preview = nullptr;
  QPushButton *Btn_Browse = nullptr, *Btn_Clear = nullptr;

protected:
  void InitDialog() override;
  bool CanAccept() override;

private:
  void BuildForm();
  // Reads the logo again and shows its name, preview and size.
  void ShowLogo();
  void EnableControls();

  TFraBottomPanelExt* v_bottom = nullptr;
  QString v_logoFile;
  QString v_startFolder;  // where the file dialog starts when no logo is set
  QImage v_logo;
};
