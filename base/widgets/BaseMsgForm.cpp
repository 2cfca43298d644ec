// The program's own message form and the real presenter.
#include "base/widgets/BaseMsgForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace {

// One button the form can offer. The bit is tested against the mask of wanted buttons, and the
// order of the table also decides which button of a message becomes the default.
struct ButtonDef {
  int bit;
  const char* name;
  const char* caption;
};

// In the order in which they stand on the strip, left to right.
const ButtonDef kButtons[] = {
    {TBaseMsg::mbOK, "Btn_OK", "&OK"},
    {TBaseMsg::mbYes, "Btn_Yes", "&Yes"},
    {TBaseMsg::mbYesToAll, "Btn_YesToAll", "Yes to All"},
    {TBaseMsg::mbNo, "Btn_No", "&No"},
    {TBaseMsg::mbNoToAll, "Btn_NoToAll", "No to All"},
    {TBaseMsg::mbAll, "Btn_All", "&All"},
    {TBaseMsg::mbAbort, "Btn_Abort", "&Abort"},
    {TBaseMsg::mbRetry, "Btn_Retry", "&Retry"},
    {TBaseMsg::mbIgnore, "Btn_Ignore", "&Ignore"},
    {TBaseMsg::mbCancel, "Btn_Cancel", "&Cancel"},
    {TBaseMsg::mbHelp, "Btn_Help", "&Help"},
};

constexpr int kFormWidth = 640;
constexpr int kMargin = 8;

}  // namespace

// Builds the widgets of both modes, message and edit; InitDialog later hides what the mode does
// not need. CreateMsg and CreateEdit fill in caption, text and request after construction, so
// nothing here may depend on them.
TBaseMsgForm::TBaseMsgForm(QWidget* pOwner, int nButtons, int nKind, bool bForEdit)
    : TBasicDialog(pOwner, false), v_forEdit(bForEdit), v_dlgType(nKind), v_dlgBtns(nButtons) {
  setObjectName(QStringLiteral("TBaseMsg"));
  v_messageStrings = new QListWidget(this);
  v_messageStrings->setObjectName(QStringLiteral("MessageStrings"));
  v_messageStrings->hide();
  // Counts down so that numbers nearer to zero come first, as the row formula in
  // TranslatedBaseText expects: -1 is row 0, -5 is row 4.
  for (int nr = TBaseMsg::msgBaseLast; nr >= TBaseMsg::msgBaseFirst; --nr)
    v_messageStrings->addItem(TBaseMsg::BuiltInBaseText(nr));
  auto* main = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  v_icon = new QLabel(this);
  v_icon->setObjectName(QStringLiteral("Img_Icon"));
  v_icon->setAlignment(Qt::AlignTop);
  v_textLabel = new QLabel(this);
  v_textLabel->setObjectName(QStringLiteral("Lbl_Text"));
  v_textLabel->setTextFormat(Qt::PlainText);
  top->addWidget(v_icon);
  top->addWidget(v_textLabel, 1);
  main->addLayout(top);
  v_edit = new QLineEdit(this);
  v_edit->setObjectName(QStringLiteral("Txt_Edit"));
  main->addWidget(v_edit);
  v_bottom = new QWidget(this);
  v_bottom->setObjectName(QStringLiteral("Sbx_Bottom"));
  auto* strip = new QHBoxLayout(v_bottom);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->addStretch(1);
  for (const ButtonDef& def : kButtons) {
    auto* btn = new QPushButton(QString::fromLatin1(def.caption), v_bottom);
    btn->setObjectName(QString::fromLatin1(def.name));
    // Otherwise a button would become the default by getting the focus, and Enter would no longer
    // go to the one chosen in InitDialog.
    btn->setAutoDefault(false);
    btn->hide();
    strip->addWidget(btn);
    const int bit = def.bit;
    connect(btn, &QPushButton::clicked, this, [this, bit] { ButtonClicked(bit); });
    v_buttons.emplace_back(bit, btn);
  }
  main->addWidget(v_bottom);
  // A message box is answered with its buttons; it has no close button.
  if (!bForEdit) setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // textEdited comes only from the user's editing, so the setText in EditChanged does not call it
  // again; textChanged comes from both and keeps the OK button in step with cleaned or preset
  // text.
  connect(v_edit, &QLineEdit::textEdited, this, &TBaseMsgForm::EditChanged);
  connect(v_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (QPushButton* ok = Button(TBaseMsg::mbOK))
      ok->setEnabled(!v_forEdit || TBaseMsg::EditOkEnabled(v_request, text));
  });
}

TBaseMsgForm::~TBaseMsgForm() = default;

// The caller owns the returned form and must delete it; the presenter does so with a unique_ptr.
TBaseMsgForm* TBaseMsgForm::CreateMsg(QWidget* pOwner, int nButtons, int nKind,
                                      const QString& szCaption, const QString& szText) {
  auto* form = new TBaseMsgForm(pOwner, nButtons, nKind, false);
  form->v_caption = szCaption;
  form->v_text = szText;
  return form;
}

