/*
 * Keeps the menu entries that scripts add and offers AddMenuItem (with or without a procedure
 * name) and Clear to scripts. Each change calls OnChanged, when it is set, so the GUI can rebuild
 * the menu.
 */
#include "script/MenuManager.h"

void TMenuManager::AddMenuItem(const std::string& caption, const std::string& templateName,
                               const std::string& procedure) {
  Items.push_back({caption, templateName, procedure, nullptr});
  if (OnChanged) OnChanged();
}

void TMenuManager::Clear() {
  Items.clear();
  if (OnChanged) OnChanged();
}

void TMenuManager::DefineMembers() {
  TKVAO2::DefineMembers();
  DeclareProcedure("AddMenuItem", {KVST_STRING, KVST_STRING, KVST_STRING}, [this](TKvaoCall& call) {
    AddMenuItem(call.GetArgString(1), call.GetArgString(2), call.GetArgString(3));
  });
  // The two-argument form leaves the procedure at its default, "Main".
  DeclareProcedure("AddMenuItem", {KVST_STRING, KVST_STRING}, [this](TKvaoCall& call) {
    AddMenuItem(call.GetArgString(1), call.GetArgString(2));
  });
  DeclareProcedure("Clear", {}, [this] { Clear(); });
}

TMenuManager& ApplicationMenuManager() {
  static auto* manager = new TMenuManager;  // never destroyed: runs may end at exit
  return *manager;
}
