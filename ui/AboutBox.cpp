/*
 * Shows which program and data are in use and who supplies them, and opens the web or mail address
 * behind a clicked label. The constructor creates the widgets and reads the maker's and
 * developer's lines from the settings; InitDialog then writes the title, versions, language and
 * icon, and hides lines without text and panels left empty. Clicks on links arrive in eventFilter,
 * as a QLabel has no click signal, and go from there to OpenWithShell. The upgrade callback is
 * shared by all boxes and has to be installed before a box is constructed for its button to show.
 */
#include "ui/AboutBox.h"

#include <QApplication>
#include <QIcon>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/BaseMsg.h"
#include "base/Language.h"
#include "base/Settings.h"
#include "base/VersionUtils.h"
#include "ui/ShellOpener.h"

namespace {

// The label starts without a parent and gets one from the layout, at once or when that layout is
// itself added to a widget's layout. With a null layout the caller owns it.
QLabel* Label(const char* szName, const QString& szText, QLayout* pLayout) {
  auto* l = new QLabel(szText);
  l->setObjectName(QString::fromLatin1(szName));
  if (pLayout) pLayout->addWidget(l);
  return l;
}

// An icon beside a link label, both in one centred row.
QLabel* LinkRow(const char* szIcon, const char* szLabel, QLabel*& pLabel, const QString& szText,
                QLayout* pLayout, QStyle::StandardPixmap icon) {
  // pLabel is an output that receives the text label, while the icon label is returned, so one
  // call fills two members.
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* img = new QLabel;
  img->setObjectName(QString::fromLatin1(szIcon));
  img->setPixmap(QApplication::style()->standardIcon(icon).pixmap(16, 16));
  row->addWidget(img);
  pLabel = Label(szLabel, szText, row);
  row->addStretch();
  // QLayout itself has no addLayout, hence the cast. It is unchecked, so pLayout must really be a
  // QVBoxLayout.
  static_cast<QVBoxLayout*>(pLayout)->addLayout(row);
  return img;
}

// The maker's and the developer's details, each a setting of the "About" group with its
// default.
struct SDetail {
  const char* key;
  const char* value;
};
constexpr SDetail kMakerName{"MakerName", "Corvane"};
constexpr SDetail kMakerAddress1{"MakerAddress1", "Meridian Park 14"};
constexpr SDetail kMakerAddress2{"MakerAddress2", "4021 Westhaven"};
constexpr SDetail kMakerWeb{"MakerWeb", "www.corvane.example"};
constexpr SDetail kDeveloperName{"DeveloperName", "Bq7 Engineering Software"};
constexpr SDetail kDeveloperAddress1{"DeveloperAddress1", "Harbour Lane 3"};
constexpr SDetail kDeveloperAddress2{"DeveloperAddress2", "1180 Eastmoor"};
constexpr SDetail kDeveloperWeb{"DeveloperWeb", "www.bq7.example"};

// A missing key yields the default, but a key stored with an empty text yields that empty text,
// and InitDialog then hides the line. The group needs no closing, as the settings object is gone
// on return.
QString Setting(const SDetail& detail) {
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  s->beginGroup(TFrm_AboutBox::SettingsGroup());
  return s->value(QString::fromLatin1(detail.key), QString::fromUtf8(detail.value)).toString();
}

QGroupBox* Panel(const char* szName, QLayout* pLayout) {
  auto* panel = new QGroupBox;
  panel->setObjectName(QString::fromLatin1(szName));
  pLayout->addWidget(panel);
  return panel;
}

}  // namespace

QString TFrm_AboutBox::MakerWebAddress() { return Setting(kMakerWeb); }

