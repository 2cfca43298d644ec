#pragma once

#include "base/MessagePresenter.h"

#include <deque>
#include <vector>

// A presenter that shows nothing: it records every box and prompt and answers from a script.
// Used by tests, and by any run that must never wait for a user.
//
// Boxes take the next queued result, or else the default result; the default result 0 means
// "the safest button of the set": Cancel, else No, else OK, else the first button of the set.
// Prompts take the next queued answer and play it like a user: the typed text is cleaned as
// the edit box cleans it; OK with a text for which OK is disabled, or one the accept check
// refuses (its error boxes are recorded too), leaves the prompt open for the next answer.
// With no answer left the prompt is cancelled.
class CTScriptedMessagePresenter : public IMessagePresenter {
public:
  struct Shown {
    int kind = 0;  // box kind; 0 for a value prompt
    int buttons = 0;
    int msgNr = 0;
    QString caption;
    QString text;
    QString defaultValue;  // value prompt only
  };
  struct Answer {
    bool ok = false;
    QString typed;
  };

  void QueueResult(int nResult) { v_results.push_back(nResult); }
  void SetDefaultResult(int nResult) { v_defaultResult = nResult; }
  void QueueEdit(const QString& szTyped) { v_answers.push_back({true, szTyped}); }
  void QueueEditCancel() { v_answers.push_back({false, QString()}); }

  const std::vector<Shown>& ShownBoxes() const { return v_shown; }
  const Shown& Last() const { return v_shown.back(); }
  std::vector<int> ShownNumbers() const;
  void Clear();

  int ShowBox(QWidget* pOwner, int nKind, int nButtons, int nMsgNr, const QString& szCaption,
              const QString& szText) override;
  bool EditString(QWidget* pOwner, const TEditStringRequest& req, QString& szEdited) override;

  // The answer of the default result 0 for a button set.
  static int SafestResult(int nButtons);

private:
  std::deque<int> v_results;
  std::deque<Answer> v_answers;
  std::vector<Shown> v_shown;
  int v_defaultResult = 0;
};
