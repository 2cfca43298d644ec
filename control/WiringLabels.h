#pragma once
// The texts written at the wiring terminals: the catalogue's single wiring-labels record.

#include "db/DbObject.h"

class Cls_WiringLabels : public CTDbObject {
  TAMBER_DB_CLASS(Cls_WiringLabels, CTDbObject, 192)
  TAMBER_DB_TEXT(RemoteController, 1)
  TAMBER_DB_TEXT(OutdoorModules, 2)
  TAMBER_DB_TEXT(Control, 3)
  TAMBER_DB_TEXT(ControlIn, 4)
  TAMBER_DB_TEXT(ControlOut, 5)

public:
  // Each fails with message 20004 naming the field when the value is empty.
  bool ChkRemoteController(QObject* pRsc) const;
  bool ChkOutdoorModules(QObject* pRsc) const;
  bool ChkControl(QObject* pRsc) const;
  bool ChkControlIn(QObject* pRsc) const;
  bool ChkControlOut(QObject* pRsc) const;

  // The fields of the catalogue's unique record, looked up on first use and kept for the
  // connected catalogue; empty while there is no unique record (looked up again next time).
  static QString GetRemoteControllerLabel();
  static QString GetOutdoorModulesLabel();
  static QString GetControlLabel();
  static QString GetControlInLabel();
  static QString GetControlOutLabel();
  // Forgets the kept record (the catalogue was disconnected).
  static void ForgetLabels();
};
