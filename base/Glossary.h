#pragma once

// Translation glossaries: terms (texts in one language) with their translations into a target
// language. Every text is an 8-bit string tagged with the font charset of its code page
// (0 the ANSI charset, 1 the default charset, 204 Cyrillic, ...).
//
// The program holds two of them: the catalogue glossary, through which the multilingual texts
// of the device catalogue are translated when read, and the user-interface glossary, which
// translates every form when it has been loaded (TranslateFormAtRuntime).
//
// The glossary file ("gls"), all integers little-endian:
//   [signature, then the LZSS stream of everything below]   when compressed
//   "GLS3"                    4 bytes ("GLS2" in older files)
//   target language           4 bytes, the numeric language ID
//   default charset           1 byte (GLS3 only; GLS2 means 0)
//   entry count               4 bytes, signed; 0 or less means no entries
//   per entry (GLS3)          term charset (1), long flag (1: 0 or 1), term length (1 byte when
//                             the flag is 0, 4 when 1), term bytes, translation charset (1), long
//                             flag, translation length, translation bytes
//   per entry (GLS2)          the same without the two charset bytes (both charsets 0)
// The writer always writes GLS3, sets the long flag exactly for a text longer than 255 bytes,
// and writes the entries bucket by bucket (0 to 255), each bucket in list order.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

#include "db/ObjectList.h"

class QIODevice;
class QObject;
class QWidget;

// One entry: a term and one of its translations.
class CTGlosTerm : public CTObject {
public:
  CTGlosTerm() = default;
  CTGlosTerm(QByteArray szTerm, QByteArray szTranslation, quint8 nTermCharset,
             quint8 nTranslationCharset)
      : v_term(std::move(szTerm)),
        v_translation(std::move(szTranslation)),
        v_termCharset(nTermCharset),
        v_translationCharset(nTranslationCharset) {}

  QByteArray v_term;
  QByteArray v_translation;
  quint8 v_termCharset = 0;
  quint8 v_translationCharset = 0;
};

// One translation found for a term: its bytes and their charset. (The bytes are kept as they
// are: turning them into text needs the charset's code page, see TBaseMsg::StringToUnicode.)
struct CTGlosTranslation {
  QByteArray v_text;
  quint8 v_charset = 0;
};
using CTGlosTranslations = QList<CTGlosTranslation>;

class CTGlossary : public CTObject {
public:
  static constexpr int kBuckets = 256;
  static constexpr const char* kDefaultExtension = "gls";

  CTGlossary();
  ~CTGlossary() override;
  CTGlossary(const CTGlossary&) = delete;
  CTGlossary& operator=(const CTGlossary&) = delete;

  // Class settings (process-wide). Compression counts as on only when switched on with a
  // non-empty signature.
  static void SetUseCompression(bool bUseCompression, const QByteArray& szCompressionSignature);
  static bool UseCompression();
  static QByteArray CompressionSignature();
  // Suppresses the glossary's error box; returns the previous setting.
  static bool SetSilentMode(bool b);
  static bool SilentMode();

  // Loading and saving.
  bool LoadTermsFromStream(QIODevice* pStream, bool bPurgeCurrent, bool bAllowNoTrans,
                           const QString& szFileName);
  bool LoadTermsFromFile(const QString& szFileName, bool bIsCSVFile, bool bPurgeCurrent,
                         bool bAllowNoTrans);
  // A program resource looked up by name, ignoring case ("Glossary", "UIGlossary"); false when
  // there is none or it does not load. The file name stays empty.
  bool LoadTermsFromResource(const QString& szName, bool bPurgeCurrent, bool bAllowNoTrans);
  // True when the file was written completely; saving errors show message -2 unless silent.
  bool SaveTermsToFile(const QString& szFileName, bool bIsCSVFile, bool bUseCurrentCompression);
  // True when everything was written.
  bool SaveTermsToStream(QIODevice* pStream, bool bUseCurrentCompression);

  // Look-ups.
  // One item per entry whose term equals szTerm byte for byte and, unless bIgnoreCharset,
  // whose term charset is nTermCharset; entries in bucket order. The list is emptied first.
  void TranslationsFor(const QByteArray& szTerm, int nTermCharset, bool bIgnoreCharset,
                       CTGlosTranslations& pList) const;
  CTGlosTranslations TranslationsFor(const QByteArray& szTerm, int nTermCharset,
                                     bool bIgnoreCharset) const;
  // Exactly one translation: it and its charset; none or several: both empty (false).
  // pWindow and bPartOfList are not used.
  bool FindTranslationFor(QWidget* pWindow, const QByteArray& szTerm, int nTermCharset,
                          bool bIgnoreCharset, bool bPartOfList, QByteArray& szTranslation,
                          int& nTranslationCharset) const;

