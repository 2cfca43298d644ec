/*
 * Keeps one map entry per catalogue, keyed by its first message number, and answers message texts
 * from it. Register stores the resource path and gives the message service a callback that ends in
 * Text; Text asks the installed source first and otherwise the resource's list, which is read once
 * and kept. The callback holds only the first number, so a source set or removed later takes
 * effect without registering again. The map is shared without a lock.
 */
#include "base/MessageCatalogueData.h"

#include "base/BaseMsg.h"

#include <QFile>

#include <map>
#include <optional>
#include <vector>

// The resources of a static library are linked in only when referenced. (Declared outside any
// namespace, as the resource's initializer is.)
static void InitCatalogueResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(MessageCatalogues);
    return true;
  }();
  (void)done;
}

namespace {

struct LTCatalogue {
  QString resource;
  CTMessageCatalogue::TTextSource source;
  // No value means not read yet, while an empty list means read without result, so an unreadable
  // resource is not opened again for each text.
  std::optional<QStringList> items;  // the resource's texts, read on first use
};

// By first number.
std::map<int, LTCatalogue>& Catalogues() {
  // Built on the first call, so it is ready even for a caller that runs during static
  // initialisation. References into a std::map stay valid when further catalogues are added.
  static std::map<int, LTCatalogue> catalogues;
  return catalogues;
}

}  // namespace

QString CTMessageCatalogue::UnescapeItem(const QString& szText) {
  if (!szText.contains(u'\\')) return szText;
  QString out;
  out.reserve(szText.size());
  for (qsizetype i = 0; i < szText.size(); ++i) {
    const QChar c = szText.at(i);
    if (c == u'\\' && i + 1 < szText.size()) {
      const QChar next = szText.at(i + 1);
      // Only these three pairs are replaced; in "C:\data" the backslash stays, because d is no
      // escape.
      if (next == u'n' || next == u't' || next == u'\\') {
        out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : QChar(u'\\');
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

QStringList CTMessageCatalogue::ReadCatalogue(const QString& szResource, int nFirstMsgNr) {
  InitCatalogueResources();
  QFile file(szResource);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString content = QString::fromUtf8(file.readAll());
  std::vector<std::pair<qsizetype, QString>> entries;
  qsizetype count = 0;
  for (QStringView line : QStringView(content).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype tab = line.indexOf(u'\t');
    bool ok = false;
    const int nr = (tab < 0 ? line : line.left(tab)).toInt(&ok);
    // A catalogue is small; a number far outside it is a broken line, not a reason to grow.
    if (!ok || nr < nFirstMsgNr || nr - static_cast<qint64>(nFirstMsgNr) > 100000) continue;
    const qsizetype ix = nr - nFirstMsgNr;
    entries.emplace_back(ix, tab < 0 ? QString() : UnescapeItem(line.mid(tab + 1).toString()));
    count = std::max(count, ix + 1);
  }
  // Sized by the highest number: with first number 5000 and lines for 5000 and 5003 there are four
  // items, and those of 5001 and 5002 are empty.
  QStringList items(count);
  for (auto& [ix, text] : entries) items[ix] = std::move(text);
  return items;
}

void CTMessageCatalogue::Register(const QString& szResource, int nFirstMsgNr, int nLastMsgNr) {
  LTCatalogue& c = Catalogues()[nFirstMsgNr];
  // The resource is still empty when SetTextSource created the entry before; a path stored earlier
  // is kept.
  if (c.resource.isEmpty()) c.resource = szResource;
  if (nLastMsgNr < nFirstMsgNr) {
    // An open-ended range needs the resource at once to find its end. The list stays in the entry,
    // so Text does not read it again.
    if (!c.items) c.items = ReadCatalogue(c.resource, nFirstMsgNr);
    nLastMsgNr = nFirstMsgNr + static_cast<int>(c.items->size()) - 1;
    if (nLastMsgNr < nFirstMsgNr) return;  // an empty catalogue has no range
  }
  TBaseMsg::AddObtainStringFunc(
      [nFirstMsgNr](int nMsgNr, QString& szText) { szText = Text(nFirstMsgNr, nMsgNr); },
      nFirstMsgNr, nLastMsgNr);
}

void CTMessageCatalogue::SetTextSource(int nFirstMsgNr, TTextSource pSource) {
  Catalogues()[nFirstMsgNr].source = std::move(pSource);
}

QString CTMessageCatalogue::Text(int nFirstMsgNr, int nMsgNr) {
  auto it = Catalogues().find(nFirstMsgNr);
  if (it == Catalogues().end()) return QString();
  LTCatalogue& c = it->second;
  // The source's answer is final: an empty text from it does not fall back to the resource.
  if (c.source) return c.source(nMsgNr);
  if (!c.items) c.items = ReadCatalogue(c.resource, nFirstMsgNr);
  const qsizetype ix = static_cast<qsizetype>(nMsgNr) - nFirstMsgNr;
  return ix >= 0 && ix < c.items->size() ? c.items->at(ix) : QString();
}

void RegisterMessageCatalogues() {
  using namespace MessageCatalogues;
  // Without a last number the default -1 lies below the first, so this resource and the last one
  // are read here; the two with fixed ends are read when a text is first needed.
  CTMessageCatalogue::Register(kDlgForm, kDlgFormFirst);
  CTMessageCatalogue::Register(kLogon, kLogonFirst, kLogonLast);
  CTMessageCatalogue::Register(kTamMsg, kTamMsgFirst, kTamMsgLast);
  CTMessageCatalogue::Register(kOCLMessages, kOCLMessagesFirst);
}
