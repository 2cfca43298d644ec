/*
 * Keeps terms and their translations in buckets chosen by the term's first byte, and loads and
 * saves them in a binary format. Lookups and additions search one bucket through BucketOf, while
 * counting, cleaning and saving walk through all of them. Files, resources and streams are loaded
 * through LoadTermsFromStream, which puts an expander in front of ReadTerms when the data starts
 * with the compression signature. Saving takes the reverse path through SaveTermsToStream and
 * WriteTerms. Compression settings and silent mode are shared by all glossaries; a new or purged
 * glossary takes over the compression setting of that moment.
 */
#include "base/Glossary.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/BaseMsg.h"
#include "db/CompressionStreams.h"
#include "db/FileIO.h"

namespace {

bool g_useCompression = false;
QByteArray g_compressionSignature;
bool g_silentMode = false;

constexpr char kHeaderStart[] = "GLS";
// The three letters of kHeaderStart and one version digit.
constexpr int kHeaderSize = 4;
constexpr int kMaxShortText = 255;

// Every text the program has is far below this; a longer length in a file is damage.
constexpr qint64 kMaxTextLength = 0x7FFFFFFF;

// Reads the glossary format through the buffered byte reader, refusing every length that is
// longer than what remains of the data. For a device of known size "remains" is exact; for a
// sequential device (the expander of a compressed glossary) the text is read as far as the
// data goes, and the byte reader grows the text only by what it actually receives.
class CTGlosReader {
public:
  explicit CTGlosReader(QIODevice* pDevice) : v_io(pDevice) {
    if (!pDevice->isSequential()) {
      v_exact = true;
      // Measured once, from the current position. From here on the device must be read through
      // this reader alone, or the count of remaining bytes no longer fits.
      v_remaining = std::max<qint64>(0, pDevice->size() - pDevice->pos());
    }
  }

  bool Byte(quint8& b) {
    if (!Have(1) || !v_io.NextByte(b)) return false;
    Took(1);
    return true;
  }
  bool DWord(quint32& v) {
    if (!Have(4)) return false;
    std::uint32_t x;
    if (!v_io.GetDWord(x)) return false;
    Took(4);
    v = x;
    return true;
  }
  bool Integer(qint32& v) {
    if (!Have(4)) return false;
    std::int32_t x;
    if (!v_io.GetInteger(x)) return false;
    Took(4);
    v = x;
    return true;
  }
  bool Bytes(QByteArray& out, qint64 n) {
    out.clear();
    // The length is checked before the read, so on a device of known size a damaged length is
    // refused without reading any text.
    if (n < 0 || n > kMaxTextLength || !Have(n)) return false;
    if (!v_io.GetStringOfLength(out, n)) return false;
    Took(n);
    return true;
  }
  // A long flag, the length it announces, and the text.
  bool Text(QByteArray& out) {
    out.clear();
    quint8 flag;
    if (!Byte(flag)) return false;
    qint64 len = 0;
    // Flag 0 announces a one-byte length, flag 1 a four-byte signed one. Any other flag means the
    // data is not at the start of a text, so reading stops.
    if (flag == 0) {
      quint8 n;
      if (!Byte(n)) return false;
      len = n;
    } else if (flag == 1) {
      qint32 n;
      if (!Integer(n) || n < 0) return false;
      len = n;
    } else {
      return false;
    }
    return Bytes(out, len);
  }

private:
  // A sequential device passes here whatever the length; a text cut short is then noticed by the
  // failing read of v_io.
  bool Have(qint64 n) const { return !v_exact || n <= v_remaining; }
  void Took(qint64 n) {
    if (v_exact) v_remaining -= n;
  }

  CTLLByteIO v_io;
  bool v_exact = false;
  qint64 v_remaining = 0;
};

// Trim as the glossary editor does: every byte up to the space goes at both ends.
QByteArray TrimBytes(const QByteArray& s) {
  // The comparisons below need the unsigned cast: where char is signed, a letter such as 0xE4
  // would be negative and be trimmed as a blank.
  qsizetype b = 0;
  qsizetype e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.mid(b, e - b);
}

void PutText(CTLLByteIO& io, const QByteArray& s) {
  // The flag must agree with what CTGlosReader::Text expects: 255 bytes still take the short form
  // with flag 0, 256 bytes the long form with flag 1.
  io.PutAByte(s.size() > kMaxShortText ? 1 : 0);
  io.PutStringAndLength(s, true);
}

}  // namespace

