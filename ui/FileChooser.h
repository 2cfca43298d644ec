#pragma once
// The file dialogs of the main window. The program asks the registered chooser (the Qt file
// dialog without a registration); tests register a scripted chooser that answers from a
// script and records every request, so no test opens a dialog.

#include <QString>
#include <deque>
#include <vector>

class QWidget;

struct SFileChooserRequest {
  bool save = false;
  QString title;
  QString folder;             // starting folder; empty: the dialog's default
  QString proposedName;       // save: the proposed file name
  QString filter;             // Qt filter text ("Project files (*.nolra);;All files (*)")
  QString defaultSuffix;      // added by the dialog to a name without extension, before its
                              // overwrite prompt
  bool chooseFolder = false;  // a folder is chosen (title and starting folder only)
};

class IFileChooser {
public:
  virtual ~IFileChooser() = default;
  // The chosen file, or an empty text when the user cancelled.
  virtual QString Choose(QWidget* pOwner, const SFileChooserRequest& req) = 0;
};

// The Qt file dialog: open needs an existing file, save prompts before overwriting.
class CTQtFileChooser : public IFileChooser {
public:
  QString Choose(QWidget* pOwner, const SFileChooserRequest& req) override;
};

// The registered chooser (borrowed; nullptr restores the Qt dialog), answering the previous.
IFileChooser* SetFileChooser(IFileChooser* pChooser);
IFileChooser& FileChooser();

// Turns a filter of the message catalogue ("Text (*.a)|*.a|All files (*.*)|*.*") into a Qt
// filter; "*.*" becomes "*", since it would miss names without a dot.
QString QtFileFilter(const QString& szPipeFilter);

// A chooser for tests: answers from a script (first in, first out; an empty script cancels).
class CTScriptedFileChooser : public IFileChooser {
public:
  CTScriptedFileChooser();            // registers itself
  ~CTScriptedFileChooser() override;  // restores the previous chooser
  CTScriptedFileChooser(const CTScriptedFileChooser&) = delete;
  CTScriptedFileChooser& operator=(const CTScriptedFileChooser&) = delete;

  void Answer(const QString& szFile) { v_script.push_back(szFile); }
  QString Choose(QWidget* pOwner, const SFileChooserRequest& req) override;

  std::vector<SFileChooserRequest> requests;

private:
  std::deque<QString> v_script;
  IFileChooser* v_previous = nullptr;
};
