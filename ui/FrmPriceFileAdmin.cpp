/*
 * Shows which price file is in use and its state, and lets the user choose another or none. The
 * registry key and the all-users flag given to Initialize identify the setting for every later
 * read and write, so Initialize must come before the buttons are used. Browse and Clear both end
 * in ChooseFile, which stores the name, loads the file, refreshes the display and then tells the
 * owner. UpdateDisplay reads the stored name afresh each time and shows either one state label or
 * the expiry line.
 */
#include "ui/FrmPriceFileAdmin.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "ui/FileChooser.h"

namespace {

QLabel* Label(const char* szName, const QString& szText, const QColor& color = QColor()) {
  auto* l = new QLabel(szText);
  l->setObjectName(QString::fromLatin1(szName));
  // A default-constructed QColor is invalid, so captions made without a colour keep the normal
  // text colour of the palette.
  if (color.isValid()) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
  }
  return l;
}

void SetTextColor(QLabel* pLabel, const QColor& color) {
  QPalette p = pLabel->palette();
  p.setColor(QPalette::WindowText, color);
  pLabel->setPalette(p);
}

}  // namespace

TFrmPriceFileAdmin::TFrmPriceFileAdmin(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("Ctl_PriceFileAdmin"));
  auto* g = new QGridLayout(this);
  Lbl_FileNameCaption = Label("Lbl_FileNameCaption", QStringLiteral("File name"));
  // Created empty; UpdateDisplay supplies the text of this label and of the expiry date.
  Lbl_FileName = Label("Lbl_FileName", QString(), ValueColor());
  Lbl_ExpiryCaption = Label("Lbl_ExpiryCaption", QStringLiteral("Expiry date"));
  Lbl_ExpiryDate = Label("Lbl_ExpiryDate", QString(), ValueColor());
  Lbl_NotValid = Label("Lbl_NotValid", QStringLiteral("Not a valid price file"), StateColor());
  Lbl_NotFound = Label("Lbl_NotFound", QStringLiteral("File not found"), StateColor());
  Lbl_Expired = Label("Lbl_Expired", QStringLiteral("Price file expired"), StateColor());
  Btn_Browse = new QPushButton(QStringLiteral("Browse..."));
  Btn_Browse->setObjectName(QStringLiteral("Btn_Browse"));
  Btn_Browse->setToolTip(QStringLiteral("Choose a price file"));
  Btn_Clear = new QPushButton(QStringLiteral("Clear"));
  Btn_Clear->setObjectName(QStringLiteral("Btn_Clear"));
  Btn_Clear->setToolTip(QStringLiteral("Don't use a price file"));
  g->addWidget(Lbl_FileNameCaption, 0, 0);
  g->addWidget(Lbl_FileName, 0, 1);
  g->addWidget(Btn_Browse, 0, 2);
  g->addWidget(Btn_Clear, 0, 3);
  // The states stand where the expiry caption is: one of them or the expiry line shows.
  g->addWidget(Lbl_ExpiryCaption, 1, 0);
  g->addWidget(Lbl_ExpiryDate, 1, 1);
  // All three occupy the same cells, across both columns, so at most one may be visible at a time;
  // UpdateDisplay hides them all before showing one.
  for (QLabel* l : {Lbl_NotValid, Lbl_NotFound, Lbl_Expired}) g->addWidget(l, 1, 0, 1, 2);
  g->setColumnStretch(1, 1);
  g->setColumnMinimumWidth(0, 90);
  connect(Btn_Browse, &QPushButton::clicked, this, &TFrmPriceFileAdmin::Btn_BrowseClick);
  connect(Btn_Clear, &QPushButton::clicked, this, &TFrmPriceFileAdmin::Btn_ClearClick);
}

void TFrmPriceFileAdmin::Initialize(const QString& szRegistryKey, bool bAllUsers, int nWarningDays,
                                    CTChangeCallback pCallback) {
  v_registryKey = szRegistryKey;
  v_allUsers = bAllUsers;
  v_warningDays = nWarningDays;
  v_callback = std::move(pCallback);
  // Comes last because it reads the key, flag and warning days stored above. The callback is not
  // called here, only after a file is chosen or cleared.
  UpdateDisplay();
}

