// Translation of a loaded form through the user-interface glossary.
//
// The form and every object below it are visited twice, each object before the objects it
// holds, in the order they were created: first for the hints, then for the captions.
//
// Hints: a widget's or action's tool tip and status tip (the bottom panels show the status tip,
// else the tool tip), and a string property "Hint" of any object.
//
// Captions, by the kind of object (first match):
//   CTDimValue                 its "CaptionTitle" (the unit label follows the units)
//   QPlainTextEdit, QTextEdit  every line of the plain text (a memo)
//   QTreeView, QTableView      the caption of every column of the horizontal header
//                              (QTreeWidget and QTableWidget included)
//   QComboBox, QListWidget     every item, the current item kept
//   QGroupBox                  its title; its radio buttons are captions of their own
//   QFileDialog                its window title and every name filter
//   an object with a string property "Filter" (a file-dialog description kept on a form)
//                              its "Title" and its "Filter"
//   otherwise                  QLabel, QAbstractButton and QAction (not separators) their
//                              text; QMenu its title; QTabWidget and QToolBox the text of every
//                              page; the form and every other window, and a QDockWidget, the
//                              window title; any other object a string property "Caption"
//
// Not entered: a dialog of the program inside the form (it is translated when it is loaded
// itself), and the inner parts of composite controls (a dimensioned value, combo box, spin box,
// file dialog), whose texts are covered above or belong to the toolkit.
//
// A text is translated only when it is not empty, can be written in the program's 8-bit code
// page, and the glossary has exactly one translation for it (whatever its charset), which is
// not empty. The translation is turned into text with the code page of its charset.

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBox>
#include <QTreeView>

#include "base/BaseMsg.h"
#include "base/widgets/BasicDialog.h"
#include "base/CodePage.h"
#include "base/widgets/DimValue.h"
#include "base/Glossary.h"

namespace {

class CTFormTranslator {
public:
  CTFormTranslator(const CTGlossary& glos, QWidget* pForm) : v_glos(glos), v_form(pForm) {}

  void Run() {
    Walk(v_form, [this](QObject* o) { Hints(o); });
    Walk(v_form, [this](QObject* o) { Captions(o); });
  }

private:
  // The translation of one text; false leaves the text as it is.
  bool Plain(const QString& szValue, QString& szTranslated) const {
    if (szValue.isEmpty()) return false;
    const QByteArray bytes = CTCodePage::FromUnicode(szValue, CTCodePage::kDefaultCodePage);
    // A text the code page cannot hold cannot be a term of the glossary.
    if (CTCodePage::ToUnicode(bytes, CTCodePage::kDefaultCodePage) != szValue) return false;
    const CTGlosTranslations list = v_glos.TranslationsFor(bytes, 0, true);
    if (list.size() != 1 || list.first().v_text.isEmpty()) return false;
    szTranslated = TBaseMsg::StringToUnicode(list.first().v_text, list.first().v_charset);
    return true;
  }

  template <class Get, class Set>
  void Text(Get get, Set set) const {
    QString t;
    if (Plain(get(), t)) set(t);
  }

  // A string property by name, declared or dynamic; a declared one must be writable.
  void Property(QObject* o, const char* szName) const {
    const QMetaObject* mo = o->metaObject();
    const int ix = mo->indexOfProperty(szName);
    if (ix >= 0 && !mo->property(ix).isWritable()) return;
    const QVariant v = o->property(szName);
    if (v.typeId() != QMetaType::QString) return;
    QString t;
    if (Plain(v.toString(), t)) o->setProperty(szName, t);
  }

  static bool HasStringProperty(const QObject* o, const char* szName) {
    return o->property(szName).typeId() == QMetaType::QString;
  }

  void Hints(QObject* o) const {
    if (auto* w = qobject_cast<QWidget*>(o)) {
      Text([w] { return w->toolTip(); }, [w](const QString& t) { w->setToolTip(t); });
      Text([w] { return w->statusTip(); }, [w](const QString& t) { w->setStatusTip(t); });
    } else if (auto* a = qobject_cast<QAction*>(o)) {
      Text([a] { return a->toolTip(); }, [a](const QString& t) { a->setToolTip(t); });
      Text([a] { return a->statusTip(); }, [a](const QString& t) { a->setStatusTip(t); });
    }
    Property(o, "Hint");
  }

  void Lines(QString szText, const std::function<void(const QString&)>& set) const {
    QStringList lines = szText.split(u'\n');
    bool any = false;
    for (QString& line : lines) {
      QString t;
      if (Plain(line, t)) {
        line = t;
        any = true;
      }
    }
    if (any) set(lines.join(u'\n'));
  }

