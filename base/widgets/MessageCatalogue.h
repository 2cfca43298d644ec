#pragma once

#include "base/BaseMsg.h"
#include "base/MessageCatalogueData.h"
#include "base/widgets/BasicDialog.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QListWidget;

// A message catalogue form: a form that is never shown and carries the texts of one range of
// message numbers as the items of a hidden list box. The items come from the catalogue's text
// resource (CTMessageCatalogue); the loaded hook (the translation of the form) may then
// replace them, so a translation changes list items, never code. When the form is loaded the
// subclass makes the form the source of its catalogue's texts and registers the range with
// TBaseMsg: the catalogue answers item (number - first number of the range) of the program's
// single instance of the form.
class TMessageCatalogueForm : public TBasicDialog {
  Q_OBJECT

public:
  ~TMessageCatalogueForm() override;

  QListWidget* MessageList() const { return v_list; }
  int FirstMsgNr() const { return v_firstMsgNr; }
  int LastMsgNr() const;  // first number + item count - 1
  // The item of a number of the range; empty outside it.
  QString ListText(int nMsgNr) const;

  // The items of a catalogue resource (CTMessageCatalogue::ReadCatalogue).
  static QStringList ReadCatalogue(const QString& szResource, int nFirstMsgNr) {
    return CTMessageCatalogue::ReadCatalogue(szResource, nFirstMsgNr);
  }
  static QString UnescapeItem(const QString& szText) {
    return CTMessageCatalogue::UnescapeItem(szText);
  }

protected:
  TMessageCatalogueForm(QWidget* pOwner, const QString& szFormName, const QString& szListName,
                        const QString& szResource, int nFirstMsgNr);

  // Makes pFunc the source of the translated texts of the catalogue and registers its range
  // nMinMsgNr..nMaxMsgNr (a range already registered is left as it is; it answers from the
  // same source).
  void RegisterRange(MM_ObtainStringFunc pFunc, int nMinMsgNr, int nMaxMsgNr);

  // The provider's answer for a catalogue class TForm: the list of the program's instance, or,
  // when it has none, of a temporary form loaded for the lookup and released afterwards
  // (without a widget application: the resource's own text).
  template <class TForm>
  static QString CatalogueText(const QPointer<TForm>& pInstance, int nMsgNr);
  static bool CanCreateForms();

private:
  QListWidget* v_list = nullptr;
  int v_firstMsgNr = 0;
  QString v_resource;
};

template <class TForm>
QString TMessageCatalogueForm::CatalogueText(const QPointer<TForm>& pInstance, int nMsgNr) {
  if (pInstance) return pInstance->ListText(nMsgNr);
  if (!CanCreateForms()) {
    const QStringList items = ReadCatalogue(TForm::ResourceName(), TForm::FirstNumber());
    const qsizetype ix = nMsgNr - TForm::FirstNumber();
    return ix >= 0 && ix < items.size() ? items.at(ix) : QString();
  }
  TForm temporary(nullptr);
  temporary.Prepare();
  return temporary.ListText(nMsgNr);
}

// The application's main catalogue, 10000..10545: captions, column titles, report texts and
// the messages of the selection and piping rules.
class TFrmTamMsg : public TMessageCatalogueForm {
  Q_OBJECT

public:
  static constexpr int msgFirst = MessageCatalogues::kTamMsgFirst;
  static constexpr int msgLast = MessageCatalogues::kTamMsgLast;

  explicit TFrmTamMsg(QWidget* pOwner = nullptr);
  ~TFrmTamMsg() override;

  static TFrmTamMsg* Instance() { return s_instance; }
  static void TamMessageText(int nMsgNr, QString& szText);
  static QString ResourceName() { return MessageCatalogues::kTamMsg; }
  static int FirstNumber() { return msgFirst; }

protected:
  void Loaded() override;

private:
  static QPointer<TFrmTamMsg> s_instance;
};

// Creates the program's hidden message catalogues, in their order (the database layer's
// messages, the base messages with the object chooser, the main catalogue, the field
// constraint messages), each owned by pMainWindow and loaded at once so that it registers
// its range. The numbers 0.. and 10000.. are available from then on. Calling it again
// creates only the catalogues that no longer exist.
void CreateMessageCatalogues(QWidget* pMainWindow);
