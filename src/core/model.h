#pragma once
// TModel: one open model. It owns every object of the model in typed owning lists (one
// per kind, created in a fixed order), the title stamp, the script texts placed before
// and after the generated script, the fonts, the model's user variables, two GUIDs and
// the root process of the data-flow diagram. Objects refer to one another by ID.
//
//   TModel model;
//   TEntity* e = model.Entities.AddNew();          // "Entity1", ID 1
//   TEntity* found = model.Entities.FindById(1);

#include <memory>
#include <string>
#include <vector>

#include "core/DisplaySettings.h"
#include "core/Font.h"
#include "core/ModelDefaults.h"
#include "core/ModelDefinition.h"
#include "core/ModelListener.h"
#include "core/Razitko.h"
#include "core/VarsAutomation.h"
#include "core/lists.h"
#include "platform/Guid.h"

class TEntity;
class TAttribute;
class TRelace;
class TIndex;
template <class T>
class TFieldDescription;

class TModel : public TVarsAutomation {
 public:
  // The model adds itself to openModels (when given) and removes itself when destroyed.
  explicit TModel(std::vector<TModel*>* openModels = nullptr);
  // A model with the configuration's defaults.
  explicit TModel(const TModelDefaults& defaults, std::vector<TModel*>* openModels = nullptr);
  ~TModel() override;

  std::string GetInterfaceName() const override { return "IModel"; }
  // The stored properties, with their file tags and script members (core/ModelFields.cpp).
  static const TFieldDescription<TModel>& Fields();
  // Declared members first, then the model's user variables (3003 + position).
  HRESULT GetIDsOfNames(const std::vector<std::string>& names,
                        std::vector<DISPID>& dispIds) override;

  // The owning lists, in the order of creation.
  TList_dict DictTypes{this};
  TList_entity Entities{this};
  TList_atrib Attributes{this};
  TList_index Indexes{this};
  TList_indexitems IndexItems{this};
  TList_submodels Submodels{this};
  Tlist_submod_items SubmodItems{this};
  TList_relace Relations{this};
  TList_razitka Stamps{this};
  TList_freetexts FreeTexts{this};
  TList_Triggry Triggers{this};
  TList_TextObjects TextObjects{this};
  TTemplateList Templates{this};
  TList_CheckDict CheckDict{this};
  TList_DefaultDict DefaultDict{this};
  TList_poznamky Poznamky{this};
  TList_DataStore DataStores{this};
  TList_Terminator Terminators{this};
  TList_Proces Processes{this};
  TList_DataFlow DataFlows{this};
  TList_UserEdit UserEdits{this};
  TList_AlterKeys AlterKeys{this};
  TList_AlterKeyItems AlterKeyItems{this};
  TList_UserRole UserRoles{this};
  TList_UserPermiss UserPermissions{this};
  TList_Users Users{this};
  TList_UserRoleUsers UserRoleUsers{this};
  TList_ToDo ToDoItems{this};

  TRazitko Stamp{this};
  TStrings ScriptBefore;
  TStrings ScriptAfter;
  TFont SecondFont;
  TStrings VerifyMessages;
  TListVars UserVariables;
  TGuid ModelGuid;
  TGuid SecondGuid;
  TProcess RootProcess{this};

  // The identifier of the model's database definition.
  int DatabaseId = 0;
  // While on, script setters of protected properties raise "Readonly property".
  bool ScriptReadOnly = true;
  // Naming rule of new relationships.
  std::string RuleRelName = "%relname%";
  // Name pattern of new entities (formatted with the new ID).
  std::string EntityNamePattern = "Entity%d";
  // Colour of new data-flow processes.
  std::uint32_t DefaultProcessColor = 0xFFFFFF;
  // The model's database definition; not owned, set by whoever binds the model.
  IModelDefinition* Definition = nullptr;
  // The submodel shown and extended by new objects (0: the main submodel).
  std::int32_t IdSubmod = 0;
  // The data-flow process whose level the designer shows (0: the top level).
  std::int32_t IdProcess = 0;
  // Default colours of independent and dependent entities and of new relationship lines.
  std::uint32_t DefaultIndependentEntityColor = 0xFFFFFF;
  std::uint32_t DefaultDependentEntityColor = 0xFFFFFF;
  std::uint32_t DefaultIdentifyingRelationColor = 0;
  std::uint32_t DefaultNonIdentifyingRelationColor = 0;
  // Naming rule of user-defined types' physical names.
  std::string RuleDictName = "%dictname%";
  // FKConstraint of new relationships.
  std::string DefaultPhRelName;
  // Integrity rules of new relationships (rule codes, from the configuration).
  std::uint8_t DefaultParentUpdateRule = 2;
  std::uint8_t DefaultParentDeleteRule = 2;
  std::uint8_t DefaultChildInsertRule = 0;
  std::uint8_t DefaultChildUpdateRule = 0;
  // Foreign-key synchronisation mode: 0 complete, 1 partial, 2 none.
  std::uint8_t Synchronization = 1;
  // Keep NOT NULL of non-key foreign keys in step with the relationship's partiality.
  bool SynchParciality = true;
  // Unsaved changes exist.
  bool Modified = false;

