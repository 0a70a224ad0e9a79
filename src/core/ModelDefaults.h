#pragma once
// TModelDefaults: the configuration's defaults for a new model: display defaults of new
// submodels, naming rules, colours, integrity rules of new relationships, the
// synchronisation mode, the script file name and the file switches. The configuration
// layer fills one; the model takes it at construction or through ApplyDefaults. The
// member initialisers are the factory values (a configuration with nothing stored).

#include <cstdint>
#include <string>

#include "core/DisplaySettings.h"

struct TModelDefaults {
  // Display defaults copied into each new submodel; their font is the model font.
  TDisplaySettings Display;

  // Naming rules.
  std::string RuleTableName = "%entname%";
  std::string RuleColName = "%atrname%";
  std::string RuleDictName = "%dictname%";
  std::string RulePKConstraintName = "pk_%tablename%";
  // Name pattern of new entities, followed by a number when it has no "%d".
  std::string EntityNamePattern = "Entity";

  // Colours of entities, new relationship lines and new data-flow processes.
  std::uint32_t IndependentEntityColor = 0xFFFFFF;
  std::uint32_t DependentEntityColor = 0xFFFFFF;
  std::uint32_t IdentifyingRelationColor = 0;
  std::uint32_t NonIdentifyingRelationColor = 0;
  std::uint32_t ProcessColor = 0xFFFFFF;

  // Integrity rules of new relationships (0 none, 1 set null, 2 restrict, 3 cascade,
  // 4 set default).
  std::uint8_t ParentUpdateRule = 2;
  std::uint8_t ParentDeleteRule = 2;
  std::uint8_t ChildInsertRule = 0;
  std::uint8_t ChildUpdateRule = 0;

  // Foreign-key synchronisation: 0 complete, 1 partial, 2 none.
  std::uint8_t Synchronization = 1;
  // Default output file of script generation.
  std::string ScriptFileName;
  // Lock the model file while it is open.
  bool LockFiles = false;
  // Keep the previous file as a backup when saving.
  bool Backup = true;
  // Initial capacity of the buffers of binary files, in kilobytes (0: none).
  std::int32_t MemoryStreamSize = 0;

  bool operator==(const TModelDefaults&) const = default;
};
