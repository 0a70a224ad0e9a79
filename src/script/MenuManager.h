#pragma once
// TMenuManager: the "MenuManager" of menu-command and template runs (interface
// "IMenuManager"): the commands scripts add under the main window's "&Add ins" menu. This
// is the data side; the GUI shows Items (the menu is visible while there are any) and runs
// an entry's procedure of its template when it is chosen. OnChanged tells it to rebuild.
//
//   ApplicationMenuManager().OnChanged = [&] { frame.RebuildAddInsMenu(); };

#include <functional>
#include <string>
#include <vector>

#include "script/kvao/KVAO.h"

struct TMMItem {
  std::string Caption;
  std::string TemplateName;
  std::string ProcedureName;
  void* MenuEntry = nullptr;  // the GUI's menu entry, set by the GUI
};

class TMenuManager : public TKVAO2 {
 public:
  static constexpr const char* kMenuCaption = "&Add ins";

  std::vector<TMMItem> Items;
  std::function<void()> OnChanged;

  void AddMenuItem(const std::string& caption, const std::string& templateName,
                   const std::string& procedure = "Main");
  void Clear();
  // The "&Add ins" menu is shown while it has entries.
  bool MenuVisible() const { return !Items.empty(); }

  std::string GetInterfaceName() const override { return "IMenuManager"; }

 protected:
  void DefineMembers() override;
};

// The menu manager of the process: its entries outlive every run.
TMenuManager& ApplicationMenuManager();