  // Adding entries.
  // Adds an entry unless the term is empty, or the term (with its charset) already has this
  // translation (with its charset), or the translation is empty while the term exists. Returns
  // whether it was added.
  bool AddTermNoNonsense(const QByteArray& szTerm, const QByteArray& szTranslation,
                         int nTermCharset, int nTranslationCharset);
  // Trims both texts; an empty one, or a translation the term has already, adds nothing and
  // answers bPartOfList. Otherwise adds the entry (pNewTerm) and answers true.
  bool AddTermAndTranslation(const QByteArray& szTerm, const QByteArray& szTranslation,
                             int nTermCharset, int nTranslationCharset, bool bPartOfList,
                             bool& bIgnoreErrs, CTGlosTerm*& pNewTerm, bool bUpdUI);
  // Exactly one translation: true, and bIdentical tells whether it equals szTranslation with
  // the same charset. Otherwise bIdentical is false and the answer is whether any exists.
  bool TermExists(const QByteArray& szTerm, const QByteArray& szTranslation, int nTermCharset,
                  int nTranslationCharset, bool& bIdentical) const;

  // Editing.
  void UseTranslationsFrom(const CTGlossary& pGlos, bool bDeleteEmpty, bool bOnlyIfEmpty);
  bool HasUntranslatedTerms() const;
  void RemoveUntranslatedTerms();
  bool HasCharsets() const;
  void Sort();
  void Purge();
  int Count() const;

  // Asks for the name to save under: the chooser gets the current name and the extension and
  // returns the chosen name (empty: cancelled); a null chooser runs the default chooser (the
  // save dialog, installed by the windows of the foundation; without one nothing is chosen).
  // The extension is "gls" when szDftExt is empty; a name without extension gets it. With
  // bTestCreate the name is returned only when a file can be created under it.
  using SaveNameChooser = std::function<QString(const QString& szCurr, const QString& szDftExt)>;
  static QString GetSaveFileName(const SaveNameChooser& pDlg, const QString& szCurr,
                                 const QString& szDftExt, bool bTestCreate);
  static void SetDefaultSaveNameChooser(SaveNameChooser pDlg);

  // Translates the form and every object it holds; base/widgets/GlossaryForm.cpp lists what
  // is translated. Part of the windows of the foundation: defined in base_widgets.
  void TranslateFormAtRuntime(QWidget* pForm) const;

  // Accessors. The setters of language and charset mark the glossary changed when the value
  // changes.
  void SetTargetLanguage(quint32 n);
  quint32 GetTargetLanguage() const { return v_targetLanguage; }
  void SetDefaultCharset(quint8 n);
  quint8 GetDefaultCharset() const { return v_defaultCharset; }
  void SetFileName(const QString& s) { v_fileName = s; }
  const QString& GetFileName() const { return v_fileName; }
  bool Changed() const { return v_changed; }
  void SetChanged(bool b) { v_changed = b; }
  bool Compressed() const { return v_compressed; }
  const ObjectList& GetLetterEntries(int nBucket) const { return v_letterEntries[nBucket]; }
  void SetEditor(QWidget* pEditor) { v_editor = pEditor; }
  QWidget* GetEditor() const { return v_editor; }
  void UpdateUI() {}

  // The bucket of a term: its first byte, lower-case "a" to "z" in the buckets of "A" to "Z".
  static int BucketOf(const QByteArray& szTerm);

private:
  CTGlosTerm* FindEntry(const QByteArray& szTerm, int nTermCharset, const QByteArray& szTranslation,
                        int nTranslationCharset) const;
  bool TermAndCharsetExist(const QByteArray& szTerm, int nTermCharset) const;
  CTGlosTerm* AddEntry(const QByteArray& szTerm, const QByteArray& szTranslation, int nTermCharset,
                       int nTranslationCharset);
  void DeleteAllEntries();
  bool ReadTerms(QIODevice* pDevice, bool bCountedChanged, bool bPurgeCurrent, bool bAllowNoTrans);
  bool WriteTerms(QIODevice* pDevice) const;

  quint32 v_targetLanguage = 0;
  quint8 v_defaultCharset = 0;
  ObjectList v_letterEntries[kBuckets];
  QString v_fileName;
  bool v_compressed = false;
  bool v_changed = false;
  QWidget* v_editor = nullptr;
};