  // --- File ---
  // The file the model was read from or saved to.
  std::string FileName;
  // Version text of the file last read.
  std::string FileVersion;

  // --- Display defaults of new submodels; their font is the model font ---
  TDisplaySettings Display;

  // --- Naming rules (RuleDictName and RuleRelName above) ---
  std::string RuleTableName = "%entname%";
  std::string RuleColName = "%atrname%";
  std::string RulePKConstraintName = "pk_%tablename%";

  // --- Referential integrity generation defaults: per rule, declarative (true) or by
  // trigger (false) when a relationship says "Default"; from the database definition.
  bool DriParUpdRestrict = false;
  bool DriParUpdCascade = false;
  bool DriParUpdSetNull = false;
  bool DriParUpdSetDefault = false;
  bool DriParDelRestrict = false;
  bool DriParDelCascade = false;
  bool DriParDelSetNull = false;
  bool DriParDelSetDefault = false;
  bool DriChildInsRestrict = false;
  bool DriChildUpdRestrict = false;

  // --- Generation switches: which parts of the script the generator writes ---
  bool DropTablesGener = false;
  bool TriggersGener = false;
  bool IndexesGener = false;
  bool TablesGener = false;
  bool DropDomainsGener = false;
  bool DomainsGener = false;
  bool DictAsDomainsGener = false;
  bool DriGener = false;
  bool DropIndexesGener = false;
  bool DropTriggersGener = false;
  bool TriggersUserGener = false;
  bool PKGener = false;
  bool ScriptBeforeGener = false;
  bool ScriptAfterGener = false;
  bool AlterKeyGener = false;
  bool ProceduresGener = false;
  bool ViewsGener = false;
  bool PKAsConstraintGener = false;
  bool FKAsConstraintGener = false;
  bool EntityOthersGener = false;

  // Default output file of generation.
  std::string ScriptFileName;
  // Last report file.
  std::string DocFileName;

  // --- Verification switches ---
  bool VerifyBasic = true;
  bool VerifyErd = true;
  bool VerifyRelationshipDuplicity = true;
  bool VerifyEntityDuplicity = true;
  bool VerifyDfd = true;
  bool VerifyDfdAgainstErd = true;
  bool VerifyWarnings = true;
  bool VerifyHints = false;

  // --- Designer settings, stored for the designer ---
  bool DesignerFlag = true;
  std::int32_t DesignerValue = 200;

  // --- File switches from the configuration ---
  // Lock the model file while it is open (the lock itself: Lock, Unlock, IsLocked).
  bool LockFiles = false;
  // Keep the previous file as a backup when saving.
  bool BackupFiles = true;
  // Initial capacity of binary file buffers in kilobytes (0: none).
  std::int32_t MemoryStreamSize = 0;

  // --- Listeners (the designer, the windows showing the model) ---
  // Subscribes a listener to the model's events until the subscription ends. Destroying
  // the model tells its listeners Destroying first.
  TModelSubscription Subscribe(IModelListener& listener) { return m_Listeners.Subscribe(listener); }
  // Tells every listener of an event: model.Notify(&IModelListener::BeforeSave).
  void Notify(TModelEvent event) { m_Listeners.Notify(event, *this); }

  // Takes the configuration's defaults (display defaults, naming rules, colours, rules of
  // new relationships, synchronisation, script file, file switches, model font).
  void ApplyDefaults(const TModelDefaults& defaults);

