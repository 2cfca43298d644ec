/*
 * Shows and edits three text lines and the path of a logo for the report pages. CTPrintParams
 * holds the values; the dialog works on its own copies, the edit fields and v_logoFile, and writes
 * them back in CanAccept. Browse and Clear change v_logoFile and then call ShowLogo, which reads
 * the picture anew and refreshes the name, the size labels and the preview. The size labels are
 * more than display: CanAccept takes the logo's size from them, so ShowLogo has to run after each
 * change of the path.
 */
#include "ui/DlgPrintParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "base/BaseMsg.h"
#include "base/widgets/BottomPanel.h"
#include "report/PrintParams.h"
#include "ui/AboutBox.h"
#include "ui/FileChooser.h"

namespace {

// "Maximum bitmap size is $1x$2 pixels"
constexpr int MsgBitmapTooLarge = 14;
// "The preferences could not be saved in '$1': they apply until the program ends"
constexpr int MsgPreferencesNotSaved = 10544;
// The resolution the logo is printed at.
constexpr int kPrintDpi = 300;

template <typename W>
W* Named(W* w, const char* szName) {
  w->setObjectName(QString::fromLatin1(szName));
  return w;
}

QLineEdit* LineEdit(const char* szName, const QString& szHint) {
  auto* e = Named(new QLineEdit, szName);
  e->setToolTip(szHint);
  return e;
}

// The preview box: the group's background, and the logo stretched into the rectangle of its
// printed size.
class LTLogoPreview : public QWidget {
public:
  explicit LTLogoPreview(const TDlgPrintParams& dlg) : v_dlg(dlg) {
    setObjectName(QStringLiteral("Img_Preview"));
    // Room for the largest logo allowed, scaled from print pixels to screen pixels. The product
    // comes first: at 96 dpi, 96 / 300 on its own would be an integer division giving 0.
    setMinimumSize(QSize(CTPrintParams::kMaxLogoWidth, CTPrintParams::kMaxLogoHeight) *
                   logicalDpiX() / kPrintDpi);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (v_dlg.Logo().isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(v_dlg.PreviewRect(), v_dlg.Logo());
  }

private:
  // The preview reads the dialog's current logo at each paint, so ShowLogo needs just an update()
  // to refresh it.
  const TDlgPrintParams& v_dlg;
};

// The logo as Qt reads it; an SVG drawing at its own size.
QImage ReadLogo(const QString& szFile) {
  // A file that cannot be read gives a null image too, so callers test isNull() for both cases.
  if (szFile.isEmpty()) return {};
  QImageReader reader(szFile);
  return reader.read();
}

// A whole number shown in a size label; 0 when the label is empty.
int LabelNumber(const QLabel* pLabel) {
  // An empty label fails the conversion and counts as 0, which is below the limits in CanAccept:
  // no logo, or one that could not be read, passes the size check.
  bool ok = false;
  const double n = pLabel->text().toDouble(&ok);
  return ok ? static_cast<int>(std::lround(n)) : 0;
}

}  // namespace

TDlgPrintParams::TDlgPrintParams(QWidget* pOwner) : TBasicDialog(pOwner) { BuildForm(); }

// Controls made here without a parent get one, and with it an owner, through the layouts that take
// them in.
void TDlgPrintParams::BuildForm() {
  setObjectName(QStringLiteral("DlgPrintParams"));
  setWindowTitle(QStringLiteral("Print Parameters"));
  auto* main = new QVBoxLayout(this);
  Pgc_Main = Named(new QTabWidget, "Pgc_Main");
  main->addWidget(Pgc_Main, 1);
  Tsh_Headers = Named(new QWidget, "Tsh_Headers");
  Pgc_Main->addTab(Tsh_Headers, QStringLiteral("Report Headers and Footers"));
  auto* tl = new QVBoxLayout(Tsh_Headers);

  Grb_Distrib = Named(new QGroupBox(QStringLiteral("Distributor name and address")), "Grb_Distrib");
  auto* dl = new QGridLayout(Grb_Distrib);
  Txt_Line1 = LineEdit("Txt_Line1", QStringLiteral("Line 1 of name and address"));
  Txt_Line2 = LineEdit("Txt_Line2", QStringLiteral("Line 2 of name and address"));
  Txt_Line3 = LineEdit("Txt_Line3", QStringLiteral("Line 3 of name and address"));
  int row = 0;
  for (QLineEdit* e : {Txt_Line1, Txt_Line2, Txt_Line3}) {
    auto* l = new QLabel(QStringLiteral("Line %1").arg(row + 1));
    l->setBuddy(e);
    dl->addWidget(l, row, 0);
    dl->addWidget(e, row++, 1);
  }
  dl->setColumnStretch(1, 1);
  tl->addWidget(Grb_Distrib);

  Grb_Logo = Named(new QGroupBox(QStringLiteral("Distributor logo")), "Grb_Logo");
  auto* ll = new QGridLayout(Grb_Logo);
  Lbl_FileName = Named(new QLabel, "Lbl_FileName");
  Btn_Browse = Named(new QPushButton(QStringLiteral("Browse...")), "Btn_Browse");
  Btn_Browse->setToolTip(QStringLiteral("Browse for the logo file"));
  Btn_Clear = Named(new QPushButton(QStringLiteral("Clear")), "Btn_Clear");
  Btn_Clear->setToolTip(QStringLiteral("Do not use a logo file"));
  ll->addWidget(new QLabel(QStringLiteral("File name")), 0, 0);
  ll->addWidget(Lbl_FileName, 0, 1, 1, 4);
  ll->addWidget(Btn_Browse, 0, 5);
  ll->addWidget(Btn_Clear, 0, 6);
  ll->addWidget(new QLabel(QStringLiteral("Dimensions (drawing scaled to 300 dpi)")), 1, 0, 1, 5);
  Lbl_Width = Named(new QLabel, "Lbl_Width");
  Lbl_Height = Named(new QLabel, "Lbl_Height");
  Lbl_MaxWidth = Named(new QLabel, "Lbl_MaxWidth");
  Lbl_MaxHeight = Named(new QLabel, "Lbl_MaxHeight");
  ll->addWidget(new QLabel(QStringLiteral("Width")), 2, 0);
  ll->addWidget(Lbl_Width, 2, 1);
  ll->addWidget(new QLabel(QStringLiteral("max.")), 2, 2);
  ll->addWidget(Lbl_MaxWidth, 2, 3);
  ll->addWidget(new QLabel(QStringLiteral("Height")), 3, 0);
  ll->addWidget(Lbl_Height, 3, 1);
  ll->addWidget(new QLabel(QStringLiteral("max.")), 3, 2);
  ll->addWidget(Lbl_MaxHeight, 3, 3);
  Img_Preview = new LTLogoPreview(*this);
  ll->addWidget(Img_Preview, 4, 0, 1, 7, Qt::AlignLeft | Qt::AlignTop);
  // Column 4 takes the spare width: the numbers stay together on the left and the two buttons at
  // the right edge, while the file name, spanning columns 1 to 4, gets the room.
  ll->setColumnStretch(4, 1);
  tl->addWidget(Grb_Logo, 1);

  v_bottom = Named(new TFraBottomPanelExt(this, this), "Sbx_Bottom");
  main->addWidget(v_bottom);
  for (QWidget* w :
       std::initializer_list<QWidget*>{Txt_Line1, Txt_Line2, Txt_Line3, Btn_Browse, Btn_Clear,
                                       v_bottom->Btn_OK(), v_bottom->Btn_Cancel()})
    v_bottom->WatchControl(w);
  connect(Btn_Browse, &QPushButton::clicked, this, &TDlgPrintParams::Btn_BrowseClick);
  connect(Btn_Clear, &QPushButton::clicked, this, &TDlgPrintParams::Btn_ClearClick);
}

QString TDlgPrintParams::LogoFilter() {
  // The formats offered are the ones a reader is installed for: a logo the report could not
  // show is not offered.
  const QList<QByteArray> readable = QImageReader::supportedImageFormats();
  QStringList patterns;
  // With just BMP and PNG readers present the result is "Image files (*.bmp *.png);;All files
  // (*)".
  for (const char* fmt : {"bmp", "jpg", "jpeg", "png", "svg"})
    if (readable.contains(QByteArray(fmt))) patterns << QStringLiteral("*.") + QLatin1String(fmt);
  return QStringLiteral("Image files (%1);;All files (*)").arg(patterns.join(u' '));
}

QStringList TDlgPrintParams::AboutBoxDistributorLines() {
  // The about box is made as for showing (the glossary fills its labels), read and released.
  TFrm_AboutBox about(nullptr, nullptr, QString(), 0);
  TBasicDialog::CallLoadedHook(&about);
  QStringList lines;
  for (const QLabel* l : {about.Lbl_Distrib1, about.Lbl_Distrib2, about.Lbl_Distrib3}) {
    const QString text = l->text().trimmed();
    // An unfilled line stays in the list as an empty string, so the result has three entries and
    // each keeps its position.
    lines << (text == TFrm_AboutBox::NotFilled() ? QString() : text);
  }
  return lines;
}

void TDlgPrintParams::InitDialog() {
  Txt_Line1->setText(CTPrintParams::GetLine1());
  Txt_Line2->setText(CTPrintParams::GetLine2());
  Txt_Line3->setText(CTPrintParams::GetLine3());
  // Set before ShowLogo and EnableControls, which both work from this path.
  v_logoFile = CTPrintParams::GetLogoFile();
  // Without a logo the file dialog starts in the folder of logos beside the program.
  v_startFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Logos"));
  Lbl_MaxWidth->setText(QString::number(CTPrintParams::kMaxLogoWidth));
  Lbl_MaxHeight->setText(QString::number(CTPrintParams::kMaxLogoHeight));
  ShowLogo();
  EnableControls();
  TBasicDialog::InitDialog();
}

QRect TDlgPrintParams::PreviewRect() const {
  if (v_logo.isNull()) return {};
  // One resolution serves both directions, which keeps the logo's proportions. On a 96 dpi screen
  // a logo of 600 x 150 pixels gets 600 * 96 / 300 = 192 by 150 * 96 / 300 = 48 pixels.
  const double ppi = Img_Preview->logicalDpiX();
  return QRect(0, 0, static_cast<int>(std::lround(v_logo.width() * ppi / kPrintDpi)),
               static_cast<int>(std::lround(v_logo.height() * ppi / kPrintDpi)));
}

void TDlgPrintParams::ShowLogo() {
  v_logo = ReadLogo(v_logoFile);
  int width = Lbl_FileName->width();
  // A label that has no width yet would cut the path down to nothing; 300 pixels are assumed for
  // it.
  if (width <= 0) width = 300;
  // Cut in the middle, a long path still shows its beginning and its end; the tool tip holds it
  // whole.
  Lbl_FileName->setText(Lbl_FileName->fontMetrics().elidedText(v_logoFile, Qt::ElideMiddle, width));
  Lbl_FileName->setToolTip(v_logoFile);
  // A null image empties both labels, so no size of an earlier logo is left for CanAccept to read.
  Lbl_Width->setText(v_logo.isNull() ? QString() : QString::number(v_logo.width()));
  Lbl_Height->setText(v_logo.isNull() ? QString() : QString::number(v_logo.height()));
  Img_Preview->update();
}

// Depends on the path and not on the picture, so a file that could not be read can still be
// cleared.
void TDlgPrintParams::EnableControls() { Btn_Clear->setEnabled(!v_logoFile.isEmpty()); }

void TDlgPrintParams::Btn_BrowseClick() {
  SFileChooserRequest req;
  req.title = QStringLiteral("Select Logo");
  req.filter = LogoFilter();
  req.defaultSuffix = QStringLiteral("bmp");
  if (v_logoFile.isEmpty()) {
    req.folder = v_startFolder;
  } else {
    req.folder = QFileInfo(v_logoFile).absolutePath();
    req.proposedName = v_logoFile;
  }
  const QString chosen = FileChooser().Choose(this, req);
  if (!chosen.isEmpty()) {
    v_logoFile = QDir::cleanPath(chosen);
    ShowLogo();
  }
  EnableControls();
}

void TDlgPrintParams::Btn_ClearClick() {
  v_logoFile.clear();
  ShowLogo();
  EnableControls();
}

// Sizes equal to the limits are accepted. A refusal for size comes before the first write, so the
// stored values are untouched by it.
bool TDlgPrintParams::CanAccept() {
  if (!TBasicDialog::CanAccept()) return false;
  // 1. The logo's size, as the size labels show it.
  if (LabelNumber(Lbl_Width) > CTPrintParams::kMaxLogoWidth ||
      LabelNumber(Lbl_Height) > CTPrintParams::kMaxLogoHeight) {
    TBaseMsg::DisplayError(this, MsgBitmapTooLarge,
                           QStringList{QString::number(CTPrintParams::kMaxLogoWidth),
                                       QString::number(CTPrintParams::kMaxLogoHeight)});
    return false;
  }
  // 2. The values; what the settings file did not take is said, and holds for this run.
  bool written = true;
  // The three lines are trimmed, the logo's path is stored as it is. The write stands left of &&
  // so that it runs for each value: with the operands swapped, a failure at DisLine1 would skip
  // the other three.
  for (const auto& [name, value] :
       {std::pair{"DisLine1", Txt_Line1->text().trimmed()},
        std::pair{"DisLine2", Txt_Line2->text().trimmed()},
        std::pair{"DisLine3", Txt_Line3->text().trimmed()}, std::pair{"DisLogo", v_logoFile}})
    written = CTPrintParams::WritePrintRegValue(QLatin1String(name), value) && written;
  if (!written)
    TBaseMsg::DisplayWarning(this, MsgPreferencesNotSaved,
                             QStringList{CTPrintParams::SettingsFileName()});
  // 3. The next report builds its page decoration from them.
  CTPrintParams::ReleasePageDecorations();
  // Also reached after the warning: a failed write does not keep the dialog open.
  return true;
}
