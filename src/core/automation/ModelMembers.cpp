// The members of the model document, and its user variables answering as properties.

#include "core/UserEditorDefaults.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"
#include "core/model.h"

namespace {

// Every item of a list the model may lack (a definition's lists without a definition).
kvm::TSelection AllOf(std::function<const TListCleared*()> list) {
  // An empty vector is returned whenever the list getter yields null, so the count reads 0 and
  // every item request fails the range check.
  return [list = std::move(list)]() {
    std::vector<TBase*> out;
    if (const TListCleared* l = list())
      for (const auto& item : *l) out.push_back(item.get());
    return out;
  };
}

// The model's own editors: those whose kind names no kind of object.
bool IsModelEditor(const TUserEdit& editor) {
  // Levels from ueEntity to ueToDo belong to object kinds; only levels outside that range count as
  // the model's own.
  return editor.Level < ueEntity || editor.Level > ueToDo;
}

}  // namespace

void TModel::DefineMembers() {
  TVarsAutomation::DefineMembers();
  auto positional = [this](const char* count, const char* items, auto list) {
    DeclareReadOnlyProperty(count, KVST_INT, kvm::CountOf(list));
    DeclareFunction(items, {KVST_INT}, kvm::ItemOf(list));
  };
  // listed binds directly to a list the model owns, while positional takes a selection that is
  // recomputed at each call, for filtered or definition-owned lists.
  auto listed = [this](const char* count, const char* items, const TListCleared& list) {
    DeclareReadOnlyProperty(count, KVST_INT, kvm::CountOf(list));
    DeclareFunction(items, {KVST_INT}, kvm::ItemOf(list));
  };
  // Triggers, procedures and views share the Triggers list and are split by Type, each keeping
  // list order.
  auto triggersOf = [this](std::uint8_t kind) {
    return kvm::Where(Triggers, [kind](const TTrigger& t) { return t.Type == kind; });
  };
  auto definitionTemplates = [this](int level) {
    // The definition is looked up at each call, so the template members follow a definition that
    // is added or replaced after declaration.
    return AllOf([this, level]() -> const TListCleared* {
      return Definition ? static_cast<const TListCleared*>(Definition->Templates(level)) : nullptr;
    });
  };

  listed("CountEntities", "Entities", Entities);
  listed("CountAttributes", "Attributes", Attributes);
  // Data types belong to the definition; without one, the count is 0.
  positional("CountDataTypes", "DataTypes", AllOf([this]() -> const TListCleared* {
               return Definition ? &Definition->DataTypes() : nullptr;
             }));
  listed("CountDictTypes", "DictTypes", DictTypes);
  listed("CountRelations", "Relations", Relations);
  listed("CountIndexes", "Indexes", Indexes);
  listed("CountIndexItems", "IndexItems", IndexItems);
  positional("CountTriggers", "Triggers", triggersOf(ttTrigger));
  positional("CountProcedures", "Procedures", triggersOf(ttProcedure));
  positional("CountViews", "Views", triggersOf(ttView));
  listed("CountTextObjects", "TextObjects", TextObjects);
  positional("CountTextObjectTypes", "TextObjectTypes",
             AllOf([this] { return Definition ? Definition->TextObjectTypes() : nullptr; }));
  listed("CountModelTemplates", "ModelTemplates", Templates);
  positional("CountSystemTemplates", "SystemTemplates", definitionTemplates(tlSystem));
  positional("CountUdfSystemTemplates", "UdfSystemTemplates", definitionTemplates(tlUserSystem));
  positional("CountDatabaseTemplates", "DatabaseTemplates", definitionTemplates(tlDatabase));
  positional("CountUdfDatabaseTemplates", "UdfDatabaseTemplates",
             definitionTemplates(tlUserDatabase));
  listed("CountAlterKeys", "AlterKeys", AlterKeys);
  listed("CountAlterKeyItems", "AlterKeyItems", AlterKeyItems);
  listed("CountUserRoles", "UserRoles", UserRoles);
  listed("CountUserPermiss", "UserPermiss", UserPermissions);
  listed("CountUsers", "Users", Users);
  listed("CountUserRoleUsers", "UserRoleUsers", UserRoleUsers);
  listed("CountProcesses", "Processes", Processes);
  listed("CountDataStores", "DataStores", DataStores);
  listed("CountTerminators", "Terminators", Terminators);
  listed("CountDataFlows", "DataFlows", DataFlows);
  listed("CountSubmodels", "Submodels", Submodels);
  listed("CountToDoItems", "ToDoItems", ToDoItems);
  // The editors are filtered at every call, keeping only those that IsModelEditor accepts.
  positional("CountUserEditors", "UserEditors", [this] {
    std::vector<TBase*> out;
    for (const TUserEdit* e : ModelUserEditors(*this))
      if (IsModelEditor(*e)) out.push_back(const_cast<TUserEdit*>(e));
    return out;
  });

  DeclareFunction("GetEntity", {KVST_INT}, kvm::ById(Entities));
  DeclareFunction("GetAttribute", {KVST_INT}, kvm::ById(Attributes));
  // This cannot use ById because the list belongs to the definition; without a definition, any id
  // raises the same message ById gives for an unknown id.
  DeclareFunction("GetDataType", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    std::int32_t id = call.GetArgInt(1);
    if (!Definition) throw KVAO_Exception("Id %d out of range.", id);
    r = kvm::Object(GetForScript(Definition->DataTypes(), id));
  });
  DeclareFunction("GetDictType", {KVST_INT}, kvm::ById(DictTypes));
  DeclareFunction("GetRelation", {KVST_INT}, kvm::ById(Relations));
  DeclareFunction("GetIndex", {KVST_INT}, kvm::ById(Indexes));
  DeclareFunction("GetIndexItem", {KVST_INT}, kvm::ById(IndexItems));
  DeclareFunction("GetTrigger", {KVST_INT}, kvm::ById(Triggers));
  DeclareFunction("GetModelTemplate", {KVST_INT}, kvm::ById(Templates));
  DeclareFunction("GetAlterKey", {KVST_INT}, kvm::ById(AlterKeys));
  DeclareFunction("GetAlterKeyItem", {KVST_INT}, kvm::ById(AlterKeyItems));
  DeclareFunction("GetUserRole", {KVST_INT}, kvm::ById(UserRoles));
  DeclareFunction("GetUserPermiss", {KVST_INT}, kvm::ById(UserPermissions));
  DeclareFunction("GetUser", {KVST_INT}, kvm::ById(Users));
  DeclareFunction("GetUserRoleUser", {KVST_INT}, kvm::ById(UserRoleUsers));
  DeclareFunction("GetProcess", {KVST_INT}, kvm::ById(Processes));
  DeclareFunction("GetDataStore", {KVST_INT}, kvm::ById(DataStores));
  DeclareFunction("GetTerminator", {KVST_INT}, kvm::ById(Terminators));
  DeclareFunction("GetDataFlow", {KVST_INT}, kvm::ById(DataFlows));
  // Submodel 0 (the main one) answers the entity itself, another submodel the entity's
  // placement there; an unknown submodel or a missing placement is an identifier error.
  DeclareFunction("GetEntityShape", {KVST_INT, KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    std::int32_t submodelId = call.GetArgInt(1);
    std::int32_t entityId = call.GetArgInt(2);
    if (submodelId == 0) {
      r = kvm::Object(GetForScript(Entities, entityId));
      return;
    }
    // Called only for its error: an unknown submodel id raises before the placements are searched.
    GetForScript(Submodels, submodelId);
    // Placements are searched in order, and the first with this submodel, the entity object type
    // and this entity id is returned.
    for (const Tsubmod_item* item : SubmodItems)
      if (item->SubmodelId == submodelId && item->ObjectType == otEntity &&
          item->ObjectId == entityId) {
        r = kvm::Object(item);
        return;
      }
    throw KVAO_Exception("Id %d out of range.", entityId);
  });

  // ReadOnly has a plain setter, not a Protected one, so it stays writable whatever its value.
  DeclareProperty("ReadOnly", KVST_BOOL, kvm::GetBool(ScriptReadOnly),
                  kvm::SetBool(ScriptReadOnly));
  // The process and the user variables come before the script file name.
  auto beforeScriptFile = [this] {
    // Only a process that can be opened into a level of its own becomes current.
    DeclareProperty("CurrentProcessId", KVST_INT, kvm::GetInt(IdProcess), [this](TKvaoCall& call) {
      // An id of 0, an unknown id and a process with LowestLevel set are all ignored without an
      // error, and IdProcess keeps its value.
      std::int32_t id = call.GetArgInt(1);
      if (id == 0) return;
      const TProcess* process = Processes.FindById(id);
      if (!process || process->LowestLevel) return;
      IdProcess = id;
    });
    DeclareUserVariableMembers(UserVariables);
  };
  // The hook runs just before the described SQLScriptFileName member while the class records its
  // members; when an object binds its own handlers, the hook runs alone, without the described
  // members.
  DeclareFieldMembers(*this, Fields(), {{"SQLScriptFileName", beforeScriptFile}});
  auto addTrigger = [this](std::uint8_t kind) {
    // Each call adds a new entry to Triggers with the given Type and returns it, so AddTrigger,
    // AddProcedure and AddView differ only in the kind stored.
    return [this, kind](Variant& r) {
      TTrigger* t = Triggers.AddNew();
      t->Type = kind;
      r = kvm::Object(t);
    };
  };
  DeclareFunction("AddTrigger", {}, addTrigger(ttTrigger));
  DeclareFunction("AddProcedure", {}, addTrigger(ttProcedure));
  DeclareFunction("AddView", {}, addTrigger(ttView));
  DeclareFunction("AddTextObject", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    // The text object type is stored as given, without a check against the known text object
    // types.
    std::int32_t type = call.GetArgInt(1);
    TTextObject* t = TextObjects.AddNew();
    t->Type = type;
    r = kvm::Object(t);
  });
  DeclareFunction("AddDictType", {}, [this](Variant& r) { r = kvm::Object(DictTypes.AddNew()); });
  // VMInfo always returns an empty variant.
  DeclareReadOnlyProperty("VMInfo", KVST_DISP, [](Variant& r) { r = Variant(); });
  DeclareProcedure("RefreshDesktop", {}, [this] { Notify(&IModelListener::RefreshDesktop); });
}