TBaseMsgForm* TBaseMsgForm::CreateEdit(QWidget* pOwner, const TEditStringRequest& req) {
  auto* form = new TBaseMsgForm(pOwner, TBaseMsg::mbOK | TBaseMsg::mbCancel, 0, true);
  form->v_request = req;
  form->v_caption = req.caption;
  form->v_text = req.text;
  return form;
}

QPushButton* TBaseMsgForm::Button(int nButton) const {
  for (const auto& [bit, btn] : v_buttons)
    if (bit == nButton) return btn;
  return nullptr;
}

// Order matters here: the buttons are shown or hidden before the default is searched, and the icon
// gets its picture before its width is taken from the text.
void TBaseMsgForm::InitDialog() {
  v_freeSpace = kMargin;
  for (const auto& [bit, btn] : v_buttons) btn->setVisible((v_dlgBtns & bit) != 0);
  bool iconVisible = false;
  if (v_forEdit) {
    v_icon->hide();
  } else {
    v_edit->hide();
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
    iconVisible = true;
    switch (v_dlgType) {
      case TBaseMsg::mtError:
        pixmap = QStyle::SP_MessageBoxCritical;
        break;
      case TBaseMsg::mtQuestion:
        pixmap = QStyle::SP_MessageBoxQuestion;
        break;
      case TBaseMsg::mtWarning:
        pixmap = QStyle::SP_MessageBoxWarning;
        break;
      case TBaseMsg::mtInformation:
        pixmap = QStyle::SP_MessageBoxInformation;
        break;
      default:
        iconVisible = false;
        break;
    }
    if (iconVisible) {
      const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
      v_icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(size, size));
    }
    v_icon->setVisible(iconVisible);
  }
  setWindowTitle(v_caption);

  // The text gets 640 - 16 = 624 pixels; an icon label 32 wide takes 8 + 32 of them and leaves
  // 584.
  int usable = kFormWidth - 2 * v_freeSpace;
  if (iconVisible) usable -= v_freeSpace + v_icon->sizeHint().width();
  TBaseMsg::CreateMsgList(v_textLabel->fontMetrics(), v_text, usable, v_strings);
  v_textLabel->setText(v_strings.join(u'\n'));
  v_textLabel->setAlignment(v_forEdit ? Qt::AlignLeft | Qt::AlignTop
                                      : Qt::AlignHCenter | Qt::AlignTop);

  QPushButton* defaultButton = nullptr;
  for (const ButtonDef& def : kButtons) {
    QPushButton* btn = Button(def.bit);
    // isVisibleTo also works while the form itself is hidden, when isVisible would be false for
    // its children. Yes, No and Cancel give Yes as default; Abort, Retry and Ignore give Abort.
    if (btn->isVisibleTo(this) && !defaultButton) defaultButton = btn;
  }
  if (v_forEdit) {
    defaultButton = Button(TBaseMsg::mbOK);
    v_edit->setText(v_request.defaultValue);
    // Needed although textChanged does the same: an empty default leaves the empty field unchanged
    // and sends no signal, so the button would keep its initial state.
    Button(TBaseMsg::mbOK)->setEnabled(TBaseMsg::EditOkEnabled(v_request, v_edit->text()));
  }
  if (defaultButton) defaultButton->setDefault(true);
  setMinimumWidth(240 * logicalDpiX() / 120);
  TBasicDialog::InitDialog();
}

void TBaseMsgForm::EditChanged() {
  if (!v_request.numericOnly) return;
  const QString text = v_edit->text();
  const QString cleaned = TBaseMsg::EditTyped(v_request, text);
  if (cleaned != text) {
    // setText moves the caret to the end, so its place is read first. It is limited to the new
    // length: if "12a" with the caret at 3 is cleaned to "12", it goes to 2.
    const int caret = v_edit->cursorPosition();
    v_edit->setText(cleaned);
    v_edit->setCursorPosition(std::min<int>(caret, static_cast<int>(cleaned.size())));
  }
}

bool TBaseMsgForm::CanAccept() {
  return !v_forEdit || TBaseMsg::EditAccepts(this, v_request, v_edit->text());
}

// Several buttons share a result: All and Yes to All answer idOK, No to All answers idCancel. A
// caller tells Yes from Yes to All by idYes and idOK. Help leaves the form open.
void TBaseMsgForm::ButtonClicked(int nButton) {
  switch (nButton) {
    case TBaseMsg::mbOK:
    case TBaseMsg::mbAll:
    case TBaseMsg::mbYesToAll:
      DoCloseWindow(TBaseMsg::idOK);
      break;
    case TBaseMsg::mbCancel:
    case TBaseMsg::mbNoToAll:
      DoCloseWindow(TBaseMsg::idCancel);
      break;
    case TBaseMsg::mbAbort:
      DoCloseWindow(TBaseMsg::idAbort);
      break;
    case TBaseMsg::mbRetry:
      DoCloseWindow(TBaseMsg::idRetry);
      break;
    case TBaseMsg::mbIgnore:
      DoCloseWindow(TBaseMsg::idIgnore);
      break;
    case TBaseMsg::mbYes:
      DoCloseWindow(TBaseMsg::idYes);
      break;
    case TBaseMsg::mbNo:
      DoCloseWindow(TBaseMsg::idNo);
      break;
    default:
      break;  // Help
  }
}