  // --- Database ---
  // Stores the database ID and the definition the model uses (not owned).
  void BindDatabase(std::int32_t databaseId, IModelDefinition* definition);
  // The default physical relationship name and the ten integrity generation defaults
  // from the bound definition (nothing without one).
  void TakeDatabaseDefaults();
  // A capability switch: the model's variables, then the user definition, then the
  // definition; false without a definition unless the model's variables have it.
  bool DatabaseSwitch(const std::string& name);

  // --- Naming rules; each inserted name is cut to 255 bytes on a character boundary ---
  // RuleTableName with %entname% replaced, made valid as a table name.
  std::string TableNameFor(const std::string& entityName) const;
  // RuleColName with %atrname% and %entname% replaced, made valid as a column name.
  std::string ColumnNameFor(const std::string& attributeName, const std::string& entityName) const;
  // RuleDictName with %dictname% replaced, made valid.
  std::string DictNameFor(const std::string& typeName) const;
  // %tablename% and %entname% of an entity.
  std::string ExpandEntityText(const TEntity& entity, const std::string& text) const;
  // %tablename% (the attribute's entity) and %colname%.
  std::string ExpandAttributeText(const TAttribute& attribute, const std::string& text) const;
  // %parenttablename%, %childtablename% and %relname%.
  std::string ExpandRelationshipText(const TRelace& relation, const std::string& text) const;
  // %tablename% (the index's entity) and %indexname%.
  std::string ExpandIndexText(const TIndex& index, const std::string& text) const;

  // --- Resets: a warning (Yes, No, Cancel), then a confirmation per object (Yes, No,
  // Cancel, All) through the user interaction; the model ends up marked modified.
  static constexpr const char* kMsgResetRelNames =
      "Are you sure you want to reset all relationship name\rto default values ?";
  static constexpr const char* kMsgResetRelName =
      "Are you sure you want to reset the relationship name in %s to the default value?";
  static constexpr const char* kMsgResetFkNames =
      "Are you sure you want to reset foreign key constraint names in all relationships?\rof all "
      "entities to default values ?";
  static constexpr const char* kMsgResetFkName =
      "Are you sure you want to reset the foreign key constraint name in %s to the default value?";
  static constexpr const char* kMsgResetPkNames =
      "Do you really want to set all constraint primary keys\r\nto the default value ?";
  static constexpr const char* kMsgResetPkName =
      "Do you really want to set constraint primary key of entity \"%s\"\r\nto the default value "
      "\"%s\"?";
  static constexpr const char* kMsgResetStorages =
      "Are you sure you want to reset storage in all entities\rto default values ?";
  static constexpr const char* kMsgResetStorage =
      "Are you sure you want to reset storage in entity %s to default values";
  // Name := the rule with %parententityname%, %childentityname% and %relname% replaced.
  void ResetRelationshipNames(const std::string& rule);
  // FKConstraint := name.
  void ResetForeignKeyNames(const std::string& name);
  // PKConstraint := name.
  void ResetPrimaryKeyNames(const std::string& name);
  // Storage := text.
  void ResetStorage(const TStrings& text);

  // Stores the flag; tells the listeners Modified when it becomes true, and Changed each
  // time it is set.
  void SetModified(bool value);

  // --- Lock on the model file (an advisory exclusive lock, only with LockFiles on) ---
  // Takes the lock on FileName; true when the model holds it afterwards. Does nothing
  // when locked already, when LockFiles is off or FileName is empty; false when the
  // file cannot be opened or another holder has it.
  bool Lock();
  // Releases the lock; nothing when unlocked.
  void Unlock();
  bool IsLocked() const { return m_LockFd >= 0; }

  // The entity-name pattern as a format: a pattern without a number gets "%d" appended.
  std::string EntityNameFormat() const;

  // The lists in the order of creation.
  std::vector<TListCleared*> AllLists();
  // Appends copies of every object of another model (except model templates and the check
  // and default dictionaries) and copies the stamp, texts, fonts and user variables.
  void Assign(const TModel& other);
  // Brings LastId of every list up to date with the highest stored identifier.
  void RecomputeLastIds();

 protected:
  void DefineMembers() override;
  HRESULT InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                       Variant* result) override;

 private:
  std::vector<TModel*>* m_OpenModels = nullptr;
  TModelListeners m_Listeners;
  // The open descriptor holding the file lock, or -1.
  int m_LockFd = -1;
};
