/*
 * Passes the database's message calls on to TBaseMsg, asking the owner source for the parent
 * window anew for each box.
 */
#include "base/DbMessageBridge.h"

#include "base/BaseMsg.h"

namespace {
// Stays null until SetOwnerSource is called; Owner then gives null.
CTDbMessageBridge::TOwnerSource g_ownerSource = nullptr;
}

void CTDbMessageBridge::SetOwnerSource(TOwnerSource pSource) { g_ownerSource = pSource; }

QWidget* CTDbMessageBridge::Owner() { return g_ownerSource ? g_ownerSource() : nullptr; }

void CTDbMessageBridge::Error(int nMsg, const QStringList& params) {
  TBaseMsg::DisplayError(Owner(), nMsg, params);
}

void CTDbMessageBridge::Warning(int nMsg, const QStringList& params) {
  TBaseMsg::DisplayWarning(Owner(), nMsg, params);
}

void CTDbMessageBridge::Hint(int nMsg, const QStringList& params) {
  TBaseMsg::DisplayHint(Owner(), nMsg, params);
}

bool CTDbMessageBridge::Question(int nMsg, const QStringList& params) {
  // Any result other than idYes counts as no.
  return TBaseMsg::DisplayQuestionEx(Owner(), nMsg, params, TBaseMsg::mbYesNo) == TBaseMsg::idYes;
}

QString CTDbMessageBridge::Text(int nMsg, const QStringList& params) {
  return TBaseMsg::GetUnicodeString(nMsg, params);
}

void CTDbMessageBridge::Install() {
  // The sink keeps a pointer to this object, so it must not be a plain local.
  static CTDbMessageBridge bridge;  // lives for the run
  CTDbMessages::SetSink(&bridge);
}
