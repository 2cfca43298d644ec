#pragma once

#include "base/widgets/MessageCatalogue.h"
#include "base/Units.h"

// The catalogue of the field constraint messages 20000..20009 ("$1" the field's caption,
// "$2" the compared value), and the showing of a constraint violation with the values in
// its text written in the units in effect.
//
// nUnit is the quantity of the compared value (U_None: a plain number). A value of a quantity
// is given in its storage unit and shown in the unit in effect, with that unit's decimals and
// its name appended.
class TFrmOCLMessages : public TMessageCatalogueForm {
  Q_OBJECT

public:
  static constexpr int msgFirst = MessageCatalogues::kOCLMessagesFirst;
  // Message kinds of ShowMessage: 2 a warning box, 3 an information box, anything else an
  // error box.
  static constexpr int mkWarning = 2;
  static constexpr int mkInformation = 3;

  explicit TFrmOCLMessages(QWidget* pOwner = nullptr);
  ~TFrmOCLMessages() override;

  static TFrmOCLMessages* Instance() { return s_instance; }
  static void OCLMessageText(int nMsgNr, QString& szText);
  static QString ResourceName() { return MessageCatalogues::kOCLMessages; }
  static int FirstNumber() { return msgFirst; }

  // Shows constraint message nMsgID: "$1" the caption that pForm shows for the field szScope,
  // "$2" the compared value; then every "$[value]" of the text is written in the unit in
  // effect of nUnit (see SubstituteValues).
  static void ShowMessage(QWidget* pForm, int nMsgID, int nMsgKind, const QString& szScope,
                          const QString& szComparedValue, U_RepUnit nUnit);
  // The integer in decimal, as a plain number.
  static void ShowMessage(QWidget* pForm, int nMsgID, int nMsgKind, const QString& szScope,
                          int nComparedValue);
  // The value (storage unit of nUnit) in the unit in effect, with its name unless nUnit is
  // U_None.
  static void ShowMessage(QWidget* pForm, int nMsgID, int nMsgKind, const QString& szScope,
                          double nComparedValue, U_RepUnit nUnit);

  // The text that ShowMessage shows.
  static QString ConstraintText(QWidget* pForm, int nMsgID, const QString& szScope,
                                const QString& szComparedValue, U_RepUnit nUnit);
  // Replaces every "$[s]", left to right: s stays as it is when nUnit is U_None and s is an
  // integer, or when s is no number; otherwise the number s (storage unit of nUnit) is written
  // in the unit in effect. A "$[" without a closing "]" and everything after it stay.
  static QString SubstituteValues(const QString& szText, U_RepUnit nUnit);
  // A value given in the storage unit of nUnit, written in the unit in effect with its
  // decimals and, unless nUnit is U_None, directly followed by the unit's name.
  static QString DimensionedValueText(double nValue, U_RepUnit nUnit);
  // The caption that a form shows for a field: the text of its label "Lbl_" + name when not
  // empty; else, when it has a control "Txt_" + name, that control's title ("CaptionTitle")
  // or hint when not empty; else the field name itself.
  static QString CaptionForValue(const QWidget* pForm, const QString& szFieldName);

protected:
  void Loaded() override;

private:
  static QPointer<TFrmOCLMessages> s_instance;
};
