#include "report/PrintParams.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSettings>

#include <memory>

#include "base/BaseMsg.h"
#include "base/Settings.h"
#include "report/DecorationDefinition.h"
#include "report/DocGraphic.h"

namespace {

// The statement of the program's ownership ("$1": the program's name), the program's name and
// the caption of the page number.
constexpr int MsgOwnership = 0;
constexpr int MsgPageNr = 1;
constexpr int MsgProgramName = 5;

// The folder of the pictures built into the program.
const QString kPictureFolder = QStringLiteral(":/pictures");

// Values confirmed this run that the settings file did not take.
QHash<QString, QString>& UnsavedValues() {
  static QHash<QString, QString> s_values;
  return s_values;
}

std::unique_ptr<CTDecorationDefinition>& KeptDecorations() {
  static std::unique_ptr<CTDecorationDefinition> s_kept;
  return s_kept;
}

CTPrintParams::CTAboutLinesSource& AboutLinesSource() {
  static CTPrintParams::CTAboutLinesSource s_source;
  return s_source;
}

// A picture built into the program, found by name ignoring case; an empty picture when the
// program has none of that name or it cannot be read.
CTDocGraphic* BuiltInPicture(const QString& szName) {
  const QDir folder(kPictureFolder);
  for (const QString& e : folder.entryList(QDir::Files)) {
    if (QFileInfo(e).completeBaseName().compare(szName, Qt::CaseInsensitive) != 0 &&
        e.compare(szName, Qt::CaseInsensitive) != 0)
      continue;
    QImageReader reader(folder.filePath(e));
    QImage image = reader.read();
    if (!image.isNull()) return new CTDocGraphic(std::move(image));
  }
  return new CTDocGraphic;
}

}  // namespace

QString CTPrintParams::ReadPrintRegValue(const QString& szName) {
  if (auto it = UnsavedValues().constFind(szName); it != UnsavedValues().constEnd()) return *it;
  std::unique_ptr<QSettings> s = CTSettings::Open();
  if (s->status() != QSettings::NoError) return QString();
  const QVariant v = s->value(szName);
  return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

bool CTPrintParams::WritePrintRegValue(const QString& szName, const QString& szValue) {
  bool written = false;
  std::unique_ptr<QSettings> s = CTSettings::Open(false, false);
  if (s->status() == QSettings::NoError && s->isWritable()) {
    s->setValue(szName, szValue);
    s->sync();
    written = s->status() == QSettings::NoError;
  }
  if (written)
    UnsavedValues().remove(szName);
  else
    UnsavedValues().insert(szName, szValue);
  return written;
}

QString CTPrintParams::SettingsFileName() { return CTSettings::Open(false, false)->fileName(); }

QString CTPrintParams::GetLine1() { return ReadPrintRegValue(QStringLiteral("DisLine1")); }
QString CTPrintParams::GetLine2() { return ReadPrintRegValue(QStringLiteral("DisLine2")); }
QString CTPrintParams::GetLine3() { return ReadPrintRegValue(QStringLiteral("DisLine3")); }
QString CTPrintParams::GetLogoFile() { return ReadPrintRegValue(QStringLiteral("DisLogo")); }

void CTPrintParams::SetAboutLinesSource(CTAboutLinesSource source) {
  AboutLinesSource() = std::move(source);
}

const CTDecorationDefinition* CTPrintParams::GetPageDecorations() {
  std::unique_ptr<CTDecorationDefinition>& kept = KeptDecorations();
  if (kept) return kept.get();
  auto def = std::make_unique<CTDecorationDefinition>();
  def->SetHasTopSepLine(true);
  def->SetHasBotSepLine(true);
  def->SetHasFrame(true);
  def->SetMustPrintFooterLine(true);
  def->SetFooterLine(TBaseMsg::GetUnicodeString(
      MsgOwnership, QStringList{TBaseMsg::GetUnicodeString(MsgProgramName)}));
  // Header: the maker's logo, the distributor's logo file, the distributor's own picture.
  def->AddPreloadedBitmapZone(true, 0, kLogoZoneWidth, kLogoZoneHeight,
                              BuiltInPicture(QStringLiteral("OrvatLogo")), true);
  def->AddBitmapZone(true, 0, kLogoZoneWidth, kLogoZoneHeight, GetLogoFile());
  def->AddPreloadedBitmapZone(true, 0, kLogoZoneWidth, kLogoZoneHeight,
                              BuiltInPicture(QStringLiteral("DistribLogo")), true);
  // Footer: the distributor lines, the about box's lines, the page number.
  def->AddTextZone(false, 1.0, QStringList{GetLine1(), GetLine2(), GetLine3()}, THorAlign::Left);
  QStringList about = AboutLinesSource() ? AboutLinesSource()() : QStringList();
  while (about.size() < 3) about << QString();
  def->AddTextZone(false, 1.0, about.mid(0, 3), THorAlign::Center);
  def->AddPageNrZone(false, 1.0, MsgPageNr, 2);
  kept = std::move(def);
  return kept.get();
}

void CTPrintParams::ReleasePageDecorations() { KeptDecorations().reset(); }