// The glossary resources are compiled into this library; a static library needs them
// registered by name.
static void InitGlossaryResources() {
  // The static makes the registration run once however often resources are loaded. The function
  // stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one.
  static const bool done = [] {
    Q_INIT_RESOURCE(GlossaryResources);
    return true;
  }();
  (void)done;
}

// ---------------------------------------------------------------------------------------
// Life and class settings

CTGlossary::CTGlossary() : v_compressed(UseCompression()) {}

// The buckets own their terms, so pointers handed out by FindEntry or AddEntry end with the
// glossary.
CTGlossary::~CTGlossary() { DeleteAllEntries(); }

void CTGlossary::SetUseCompression(bool bUseCompression, const QByteArray& szCompressionSignature) {
  g_compressionSignature = szCompressionSignature;
  // Compression stays off without a signature, since loading recognises compressed data by those
  // leading bytes alone.
  g_useCompression = bUseCompression && !szCompressionSignature.isEmpty();
}

bool CTGlossary::UseCompression() { return g_useCompression; }

QByteArray CTGlossary::CompressionSignature() { return g_compressionSignature; }

bool CTGlossary::SetSilentMode(bool b) {
  // The old mode is returned so that a caller can silence one operation and restore the mode
  // afterwards.
  const bool old = g_silentMode;
  g_silentMode = b;
  return old;
}

bool CTGlossary::SilentMode() { return g_silentMode; }

// ---------------------------------------------------------------------------------------
// Entries

