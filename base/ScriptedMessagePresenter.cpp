/*
 * Answers message boxes and value prompts from queued entries instead of a user. Boxes and prompts
 * draw from separate queues but share one log, which is written before an answer is chosen.
 * Entries must therefore be queued before the call that consumes them.
 */
#include "base/ScriptedMessagePresenter.h"

#include "base/BaseMsg.h"

std::vector<int> CTScriptedMessagePresenter::ShownNumbers() const {
  std::vector<int> numbers;
  for (const Shown& s : v_shown) numbers.push_back(s.msgNr);
  return numbers;
}

// The default result is kept, so a cleared presenter still answers boxes with it.
void CTScriptedMessagePresenter::Clear() {
  v_results.clear();
  v_answers.clear();
  v_shown.clear();
}

int CTScriptedMessagePresenter::SafestResult(int nButtons) {
  if (nButtons & TBaseMsg::mbCancel) return TBaseMsg::idCancel;
  if (nButtons & TBaseMsg::mbNo) return TBaseMsg::idNo;
  if (nButtons & TBaseMsg::mbOK) return TBaseMsg::idOK;
  if (nButtons & TBaseMsg::mbYes) return TBaseMsg::idYes;
  if (nButtons & TBaseMsg::mbAbort) return TBaseMsg::idAbort;
  if (nButtons & TBaseMsg::mbRetry) return TBaseMsg::idRetry;
  if (nButtons & TBaseMsg::mbIgnore) return TBaseMsg::idIgnore;
  return TBaseMsg::idCancel;
}

int CTScriptedMessagePresenter::ShowBox(QWidget*, int nKind, int nButtons, int nMsgNr,
                                        const QString& szCaption, const QString& szText) {
  v_shown.push_back({nKind, nButtons, nMsgNr, szCaption, szText, QString()});
  if (!v_results.empty()) {
    // A queued result is returned unchecked, even 0 or a button that nButtons lacks.
    const int result = v_results.front();
    v_results.pop_front();
    return result;
  }
  return v_defaultResult != 0 ? v_defaultResult : SafestResult(nButtons);
}

bool CTScriptedMessagePresenter::EditString(QWidget* pOwner, const TEditStringRequest& req,
                                            QString& szEdited) {
  // Logged ahead of the checks, so error boxes raised by EditAccepts come after their prompt.
  v_shown.push_back({0, TBaseMsg::mbOKCancel, req.msgNr, req.caption, req.text, req.defaultValue});
  while (!v_answers.empty()) {
    const Answer answer = v_answers.front();
    v_answers.pop_front();
    if (!answer.ok) return false;
    const QString text = TBaseMsg::EditTyped(req, answer.typed);
    if (!TBaseMsg::EditOkEnabled(req, text)) continue;
    if (!TBaseMsg::EditAccepts(pOwner, req, text)) continue;
    // Written only on acceptance; a cancelled prompt leaves the caller's string as it was.
    szEdited = text;
    return true;
  }
  return false;
}
