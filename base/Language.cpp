/*
 * Answers questions about numeric language IDs and font charset values: display name, three-letter
 * abbreviation, ANSI code page, and back from text to number. Two constant tables hold the data.
 * Name lookups go through lists of CTLangMap built from those tables on first use, while
 * abbreviations and code pages are read straight from the tables. Both lists share one mutex and
 * live until the matching Cleanup, after which the next lookup builds them again. The charset side
 * also finds the charset a control should use by climbing its chain of parents.
 */
#include "base/Language.h"

#include <QFont>
#include <QMetaProperty>
#include <QObject>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// One row per full language ID, so German has several, such as 0x0407 and 0x0807. Lookups scan
// from the top and stop at the first match: IDs and abbreviations must stay unique, but correct
// results do not depend on the rows being sorted. The name is decoded as UTF-8 and the
// abbreviation as Latin-1.
struct LangRow {
  quint32 id;
  const char* name;
  const char* abbrev;
  int codePage;  // ANSI code page; 0 for languages written only in Unicode
};

// Language IDs with their English display names and three-letter abbreviations, by ID.
constexpr LangRow kLanguages[] = {
    {0x0401, "Arabic (Saudi Arabia)", "ARA", 1256},
    {0x0402, "Bulgarian (Bulgaria)", "BGR", 1251},
    {0x0403, "Catalan (Spain)", "CAT", 1252},
    {0x0404, "Chinese (Taiwan)", "CHT", 950},
    {0x0405, "Czech (Czech Republic)", "CSY", 1250},
    {0x0406, "Danish (Denmark)", "DAN", 1252},
    {0x0407, "German (Germany)", "DEU", 1252},
    {0x0408, "Greek (Greece)", "ELL", 1253},
    {0x0409, "English (United States)", "ENU", 1252},
    {0x040A, "Spanish (Spain, Traditional Sort)", "ESP", 1252},
    {0x040B, "Finnish (Finland)", "FIN", 1252},
    {0x040C, "French (France)", "FRA", 1252},
    {0x040D, "Hebrew (Israel)", "HEB", 1255},
    {0x040E, "Hungarian (Hungary)", "HUN", 1250},
    {0x040F, "Icelandic (Iceland)", "ISL", 1252},
    {0x0410, "Italian (Italy)", "ITA", 1252},
    {0x0411, "Japanese (Japan)", "JPN", 932},
    {0x0412, "Korean (Korea)", "KOR", 949},
    {0x0413, "Dutch (Netherlands)", "NLD", 1252},
    {0x0414, "Norwegian, Bokmal (Norway)", "NOR", 1252},
    {0x0415, "Polish (Poland)", "PLK", 1250},
    {0x0416, "Portuguese (Brazil)", "PTB", 1252},
    {0x0418, "Romanian (Romania)", "ROM", 1250},
    {0x0419, "Russian (Russia)", "RUS", 1251},
    {0x041A, "Croatian (Croatia)", "HRV", 1250},
    {0x041B, "Slovak (Slovakia)", "SKY", 1250},
    {0x041C, "Albanian (Albania)", "SQI", 1250},
    {0x041D, "Swedish (Sweden)", "SVE", 1252},
    {0x041E, "Thai (Thailand)", "THA", 874},
    {0x041F, "Turkish (Turkey)", "TRK", 1254},
    {0x0420, "Urdu (Pakistan)", "URD", 1256},
    {0x0421, "Indonesian (Indonesia)", "IND", 1252},
    {0x0422, "Ukrainian (Ukraine)", "UKR", 1251},
    {0x0423, "Belarusian (Belarus)", "BEL", 1251},
    {0x0424, "Slovenian (Slovenia)", "SLV", 1250},
    {0x0425, "Estonian (Estonia)", "ETI", 1257},
    {0x0426, "Latvian (Latvia)", "LVI", 1257},
    {0x0427, "Lithuanian (Lithuania)", "LTH", 1257},
    {0x0429, "Persian (Iran)", "FAR", 1256},
    {0x042A, "Vietnamese (Vietnam)", "VIT", 1258},
    {0x042B, "Armenian (Armenia)", "HYE", 0},
    {0x042C, "Azeri (Latin, Azerbaijan)", "AZE", 1254},
    {0x042D, "Basque (Spain)", "EUQ", 1252},
    {0x042F, "Macedonian (North Macedonia)", "MKI", 1251},
    {0x0436, "Afrikaans (South Africa)", "AFK", 1252},
    {0x0437, "Georgian (Georgia)", "KAT", 0},
    {0x0438, "Faroese (Faroe Islands)", "FOS", 1252},
    {0x0439, "Hindi (India)", "HIN", 0},
    {0x043E, "Malay (Malaysia)", "MSL", 1252},
    {0x043F, "Kazakh (Kazakhstan)", "KKZ", 1251},
    {0x0441, "Kiswahili (Kenya)", "SWK", 1252},
    {0x0443, "Uzbek (Latin, Uzbekistan)", "UZB", 1254},
    {0x0456, "Galician (Spain)", "GLC", 1252},
    {0x0801, "Arabic (Iraq)", "ARI", 1256},
    {0x0804, "Chinese (People's Republic of China)", "CHS", 936},
    {0x0807, "German (Switzerland)", "DES", 1252},
    {0x0809, "English (United Kingdom)", "ENG", 1252},
    {0x080A, "Spanish (Mexico)", "ESM", 1252},
    {0x080C, "French (Belgium)", "FRB", 1252},
    {0x0810, "Italian (Switzerland)", "ITS", 1252},
    {0x0813, "Dutch (Belgium)", "NLB", 1252},
    {0x0814, "Norwegian, Nynorsk (Norway)", "NON", 1252},
    {0x0816, "Portuguese (Portugal)", "PTG", 1252},
    {0x081A, "Serbian (Latin, Serbia)", "SRL", 1250},
    {0x081D, "Swedish (Finland)", "SVF", 1252},
    {0x082C, "Azeri (Cyrillic, Azerbaijan)", "AZC", 1251},
    {0x083E, "Malay (Brunei Darussalam)", "MSB", 1252},
    {0x0843, "Uzbek (Cyrillic, Uzbekistan)", "UZC", 1251},
    {0x0C01, "Arabic (Egypt)", "ARE", 1256},
    {0x0C04, "Chinese (Hong Kong S.A.R.)", "ZHH", 950},
    {0x0C07, "German (Austria)", "DEA", 1252},
    {0x0C09, "English (Australia)", "ENA", 1252},
    {0x0C0A, "Spanish (Spain, International Sort)", "ESN", 1252},
    {0x0C0C, "French (Canada)", "FRC", 1252},
    {0x0C1A, "Serbian (Cyrillic, Serbia)", "SRB", 1251},
    {0x1001, "Arabic (Libya)", "ARL", 1256},
    {0x1004, "Chinese (Singapore)", "ZHI", 936},
    {0x1007, "German (Luxembourg)", "DEL", 1252},
    {0x1009, "English (Canada)", "ENC", 1252},
    {0x100A, "Spanish (Guatemala)", "ESG", 1252},
    {0x100C, "French (Switzerland)", "FRS", 1252},
    {0x101A, "Croatian (Latin, Bosnia and Herzegovina)", "HRB", 1250},
    {0x1401, "Arabic (Algeria)", "ARG", 1256},
    {0x1404, "Chinese (Macao S.A.R.)", "ZHM", 950},
    {0x1407, "German (Liechtenstein)", "DEC", 1252},
    {0x1409, "English (New Zealand)", "ENZ", 1252},
    {0x140A, "Spanish (Costa Rica)", "ESC", 1252},
    {0x140C, "French (Luxembourg)", "FRL", 1252},
    {0x1801, "Arabic (Morocco)", "ARM", 1256},
    {0x1809, "English (Ireland)", "ENI", 1252},
    {0x180A, "Spanish (Panama)", "ESA", 1252},
    {0x180C, "French (Monaco)", "FRM", 1252},
    {0x1C01, "Arabic (Tunisia)", "ART", 1256},
    {0x1C09, "English (South Africa)", "ENS", 1252},
    {0x1C0A, "Spanish (Dominican Republic)", "ESD", 1252},
    {0x2001, "Arabic (Oman)", "ARO", 1256},
    {0x2009, "English (Jamaica)", "ENJ", 1252},
    {0x200A, "Spanish (Venezuela)", "ESV", 1252},
    {0x2401, "Arabic (Yemen)", "ARY", 1256},
    {0x240A, "Spanish (Colombia)", "ESO", 1252},
    {0x2801, "Arabic (Syria)", "ARS", 1256},
    {0x2809, "English (Belize)", "ENL", 1252},
    {0x280A, "Spanish (Peru)", "ESR", 1252},
    {0x2C01, "Arabic (Jordan)", "ARJ", 1256},
    {0x2C09, "English (Trinidad and Tobago)", "ENT", 1252},
    {0x2C0A, "Spanish (Argentina)", "ESS", 1252},
    {0x3001, "Arabic (Lebanon)", "ARB", 1256},
    {0x3009, "English (Zimbabwe)", "ENW", 1252},
    {0x300A, "Spanish (Ecuador)", "ESF", 1252},
    {0x3401, "Arabic (Kuwait)", "ARK", 1256},
    {0x3409, "English (Philippines)", "ENP", 1252},
    {0x340A, "Spanish (Chile)", "ESL", 1252},
    {0x3801, "Arabic (U.A.E.)", "ARU", 1256},
    {0x380A, "Spanish (Uruguay)", "ESY", 1252},
    {0x3C01, "Arabic (Bahrain)", "ARH", 1256},
    {0x3C0A, "Spanish (Paraguay)", "ESZ", 1252},
    {0x4001, "Arabic (Qatar)", "ARQ", 1256},
    {0x4009, "English (India)", "ENN", 1252},
    {0x400A, "Spanish (Bolivia)", "ESB", 1252},
    {0x440A, "Spanish (El Salvador)", "ESE", 1252},
    {0x4409, "English (Malaysia)", "ENM", 1252},
    {0x4809, "English (Singapore)", "ENE", 1252},
    {0x480A, "Spanish (Honduras)", "ESH", 1252},
    {0x4C0A, "Spanish (Nicaragua)", "ESI", 1252},
    {0x500A, "Spanish (Puerto Rico)", "ESU", 1252},
};

