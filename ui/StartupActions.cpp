/*
 * Decides at program start whether the terms must be accepted, counts the run and then offers the
 * welcome hint. The decision rests on the stored usage count, where 0 means a first run. Each
 * settings access opens its own QSettings object, and the writers sync before returning. The hint
 * callback is process-wide state and has to be installed before ApplicationStartupActions runs to
 * have an effect.
 */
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
  // Text that is no number and negative values count as 0, so such a run is treated as a first
  // one.
  return ok && used > 0 ? used : 0;
}

void CTStartupActions::WriteRunCount(const QString& szRegRoot, const QString& szRunCountID) {
  // Read before "Name" is overwritten: with A and 7 stored, id B gives 0 here and is saved as 1,
  // while id A would be saved as 8.
  const int used = GetUsageCount(szRegRoot, szRunCountID);
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  s->beginGroup(szRegRoot + QStringLiteral("/Version"));
  s->setValue(QStringLiteral("Name"), szRunCountID);
  s->setValue(QStringLiteral("Used"), used + 1);
  s->sync();
}

namespace {
CTStartupActions::CTHintCallback& WelcomeHint() {
  static CTStartupActions::CTHintCallback hint;
  return hint;
}
}  // namespace

void CTStartupActions::SetWelcomeHint(CTHintCallback hint) { WelcomeHint() = std::move(hint); }

bool CTStartupActions::ReadShowUpdateHint(const QString& szRegRoot) {
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  const QVariant value = s->value(szRegRoot + QStringLiteral("/UpdateHint"));
  if (s->status() != QSettings::NoError || !value.isValid()) return true;
  // Compared as text, since a stored bool may come back as the string "false"; anything but
  // "false" or "0" keeps the hint on.
  const QString text = value.toString().trimmed().toLower();
  if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
  return true;
}

void CTStartupActions::WriteShowUpdateHint(const QString& szRegRoot, bool bShow) {
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  s->setValue(szRegRoot + QStringLiteral("/UpdateHint"), bShow);
  s->sync();
}

bool CTStartupActions::ApplicationStartupActions(QWidget* pOwner, const QString& szAppTitle,
                                                 const CTTermsCallback& terms,
                                                 const QString& szRegRoot,
                                                 const QString& szRunCountID, bool bHasArguments) {
  if (!szRunCountID.isEmpty()) {
    const bool firstRun = GetUsageCount(szRegRoot, szRunCountID) == 0;
    // The first run of this version counts only once the terms have been shown and
    // accepted: a run that opens a file from the command line, or has no terms to show,
    // leaves them for the next run.
    if (!firstRun || (!bHasArguments && terms)) {
      if (firstRun && !terms(pOwner)) return false;
      WriteRunCount(szRegRoot, szRunCountID);
    }
  }
  // An empty run-count id skips the terms and the count but still gets here.
  if (!bHasArguments && WelcomeHint() && ReadShowUpdateHint(szRegRoot))
    WelcomeHint()(pOwner, szAppTitle);
  return true;
}
