#pragma once

// The catalogue glossary as the object database sees it: texts of multilingual fields are
// looked up as terms of charset 0 in the program's 8-bit code page, and a translation comes
// back as text in the code page of its own charset.

#include "db/DbGlossary.h"

class CTGlossary;

class CTGlossaryDbAdapter : public IDbGlossary {
public:
  // The glossary is borrowed; it must live as long as the adapter is registered.
  explicit CTGlossaryDbAdapter(CTGlossary* pGlossary) : v_glossary(pGlossary) {}

  bool Translate(const QString& szTerm, QString& szTranslation) override;
  void AddTerm(const QString& szTerm) override;

  CTGlossary* Glossary() const { return v_glossary; }

private:
  CTGlossary* v_glossary;
};
