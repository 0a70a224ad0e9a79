// The model's stored properties. The XML file keeps them in the model's PROPERTIES element
// (in this order), the binary file in the model record, scripts as members of the model.
// Beside them, written by hand: the file version (XML FILEVERSION is the current version for
// a model without one, binary 1081 the writer's), the model GUID (binary 1065; no described
// type), the binary record's constants, and the owned lists and their script members.

#include "core/fields/FieldDescription.h"
#include "core/model.h"

// Builds the model's field description once, inside an immediately invoked lambda that initialises
// a function-local static, and returns that same object on every later call. Each Add ties a name
// to the member that holds the value. The chained Xml, Binary and Script calls say which of the
// three forms carries the field, and a field with no such call is absent from that form. The stamp
// and view helpers reach their members through the model's Stamp and Display objects, so those
// values live in sub-objects but are described as the model's own.
const TFieldDescription<TModel>& TModel::Fields() {
  static const TFieldDescription<TModel> fields = [] {
    TFieldDescription<TModel> d;
    // The title stamp's texts and dates sit among the model's properties in the XML file and
    // the script members; the binary file keeps them in the stamp's own record.
    const auto stamp = [&d](std::string name, auto member) -> TField<TModel>& {
      // The member parameter is auto, so each stamp field keeps its own member type (text or date)
      // without needing one helper per type. The returned reference lets the caller chain the form
      // settings.
      return d.Add(std::move(name), &TModel::Stamp, member);
    };
    // The display defaults of new submodels.
    const auto view = [&d](std::string name, auto member) -> TField<TModel>& {
      // Works like stamp but goes through the Display settings; none of the fields added through
      // it is scripted.
      return d.Add(std::move(name), &TModel::Display, member);
    };
    // No stamp field takes a Binary id. A Script call without a name uses the field's own name as
    // the script member, as the ScriptOrder list below shows with ProjectName.
    stamp("ProjectName", &TRazitko::ProjectName).Xml("PROJECTNAME").Script();
    stamp("ModelName", &TRazitko::ModelName).Xml("MODELNAME").Script();
    stamp("Author", &TRazitko::Author).Xml("AUTHOR").Script();
    stamp("Company", &TRazitko::Company).Xml("COMPANY").Script();
    stamp("Version", &TRazitko::Version).Xml("VERSION").Script();
    stamp("Created", &TRazitko::Created).Xml("CREATED").Script();
    stamp("Modified", &TRazitko::Modified).Xml("MODIFIED").Script();
    // This is the only stamp field whose script member name differs from its field name, so the
    // script order lists it as Notes.
    stamp("Description", &TRazitko::Description).Xml("DESCRIPTION").Script("Notes");
    // Storage has neither a Binary id nor a script member, so only the XML form keeps it.
    stamp("Storage", &TRazitko::Storage).Xml("STORAGE");
    // The binary record stores this value as a 16-bit integer. No other model field here is marked
    // ReadOnly.
    d.Add("DatabaseId", &TModel::DatabaseId)
        .Xml("DATABASEID")
        .Binary(1001, TBinaryAs::Int16)
        .Script()
        .ReadOnly();
    d.Add("ScriptBefore", &TModel::ScriptBefore).Xml("SCRIPTBEFORE").Binary(1006).Script();
    d.Add("ScriptAfter", &TModel::ScriptAfter).Xml("SCRIPTAFTER").Binary(1007).Script();
    view("Font", &TDisplaySettings::Font).Xml("FONT").Binary(1053);
    view("Zoom", &TDisplaySettings::Zoom).Xml("ZOOM").Binary(1004);
    view("Color", &TDisplaySettings::Color).Xml("COLOR").Binary(1003);
    view("Shadow", &TDisplaySettings::Shadow).Xml("LSHADOW").Binary(1005);
    view("FullRoleName", &TDisplaySettings::FullRoleName).Xml("LFULLROLENAME").Binary(1010);
    d.Add("RuleTableName", &TModel::RuleTableName).Xml("RULETABLENAME").Binary(1040);
    d.Add("RuleColName", &TModel::RuleColName).Xml("RULECOLNAME").Binary(1050);
    d.Add("RuleDictName", &TModel::RuleDictName).Xml("RULEDICTNAME").Binary(1051);
    d.Add("RulePKConstraintName", &TModel::RulePKConstraintName)
        .Xml("RULEPKCONSTRAINTNAME")
        .Binary(1058);
    d.Add("RuleRelName", &TModel::RuleRelName).Xml("RULERELNAME").Binary(1086);
    // Scripts see this field as CurrentSubmodelId, while the field and the XML element keep
    // IdSubmod.
    d.Add("IdSubmod", &TModel::IdSubmod).Xml("IDSUBMOD").Binary(1011).Script("CurrentSubmodelId");
    // The ten Dri fields take the consecutive binary ids 1013 to 1022, and BinaryOrder writes them
    // as one run in the same order.
    d.Add("DriParUpdRestrict", &TModel::DriParUpdRestrict).Xml("LDRIPARUPDRESTRICT").Binary(1013);
    d.Add("DriParUpdCascade", &TModel::DriParUpdCascade).Xml("LDRIPARUPDCASCADE").Binary(1014);
    d.Add("DriParUpdSetNull", &TModel::DriParUpdSetNull).Xml("LDRIPARUPDSETNULL").Binary(1015);
    d.Add("DriParUpdSetDefault", &TModel::DriParUpdSetDefault)
        .Xml("LDRIPARUPDSETDEFAULT")
        .Binary(1016);
    d.Add("DriParDelRestrict", &TModel::DriParDelRestrict).Xml("LDRIPARDELRESTRICT").Binary(1017);
    d.Add("DriParDelCascade", &TModel::DriParDelCascade).Xml("LDRIPARDELCASCADE").Binary(1018);
    d.Add("DriParDelSetNull", &TModel::DriParDelSetNull).Xml("LDRIPARDELSETNULL").Binary(1019);
    d.Add("DriParDelSetDefault", &TModel::DriParDelSetDefault)
        .Xml("LDRIPARDELSETDEFAULT")
        .Binary(1020);
    d.Add("DriChildInsRestrict", &TModel::DriChildInsRestrict)
        .Xml("LDRICHILDINSRESTRICT")
        .Binary(1021);
    d.Add("DriChildUpdRestrict", &TModel::DriChildUpdRestrict)
        .Xml("LDRICHILDUPDRESTRICT")
        .Binary(1022);
    // The generation switches do not take ids in the order they are described. DropDomainsGener is
    // 1036 while DriGener below is 1027, and BinaryOrder writes 1027 to 1034 before 1036 to 1038.
    d.Add("DropTablesGener", &TModel::DropTablesGener).Xml("LDROPTABLESGENER").Binary(1023);
    d.Add("TriggersGener", &TModel::TriggersGener).Xml("LTRIGGERSGENER").Binary(1024);
    d.Add("IndexesGener", &TModel::IndexesGener).Xml("LINDEXESGENER").Binary(1025);
    d.Add("TablesGener", &TModel::TablesGener).Xml("LTABLESGENER").Binary(1026);
    d.Add("DropDomainsGener", &TModel::DropDomainsGener).Xml("LDROPDOMAINSGENER").Binary(1036);
    d.Add("DomainsGener", &TModel::DomainsGener).Xml("LDOMAINSGENER").Binary(1037);
    d.Add("DictAsDomainsGener", &TModel::DictAsDomainsGener)
        .Xml("LDICTASDOMAINSGENER")
        .Binary(1038);
    d.Add("DriGener", &TModel::DriGener).Xml("LDRIGENER").Binary(1027);
    d.Add("DropIndexesGener", &TModel::DropIndexesGener).Xml("LDROPINDEXESGENER").Binary(1028);
    d.Add("DropTriggersGener", &TModel::DropTriggersGener).Xml("LDROPTRIGGERSGENER").Binary(1029);
    d.Add("TriggersUserGener", &TModel::TriggersUserGener).Xml("LTRIGGERSUSERGENER").Binary(1030);
    d.Add("PKGener", &TModel::PKGener).Xml("LPKGENER").Binary(1052);
    d.Add("ScriptBeforeGener", &TModel::ScriptBeforeGener).Xml("LSCRIPTBEFOREGENER").Binary(1031);
    d.Add("ScriptAfterGener", &TModel::ScriptAfterGener).Xml("LSCRIPTAFTERGENER").Binary(1032);
    d.Add("PKAsConstraintGener", &TModel::PKAsConstraintGener)
        .Xml("LPKASCONSTRAINTGENER")
        .Binary(1033);
    d.Add("FKAsConstraintGener", &TModel::FKAsConstraintGener)
        .Xml("LFKASCONSTRAINTGENER")
        .Binary(1034);
    d.Add("AlterKeyGener", &TModel::AlterKeyGener).Xml("LALTERKEYGENER").Binary(1055);
    d.Add("ProceduresGener", &TModel::ProceduresGener).Xml("LPROCEDURESGENER").Binary(1056);
    d.Add("ViewsGener", &TModel::ViewsGener).Xml("LVIEWSGENER").Binary(1057);
    d.Add("EntityOthersGener", &TModel::EntityOthersGener).Xml("LENTITYOTHERSGENER").Binary(1084);
    // In the binary record 1035 is written after 1057, not between its neighbours 1034 and 1036.
    d.Add("ScriptFileName", &TModel::ScriptFileName)
        .Xml("SCRIPTFILENAME")
        .Binary(1035)
        .Script("SQLScriptFileName");
    view("DisplayLevel", &TDisplaySettings::DisplayLevel).Xml("DISPLAYLEVEL").Binary(1008);
    // The XML element is DATATYPE, not a name built from the field name.
    view("PhysicalView", &TDisplaySettings::PhysicalView).Xml("DATATYPE").Binary(1009);
    d.Add("Synchronization", &TModel::Synchronization).Xml("SYNCHRONIZATION").Binary(1039);
    // Written under its misspelt name; the right spelling is read as well.
    d.Add("DefaultPhRelName", &TModel::DefaultPhRelName)
        .Xml("DEFAUTPHRELNAME", {"DEFAULTPHRELNAME"})
        .Binary(1012);
    d.Add("SynchParciality", &TModel::SynchParciality).Xml("SYNCHPARCIALITY").Binary(1085);
    // The two default entity colours take ids 1100 and 1101, yet BinaryOrder writes them early,
    // right after 1003.
    d.Add("DefaultIndependentEntityColor", &TModel::DefaultIndependentEntityColor)
        .Xml("DEFAULTINDEPENDENTENTITYCOLOR")
        .Binary(1100);
    d.Add("DefaultDependentEntityColor", &TModel::DefaultDependentEntityColor)
        .Xml("DEFAULTDEPENDENTENTITYCOLOR")
        .Binary(1101);
    // The view defaults from here to GridSizeY use ids 1090 to 1099. None of them is listed in
    // BinaryOrder, so they are written after 1085 in the order they are described.
    view("AlignInColumns", &TDisplaySettings::AlignInColumns)
        .Xml("DEFAULTALIGNINCOLUMNS")
        .Binary(1090);
    view("DisplayIndexes", &TDisplaySettings::DisplayIndexes)
        .Xml("DEFAULTDISPLAYINDEXES")
        .Binary(1091);
    view("DisplayRelationNames", &TDisplaySettings::DisplayRelationNames)
        .Xml("DEFAULTDISPLAYRELATIONNAMES")
        .Binary(1092);
    view("SyntaxHighlighting", &TDisplaySettings::SyntaxHighlighting)
        .Xml("DEFAULTSYNTAXHIGHLIGHTING")
        .Binary(1093);
    view("DisplayUserType", &TDisplaySettings::DisplayUserType)
        .Xml("DEFAULTDISPLAYUSERTYPE")
        .Binary(1094);
    view("StraightRelationLines", &TDisplaySettings::StraightRelationLines)
        .Xml("DEFAULTSTRAIGHTRELATIONLINES")
        .Binary(1095);
    view("DisplayGrid", &TDisplaySettings::DisplayGrid).Xml("DEFAULTDISPLAYGRID").Binary(1096);
    view("SnapToGrid", &TDisplaySettings::SnapToGrid).Xml("DEFAULTSNAPTOGRID").Binary(1097);
    view("GridSizeX", &TDisplaySettings::GridSizeX).Xml("DEFAULTGRIDSIZEX").Binary(1098);
    view("GridSizeY", &TDisplaySettings::GridSizeY).Xml("DEFAULTGRIDSIZEY").Binary(1099);
    // This field and the next have no Binary id, so only the XML form keeps them.
    d.Add("DefaultIdentifyingRelationColor", &TModel::DefaultIdentifyingRelationColor)
        .Xml("DEFAULTIDENTIFYINGRELATIONCOLOR");
    d.Add("DefaultNonIdentifyingRelationColor", &TModel::DefaultNonIdentifyingRelationColor)
        .Xml("DEFAULTNONIDENTIFYINGRELATIONCOLOR");
    d.Add("DocFileName", &TModel::DocFileName).Xml("DOCFILENAME").Binary(1102);
    view("DisplayPKIndicator", &TDisplaySettings::DisplayPKIndicator)
        .Xml("DEFAULTDISPLAYPKINDICATOR")
        .Binary(1103);
    view("DisplayFKIndicator", &TDisplaySettings::DisplayFKIndicator)
        .Xml("DEFAULTDISPLAYFKINDICATOR")
        .Binary(1104);
    // RepairAfterRead calls ParseLines on this field once a model has been read.
    d.Add("UserVariables", &TModel::UserVariables).Xml("VARIABLES").Binary(1054);
    // Kept by the binary file only.
    d.Add("SecondFont", &TModel::SecondFont).Binary(1060);
    d.Add("VerifyBasic", &TModel::VerifyBasic).Binary(1062);
    d.Add("VerifyErd", &TModel::VerifyErd).Binary(1063);
    d.Add("VerifyRelationshipDuplicity", &TModel::VerifyRelationshipDuplicity).Binary(1064);
    d.Add("VerifyEntityDuplicity", &TModel::VerifyEntityDuplicity).Binary(1082);
    d.Add("DesignerFlag", &TModel::DesignerFlag).Binary(1067);
    d.Add("DesignerValue", &TModel::DesignerValue).Binary(1068);
    d.Add("VerifyDfd", &TModel::VerifyDfd).Binary(1078);
    d.Add("VerifyDfdAgainstErd", &TModel::VerifyDfdAgainstErd).Binary(1083);
    d.Add("VerifyWarnings", &TModel::VerifyWarnings).Binary(1079);
    d.Add("VerifyHints", &TModel::VerifyHints).Binary(1080);
    d.SkippedBinary(1000, 6);
    // The fields after 1085 follow in description order.
    d.BinaryOrder({1001, 1053, 1003, 1100, 1101, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1039,
                   1040, 1050, 1051, 1058, 1012, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019,
                   1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032,
                   1033, 1034, 1036, 1037, 1038, 1052, 1055, 1056, 1057, 1035, 1060, 1062, 1063,
                   1064, 1082, 1067, 1068, 1084, 1086, 1078, 1083, 1079, 1080, 1085});
    // The list uses script names, so Notes, CurrentSubmodelId and SQLScriptFileName stand for
    // Description, IdSubmod and ScriptFileName.
    d.ScriptOrder({"ProjectName", "ModelName", "Author", "Company", "Version", "Created",
                   "Modified", "Notes", "DatabaseId", "CurrentSubmodelId", "SQLScriptFileName"});
    // The static is initialised from this return value. The language guarantees the lambda runs
    // once, even when Fields is first called from several threads.
    return d;
  }();
  return fields;
}
