#pragma once

// Languages and font charsets known to the program: the language list (numeric language
// ID, display name, three-letter abbreviation, ANSI code page) and the font charset list,
// with the look-ups and the picker helpers that dialogs use. The pickers (the operations on
// list and combo boxes) are part of the windows of the foundation: they are defined in
// base/widgets (target base_widgets), and only code that links it may call them.
//
// Language IDs are the numeric locale identifiers that the program's data and settings
// carry: the low 10 bits are the primary language, the bits above the sub-language
// (1 is the default sub-language of a primary language). The list is a built-in table in
// place of an operating-system locale list, ordered by ID.

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

class QComboBox;
class QListWidget;
class QObject;

// One entry of a look-up list.
class CTLangMap {
public:
  quint32 v_langID = 0;  // a language ID, or a charset value
  QString v_langStr;     // the display name, or the charset identifier
  QString v_cleanStr;    // the charset's short name; empty for languages
};

// Items appended by the Fill operations: a display text and the ID it stands for.
using CTIdStrings = QList<QPair<QString, quint32>>;

class CTLangSupport {
public:
  // Display name of a language; empty when unknown. The part from the first " (" on (the
  // country or sort order) is cut unless bShowSubLanguage is set and either
  // bShowSubLanguageForDefault is set or the ID's sub-language is not the default one.
  static QString ID2String(quint32 nLangID, bool bShowSubLanguage = true,
                           bool bShowSubLanguageForDefault = false);
  // ID whose full display name equals the text, ignoring case; 0 when none.
  static quint32 String2ID(const QString& szLangStr);
  // Three-letter abbreviation ("ENU", "NLB"); empty when unknown.
  static QString ID2FileExtension(quint32 nLangID);
  // ID whose abbreviation equals the text, ignoring case; 0 when none.
  static quint32 FileExtension2ID(const QString& szExt);
  // ANSI code page of the language's 8-bit texts (1252 for western languages); 0 for a
  // known language that has none, 1252 for an unknown ID.
  static int ID2CodePage(quint32 nLangID);
  // True for the languages whose texts need a Unicode-capable font: Arabic, Chinese,
  // Greek, Hebrew, Japanese, Korean, Thai and Persian.
  static bool UseUnicodeFont(quint32 nLangID);

  static quint32 PrimaryLanguage(quint32 nLangID) { return nLangID & 0x3FF; }
  static quint32 SubLanguage(quint32 nLangID) { return nLangID >> 10; }

  // Appends one item per language, the ID as its object. Without bIncludeSubLanguages
  // only the default sub-language of each language, named without the part in
  // parentheses; with it every ID, named in full except that the default sub-language is
  // still shortened. bPresort sorts the entries by display name first (ordinal).
  static void FillStrings(CTIdStrings& pStrs, bool bIncludeSubLanguages, bool bPresort);
  // FillStrings into the control (not presorted), the ID as Qt::UserRole, then selects
  // nCurrID.
  static void FillComboBox(QComboBox* pCtl, quint32 nCurrID, bool bIncludeSubLanguages);
  static void FillListBox(QListWidget* pCtl, quint32 nCurrID, bool bIncludeSubLanguages);
  // Selects the first item whose ID is nCurrID; nothing selected when absent.
  static void SelectInComboBox(QComboBox* pCtl, quint32 nCurrID);
  static void SelectInListBox(QListWidget* pCtl, quint32 nCurrID);
  // The selected item's ID, or nDefaultValue when nothing is selected.
  static quint32 SelectedInComboBox(const QComboBox* pCtl, quint32 nDefaultValue);
  static quint32 SelectedInListBox(const QListWidget* pCtl, quint32 nDefaultValue);

  // The language list, built on first use.
  static const QList<CTLangMap>& EnsureLanguageList();
  static void Cleanup();
};

class CTCharsetSupport {
public:
  // Font charset values.
  enum : quint32 {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    MAC_CHARSET = 77,
    SHIFTJIS_CHARSET = 128,
    HANGEUL_CHARSET = 129,
    JOHAB_CHARSET = 130,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    BALTIC_CHARSET = 186,
    RUSSIAN_CHARSET = 204,
    THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238,
    OEM_CHARSET = 255,
  };

  // Identifier of a charset value ("GREEK_CHARSET"); empty when unknown.
  static QString ID2String(quint32 nLangID);
  // Short name ("greek"); empty when unknown.
  static QString ID2CleanString(quint32 nLangID);
  // Value of an identifier, ignoring case; 0 when none.
  static quint32 String2ID(const QString& szLangStr);
  // Code page of the 8-bit texts of a charset (1252 for ANSI_CHARSET, 1250 for
  // EASTEUROPE_CHARSET, ...); 0 for the symbol charset, 1252 for the default charset and
  // unknown values.
  static int CharsetCodePage(quint32 nCharset);

  // Appends the short names, the values as Qt::UserRole, then selects nCurrID.
  static void FillComboBox(QComboBox* pCtl, quint32 nCurrID);
  static void FillListBox(QListWidget* pCtl, quint32 nCurrID);
  static void SelectInComboBox(QComboBox* pCtl, quint32 nCurrID);
  static void SelectInListBox(QListWidget* pCtl, quint32 nCurrID);
  static quint32 SelectedInComboBox(const QComboBox* pCtl, quint32 nDefaultValue);
  static quint32 SelectedInListBox(const QListWidget* pCtl, quint32 nDefaultValue);

  // The charset of an object's font: 0 for an object without a "font" property of the font
  // type. Fonts carry no charset here; the glossary's translation stores the charset of a
  // form's texts on the form (the property "FontCharset"), so an object answers the charset
  // stored on it or on the nearest object above it, and the default charset without one.
  static quint32 GetControlFontCharset(const QObject* pObj);

  // The charset list (every identifier except the default charset), built on first use.
  static const QList<CTLangMap>& EnsureCharsetList();
  static void Cleanup();

private:
  static void AddCharsetEntry(QList<CTLangMap>& list, quint32 nValue, const char* szIdent);
};
