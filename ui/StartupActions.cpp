#include "ui/StartupActions.h"

#include <QSettings>

#include "base/Settings.h"

int CTStartupActions::GetUsageCount(const QString& szRegRoot, const QString& szRunCountID) {
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  if (s->status() != QSettings::NoError) return 0;
  s->beginGroup(szRegRoot + QStringLiteral("/Version"));
  if (s->value(QStringLiteral("Name")).toString().compare(szRunCountID, Qt::CaseInsensitive) != 0)
    return 0;
  bool ok = false;
  const int used = s->value(QStringLiteral("Used")).toInt(&ok);
  return ok && used > 0 ? used : 0;
}

void CTStartupActions::WriteRunCount(const QString& szRegRoot, const QString& szRunCountID) {
  const int used = GetUsageCount(szRegRoot, szRunCountID);
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  s->beginGroup(szRegRoot + QStringLiteral("/Version"));
  s->setValue(QStringLiteral("Name"), szRunCountID);
  s->setValue(QStringLiteral("Used"), used + 1);
  s->sync();
}

bool CTStartupActions::ApplicationStartupActions(QWidget* pOwner, const QString&,
                                                 const CTTermsCallback& terms,
                                                 const QString& szRegRoot,
                                                 const QString& szRunCountID, bool bHasArguments) {
  if (szRunCountID.isEmpty()) return true;
  if (GetUsageCount(szRegRoot, szRunCountID) == 0) {
    // The first run of this version counts only once the terms have been shown and
    // accepted: a run that opens a file from the command line, or has no terms to show,
    // leaves them for the next run.
    if (bHasArguments || !terms) return true;
    if (!terms(pOwner)) return false;
  }
  WriteRunCount(szRegRoot, szRunCountID);
  // The welcome hint about online upgrades comes with the online service.
  return true;
}