// Links a charset value to its identifier and code page. The identifier must end in "_CHARSET",
// because the clean name is made by cutting that ending off.
struct CharsetRow {
  quint32 value;
  const char* ident;
  int codePage;
};

// The symbol charset has code page 0, as its bytes stand for glyphs and not for text in a code
// page. The default charset has a row so that its code page can be found, although AddCharsetEntry
// keeps it out of the name list.
constexpr CharsetRow kCharsets[] = {
    {CTCharsetSupport::ANSI_CHARSET, "ANSI_CHARSET", 1252},
    {CTCharsetSupport::DEFAULT_CHARSET, "DEFAULT_CHARSET", 1252},
    {CTCharsetSupport::SYMBOL_CHARSET, "SYMBOL_CHARSET", 0},
    {CTCharsetSupport::MAC_CHARSET, "MAC_CHARSET", 10000},
    {CTCharsetSupport::SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET", 932},
    {CTCharsetSupport::HANGEUL_CHARSET, "HANGEUL_CHARSET", 949},
    {CTCharsetSupport::JOHAB_CHARSET, "JOHAB_CHARSET", 1361},
    {CTCharsetSupport::GB2312_CHARSET, "GB2312_CHARSET", 936},
    {CTCharsetSupport::CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET", 950},
    {CTCharsetSupport::GREEK_CHARSET, "GREEK_CHARSET", 1253},
    {CTCharsetSupport::TURKISH_CHARSET, "TURKISH_CHARSET", 1254},
    {CTCharsetSupport::VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET", 1258},
    {CTCharsetSupport::HEBREW_CHARSET, "HEBREW_CHARSET", 1255},
    {CTCharsetSupport::ARABIC_CHARSET, "ARABIC_CHARSET", 1256},
    {CTCharsetSupport::BALTIC_CHARSET, "BALTIC_CHARSET", 1257},
    {CTCharsetSupport::RUSSIAN_CHARSET, "RUSSIAN_CHARSET", 1251},
    {CTCharsetSupport::THAI_CHARSET, "THAI_CHARSET", 874},
    {CTCharsetSupport::EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET", 1250},
    {CTCharsetSupport::OEM_CHARSET, "OEM_CHARSET", 437},
};

// Reads the constant table and so needs no lock. Null means the ID has no row; callers choose
// their own fallback.
const LangRow* findLanguage(quint32 id) {
  for (const LangRow& row : kLanguages)
    if (row.id == id) return &row;
  return nullptr;
}

const CharsetRow* findCharset(quint32 value) {
  for (const CharsetRow& row : kCharsets)
    if (row.value == value) return &row;
  return nullptr;
}

// The name up to the first " (": the language without country or sort order.
QString shortName(const QString& name) {
  const qsizetype pos = name.indexOf(QLatin1String(" ("));
  return pos < 0 ? name : name.left(pos);
}

// Guards the creation and the release of both lists. It is not recursive, so code holding it must
// not call EnsureLanguageList or EnsureCharsetList.
std::mutex g_listMutex;
// Null until the first lookup and again after Cleanup.
std::unique_ptr<QList<CTLangMap>> g_languages;
std::unique_ptr<QList<CTLangMap>> g_charsets;

}  // namespace

// ---- CTLangSupport ----------------------------------------------------------------------

const QList<CTLangMap>& CTLangSupport::EnsureLanguageList() {
  std::lock_guard lock(g_listMutex);
  if (!g_languages) {
    // Filled locally and published only when complete: if an allocation throws halfway, the global
    // pointer stays null and the next call starts afresh.
    auto list = std::make_unique<QList<CTLangMap>>();
    list->reserve(std::size(kLanguages));
    for (const LangRow& row : kLanguages) {
      CTLangMap entry;
      entry.v_langID = row.id;
      entry.v_langStr = QString::fromUtf8(row.name);
      list->append(entry);
    }
    g_languages = std::move(list);
  }
  return *g_languages;
}

// Call this only when nobody still uses a reference from EnsureLanguageList, since the list is
// destroyed here. A later lookup is allowed and rebuilds it.
void CTLangSupport::Cleanup() {
  std::lock_guard lock(g_listMutex);
  g_languages.reset();
}

// Gives the full or the short name, or an empty string for an unknown ID. The third argument
// matters only when bShowSubLanguage is set.
QString CTLangSupport::ID2String(quint32 nLangID, bool bShowSubLanguage,
                                 bool bShowSubLanguageForDefault) {
  for (const CTLangMap& entry : EnsureLanguageList()) {
    if (entry.v_langID != nLangID) continue;
    // Sublanguage 1 is the default variant of a language. With bShowSubLanguage set and
    // bShowSubLanguageForDefault not, 0x0407 gives "German" and 0x0807 gives "German
    // (Switzerland)".
    if (bShowSubLanguage && (bShowSubLanguageForDefault || SubLanguage(nLangID) != 1))
      return entry.v_langStr;
    return shortName(entry.v_langStr);
  }
  return {};
}

// Matches the full name only, ignoring case: "german (germany)" gives 0x0407, but the short form
// "German" gives 0. A short name from ID2String can therefore not be turned back into its ID here.
quint32 CTLangSupport::String2ID(const QString& szLangStr) {
  for (const CTLangMap& entry : EnsureLanguageList())
    if (entry.v_langStr.compare(szLangStr, Qt::CaseInsensitive) == 0) return entry.v_langID;
  return 0;
}

QString CTLangSupport::ID2FileExtension(quint32 nLangID) {
  const LangRow* row = findLanguage(nLangID);
  return row ? QString::fromLatin1(row->abbrev) : QString();
}

// Expects the abbreviation without a dot, in either case: "deu" gives 0x0407. An unknown one gives
// 0, which no row uses as its ID.
quint32 CTLangSupport::FileExtension2ID(const QString& szExt) {
  for (const LangRow& row : kLanguages)
    if (szExt.compare(QLatin1String(row.abbrev), Qt::CaseInsensitive) == 0) return row.id;
  return 0;
}

// Two results need telling apart: 0 means a known language without an ANSI code page, such as
// Armenian (0x042B), while an ID without a row falls back to 1252.
int CTLangSupport::ID2CodePage(quint32 nLangID) {
  const LangRow* row = findLanguage(nLangID);
  return row ? row->codePage : 1252;
}

// Decides by primary language alone, so every variant gets the same answer: 0x0401 and 0x0C01 are
// both Arabic. The table is not consulted, so the ID needs no row.
bool CTLangSupport::UseUnicodeFont(quint32 nLangID) {
  switch (PrimaryLanguage(nLangID)) {
    case 0x01:  // Arabic
    case 0x04:  // Chinese
    case 0x08:  // Greek
    case 0x0D:  // Hebrew
    case 0x11:  // Japanese
    case 0x12:  // Korean
    case 0x1E:  // Thai
    case 0x29:  // Persian
      return true;
    default:
      return false;
  }
}

// Appends to pStrs without clearing it, so entries the caller put there first stay in front.
// Without bPresort the order is that of the table.
void CTLangSupport::FillStrings(CTIdStrings& pStrs, bool bIncludeSubLanguages, bool bPresort) {
  // A copy, because the sort below must not reorder the shared list that other callers read.
  QList<CTLangMap> entries = EnsureLanguageList();
  if (bPresort)
    std::stable_sort(entries.begin(), entries.end(), [](const CTLangMap& a, const CTLangMap& b) {
      // Sorts by the full names, before they are shortened for display. "German (Austria)" thus
      // precedes the entry shown as "German", whose full name is "German (Germany)".
      return a.v_langStr.compare(b.v_langStr, Qt::CaseSensitive) < 0;
    });
  for (const CTLangMap& entry : entries) {
    // Without sublanguages one default variant stands for the language: 0x0407 stays and 0x0807 is
    // dropped, so the short names do not repeat.
    if (!bIncludeSubLanguages && SubLanguage(entry.v_langID) != 1) continue;
    // The same flag selects the rows and the form of the name. When variants are listed, the
    // default one still appears without its country.
    pStrs.append({ID2String(entry.v_langID, bIncludeSubLanguages, false), entry.v_langID});
  }
}

// ---- CTCharsetSupport -------------------------------------------------------------------

void CTCharsetSupport::AddCharsetEntry(QList<CTLangMap>& list, quint32 nValue,
                                       const char* szIdent) {
  // Leaves the default charset out of every name lookup: ID2String and ID2CleanString give an
  // empty string for it. CharsetCodePage still knows it, as it reads the table.
  if (nValue == DEFAULT_CHARSET) return;
  CTLangMap entry;
  entry.v_langID = nValue;
  entry.v_langStr = QString::fromLatin1(szIdent);
  // Lower-casing has to come first, since remove() is case-sensitive and looks for the lower-case
  // ending: "RUSSIAN_CHARSET" becomes "russian".
  entry.v_cleanStr = entry.v_langStr.toLower().remove(QLatin1String("_charset"));
  list.append(entry);
}

const QList<CTLangMap>& CTCharsetSupport::EnsureCharsetList() {
  std::lock_guard lock(g_listMutex);
  if (!g_charsets) {
    auto list = std::make_unique<QList<CTLangMap>>();
    for (const CharsetRow& row : kCharsets) AddCharsetEntry(*list, row.value, row.ident);
    g_charsets = std::move(list);
  }
  return *g_charsets;
}

// Same condition as for the languages: no reference from EnsureCharsetList may still be in use.
void CTCharsetSupport::Cleanup() {
  std::lock_guard lock(g_listMutex);
  g_charsets.reset();
}

QString CTCharsetSupport::ID2String(quint32 nLangID) {
  for (const CTLangMap& entry : EnsureCharsetList())
    if (entry.v_langID == nLangID) return entry.v_langStr;
  return {};
}

QString CTCharsetSupport::ID2CleanString(quint32 nLangID) {
  for (const CTLangMap& entry : EnsureCharsetList())
    if (entry.v_langID == nLangID) return entry.v_cleanStr;
  return {};
}

// Takes the full identifier in any case, not the clean name. The result 0 is ambiguous: it is the
// value of ANSI_CHARSET as well as the answer for an unknown identifier.
quint32 CTCharsetSupport::String2ID(const QString& szLangStr) {
  for (const CTLangMap& entry : EnsureCharsetList())
    if (entry.v_langStr.compare(szLangStr, Qt::CaseInsensitive) == 0) return entry.v_langID;
  return 0;
}

// Code page 0 comes back for the symbol charset; a value without a row is treated as 1252.
int CTCharsetSupport::CharsetCodePage(quint32 nCharset) {
  const CharsetRow* row = findCharset(nCharset);
  return row ? row->codePage : 1252;
}

// Yields 0 for a null object or one without a font, otherwise the nearest usable "FontCharset" on
// the way up, or DEFAULT_CHARSET when there is none.
quint32 CTCharsetSupport::GetControlFontCharset(const QObject* pObj) {
  if (!pObj) return 0;
  const QMetaObject* meta = pObj->metaObject();
  const int index = meta->indexOfProperty("font");
  // Only a declared property of type QFont counts; one that merely bears the name "font" is
  // refused. Just the object itself is tested, not its parents.
  if (index < 0 || meta->property(index).metaType() != QMetaType::fromType<QFont>()) return 0;
  // Starts at the object, so its own setting wins over an inherited one. A label without the
  // property inside a form with "FontCharset" 204 gets 204.
  for (const QObject* o = pObj; o; o = o->parent()) {
    bool ok = false;
    const int charset = o->property("FontCharset").toInt(&ok);
    // A missing property yields an invalid variant, which leaves ok false. That case and a number
    // outside 0 to 255 both pass the search on to the parent.
    if (ok && charset >= 0 && charset <= 255) return static_cast<quint32>(charset);
  }
  return DEFAULT_CHARSET;
}
