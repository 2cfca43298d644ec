#pragma once

#include "base/widgets/MessageCatalogue.h"
#include "db/DbObject.h"
#include "db/ObjectList.h"

#include <QPointer>

#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

class QLabel;
class QTreeWidget;
class TFraBottomPanelExt;

// One object offered by the object chooser, with the caption it is listed under.
struct TObjectChoice {
  void* object = nullptr;
  QString caption;
};

// The catalogue of the base messages 0..34, which doubles as the small dialog that lets the
// user choose one object of a list. All operations are class operations on the program's
// single instance.
class TDlgForm : public TMessageCatalogueForm {
  Q_OBJECT

public:
  static constexpr int msgFirst = MessageCatalogues::kDlgFormFirst;

  explicit TDlgForm(QWidget* pOwner = nullptr);
  ~TDlgForm() override;

  static TDlgForm* Instance() { return s_instance; }
  static void DlgMessageText(int nMsgNr, QString& szText);
  static QString ResourceName() { return MessageCatalogues::kDlgForm; }
  static int FirstNumber() { return msgFirst; }

  // The pointer type a list holds.
  template <class TList>
  using ListItem = std::remove_cvref_t<decltype(*std::begin(std::declval<const TList&>()))>;
  // Whether an object is offered; the caption an object is listed under.
  template <class TObj>
  using MM_ObjectSelect = std::function<bool(TObj)>;
  template <class TObj>
  using MM_ObjDisplayFunc = std::function<QString(TObj)>;

  // Modal choice of one object of pObjList (any list of object pointers: a vector, an
  // ObjectList): the objects that fSelection accepts (all without it), in list order, each
  // captioned with fObjDisplay or else its name; the message nMsgNr above the list and the
  // caption nCaptionMsgNr. Returns the chosen object, or null for Cancel, an empty list or no
  // selection. AOwner is not used: the chooser belongs to the main window.
  template <class TList>
  static ListItem<TList> DisplayObjectListEx(
      QWidget* AOwner, int nCaptionMsgNr, const QStringList* pCaptionParams, int nMsgNr,
      const QStringList* pParams, const TList* pObjList,
      const MM_ObjectSelect<ListItem<TList>>& fSelection = {},
      const MM_ObjDisplayFunc<ListItem<TList>>& fObjDisplay = {});
  template <class TList>
  static ListItem<TList> DisplayObjectList(QWidget* AOwner, int nCaptionMsgNr, int nMsgNr,
                                           const TList* pObjList) {
    return DisplayObjectListEx(AOwner, nCaptionMsgNr, nullptr, nMsgNr, nullptr, pObjList);
  }

  // The same for a list of persistent objects: items that are not persistent objects are not
  // offered, and an object's caption is, without fObjDisplay, its name.
  static CTDbObject* DisplayObjectListEx(QWidget* AOwner, int nCaptionMsgNr,
                                         const QStringList* pCaptionParams, int nMsgNr,
                                         const QStringList* pParams, const ObjectList* pObjList,
                                         const MM_ObjectSelect<CTDbObject*>& fSelection = {},
                                         const MM_ObjDisplayFunc<CTDbObject*>& fObjDisplay = {});
  static CTDbObject* DisplayObjectList(QWidget* AOwner, int nCaptionMsgNr, int nMsgNr,
                                       const ObjectList* pObjList) {
    return DisplayObjectListEx(AOwner, nCaptionMsgNr, nullptr, nMsgNr, nullptr, pObjList);
  }

  // The chooser over prepared choices (null: none given, the dialog shows an empty list at its
  // designed size). Returns the chosen choice's object or null.
  static void* ChooseObject(QWidget* AOwner, int nCaptionMsgNr, const QStringList* pCaptionParams,
                            int nMsgNr, const QStringList* pParams,
                            const std::vector<TObjectChoice>* pChoices);

  QTreeWidget* Lvw_Items() const { return v_items; }
  QLabel* Lbl_Message() const { return v_message; }
  TFraBottomPanelExt* Sbx_Bottom() const { return v_bottom; }
  const QStringList& MessageLines() const { return v_lines; }

protected:
  void InitDialog() override;

private:
  void Fill(int nCaptionMsgNr, const QStringList* pCaptionParams, int nMsgNr,
            const QStringList* pParams, const std::vector<TObjectChoice>* pChoices);
  void* Run();

  QTreeWidget* v_items = nullptr;
  QLabel* v_message = nullptr;
  TFraBottomPanelExt* v_bottom = nullptr;
  QStringList v_lines;

  static QPointer<TDlgForm> s_instance;
};

template <class TList>
TDlgForm::ListItem<TList> TDlgForm::DisplayObjectListEx(
    QWidget* AOwner, int nCaptionMsgNr, const QStringList* pCaptionParams, int nMsgNr,
    const QStringList* pParams, const TList* pObjList,
    const MM_ObjectSelect<ListItem<TList>>& fSelection,
    const MM_ObjDisplayFunc<ListItem<TList>>& fObjDisplay) {
  using TObj = ListItem<TList>;
  static_assert(std::is_pointer_v<TObj>, "the chooser lists object pointers");
  std::vector<TObjectChoice> choices;
  if (pObjList) {
    for (TObj obj : *pObjList) {
      if (!obj || (fSelection && !fSelection(obj))) continue;
      QString caption;
      if (fObjDisplay) {
        caption = fObjDisplay(obj);
      } else if constexpr (requires { QString(obj->GetName()); }) {
        caption = QString(obj->GetName());
      }
      choices.push_back({const_cast<void*>(static_cast<const void*>(obj)), caption});
    }
  }
  void* chosen = ChooseObject(AOwner, nCaptionMsgNr, pCaptionParams, nMsgNr, pParams,
                              pObjList ? &choices : nullptr);
  return static_cast<TObj>(chosen);
}
