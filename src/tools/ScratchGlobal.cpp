/*
 * Builds a TGlobal whose settings home is a fresh temporary folder and loads one definition file
 * into it. The variable is set before the context is created and loaded. The folder is removed
 * again if loading fails, and when the object is destroyed.
 */
#include "tools/ScratchGlobal.h"

#include <unistd.h>

#include <cstdlib>

#include "app/config/glob.h"
#include "platform/VeltrandError.h"

namespace fs = std::filesystem;

TScratchGlobal::TScratchGlobal(const std::string& definitionFile) {
  // The process id plus this counter, which grows with each construction, keeps two scratch
  // contexts in one process from sharing a folder and wiping it.
  static int counter = 0;
  m_Folder = fs::temp_directory_path() /
             ("veltrand_scratch_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
  fs::remove_all(m_Folder);
  fs::create_directories(m_Folder);
  ::setenv("VELTRAND_CONFIG_HOME", m_Folder.c_str(), 1);
  m_Global = std::make_unique<TGlobal>();
  m_Global->SetCreateFolders(false);
  m_Global->Load();
  m_Global->Config().SetFileDef(definitionFile);
  m_Global->Config().SetFileDefsAlter((m_Folder / "user.qdu").string());
  try {
    m_Global->LoadDefinitions();
  } catch (const EVeltrandError&) {
    m_Global.reset();
    std::error_code ignored;
    fs::remove_all(m_Folder, ignored);
    throw EVeltrandError("cannot load the definition file " + definitionFile);
  }
}

TScratchGlobal::~TScratchGlobal() {
  m_Global.reset();
  std::error_code ignored;
  fs::remove_all(m_Folder, ignored);
}
