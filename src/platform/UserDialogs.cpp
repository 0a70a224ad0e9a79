/*
 * Keeps the installed dialogs in one global pointer; null means none.
 */
#include "platform/UserDialogs.h"

namespace {

IUserDialogs* g_Dialogs = nullptr;

}  // namespace

IUserDialogs* UserDialogs() {
  return g_Dialogs;
}

void SetUserDialogs(IUserDialogs* dialogs) {
  g_Dialogs = dialogs;
}
