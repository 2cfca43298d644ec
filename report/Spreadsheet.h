#pragma once
// The spreadsheet export of the reports: the project's tables as one CSV file that any
// spreadsheet program opens. UTF-8 after a byte-order mark; a heading line is its text
// (quotation marks doubled) without enclosing marks; a table is written row by row, every row
// including its title rows, each cell between quotation marks with its own marks doubled,
// cells separated by the list separator, none after the last, CR LF after each row.

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QString>
#include <vector>

#include "project/IndoorListRow.h"

class CTDocTable;
class Cls_DuvProject;
class ObjectList;

namespace Spreadsheet {

// The list separator of a locale: Linux has none of its own, so ';' where the decimal
// separator is ',' (as spreadsheet programs of those locales expect) and ',' elsewhere.
QChar ListSeparator(const QLocale& locale = QLocale::system());

class CTCsvWriter {
public:
  explicit CTCsvWriter(QChar cSeparator = QLatin1Char(','));
  void Heading(const QString& szText);
  void Table(const CTDocTable& table);
  void EmptyLine();
  // The file's bytes, the byte-order mark first.
  const QByteArray& Bytes() const { return v_bytes; }

private:
  QChar v_separator;
  QByteArray v_bytes;
};

// What the export holds, as the Reports tab's check boxes say, with the captions of its
// sections.
struct SContents {
  bool materialList = false, moduleNames = false, prices = false;
  bool indoorDetails = false, outdoorDetails = false, deviceOptions = false;
  QString indoorHeading = QStringLiteral("Indoor Unit Details");
  QString outdoorHeading = QStringLiteral("Outdoor Unit Details");
};

// The four sections in order (material list, indoor units of each system, outdoor units,
// device options) over the report systems; the indoor tables take the indoor list's rows and
// show the Nolra indoor units only, without the marks of raised requirements.
QByteArray Write(Cls_DuvProject& project, const ObjectList& systems,
                 const std::vector<SIndoorListRow>& rows, const SContents& contents,
                 QChar cSeparator);

}  // namespace Spreadsheet
