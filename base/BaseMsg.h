#pragma once

#include "base/MessagePresenter.h"

#include <QString>
#include <QStringList>

#include <functional>

class QFontMetrics;
class QWidget;

// A message provider: gives the text of a number of its range through the out string.
using MM_ObtainStringFunc = std::function<void(int nMsgNr, QString& szText)>;

// One registered provider and its inclusive range.
struct CTStringObtain {
  int v_minIx = 0;
  int v_maxIx = 0;
  MM_ObtainStringFunc v_func;
};

// The numbered-message service. Every text the user sees is a message number with
// parameters "$1" .. "$9", "$A", "$B", ...; providers (message catalogues) register number
// ranges and hand out the texts. Boxes and the value prompt go through the installed
// IMessagePresenter. All operations are class operations. The service has no windows of its
// own: the program's message form (TBaseMsgForm) and the real presenter live with the
// windows of the foundation (base/widgets), which install them at start-up.
class TBaseMsg {
public:
  // Box kinds.
  static constexpr int mtError = 16;
  static constexpr int mtQuestion = 32;
  static constexpr int mtWarning = 48;
  static constexpr int mtInformation = 64;

  // Button set bits.
  static constexpr int mbYes = 0x001;
  static constexpr int mbNo = 0x002;
  static constexpr int mbOK = 0x004;
  static constexpr int mbCancel = 0x008;
  static constexpr int mbAbort = 0x010;
  static constexpr int mbRetry = 0x020;
  static constexpr int mbIgnore = 0x040;
  static constexpr int mbAll = 0x080;
  static constexpr int mbNoToAll = 0x100;
  static constexpr int mbYesToAll = 0x200;
  static constexpr int mbHelp = 0x400;
  static constexpr int mbYesNo = mbYes | mbNo;
  static constexpr int mbYesNoCancel = mbYes | mbNo | mbCancel;
  static constexpr int mbOKCancel = mbOK | mbCancel;

  // Result codes of the boxes.
  static constexpr int idOK = 1;
  static constexpr int idCancel = 2;
  static constexpr int idAbort = 3;
  static constexpr int idRetry = 4;
  static constexpr int idIgnore = 5;
  static constexpr int idYes = 6;
  static constexpr int idNo = 7;

  // The message whose text is its parameters joined.
  static constexpr int msgJoinedParams = -100;
  // First and last number of the service's own messages.
  static constexpr int msgBaseFirst = -12;
  static constexpr int msgBaseLast = -1;

  // Registers the service's own messages -12..-1 (done on first use anyway; start-up calls it
  // so that the range is in place before anything else registers).
  static void InitializeUnit();

  // Message texts.
  static QString GetUnicodeString(int nMsgNr, const QStringList* pParams = nullptr);
  static QString GetUnicodeString(int nMsgNr, const QStringList& params);
  // Substitutes "$1" .. "$9", "$A" ... in one pass over szText: inserted text is not scanned.
  static QString SubstituteParams(const QString& szText, const QStringList& params);
  // Ignored when nMinMsgNr or nMaxMsgNr lies inside a range already registered. Returns
  // whether the provider was registered.
  static bool AddObtainStringFunc(MM_ObtainStringFunc pFunc, int nMinMsgNr, int nMaxMsgNr);
  // The text of one of the service's own messages: the translated text when a source of
  // translations is installed (the message form's hidden list "MessageStrings" as the loaded
  // hook leaves it), else the built-in text.
  static QString BaseMessageText(int nMsgNr);
  static QString BuiltInBaseText(int nMsgNr);
  // The source of the translated texts of -12..-1; an empty function puts the built-in texts
  // back.
  using TBaseTextSource = std::function<QString(int nMsgNr)>;
  static void SetBaseTextSource(TBaseTextSource pSource);