// ---- The real presenter -------------------------------------------------------------------

bool CTQtMessagePresenter::UsesStandardBox(int nKind, int nButtons) {
  // Errors, warnings and information go to the standard box whatever nButtons says, and ShowBox
  // then offers only OK.
  switch (nKind) {
    case TBaseMsg::mtError:
    case TBaseMsg::mtWarning:
    case TBaseMsg::mtInformation:
      return true;
    case TBaseMsg::mtQuestion: {
      constexpr int standard = TBaseMsg::mbYes | TBaseMsg::mbNo | TBaseMsg::mbOK |
                               TBaseMsg::mbCancel | TBaseMsg::mbRetry;
      // Passes only if no other bit is left: Yes with No does, while Yes with No and Yes to All
      // does not and gets the program's own form.
      return (nButtons & ~standard) == 0;
    }
    default:
      return false;
  }
}

int CTQtMessagePresenter::ShowBox(QWidget* pOwner, int nKind, int nButtons, int /*nMsgNr*/,
                                  const QString& szCaption, const QString& szText) {
  QWidget* owner = pOwner ? pOwner->window() : nullptr;
  // Handlers of events already queued run here, before the box opens, so callers must expect state
  // to change during the call.
  QCoreApplication::processEvents();
  if (UsesStandardBox(nKind, nButtons)) {
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (nKind) {
      case TBaseMsg::mtError:
        icon = QMessageBox::Critical;
        break;
      case TBaseMsg::mtWarning:
        icon = QMessageBox::Warning;
        break;
      case TBaseMsg::mtQuestion: {
        icon = QMessageBox::Question;
        buttons = QMessageBox::NoButton;
        if (nButtons & TBaseMsg::mbOK) buttons |= QMessageBox::Ok;
        if (nButtons & TBaseMsg::mbYes) buttons |= QMessageBox::Yes;
        if (nButtons & TBaseMsg::mbNo) buttons |= QMessageBox::No;
        if (nButtons & TBaseMsg::mbRetry) buttons |= QMessageBox::Retry;
        if (nButtons & TBaseMsg::mbCancel) buttons |= QMessageBox::Cancel;
        break;
      }
      default:
        break;
    }
    QMessageBox box(icon, szCaption, szText, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    // Escape counts as a button where Qt finds one that fits: in a box with Yes and No it gives
    // idNo.
    switch (box.exec()) {
      case QMessageBox::Ok:
        return TBaseMsg::idOK;
      case QMessageBox::Cancel:
        return TBaseMsg::idCancel;
      case QMessageBox::Retry:
        return TBaseMsg::idRetry;
      case QMessageBox::Yes:
        return TBaseMsg::idYes;
      case QMessageBox::No:
        return TBaseMsg::idNo;
      default:
        return 0;
    }
  }
  std::unique_ptr<TBaseMsgForm> form(
      TBaseMsgForm::CreateMsg(owner, nButtons, nKind, szCaption, szText));
  return form->Execute();
}

bool CTQtMessagePresenter::EditString(QWidget* pOwner, const TEditStringRequest& req,
                                      QString& szEdited) {
  std::unique_ptr<TBaseMsgForm> form(
      TBaseMsgForm::CreateEdit(pOwner ? pOwner->window() : nullptr, req));
  // szEdited stays untouched unless the answer is OK, and the text is read before the form is
  // destroyed.
  if (form->Execute() != TBaseMsg::idOK) return false;
  szEdited = form->Txt_Edit()->text();
  return true;
}

QString TBaseMsgForm::TranslatedBaseText(int nMsgNr) {
  const int ix = -nMsgNr - 1;
  if (nMsgNr < TBaseMsg::msgBaseFirst || nMsgNr > TBaseMsg::msgBaseLast) return QString();
  // A widget can only be built under a QApplication; without one, or without a loaded hook, the
  // built-in text is the answer.
  if (!TBasicDialog::HasLoadedHook() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return TBaseMsg::BuiltInBaseText(nMsgNr);
  // The list as the translation of the form leaves it.
  TBaseMsgForm form(nullptr, 0, 0, false);
  // The form is never shown; it exists so that the hook can change the strings in its list, and it
  // is gone when the function returns.
  CallLoadedHook(&form);
  QListWidgetItem* item = form.v_messageStrings->item(ix);
  return item ? item->text() : QString();
}