// Whatever depends on v_titleID, v_dataVersion or v_terms waits for InitDialog. The order of the
// Panel calls is the order of the panels from top to bottom.
TFrm_AboutBox::TFrm_AboutBox(QWidget* pOwner, CTTermsCallback terms, const QString& szDataVersion,
                             int nTitleID)
    : TBasicDialog(pOwner),
      v_terms(std::move(terms)),
      v_dataVersion(szDataVersion),
      v_titleID(nTitleID) {
  setObjectName(QStringLiteral("Frm_AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  auto* layout = new QVBoxLayout(this);

  // The program: its icon beside the title, the versions and the language.
  Pnl_Program = Panel("Pnl_Program", layout);
  auto* programRow = new QHBoxLayout(Pnl_Program);
  Img_Program = new QLabel;
  Img_Program->setObjectName(QStringLiteral("Img_Program"));
  Img_Program->setAlignment(Qt::AlignTop);
  programRow->addWidget(Img_Program);
  auto* pl = new QVBoxLayout;
  programRow->addLayout(pl, 1);
  Lbl_ProductName = Label("Lbl_ProductName", QString(), pl);
  Lbl_ProductName->setWordWrap(true);
  QFont title = Lbl_ProductName->font();
  title.setBold(true);
  Lbl_ProductName->setFont(title);
  Lbl_Version = Label("Lbl_Version", QStringLiteral("Version"), pl);
  Lbl_Language = Label("Lbl_Language", QString(), pl);
  auto* dataRow = new QHBoxLayout;
  Lbl_DataVersion = Label("Lbl_DataVersion", QStringLiteral("Database"), dataRow);
  Lbl_VersionAndConfig = Label("Lbl_VersionAndConfig", QString(), dataRow);
  dataRow->addStretch();
  pl->addLayout(dataRow);

  // The distributor: texts the interface glossary fills.
  Pnl_Distrib = Panel("Pnl_Distrib", layout);
  auto* dl = new QVBoxLayout(Pnl_Distrib);
  // A line that still holds this marker when InitDialog runs is hidden.
  Lbl_Distrib1 = Label("Lbl_Distrib1", NotFilled(), dl);
  Lbl_Distrib2 = Label("Lbl_Distrib2", NotFilled(), dl);
  Lbl_Distrib3 = Label("Lbl_Distrib3", NotFilled(), dl);
  Lbl_DistribTel = Label("Lbl_DistribTel", NotFilled(), dl);
  Img_WWWDistrib = LinkRow("Img_WWWDistrib", "Lbl_WWWDistrib", Lbl_WWWDistrib, NotFilled(), dl,
                           QStyle::SP_DirHomeIcon);
  Img_MailDistrib = LinkRow("Img_MailDistrib", "Lbl_MailDistrib", Lbl_MailDistrib, NotFilled(), dl,
                            QStyle::SP_FileDialogInfoView);

  Pnl_Corvane = Panel("Pnl_Corvane", layout);
  auto* ml = new QVBoxLayout(Pnl_Corvane);
  // This caption is not among the lines InitDialog counts, so it does not keep the panel visible
  // by itself.
  Label("Lbl_ProductOf", QStringLiteral("This is a product of"), ml);
  Lbl_CorvaneName = Label("Lbl_CorvaneName", Setting(kMakerName), ml);
  Lbl_CorvaneAddress1 = Label("Lbl_CorvaneAddress1", Setting(kMakerAddress1), ml);
  Lbl_CorvaneAddress2 = Label("Lbl_CorvaneAddress2", Setting(kMakerAddress2), ml);
  Img_WWWCorvane = LinkRow("Img_WWWCorvane", "Lbl_WWWCorvane", Lbl_WWWCorvane, Setting(kMakerWeb),
                           ml, QStyle::SP_DirHomeIcon);

  Pnl_Bq7 = Panel("Pnl_Bq7", layout);
  auto* vl = new QVBoxLayout(Pnl_Bq7);
  Label("Lbl_DevelopedBy", QStringLiteral("Developed by"), vl);
  Lbl_Bq7Name = Label("Lbl_Bq7Name", Setting(kDeveloperName), vl);
  Lbl_Bq7Address1 = Label("Lbl_Bq7Address1", Setting(kDeveloperAddress1), vl);
  Lbl_Bq7Address2 = Label("Lbl_Bq7Address2", Setting(kDeveloperAddress2), vl);
  Img_WWWBq7 = LinkRow("Img_WWWBq7", "Lbl_WWWBq7", Lbl_WWWBq7, Setting(kDeveloperWeb), vl,
                       QStyle::SP_DirHomeIcon);
  for (QLabel* l : {Lbl_CorvaneName, Lbl_Bq7Name}) {
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  Btn_OK = new QPushButton(QStringLiteral("&OK"));
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_Disclaimer = new QPushButton(QStringLiteral("Disclaimer..."));
  Btn_Disclaimer->setObjectName(QStringLiteral("Btn_Disclaimer"));
  Btn_Disclaimer->setToolTip(QStringLiteral("Show disclaimer"));
  Btn_Update = new QPushButton(QStringLiteral("Upgrade..."));
  Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
  Btn_Update->setToolTip(QStringLiteral("Check for program upgrades"));
  // Shown where the program can upgrade itself (the online service installed its dialog).
  Btn_Update->setVisible(static_cast<bool>(UpgradeHandler()));
  buttons->addWidget(Btn_OK);
  buttons->addWidget(Btn_Disclaimer);
  buttons->addWidget(Btn_Update);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(Btn_OK, &QPushButton::clicked, this, &TBasicDialog::Btn_OKClick);
  connect(Btn_Disclaimer, &QPushButton::clicked, this, &TFrm_AboutBox::Btn_DisclaimerClick);
  // The handler is looked up at click time, so one replaced while the box is open takes effect,
  // and an emptied one makes the click do nothing.
  connect(Btn_Update, &QPushButton::clicked, this, [this] {
    if (const CTUpgradeCallback& upgrade = UpgradeHandler()) upgrade(this);
  });

  // Icon and text of a link are separate widgets, so both are watched. A new link needs an entry
  // here and a case in eventFilter.
  for (QLabel* l : {Lbl_WWWDistrib, Img_WWWDistrib, Lbl_MailDistrib, Img_MailDistrib,
                    Lbl_WWWCorvane, Img_WWWCorvane, Lbl_WWWBq7, Img_WWWBq7}) {
    l->installEventFilter(this);
    l->setCursor(Qt::PointingHandCursor);
  }
}

// The static sits inside the function so that it is constructed on first use, even when that
// happens while other static objects are being set up.
TFrm_AboutBox::CTUpgradeCallback& TFrm_AboutBox::UpgradeHandler() {
  static CTUpgradeCallback handler;
  return handler;
}

void TFrm_AboutBox::SetUpgradeHandler(CTUpgradeCallback upgrade) {
  UpgradeHandler() = std::move(upgrade);
}

// Meant to run once per box, because the version is appended to the label's present text and a
// second run would append it again.
void TFrm_AboutBox::InitDialog() {
  Lbl_ProductName->setText(TBaseMsg::GetUnicodeString(v_titleID));
  Lbl_Version->setText(Lbl_Version->text() + u' ' +
                       CTVersionUtils::GetVersionStringEx(QStringLiteral(" - ")));
  Lbl_Language->setText(CTLangSupport::ID2String(CTVersionUtils::GetLanguage()));
  // Without a data version the caption goes too, or it would stand there with nothing behind it.
  if (v_dataVersion.isEmpty()) Lbl_DataVersion->clear();
  Lbl_VersionAndConfig->setText(v_dataVersion);
  Btn_Disclaimer->setVisible(static_cast<bool>(v_terms));
  // The program's icon at 32 x 32; a program without one of its own shows the desktop's.
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  setWindowIcon(icon);
  // (An icon without a picture of that size answers a smaller one.)
  QPixmap picture = icon.pixmap(32, 32);
  // The size is compared in device-independent pixels, but scaled works in real ones, hence the
  // factor: at a pixel ratio of 2 the target is 64 x 64. The proportions are kept, so a 16 x 8
  // picture at ratio 1 becomes 32 x 16.
  if (!picture.isNull() && picture.deviceIndependentSize().toSize() != QSize(32, 32))
    picture = picture.scaled(QSize(32, 32) * picture.devicePixelRatio(), Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
  Img_Program->setPixmap(picture);
  for (QLabel* l :
       {Lbl_Distrib1, Lbl_Distrib2, Lbl_Distrib3, Lbl_DistribTel, Lbl_CorvaneName,
        Lbl_CorvaneAddress1, Lbl_CorvaneAddress2, Lbl_Bq7Name, Lbl_Bq7Address1, Lbl_Bq7Address2})
    LayoutLinkLabel(l, nullptr);
  LayoutLinkLabel(Lbl_WWWDistrib, Img_WWWDistrib);
  LayoutLinkLabel(Lbl_MailDistrib, Img_MailDistrib);
  LayoutLinkLabel(Lbl_WWWCorvane, Img_WWWCorvane);
  LayoutLinkLabel(Lbl_WWWBq7, Img_WWWBq7);
  // A panel with none of its lines left (a distributor the glossary names nowhere, a maker or
  // developer whose settings are all empty) is not shown as an empty frame or a caption alone.
  const std::pair<QGroupBox*, std::vector<QLabel*>> panels[] = {
      {Pnl_Distrib,
       {Lbl_Distrib1, Lbl_Distrib2, Lbl_Distrib3, Lbl_DistribTel, Lbl_WWWDistrib, Lbl_MailDistrib}},
      {Pnl_Corvane, {Lbl_CorvaneName, Lbl_CorvaneAddress1, Lbl_CorvaneAddress2, Lbl_WWWCorvane}},
      {Pnl_Bq7, {Lbl_Bq7Name, Lbl_Bq7Address1, Lbl_Bq7Address2, Lbl_WWWBq7}}};
  // This must follow the LayoutLinkLabel calls, whose result isHidden reports. isVisible would not
  // do, as it is also false for a line whose dialog is not yet on screen.
  for (const auto& [panel, lines] : panels)
    panel->setVisible(
        std::any_of(lines.begin(), lines.end(), [](const QLabel* l) { return !l->isHidden(); }));
  TBasicDialog::InitDialog();
}

// The trimmed text is compared as a whole: blanks alone hide the label, while a longer text that
// merely contains the marker stays. pIcon is null for lines without an icon.
void TFrm_AboutBox::LayoutLinkLabel(QLabel* pLabel, QLabel* pIcon) {
  const QString text = pLabel->text().trimmed();
  const bool hide = text.isEmpty() || text == NotFilled();
  pLabel->setVisible(!hide);
  if (pIcon) pIcon->setVisible(!hide);
}

// The scheme is put in front unconditionally, so the label has to hold a bare address.
void TFrm_AboutBox::OpenWebLink(QLabel* pLabel) {
  OpenWithShell(QUrl(QStringLiteral("http://") + pLabel->text().trimmed()));
}

void TFrm_AboutBox::OpenMailLink(QLabel* pLabel) {
  OpenWithShell(QUrl(QStringLiteral("mailto:") + pLabel->text().trimmed()));
}

void TFrm_AboutBox::Btn_DisclaimerClick() {
  if (v_terms) v_terms(this);
}

bool TFrm_AboutBox::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pEvent->type() == QEvent::MouseButtonRelease) {
    if (pWatched == Lbl_MailDistrib || pWatched == Img_MailDistrib) {
      OpenMailLink(Lbl_MailDistrib);
      return true;
    }
    // Each pair leads from the clicked widget to the label holding the address, so a click on an
    // icon opens the text beside it.
    const std::pair<QObject*, QLabel*> web[] = {
        {Img_WWWDistrib, Lbl_WWWDistrib}, {Lbl_WWWDistrib, Lbl_WWWDistrib},
        {Img_WWWCorvane, Lbl_WWWCorvane}, {Lbl_WWWCorvane, Lbl_WWWCorvane},
        {Img_WWWBq7, Lbl_WWWBq7},         {Lbl_WWWBq7, Lbl_WWWBq7}};
    for (const auto& [watched, label] : web)
      if (pWatched == watched) {
        OpenWebLink(label);
        return true;
      }
  }
  return TBasicDialog::eventFilter(pWatched, pEvent);
}
