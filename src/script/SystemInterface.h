#pragma once
// TSystemInterface: the "System" of script runs (interface "ISystem"). What it does on this
// platform, and nothing more:
// - ShellExecute opens an existing file or folder with the desktop's handler (the opener
//   program, xdg-open), started directly with the path as its one argument, never through
//   a shell; any other operation, parameters, a missing file or an executable file are
//   refused with an automation error.
// - CreateOleObject creates the system's own objects by name ("Veltrand.TextStream",
//   "Veltrand.InterfaceList", "Veltrand.ObjectLists", "Veltrand.Translator"); they live
//   until the object that made them is freed. Any other name is refused.
// - GetActiveOleObject: this system keeps no running objects by name; always refused.
//
//   TSystemInterface sys;
//   engine.AddNamedItem("System", &sys, false);

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "script/kvao/KVAO.h"

class TSystemInterface : public TKVAO2 {
 public:
  TSystemInterface() = default;
  ~TSystemInterface() override;

  // The program that opens a file with the desktop's handler; tests put a recorder here.
  std::string OpenerProgram = "xdg-open";

  // The ProgIDs CreateOleObject serves.
  static std::vector<std::string> SystemObjectNames();

  IDispatch* CreateOleObject(const std::string& progId);
  IDispatch* GetActiveOleObject(const std::string& progId);
  // Opens the file (relative to directory when it is relative); showCommand is not used.
  void ShellExecute(const std::string& operation, const std::string& file,
                    const std::string& parameters, const std::string& directory);

  std::string GetInterfaceName() const override { return "ISystem"; }

 protected:
  void DefineMembers() override;

 private:
  // Collects openers that have ended, so that they leave no zombie processes.
  void ReapOpeners();

  std::vector<std::unique_ptr<TKVAO>> m_Created;
  std::vector<pid_t> m_Openers;
};