HRESULT TModel::GetIDsOfNames(const std::vector<std::string>& names, std::vector<DISPID>& dispIds) {
  // Only single-name lookups are served: for more names, every id is set to -1 and E_NOTIMPL is
  // returned.
  if (names.size() != 1) {
    dispIds.assign(names.size(), -1);
    return E_NOTIMPL;
  }
  // Declared members are tried first, so a user variable named like a member is reachable only
  // through that member.
  HRESULT hr = TVarsAutomation::GetIDsOfNames(names, dispIds);
  if (hr == S_OK) return hr;
  DISPID variable = UserVariables.MemberNumberOf(names[0]);
  // A negative number, or one past kLastVariableMember, is answered with DISP_E_MEMBERNOTFOUND.
  if (variable < 0 || variable > kLastVariableMember) return DISP_E_MEMBERNOTFOUND;
  dispIds[0] = variable;
  return S_OK;
}

// A user variable read or written as a property: a read (method or get) needs a place
// for the result; a put stores an integer, a text or a boolean and ignores other values.
HRESULT TModel::InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                             Variant* result) {
  // Ids outside the variable range go to the declared members.
  if (dispId < kFirstVariableMember || dispId > kLastVariableMember)
    return TVarsAutomation::InvokeMember(dispId, flags, params, result);
  // The id maps to a position in UserVariables, with kFirstVariableMember as position 0; for
  // example, position 5 with only 3 variables is not found.
  int index = dispId - kFirstVariableMember;
  if (index >= UserVariables.Count()) return DISP_E_MEMBERNOTFOUND;
  const std::string name = UserVariables.Item(index).Name;
  // Only a pure property put takes this path; flags that combine a put with another kind fail the
  // read test below and end in Invalid syntax.
  if (flags == DISPATCH_PROPERTYPUT) {
    if (params.Args.size() != 1) throw KVAO_Exception("Invalid syntax");
    const Variant& value = params.Args[0].Deref();
    // VT_I2 and VT_I4 are both stored as integers; any other type, such as a double, returns S_OK
    // without storing anything.
    switch (value.BaseType()) {
      case VT_I2:
      case VT_I4:
        UserVariables.SetInteger(name, value.AsInt());
        break;
      case VT_BSTR:
        UserVariables.SetString(name, value.AsString());
        break;
      case VT_BOOL:
        UserVariables.SetBoolean(name, value.AsBool());
        break;
      default:
        break;
    }
    return S_OK;
  }
  // A method call or property get without a result slot raises Invalid syntax instead of reading
  // the variable.
  if (!(flags & DISPATCH_PROPERTYPUT) && (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) {
    if (!result) throw KVAO_Exception("Invalid syntax");
    *result = UserVariables.GetVariant(name);
    return S_OK;
  }
  throw KVAO_Exception("Invalid syntax");
}
