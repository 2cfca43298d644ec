#include "ui/AboutBox.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include "base/BaseMsg.h"
#include "base/Language.h"
#include "base/VersionUtils.h"
#include "ui/ShellOpener.h"

namespace {

QLabel* Label(const char* szName, const QString& szText, QLayout* pLayout) {
  auto* l = new QLabel(szText);
  l->setObjectName(QString::fromLatin1(szName));
  if (pLayout) pLayout->addWidget(l);
  return l;
}

// An icon beside a link label, both in one centred row.
QLabel* LinkRow(const char* szIcon, const char* szLabel, QLabel*& pLabel, const QString& szText,
                QLayout* pLayout, QStyle::StandardPixmap icon) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* img = new QLabel;
  img->setObjectName(QString::fromLatin1(szIcon));
  img->setPixmap(QApplication::style()->standardIcon(icon).pixmap(16, 16));
  row->addWidget(img);
  pLabel = Label(szLabel, szText, row);
  row->addStretch();
  static_cast<QVBoxLayout*>(pLayout)->addLayout(row);
  return img;
}

QString Setting(const char* szKey, const QString& szDefault) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
  s.beginGroup(TFrm_AboutBox::SettingsGroup());
  return s.value(QString::fromLatin1(szKey), szDefault).toString();
}

}  // namespace

TFrm_AboutBox::TFrm_AboutBox(QWidget* pOwner, CTTermsCallback terms, const QString& szDataVersion,
                             int nTitleID)
    : TBasicDialog(pOwner),
      v_terms(std::move(terms)),
      v_dataVersion(szDataVersion),
      v_titleID(nTitleID) {
  setObjectName(QStringLiteral("Frm_AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  auto* layout = new QVBoxLayout(this);

  auto* program = new QGroupBox;
  auto* pl = new QVBoxLayout(program);
  Lbl_ProductName = Label("Lbl_ProductName", QString(), pl);
  Lbl_ProductName->setWordWrap(true);
  Lbl_Version = Label("Lbl_Version", QStringLiteral("Version"), pl);
  Lbl_Language = Label("Lbl_Language", QString(), pl);
  auto* dataRow = new QHBoxLayout;
  Lbl_DataVersion = Label("Lbl_DataVersion", QStringLiteral("Database"), dataRow);
  Lbl_VersionAndConfig = Label("Lbl_VersionAndConfig", QString(), dataRow);
  dataRow->addStretch();
  pl->addLayout(dataRow);
  layout->addWidget(program);

  auto* distributor = new QGroupBox;
  auto* dl = new QVBoxLayout(distributor);
  Lbl_Distrib1 = Label("Lbl_Distrib1", NotFilled(), dl);
  Lbl_Distrib2 = Label("Lbl_Distrib2", NotFilled(), dl);
  Lbl_Distrib3 = Label("Lbl_Distrib3", NotFilled(), dl);
  Lbl_DistribTel = Label("Lbl_DistribTel", NotFilled(), dl);
  Img_WWWDistrib = LinkRow("Img_WWWDistrib", "Lbl_WWWDistrib", Lbl_WWWDistrib, NotFilled(), dl,
                           QStyle::SP_DirHomeIcon);
  Img_MailDistrib = LinkRow("Img_MailDistrib", "Lbl_MailDistrib", Lbl_MailDistrib, NotFilled(), dl,
                            QStyle::SP_FileDialogInfoView);
  layout->addWidget(distributor);

  auto* maker = new QGroupBox;
  auto* ml = new QVBoxLayout(maker);
  Label("Lbl_ProductOf", QStringLiteral("This is a product of"), ml);
  Lbl_CorvaneName = Label("Lbl_CorvaneName", Setting("MakerName", QStringLiteral("Corvane")), ml);
  Lbl_CorvaneAddress1 = Label("Lbl_CorvaneAddress1", Setting("MakerAddress1", QString()), ml);
  Lbl_CorvaneAddress2 = Label("Lbl_CorvaneAddress2", Setting("MakerAddress2", QString()), ml);
  Img_WWWCorvane = LinkRow("Img_WWWCorvane", "Lbl_WWWCorvane", Lbl_WWWCorvane,
                           Setting("MakerWeb", QStringLiteral("www.corvane.example")), ml,
                           QStyle::SP_DirHomeIcon);
  layout->addWidget(maker);

  auto* developer = new QGroupBox;
  auto* vl = new QVBoxLayout(developer);
  Label("Lbl_DevelopedBy", QStringLiteral("Developed by"), vl);
  Lbl_Bq7Name = Label("Lbl_Bq7Name", Setting("DeveloperName", QString()), vl);
  Lbl_Bq7Address1 = Label("Lbl_Bq7Address1", Setting("DeveloperAddress1", QString()), vl);
  Lbl_Bq7Address2 = Label("Lbl_Bq7Address2", Setting("DeveloperAddress2", QString()), vl);
  Img_WWWBq7 = LinkRow("Img_WWWBq7", "Lbl_WWWBq7", Lbl_WWWBq7, Setting("DeveloperWeb", QString()),
                       vl, QStyle::SP_DirHomeIcon);
  layout->addWidget(developer);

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
  Btn_Update->setVisible(false);  // comes with the online service
  buttons->addWidget(Btn_OK);
  buttons->addWidget(Btn_Disclaimer);
  buttons->addWidget(Btn_Update);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(Btn_OK, &QPushButton::clicked, this, &TBasicDialog::Btn_OKClick);
  connect(Btn_Disclaimer, &QPushButton::clicked, this, &TFrm_AboutBox::Btn_DisclaimerClick);

  for (QLabel* l : {Lbl_WWWDistrib, Img_WWWDistrib, Lbl_MailDistrib, Img_MailDistrib,
                    Lbl_WWWCorvane, Img_WWWCorvane, Lbl_WWWBq7, Img_WWWBq7}) {
    l->installEventFilter(this);
    l->setCursor(Qt::PointingHandCursor);
  }
}

void TFrm_AboutBox::InitDialog() {
  Lbl_ProductName->setText(TBaseMsg::GetUnicodeString(v_titleID));
  Lbl_Version->setText(Lbl_Version->text() + u' ' +
                       CTVersionUtils::GetVersionStringEx(QStringLiteral(" - ")));
  Lbl_Language->setText(CTLangSupport::ID2String(CTVersionUtils::GetLanguage()));
  if (v_dataVersion.isEmpty()) Lbl_DataVersion->clear();
  Lbl_VersionAndConfig->setText(v_dataVersion);
  Btn_Disclaimer->setVisible(static_cast<bool>(v_terms));
  setWindowIcon(QApplication::windowIcon());
  for (QLabel* l : {Lbl_Distrib1, Lbl_Distrib2, Lbl_Distrib3, Lbl_DistribTel})
    LayoutLinkLabel(l, nullptr);
  LayoutLinkLabel(Lbl_WWWDistrib, Img_WWWDistrib);
  LayoutLinkLabel(Lbl_MailDistrib, Img_MailDistrib);
  LayoutLinkLabel(Lbl_WWWCorvane, Img_WWWCorvane);
  LayoutLinkLabel(Lbl_WWWBq7, Img_WWWBq7);
  TBasicDialog::InitDialog();
}

void TFrm_AboutBox::LayoutLinkLabel(QLabel* pLabel, QLabel* pIcon) {
  const QString text = pLabel->text().trimmed();
  const bool hide = text.isEmpty() || text == NotFilled();
  pLabel->setVisible(!hide);
  if (pIcon) pIcon->setVisible(!hide);
}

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
