#pragma once
// The glossary that translates the multilingual texts of a database. The glossary itself lives
// in the application foundation; it reaches the database through this interface.

#include <QString>

class IDbGlossary {
public:
  virtual ~IDbGlossary() = default;
  // A non-empty translation of a stored text, or false when the glossary has none.
  virtual bool Translate(const QString& szTerm, QString& szTranslation) = 0;
  // Adds a text as a term without translation (when it is not there yet).
  virtual void AddTerm(const QString& szTerm) = 0;
};
