#pragma once
// The start-up actions of a run: the terms of use on the first run of every new program or
// catalogue version, and the run count.
//
// The count lives under the settings group of the program (the root) in the subgroup
// "Version": "Name" is the run-count id (program version, a blank, catalogue data version),
// "Used" the number of runs of that id.

#include <QString>
#include <functional>

class QWidget;

class CTStartupActions {
public:
  // Answers whether the program may go on (false: the terms were declined).
  using CTTermsCallback = std::function<bool(QWidget* pOwner)>;

  // The welcome hint about online upgrades, installed by the online service at start-up.
  using CTHintCallback = std::function<void(QWidget* pOwner, const QString& szAppTitle)>;
  static void SetWelcomeHint(CTHintCallback hint);

  // With a non-empty id: started without arguments, with a callback, and on the first run of
  // this id, the callback shows the terms; then the run is counted. A first run that does not
  // show the terms (started with arguments, or without a callback) is not counted, so the
  // terms come on the next run. False when the callback declined (nothing is counted then).
  // Last, started without arguments and while "UpdateHint" holds, the welcome hint.
  static bool ApplicationStartupActions(QWidget* pOwner, const QString& szAppTitle,
                                        const CTTermsCallback& terms, const QString& szRegRoot,
                                        const QString& szRunCountID, bool bHasArguments);
  // "Used" when "Name" equals the id ignoring case; otherwise, or unreadable, 0.
  static int GetUsageCount(const QString& szRegRoot, const QString& szRunCountID);
  // "Name" becomes the id and "Used" the usage count + 1; failures are ignored.
  static void WriteRunCount(const QString& szRegRoot, const QString& szRunCountID);

  // "UpdateHint" under the root: show the welcome hint at start-up (true when missing or
  // unreadable).
  static bool ReadShowUpdateHint(const QString& szRegRoot);
  static void WriteShowUpdateHint(const QString& szRegRoot, bool bShow);

  // The settings root of the program.
  static QString ProgramRoot() { return QStringLiteral("Hi-Nolra Selection/NolraTamber"); }
};
