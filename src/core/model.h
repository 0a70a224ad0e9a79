#pragma once
// TModel: one open model. It owns every object of the model in typed owning lists (one
// per kind, created in a fixed order), the title stamp, the script texts placed before
// and after the generated script, the fonts, the model's user variables, two GUIDs and
// the root process of the data-flow diagram. Objects refer to one another by ID.
//
//   TModel model;
//   TEntity* e = model.Entities.AddNew();          // "Entity1", ID 1
//   TEntity* found = model.Entities.FindById(1);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Font.h"
#include "core/Razitko.h"
#include "core/VarsAutomation.h"
#include "core/lists.h"
#include "core/ModelDefinition.h"
#include "platform/Guid.h"

class TModel : public TVarsAutomation {
 public:
  // The model adds itself to openModels (when given) and removes itself when destroyed.
  explicit TModel(std::vector<TModel*>* openModels = nullptr);
  ~TModel() override;

  std::string GetInterfaceName() const override { return "IModel"; }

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
  TFont ModelFont;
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
  // Called first when the model is destroyed.
  std::function<void(TModel&)> OnDestroy;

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

 private:
  std::vector<TModel*>* m_OpenModels = nullptr;
};
