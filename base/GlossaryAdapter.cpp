#include "base/GlossaryAdapter.h"

#include "base/BaseMsg.h"
#include "base/CodePage.h"
#include "base/Glossary.h"

namespace {

// The term bytes of a stored text; false when the text has characters the code page lacks
// (such a text cannot be a term).
bool TermBytes(const QString& szText, QByteArray& bytes) {
  bytes = CTCodePage::FromUnicode(szText, CTCodePage::kDefaultCodePage);
  return CTCodePage::ToUnicode(bytes, CTCodePage::kDefaultCodePage) == szText;
}

}  // namespace

bool CTGlossaryDbAdapter::Translate(const QString& szTerm, QString& szTranslation) {
  szTranslation.clear();
  QByteArray term;
  if (!v_glossary || szTerm.isEmpty() || !TermBytes(szTerm, term)) return false;
  QByteArray translation;
  int charset = 0;
  if (!v_glossary->FindTranslationFor(nullptr, term, 0, false, false, translation, charset))
    return false;
  if (translation.isEmpty()) return false;
  szTranslation = TBaseMsg::StringToUnicode(translation, charset);
  return !szTranslation.isEmpty();
}

void CTGlossaryDbAdapter::AddTerm(const QString& szTerm) {
  QByteArray term;
  if (!v_glossary || szTerm.isEmpty() || !TermBytes(szTerm, term)) return;
  v_glossary->AddTermNoNonsense(term, QByteArray(), 0, 0);
}