int CTGlossary::BucketOf(const QByteArray& szTerm) {
  if (szTerm.isEmpty()) return -1;
  const unsigned char c = static_cast<unsigned char>(szTerm[0]);
  // ASCII letters share a bucket in both cases: 'b' (98) goes to 66, the bucket of 'B'. Other
  // bytes are their own index, up to 255, so the bucket array must cover every byte value. Only
  // the bucket ignores case; the searches still compare terms exactly.
  return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

void CTGlossary::DeleteAllEntries() {
  for (ObjectList& bucket : v_letterEntries) bucket.ClearAndDestroy();
}

int CTGlossary::Count() const {
  int n = 0;
  for (const ObjectList& bucket : v_letterEntries) n += bucket.Count();
  return n;
}

CTGlosTerm* CTGlossary::FindEntry(const QByteArray& szTerm, int nTermCharset,
                                  const QByteArray& szTranslation, int nTranslationCharset) const {
  // An empty term has no bucket. The -1 must be caught before it is used as an index, here and in
  // the other methods that call BucketOf.
  const int b = BucketOf(szTerm);
  if (b < 0) return nullptr;
  for (CTGlosTerm* t : v_letterEntries[b].As<CTGlosTerm>())
    if (t->v_termCharset == nTermCharset && t->v_translationCharset == nTranslationCharset &&
        t->v_term == szTerm && t->v_translation == szTranslation)
      return t;
  return nullptr;
}

bool CTGlossary::TermAndCharsetExist(const QByteArray& szTerm, int nTermCharset) const {
  const int b = BucketOf(szTerm);
  if (b < 0) return false;
  for (CTGlosTerm* t : v_letterEntries[b].As<CTGlosTerm>())
    if (t->v_termCharset == nTermCharset && t->v_term == szTerm) return true;
  return false;
}

CTGlosTerm* CTGlossary::AddEntry(const QByteArray& szTerm, const QByteArray& szTranslation,
                                 int nTermCharset, int nTranslationCharset) {
  const int b = BucketOf(szTerm);
  if (b < 0) return nullptr;
  // Duplicates are not looked for here; callers that must avoid them call FindEntry first. The
  // bucket takes ownership, and the caller may use the returned pointer but not delete it.
  auto* t = new CTGlosTerm(szTerm, szTranslation, static_cast<quint8>(nTermCharset),
                           static_cast<quint8>(nTranslationCharset));
  v_letterEntries[b].Add(t);
  return t;
}

void CTGlossary::TranslationsFor(const QByteArray& szTerm, int nTermCharset, bool bIgnoreCharset,
                                 CTGlosTranslations& pList) const {
  pList.clear();
  const int b = BucketOf(szTerm);
  if (b < 0) return;
  // Translations come out in bucket order, which decides what callers that take the first one get.
  for (CTGlosTerm* t : v_letterEntries[b].As<CTGlosTerm>())
    if (t->v_term == szTerm && (bIgnoreCharset || t->v_termCharset == nTermCharset))
      pList.append({t->v_translation, t->v_translationCharset});
}

CTGlosTranslations CTGlossary::TranslationsFor(const QByteArray& szTerm, int nTermCharset,
                                               bool bIgnoreCharset) const {
  CTGlosTranslations list;
  TranslationsFor(szTerm, nTermCharset, bIgnoreCharset, list);
  return list;
}

bool CTGlossary::FindTranslationFor(QWidget*, const QByteArray& szTerm, int nTermCharset,
                                    bool bIgnoreCharset, bool, QByteArray& szTranslation,
                                    int& nTranslationCharset) const {
  szTranslation.clear();
  nTranslationCharset = 0;
  if (szTerm.isEmpty()) return false;
  const CTGlosTranslations list = TranslationsFor(szTerm, nTermCharset, bIgnoreCharset);
  // Several translations are as much a failure as none: the choice is left to the caller, who sees
  // empty results and false.
  if (list.size() != 1) return false;
  szTranslation = list.first().v_text;
  nTranslationCharset = list.first().v_charset;
  return true;
}

bool CTGlossary::AddTermNoNonsense(const QByteArray& szTerm, const QByteArray& szTranslation,
                                   int nTermCharset, int nTranslationCharset) {
  if (szTerm.isEmpty()) return false;
  if (FindEntry(szTerm, nTermCharset, szTranslation, nTranslationCharset)) return false;
  // An untranslated entry is a placeholder for a term still to be translated, so it is refused
  // once the term exists in that charset, with or without a translation.
  if (szTranslation.isEmpty() && TermAndCharsetExist(szTerm, nTermCharset)) return false;
  return AddEntry(szTerm, szTranslation, nTermCharset, nTranslationCharset) != nullptr;
}

bool CTGlossary::AddTermAndTranslation(const QByteArray& szTerm, const QByteArray& szTranslation,
                                       int nTermCharset, int nTranslationCharset, bool bPartOfList,
                                       bool&, CTGlosTerm*& pNewTerm, bool bUpdUI) {
  pNewTerm = nullptr;
  const QByteArray term = TrimBytes(szTerm);
  const QByteArray translation = TrimBytes(szTranslation);
  // When nothing is added, the answer is bPartOfList, so an empty or known pair does not stop a
  // caller working through a list. Whether a term was added shows in pNewTerm, which is then not
  // null.
  if (term.isEmpty() || translation.isEmpty()) return bPartOfList;
  if (FindEntry(term, nTermCharset, translation, nTranslationCharset)) return bPartOfList;
  pNewTerm = AddEntry(term, translation, nTermCharset, nTranslationCharset);
  if (bUpdUI) UpdateUI();
  return true;
}

bool CTGlossary::TermExists(const QByteArray& szTerm, const QByteArray& szTranslation,
                            int nTermCharset, int nTranslationCharset, bool& bIdentical) const {
  const CTGlosTranslations list = TranslationsFor(szTerm, nTermCharset, false);
  if (list.size() == 1) {
    bIdentical =
        list.first().v_text == szTranslation && list.first().v_charset == nTranslationCharset;
    return true;
  }
  // With two or more translations bIdentical is false even if one of them equals szTranslation.
  bIdentical = false;
  return !list.isEmpty();
}

void CTGlossary::UseTranslationsFrom(const CTGlossary& pGlos, bool bDeleteEmpty,
                                     bool bOnlyIfEmpty) {
  for (ObjectList& bucket : v_letterEntries) {
    // Runs backwards because Delete(i) moves the later entries down; going forwards would skip the
    // entry after each deleted one.
    for (int i = bucket.Count() - 1; i >= 0; --i) {
      auto* t = bucket.ItemAs<CTGlosTerm>(i);
      if (bOnlyIfEmpty && !t->v_translation.isEmpty()) continue;
      const CTGlosTranslations list = pGlos.TranslationsFor(t->v_term, t->v_termCharset, false);
      if (!list.isEmpty()) {
        // Of several translations the first is taken. Text and charset must change together, as
        // the bytes can only be read in their own charset.
        t->v_translation = list.first().v_text;
        t->v_translationCharset = list.first().v_charset;
      } else if (bDeleteEmpty) {
        // The entry is unlinked before it is freed, so the bucket never holds a dangling pointer.
        bucket.Delete(i);
        delete t;
      }
    }
  }
}

bool CTGlossary::HasUntranslatedTerms() const {
  for (const ObjectList& bucket : v_letterEntries)
    for (CTGlosTerm* t : bucket.As<CTGlosTerm>())
      if (t->v_translation.isEmpty()) return true;
  return false;
}

void CTGlossary::RemoveUntranslatedTerms() {
  for (ObjectList& bucket : v_letterEntries) {
    for (int i = bucket.Count() - 1; i >= 0; --i) {
      auto* t = bucket.ItemAs<CTGlosTerm>(i);
      if (!t->v_translation.isEmpty()) continue;
      bucket.Delete(i);
      delete t;
    }
  }
}

bool CTGlossary::HasCharsets() const {
  if (v_defaultCharset != 0) return true;
  for (const ObjectList& bucket : v_letterEntries)
    for (CTGlosTerm* t : bucket.As<CTGlosTerm>())
      if (t->v_termCharset != 0 || t->v_translationCharset != 0) return true;
  return false;
}

void CTGlossary::Sort() {
  for (ObjectList& bucket : v_letterEntries)
    bucket.SortBy([](CTObject* a, CTObject* b) {
      // Compares bytes, not letters of a language, so within a bucket "Abc" comes before "abc".
      // The buckets themselves stay in the order of their index, and saving writes the terms in
      // the resulting order.
      return static_cast<CTGlosTerm*>(a)->v_term < static_cast<CTGlosTerm*>(b)->v_term;
    });
}

void CTGlossary::Purge() {
  DeleteAllEntries();
  v_targetLanguage = 0;
  v_defaultCharset = 0;
  v_changed = false;
  // Takes the current class setting again, as the constructor does. The file name is left as it
  // is.
  v_compressed = UseCompression();
}

void CTGlossary::SetTargetLanguage(quint32 n) {
  // Setting the same value again must not mark the glossary as changed.
  if (n == v_targetLanguage) return;
  v_targetLanguage = n;
  v_changed = true;
}

void CTGlossary::SetDefaultCharset(quint8 n) {
  if (n == v_defaultCharset) return;
  v_defaultCharset = n;
  v_changed = true;
}

// ---------------------------------------------------------------------------------------
// Loading

bool CTGlossary::ReadTerms(QIODevice* pDevice, bool bCountedChanged, bool bPurgeCurrent,
                           bool bAllowNoTrans) {
  CTGlosReader in(pDevice);
  QByteArray header;
  if (!in.Bytes(header, kHeaderSize) || !header.startsWith(kHeaderStart)) return false;
  const char version = header[3];
  if (version != '3' && version != '2') return false;
  // Version 3 has a default charset in the header and a charset byte before each text. Version 2
  // has neither, so its charsets are all 0.
  const bool gls3 = version == '3';
  quint32 language = 0;
  if (!in.DWord(language)) return false;
  quint8 charset = 0;
  if (gls3 && !in.Byte(charset)) return false;
  // Terms of another language must not be mixed into the ones held.
  if (bCountedChanged && !bPurgeCurrent && v_targetLanguage != 0 && language != v_targetLanguage)
    return false;
  // Set before the terms are read, so these values remain even if a later entry turns out to be
  // damaged.
  v_targetLanguage = language;
  v_defaultCharset = charset;
  qint32 count = 0;
  if (!in.Integer(count)) return false;
  // The count allocates nothing: entries are read one by one, so a count larger than the data
  // ends in a short read below, with the entries before it kept.
  QByteArray term;
  QByteArray translation;
  for (qint32 i = 0; i < count; ++i) {
    quint8 termCharset = charset;
    quint8 translationCharset = charset;
    if (gls3 && !in.Byte(termCharset)) return false;
    if (!in.Text(term) || term.isEmpty()) return false;
    if (gls3 && !in.Byte(translationCharset)) return false;
    if (!in.Text(translation)) return false;
    if (translation.isEmpty() && !bAllowNoTrans) return false;
    // The result is ignored on purpose of the format: a duplicate entry is skipped and does not
    // make the load fail.
    AddTermNoNonsense(term, translation, termCharset, translationCharset);
  }
  return true;
}

bool CTGlossary::LoadTermsFromStream(QIODevice* pStream, bool bPurgeCurrent, bool bAllowNoTrans,
                                     const QString& szFileName) {
  // Must be taken before the purge below, which would empty the count. It is true for unsaved
  // changes and also for terms merely held, because adding a file to them gives a mixture that no
  // file holds.
  const bool countedChanged = v_changed || Count() > 0;
  if (bPurgeCurrent) {
    DeleteAllEntries();
    v_targetLanguage = 0;
  }
  bool ok = false;
  bool compressedData = false;
  if (pStream && pStream->isReadable()) {
    QIODevice* source = pStream;
    std::unique_ptr<CTLZSSExpanderStream> expander;
    if (UseCompression()) {
      // Peeking leaves the stream where it was when the signature does not match, so the data
      // is then read unchanged.
      const QByteArray sig = CompressionSignature();
      if (pStream->peek(sig.size()) == sig) {
        compressedData = true;
        // The signature itself is not compressed, so the expander has to start behind it.
        pStream->skip(sig.size());
        expander = std::make_unique<CTLZSSExpanderStream>(pStream);
        source = expander.get();
      }
    }
    // The expander is asked after reading, because damage in the compressed data may show only
    // once it has been expanded.
    ok = ReadTerms(source, countedChanged, bPurgeCurrent, bAllowNoTrans) &&
         (!expander || expander->Success());
  }
  if (ok) {
    v_fileName = szFileName;
    // Terms added to a glossary do not change the form in which it is saved.
    if (bPurgeCurrent) v_compressed = compressedData;
  }
  // After a purge the glossary counts as unchanged, even if loading failed. Without one, five
  // saved terms plus a loaded file count as changed, while loading into an empty, unchanged
  // glossary does not.
  v_changed = countedChanged && !bPurgeCurrent;
  return ok;
}

bool CTGlossary::LoadTermsFromFile(const QString& szFileName, bool, bool bPurgeCurrent,
                                   bool bAllowNoTrans) {
  QFile file(szFileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return LoadTermsFromStream(&file, bPurgeCurrent, bAllowNoTrans, szFileName);
}

bool CTGlossary::LoadTermsFromResource(const QString& szName, bool bPurgeCurrent,
                                       bool bAllowNoTrans) {
  // Must come first, or the search below may not find the resource folder.
  InitGlossaryResources();
  QDirIterator it(QStringLiteral(":/glossaries"), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    // The name is compared without its folder and without regard to case; the first match is used,
    // even if it then fails to load.
    if (it.fileName().compare(szName, Qt::CaseInsensitive) != 0) continue;
    QFile res(it.filePath());
    if (!res.open(QIODevice::ReadOnly)) return false;
    return LoadTermsFromStream(&res, bPurgeCurrent, bAllowNoTrans, QString());
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Saving

bool CTGlossary::WriteTerms(QIODevice* pDevice) const {
  // The whole file is built in memory first, so that a device that fails is noticed.
  QByteArray data;
  {
    // The inner block ends the writer first and then the buffer, before data is passed on.
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    CTLLByteIO out(&buf);
    // The order of the fields must match ReadTerms. The length of 4 leaves out the literal's
    // closing zero byte.
    out.ExpBlockWrite("GLS3", kHeaderSize);
    out.PutDWord(v_targetLanguage);
    out.PutAByte(v_defaultCharset);
    // Has to equal the number of entries written below, since ReadTerms relies on it to know where
    // the terms end.
    out.PutInteger(Count());
    for (const ObjectList& bucket : v_letterEntries) {
      for (CTGlosTerm* t : bucket.As<CTGlosTerm>()) {
        out.PutAByte(t->v_termCharset);
        PutText(out, t->v_term);
        out.PutAByte(t->v_translationCharset);
        PutText(out, t->v_translation);
      }
    }
  }
  return pDevice->write(data) == data.size();
}

bool CTGlossary::SaveTermsToStream(QIODevice* pStream, bool bUseCurrentCompression) {
  if (!pStream || !pStream->isWritable()) return false;
  // With compression enabled, bUseCurrentCompression keeps the form the glossary was loaded in;
  // without that flag the data is compressed in any case.
  const bool compress = UseCompression() && (v_compressed || !bUseCurrentCompression);
  if (!compress) return WriteTerms(pStream);
  const QByteArray sig = CompressionSignature();
  if (pStream->write(sig) != sig.size()) return false;
  CTLZSSCompressorStream compressor(pStream);
  const bool written = WriteTerms(&compressor);
  // Done is called first so that the compressor is finished even when writing failed.
  return compressor.Done() && written;
}

bool CTGlossary::SaveTermsToFile(const QString& szFileName, bool, bool bUseCurrentCompression) {
  auto report = [&] {
    if (!SilentMode()) TBaseMsg::DisplayError(nullptr, -2, QStringList{szFileName});
  };
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
  // leaves the old glossary intact.
  QSaveFile file(szFileName);
  if (!file.open(QIODevice::WriteOnly)) {
    report();
    return false;
  }
  const bool written = SaveTermsToStream(&file, bUseCurrentCompression);
  // The commit is tried only after a complete write.
  if (!written || !CommitSaveFile(file)) {
    // A glossary that did not reach the disk is reported, and stays changed.
    file.cancelWriting();
    report();
    return false;
  }
  v_fileName = szFileName;
  v_changed = false;
  return true;
}

namespace {
CTGlossary::SaveNameChooser& DefaultSaveNameChooser() {
  // Created on first use, so it can be set during static initialisation too.
  static CTGlossary::SaveNameChooser chooser;
  return chooser;
}
}  // namespace

void CTGlossary::SetDefaultSaveNameChooser(SaveNameChooser pDlg) {
  DefaultSaveNameChooser() = std::move(pDlg);
}

QString CTGlossary::GetSaveFileName(const SaveNameChooser& pDlg, const QString& szCurr,
                                    const QString& szDftExt, bool bTestCreate) {
  const QString ext = szDftExt.isEmpty() ? QString::fromLatin1(kDefaultExtension) : szDftExt;
  QString name;
  // A chooser passed in goes before the default one. With neither, the name stays empty and the
  // caller gets an empty string, as after a cancelled choice.
  const SaveNameChooser& chooser = pDlg ? pDlg : DefaultSaveNameChooser();
  if (chooser) name = chooser(szCurr, ext);
  if (name.isEmpty()) return QString();
  if (QFileInfo(name).suffix().isEmpty()) {
    // "list" and "list." both get a single dot before the extension; "list.txt" keeps its own.
    if (!name.endsWith(u'.')) name += u'.';
    name += ext;
  }
  if (bTestCreate) {
    // A file that exists stays as it is; otherwise one is created and removed again.
    QFile f(name);
    if (f.exists()) {
      // ReadWrite tests for write access without emptying the file, which WriteOnly would do.
      if (!f.open(QIODevice::ReadWrite)) return QString();
    } else {
      if (!f.open(QIODevice::WriteOnly)) return QString();
      f.close();
      f.remove();
    }
  }
  return name;
}