  // Boxes. pParent: any widget of the window the box belongs to (null: the application).
  static void DisplayError(QWidget* pParent, int nMsgNr, const QStringList* pParams = nullptr);
  static void DisplayError(QWidget* pParent, int nMsgNr, const QStringList& params);
  static void DisplayWarning(QWidget* pParent, int nMsgNr, const QStringList* pParams = nullptr);
  static void DisplayWarning(QWidget* pParent, int nMsgNr, const QStringList& params);
  static void DisplayHint(QWidget* pParent, int nMsgNr, const QStringList* pParams = nullptr);
  static void DisplayHint(QWidget* pParent, int nMsgNr, const QStringList& params);
  // Question boxes: the result code 1..7, 0 for any other result.
  static int DisplayQuestion(QWidget* pParent, int nMsgNr, int nButtons);
  static int DisplayQuestionEx(QWidget* pParent, int nMsgNr, const QStringList* pParams,
                               int nButtons);
  static int DisplayQuestionEx(QWidget* pParent, int nMsgNr, const QStringList& params,
                               int nButtons);

  // Value prompt: true and the trimmed text when confirmed with OK, else false and "".
  static bool DisplayEditString(QWidget* pParent, int nCaptionMsgNr, int nMsgNr,
                                const QString& szDefaultValue, QString& szEditedValue,
                                bool bEditAllowEmpty, bool bEditNumericOnly, bool bEditIntegerOnly,
                                bool bEditAllowNegative, bool bEditAllowZero);
  static bool DisplayEditString(QWidget* pParent, int nCaptionMsgNr,
                                const QStringList* pCaptionParams, int nMsgNr,
                                const QStringList* pParams, const QString& szDefaultValue,
                                QString& szEditedValue, bool bEditAllowEmpty, bool bEditNumericOnly,
                                bool bEditIntegerOnly, bool bEditAllowNegative,
                                bool bEditAllowZero);

  // Rules of the value prompt, shared by the message form and scripted presenters.
  // The text after the user typed szTyped (numeric prompts clean it with CheckNumber).
  static QString EditTyped(const TEditStringRequest& req, const QString& szTyped);
  // Whether OK is enabled for the text in the edit box.
  static bool EditOkEnabled(const TEditStringRequest& req, const QString& szText);
  // The accept check of OK: reports every failed check as an error box (owner pOwner) and
  // returns whether the text is accepted.
  static bool EditAccepts(QWidget* pOwner, const TEditStringRequest& req, const QString& szText);

  // Numbers typed by users: ',' and '.' both serve as the decimal separator.
  static double Str2Number(const QString& szValue);
  static QString Number2Str(double nValue, int nPrecision);
  static QString Number2FmtStr(double nValue, int nWidth, int nDigits);
  static QString CheckNumber(const QString& szValue);
  // The decimal separator that the number helpers write (the same whatever the locale).
  static constexpr QChar DecimalSeparator() { return QChar(u'.'); }

  static QString ReducedFileName(const QString& szFileName);
  // Bytes written in a font charset (Windows charset ids: 0 ANSI, 1 DEFAULT, 204 RUSSIAN, ...)
  // as text.
  static QString StringToUnicode(const QByteArray& szStr, int chSet);
  // Breaks szMsg into lines no wider than nMaxLength pixels; returns the widest line's width.
  static int CreateMsgList(const QFontMetrics& canvas, const QString& szMsg, int nMaxLength,
                           QStringList& pStrs);

  // The presenter that shows boxes; never null. SetPresenter(nullptr) puts the default one
  // back: the one installed by SetDefaultPresenter (the real boxes, once the windows of the
  // foundation are installed), else a presenter for runs without a user, which writes each
  // box to the standard error and answers with its safest button.
  static IMessagePresenter* Presenter();
  static IMessagePresenter* SetPresenter(IMessagePresenter* pPresenter);
  static void SetDefaultPresenter(IMessagePresenter* pPresenter);

  // The caption of a box kind ("Error", "Confirm", "Warning", "Information"; "" otherwise).
  static QString KindCaption(int nKind);

private:
  static int ShowMessageBox(QWidget* pParent, int nKind, int nMsgNr, const QStringList* pParams,
                            int nButtons);
};
