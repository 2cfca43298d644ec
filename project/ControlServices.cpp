/*
 * Keeps one borrowed pointer for the program; the setter swaps it, the getter reads it.
 */
#include "project/ControlServices.h"

namespace {
IControlServices* g_services = nullptr;
}

IControlServices* SetControlServices(IControlServices* pServices) {
  IControlServices* old = g_services;
  g_services = pServices;
  return old;
}

IControlServices* ControlServices() { return g_services; }