  void Captions(QObject* o) const {
    if (o->inherits("CTDimValue")) {
      Property(o, "CaptionTitle");
    } else if (auto* pm = qobject_cast<QPlainTextEdit*>(o)) {
      Lines(pm->toPlainText(), [pm](const QString& t) { pm->setPlainText(t); });
    } else if (auto* m = qobject_cast<QTextEdit*>(o)) {
      Lines(m->toPlainText(), [m](const QString& t) { m->setPlainText(t); });
    } else if (qobject_cast<QTreeView*>(o) || qobject_cast<QTableView*>(o)) {
      QAbstractItemModel* model = static_cast<QAbstractItemView*>(o)->model();
      if (!model) return;
      for (int c = 0; c < model->columnCount(); ++c)
        Text([&] { return model->headerData(c, Qt::Horizontal).toString(); },
             [&](const QString& t) { model->setHeaderData(c, Qt::Horizontal, t); });
    } else if (auto* cb = qobject_cast<QComboBox*>(o)) {
      for (int i = 0; i < cb->count(); ++i)
        Text([&] { return cb->itemText(i); }, [&](const QString& t) { cb->setItemText(i, t); });
    } else if (auto* lb = qobject_cast<QListWidget*>(o)) {
      for (int i = 0; i < lb->count(); ++i) {
        QListWidgetItem* item = lb->item(i);
        Text([item] { return item->text(); }, [item](const QString& t) { item->setText(t); });
      }
    } else if (auto* gb = qobject_cast<QGroupBox*>(o)) {
      Text([gb] { return gb->title(); }, [gb](const QString& t) { gb->setTitle(t); });
    } else if (auto* fd = qobject_cast<QFileDialog*>(o)) {
      Text([fd] { return fd->windowTitle(); }, [fd](const QString& t) { fd->setWindowTitle(t); });
      QStringList filters = fd->nameFilters();
      bool any = false;
      for (QString& f : filters) {
        QString t;
        if (Plain(f, t)) {
          f = t;
          any = true;
        }
      }
      if (any) fd->setNameFilters(filters);
    } else if (HasStringProperty(o, "Filter")) {
      Property(o, "Title");
      Property(o, "Filter");
    } else {
      OtherCaption(o);
    }
  }

  void OtherCaption(QObject* o) const {
    if (auto* l = qobject_cast<QLabel*>(o)) {
      Text([l] { return l->text(); }, [l](const QString& t) { l->setText(t); });
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      Text([b] { return b->text(); }, [b](const QString& t) { b->setText(t); });
    } else if (auto* a = qobject_cast<QAction*>(o)) {
      if (!a->isSeparator())
        Text([a] { return a->text(); }, [a](const QString& t) { a->setText(t); });
    } else if (auto* mn = qobject_cast<QMenu*>(o)) {
      Text([mn] { return mn->title(); }, [mn](const QString& t) { mn->setTitle(t); });
    } else if (auto* tw = qobject_cast<QTabWidget*>(o)) {
      for (int i = 0; i < tw->count(); ++i)
        Text([&] { return tw->tabText(i); }, [&](const QString& t) { tw->setTabText(i, t); });
    } else if (auto* tb = qobject_cast<QToolBox*>(o)) {
      for (int i = 0; i < tb->count(); ++i)
        Text([&] { return tb->itemText(i); }, [&](const QString& t) { tb->setItemText(i, t); });
    } else if (auto* w = qobject_cast<QWidget*>(o);
               w && (w == v_form || w->isWindow() || qobject_cast<QDockWidget*>(w))) {
      Text([w] { return w->windowTitle(); }, [w](const QString& t) { w->setWindowTitle(t); });
    } else {
      Property(o, "Caption");
    }
  }

  // Whether the objects an object holds are visited.
  bool Enter(QObject* o) const {
    if (o == v_form) return true;
    return !(o->inherits("CTDimValue") || qobject_cast<QComboBox*>(o) ||
             qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QFileDialog*>(o));
  }

  template <class F>
  void Walk(QObject* o, F&& visit) const {
    try {
      visit(o);
    } catch (...) {
      // A text that cannot be translated stays as designed.
    }
    if (!Enter(o)) return;
    const QObjectList children = o->children();
    for (QObject* c : children) {
      if (qobject_cast<TBasicDialog*>(c)) continue;
      Walk(c, visit);
    }
  }

  const CTGlossary& v_glos;
  QWidget* v_form;
};

}  // namespace

void CTGlossary::TranslateFormAtRuntime(QWidget* pForm) const {
  if (!pForm) return;
  CTFormTranslator(*this, pForm).Run();
  // Fonts carry no charset here; the form keeps the charset of its texts as a property.
  pForm->setProperty("FontCharset", static_cast<int>(v_defaultCharset));
  // The version form hands the glossary's language and charset on through its position.
  if (qstricmp(pForm->metaObject()->className(), "TFrm_Version") == 0) {
    const quint32 left = (static_cast<quint32>(v_defaultCharset) << 24) | v_targetLanguage;
    pForm->move(static_cast<int>(left), pForm->y());
  }
}