void TFrmPriceFileAdmin::UpdateDisplay() {
  // 1.
  for (QLabel* l : {Lbl_NotValid, Lbl_NotFound, Lbl_Expired, Lbl_ExpiryCaption, Lbl_ExpiryDate})
    l->hide();
  // Takes back the warning colour an earlier file may have left on the date; the file name label
  // still has the normal value colour.
  SetTextColor(Lbl_ExpiryDate, Lbl_FileName->palette().color(QPalette::WindowText));
  Btn_Clear->setEnabled(false);
  // 2.
  const QString name = Cls_PriceAndPrefsFile::GetFileName(v_registryKey, v_allUsers);
  // No file is set: the tooltip of the Browse button serves as a hint in place of the name, and
  // Clear stays disabled as there is nothing to clear.
  if (name.isEmpty()) {
    v_state = EPriceFileState::None;
    Lbl_FileName->setText(Btn_Browse->toolTip());
    Lbl_FileName->setToolTip(QString());
    return;
  }
  // 3.
  int width = Btn_Browse->geometry().left() - Lbl_FileName->geometry().left();
  if (width <= 0) width = Lbl_FileName->width();
  // Cutting in the middle keeps the start of the path and the file name at its end readable; the
  // tooltip holds the full name.
  Lbl_FileName->setText(Lbl_FileName->fontMetrics().elidedText(name, Qt::ElideMiddle, width));
  Lbl_FileName->setToolTip(name);
  v_state = PriceFileState(v_registryKey, v_allUsers);
  switch (v_state) {
    case EPriceFileState::FileNotFound:
      Lbl_NotFound->show();
      break;
    case EPriceFileState::NotValid:
      Lbl_NotValid->show();
      break;
    case EPriceFileState::Expired:
      Lbl_Expired->show();
      break;
    case EPriceFileState::Valid:
      // Without a loaded instance the expiry line stays hidden, since there is no date to show.
      if (const Cls_PriceAndPrefsFile* h = Cls_PriceAndPrefsFile::UniqueInstance()) {
        Lbl_ExpiryDate->setText(QLocale().toString(
            DateOfDayNumber(static_cast<int>(h->GetExpiryDate())), QLocale::ShortFormat));
        // A file that is still valid but expires within the warning days shows its date in the
        // colour of the state labels.
        if (h->ExpiresWithin(v_warningDays)) SetTextColor(Lbl_ExpiryDate, StateColor());
        Lbl_ExpiryCaption->show();
        Lbl_ExpiryDate->show();
      }
      break;
    case EPriceFileState::None:
      break;
  }
  // 4.
  Btn_Clear->setEnabled(true);
}

void TFrmPriceFileAdmin::ChooseFile(const QString& szFileName) {
  // The order matters: loading uses the same key and flag, so the new name has to be stored first,
  // and the display and the callback come after the load so that both meet the new file. An empty
  // name follows the same path and means that no price file is used.
  Cls_PriceAndPrefsFile::SetFileName(v_registryKey, v_allUsers, szFileName);
  Cls_PriceAndPrefsFile::LoadFile(v_registryKey, v_allUsers);
  UpdateDisplay();
  update();
  if (v_callback) v_callback();
}

void TFrmPriceFileAdmin::Btn_BrowseClick() {
  SFileChooserRequest req;
  req.title = QStringLiteral("Choose Price File");
  req.filter = QtFileFilter(QStringLiteral("Price files (*.kpz)|*.kpz|All files (*.*)|*.*"));
  req.defaultSuffix = QStringLiteral("kpz");
  const QString current = Cls_PriceAndPrefsFile::GetFileName(v_registryKey, v_allUsers);
  // With a file already set, the chooser opens in its folder and proposes it; otherwise those
  // fields of the request stay at their defaults.
  if (!current.isEmpty()) {
    req.folder = QFileInfo(current).absolutePath();
    req.proposedName = current;
  }
  const QString chosen = FileChooser().Choose(this, req);
  // An empty result must not go on to ChooseFile, where an empty name would clear the current
  // price file.
  if (!chosen.isEmpty()) ChooseFile(chosen);
}

void TFrmPriceFileAdmin::Btn_ClearClick() { ChooseFile(QString()); }
