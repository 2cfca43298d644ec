#pragma once
// The award of a project: a short text stating that the project was found to conform to
// standards of quality, stored in the project's award string behind two checksum characters
// that cover the project's name, reference, client name and client address. An award whose
// checksum no longer matches those fields is discarded when the user edits the header.
//
// The award string is read as 8-bit text in code page 1252, the code page the awards of
// earlier files were written in: character 1 is the high byte of the 16-bit checksum,
// character 2 the low byte, the award text follows.

#include <QByteArray>
#include <QDateTime>
#include <QString>

class Cls_BaseProject;

class CTAward {
public:
  CTAward() = delete;

  // The sum of the 8-bit bytes of the four trimmed header fields (not reduced to 16 bits);
  // a sum of 0 counts as 1.
  static int CalculatedChecksum(const Cls_BaseProject* pProject);
  // The checksum the award string carries; 0 when it is shorter than 2 characters.
  static int StoredChecksum(const Cls_BaseProject* pProject);
  // The two 8-bit checksum characters of a checksum (its low 16 bits, high byte first).
  static QByteArray ChecksumAsString(int nChecksum);
  // An award string (as the project stores it) from 8-bit text.
  static QString AwardStringFromBytes(const QByteArray& szBytes);
  // The award string of the project as 8-bit text.
  static QByteArray AwardBytes(const Cls_BaseProject* pProject);

  // At least 2 characters: it carries a checksum. At least 3: it also carries a text.
  static bool IsValidated(const Cls_BaseProject* pProject);
  static bool IsAwarded(const Cls_BaseProject* pProject);
  // The award text (from the third character on); empty when there is none.
  static QString GetAward(const Cls_BaseProject* pProject);
  // "Nolra" (the project class itself) or "Zek" (any other project class) and the days since
  // 1 January 2005 times 1000000, rounded.
  static QString GenerateAwardString(const Cls_BaseProject* pProject,
                                     const QDateTime& dtNow = QDateTime::currentDateTime());

  // After the user changed header fields: a validated award whose checksum no longer matches
  // is cleared and the project updated. True when the award was discarded.
  static bool DiscardIfInvalid(Cls_BaseProject* pProject);
};
