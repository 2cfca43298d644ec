/*
 * Turns a search in the loaded price file into a quote the caller can keep. The look-ups by item
 * and by pipe diameter search Cls_PriceAndPrefsFile and pass the entry, or null, through quoteOf,
 * which adds the file's currency. PipePriceName makes the text under which a diameter is searched,
 * so it has to match the spelling of the entries.
 */
#include "online/PriceLookup.h"

#include <charconv>
#include <cmath>

#include "online/PriceFile.h"

namespace {
std::optional<CTPriceQuote> quoteOf(const Cls_PriceEntry* e) {
  const Cls_PriceAndPrefsFile* h = Cls_PriceAndPrefsFile::UniqueInstance();
  // A search without a result arrives here as null, so the look-ups need no check of their own.
  if (!e || !h) return std::nullopt;
  CTPriceQuote q;
  q.nMaterialCost = e->GetMaterialCost();
  q.nInstallationCost = e->GetInstallationCost();
  q.szCurrency = h->GetCurrencyUsed();
  q.szName = e->GetName();
  q.szDescription = e->GetDescription();
  q.szDescription2 = e->GetDescription2();
  q.nRefClsID = e->GetRefClsID();
  q.nRefObjID = e->GetRefObjID();
  return q;
}
}  // namespace

std::optional<CTPriceQuote> LookUpPrice(int nClsID, int nObjID, const QString& szName) {
  return quoteOf(Cls_PriceAndPrefsFile::SearchPrice(nClsID, nObjID, szName, false));
}

std::optional<CTPriceQuote> LookUpPrice(const CTDbObject* pItem) {
  return quoteOf(Cls_PriceAndPrefsFile::SearchPrice(pItem, false));
}

std::optional<CTPriceQuote> LookUpPipePrice(double nDiameterMm) {
  // Infinity and NaN would otherwise be turned into names such as "inf" and be searched for.
  if (!std::isfinite(nDiameterMm)) return std::nullopt;
  return quoteOf(
      Cls_PriceAndPrefsFile::SearchPrice(kPipePriceCategory, 0, PipePriceName(nDiameterMm), true));
}

std::optional<QString> LoadedPriceCurrency() {
  const Cls_PriceAndPrefsFile* h = Cls_PriceAndPrefsFile::UniqueInstance();
  // No search is made here, so the expiry has to be checked directly.
  if (!h || h->Expired()) return std::nullopt;
  return h->GetCurrencyUsed();
}

QString PipePriceName(double nDiameterMm) {
  // to_chars does not look at the C locale; general format, 15 significant digits, no
  // trailing zeros.
  char buf[64];
  // Fifteen digits hide the rounding noise of a double: 22.220000000000002 gives "22.22". The
  // longest such text is far shorter than the buffer.
  const auto r = std::to_chars(buf, buf + sizeof buf, nDiameterMm, std::chars_format::general, 15);
  if (r.ec != std::errc()) return QString();
  // to_chars writes no terminating zero, so the length comes from the end pointer.
  QString s = QString::fromLatin1(buf, r.ptr - buf);
  // Only the exponent form differs from the program's general format ("1e+20" -> "1E+20").
  return s.replace(QLatin1Char('e'), QLatin1Char('E'));
}
