/*
 * Tests the application-wide TGlobal object and its TConfig settings. Load reads a machine
 * settings file under the program folder, a user settings file, and the program folder's
 * Config.ini and ScriptList.ini, filling in defaults for anything missing. Save writes each
 * changeable value back to the file that owns it and reports each file it cannot write through the
 * scripted user interaction, whose messages the fixture records. Each test builds TGlobal from the
 * folders the environment gives and expects user.ini and program/etc/machine.ini below the
 * fixture's root. Further tests cover history, version text parsing, page size, derived model
 * defaults and the folders that templates may read.
 */
#include "app/config/glob.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "app/config/ConfigTestFolder.h"
#include "core/model.h"
#include "dbdef/DefinitionBinding.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

// Full section path for a short section name as TConfig builds it, so expectations follow whatever
// prefix TConfig uses.
std::string Sec(const char* name) {
  return TConfig::Section(name);
}

class GlobalTest : public ::testing::Test {
 protected:
  // Builds a TGlobal with a fixed version text and runs Load, which must run before Config holds
  // stored values. Each call gives an independent object that rereads the files, which tests use
  // to check what a save left on disk.
  std::unique_ptr<TGlobal> Loaded() {
    auto g = std::make_unique<TGlobal>(TAppFolders::FromEnvironment(), "3.4.5.6");
    g->Load();
    return g;
  }
  fs::path UserIni() const { return m_Folder.Root() / "user.ini"; }
  fs::path MachineIni() const { return m_Folder.ProgramFolder() / "etc" / "machine.ini"; }
  // Roots below which blank file and folder settings resolve, one for documents and one for data.
  fs::path DocsRoot() const { return m_Folder.Root() / "Documents" / "Veltrand Freeware"; }
  fs::path DataRoot() const { return m_Folder.Root() / "Data" / "Veltrand Freeware"; }
  // Reads a settings file into a fresh store and ignores the load result, so a missing file reads
  // as an empty store.
  static TSettingsStore ReadStore(const fs::path& file) {
    TSettingsStore s;
    s.LoadFromFile(file);
    return s;
  }
  // Leaves only read bits so that saves to the file are refused.
  static void MakeReadOnly(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }

  TConfigTestFolder m_Folder;
  // Collects every message shown during the test; tests expect it to be empty or to hold exactly
  // the expected error.
  TScriptedUserInteraction m_Ui;
};

// With no files anywhere, Load must put every default in force and show no message.
TEST_F(GlobalTest, WithNothingStoredEveryDefaultIsInForce) {
  auto g = Loaded();
  const TConfig& c = g->Config();

  // machine part
  EXPECT_EQ("", c.FileDef());
  EXPECT_EQ("", c.Path());
  EXPECT_EQ("", c.PathStyles());
  EXPECT_EQ("%entname%", c.RuleTableName());
  EXPECT_EQ("%atrname%", c.RuleColName());
  EXPECT_EQ("%dictname%", c.RuleDictName());
  EXPECT_EQ("pk_%tablename%", c.RulePkConstraintName());
  EXPECT_EQ(TConfig::kRuleRestrict, c.ParentUpdate());
  EXPECT_EQ(TConfig::kRuleRestrict, c.ParentDelete());
  EXPECT_EQ(TConfig::kRuleNone, c.ChildInsert());
  EXPECT_EQ(TConfig::kRuleNone, c.ChildUpdate());
  // TFont fields are name, size, charset, colour and style bits, in that order; the default
  // charset is 1.
  EXPECT_EQ((TFont{"courier", 10, 1, 0, 0}), c.MachineEditorFont());
  EXPECT_EQ((TFont{"MS Sans Serif", 8, 1, 0, 0}), c.MachineGlobalFont());
  EXPECT_EQ((TFont{"Arial", 8, 1, 0, 0}), c.MachineModelFont());
  EXPECT_EQ("", c.MachineDefaultLanguage());
  EXPECT_EQ(0, c.VCSSaveType());
  EXPECT_TRUE(c.VCSAskSaveType());

  // user part
  EXPECT_EQ("report.txt", c.FileReport());
  EXPECT_FALSE(c.AlterDefFiles());
  EXPECT_FALSE(c.SaveAlterTemplates());
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", c.XmlHeader());
  EXPECT_FALSE(c.LockFiles());
  EXPECT_TRUE(c.Backup());
  EXPECT_EQ("", c.ExtEdit());
  EXPECT_EQ(0, c.DefaultDatabaseId());
  EXPECT_TRUE(c.Tracking());
  EXPECT_TRUE(c.AutoReturnStyle());
  EXPECT_TRUE(c.PageVisible());
  EXPECT_EQ(0, c.Edit());
  EXPECT_FALSE(c.SaveDesktop());
  EXPECT_EQ(1, c.SynchronAtr());
  EXPECT_EQ(0xFFFFFFu, c.DisplayDefaults().Color);
  EXPECT_EQ(0xFFFFFFu, c.ColorIndependentEntity());
  EXPECT_EQ(0xFFFFFFu, c.ColorDependentEntity());
  EXPECT_EQ(0x0000FFu, c.ColorPrimaryKey());
  EXPECT_EQ(0xFF0000u, c.ColorForeignKey());
  EXPECT_EQ(0x008000u, c.ColorPrimaryForeignKey());
  EXPECT_EQ(0u, c.ColorMandatoryAttr());
  EXPECT_EQ(0x808080u, c.ColorOptionalAttr());
  EXPECT_EQ(0u, c.ColorIdentifyingRelation());
  EXPECT_EQ(0u, c.ColorNonIdentifyingRelation());
  // With nothing in the user file, the user fonts equal the machine fonts.
  EXPECT_EQ(c.MachineEditorFont(), c.EditorFont());
  EXPECT_EQ(c.MachineGlobalFont(), c.GlobalFont());
  EXPECT_EQ(c.MachineModelFont(), c.DisplayDefaults().Font);
  EXPECT_EQ("", c.CustomColors());
  EXPECT_FALSE(c.OneInstance());
  EXPECT_EQ(5, c.MaxRecentMenu());
  EXPECT_EQ(10, c.AliasesMax());
  EXPECT_TRUE(c.XP());
  EXPECT_TRUE(c.TipOfTheDay());
  EXPECT_TRUE(c.DFDDefaultMinispec());
  EXPECT_TRUE(c.ShowHint());
  EXPECT_TRUE(c.ConfirmAutoLayout());
  EXPECT_EQ(3, c.DScroll());
  EXPECT_TRUE(c.GalleryVisible());
  EXPECT_FALSE(c.ExpertsOnly());
  EXPECT_FALSE(c.PrintColor());
  EXPECT_TRUE(c.PrinterSave());
  const TDisplaySettings& d = c.DisplayDefaults();
  EXPECT_EQ(100, d.Zoom);
  EXPECT_EQ(3, d.DisplayLevel);
  EXPECT_FALSE(d.DisplayGrid);
  EXPECT_FALSE(d.SnapToGrid);
  EXPECT_EQ(10, d.GridSizeX);
  EXPECT_EQ(10, d.GridSizeY);
  EXPECT_FALSE(d.Shadow);
  EXPECT_FALSE(d.FullRoleName);
  EXPECT_TRUE(d.AlignInColumns);
  EXPECT_FALSE(d.PhysicalView);
  EXPECT_FALSE(d.DisplayIndexes);
  EXPECT_TRUE(d.DisplayRelationNames);
  EXPECT_TRUE(d.SyntaxHighlighting);
  EXPECT_TRUE(d.DisplayUserType);
  EXPECT_TRUE(d.StraightRelationLines);
  EXPECT_TRUE(d.DisplayPKIndicator);
  EXPECT_TRUE(d.DisplayFKIndicator);
  EXPECT_EQ("", c.DefaultLanguage());
  EXPECT_FALSE(c.StartEventEnabled());
  EXPECT_TRUE(c.HighLight());
  EXPECT_EQ(0x008000u, c.ColorComment());
  EXPECT_EQ(0xFF0000u, c.ColorString());
  EXPECT_EQ(0u, c.ColorDefault());
  EXPECT_EQ(0u, c.ColorKeyword());
  EXPECT_EQ("Entity", c.EntityNameRule());

  // Config.ini (none in the program folder)
  EXPECT_EQ(0, c.MemoryStreamSize());
  EXPECT_FALSE(c.IntellisenseEntityEditDisabled());
  EXPECT_FALSE(c.IntellisenseAttributeEditDisabled());
  EXPECT_FALSE(c.IntellisenseAlterKeyEditDisabled());
  EXPECT_FALSE(c.IntellisenseDictTypeEditDisabled());
  // 50 is the grid cell size used when Config.ini does not set one.
  EXPECT_EQ(50, c.GridCellSize());

  // other state
  EXPECT_TRUE(g->History().empty());
  // 750 by 1000 is the page size until SetPageSize receives real values.
  EXPECT_EQ(750, g->PageWidth());
  EXPECT_EQ(1000, g->PageHeight());
  EXPECT_FALSE(g->Failed());
  EXPECT_FALSE(g->TempFolder().empty());
  // The script language list has two entries even without a ScriptList.ini in the program folder.
  EXPECT_EQ(2, g->ScriptLanguages().Count());
  EXPECT_TRUE(m_Ui.Messages.empty());
}

// A blank file setting resolves to a fixed file name inside a documents or data subfolder, and a
// blank folder setting resolves to the subfolder itself. Load creates each folder but none of the
// files.
TEST_F(GlobalTest, BlankFileSettingsResolveToDefaultFilesAndFoldersWhichAreCreated) {
  auto g = Loaded();
  const TConfig& c = g->Config();
  struct TExpect {
    std::string Actual;
    fs::path Expected;
    fs::path Folder;  // created by the load
  };
  const TExpect cases[] = {
      {c.FileScript(), DocsRoot() / "SQLScripts" / "script.sql", DocsRoot() / "SQLScripts"},
      {c.FileHtml(), DocsRoot() / "HTML" / "Default.html", DocsRoot() / "HTML"},
      {c.FileGaller(), DataRoot() / "Galleries" / "Veltrand.QGL", DataRoot() / "Galleries"},
      {c.FileDefsAlter(), DataRoot() / "UserTemplates" / "Veltrand.QUT",
       DataRoot() / "UserTemplates"},
      {c.Rtf(), DocsRoot() / "Rtf", DocsRoot() / "Rtf"},
      {c.Bitmaps(), DocsRoot() / "Pictures", DocsRoot() / "Pictures"},
      {c.Files(), DocsRoot() / "Models", DocsRoot() / "Models"},
  };
  for (const auto& e : cases) {
    EXPECT_EQ(e.Expected, fs::path(e.Actual));
    EXPECT_TRUE(fs::is_directory(e.Folder)) << e.Folder;
  }
  // Only folders are made, never the files themselves.
  EXPECT_TRUE(TConfigTestFolder::FilesBelow(m_Folder.Root()).empty());
}

// filehtml holds only spaces, which counts as blank and resolves to the default. Set paths are
// kept as written, and the load creates the parent folder for a file setting and the folder itself
// for a folder setting.
TEST_F(GlobalTest, SetFileSettingsAreKeptAndTheirFoldersCreated) {
  const fs::path scripts = m_Folder.Root() / "mine" / "out";
  const fs::path models = m_Folder.Root() / "mymodels";
  TConfigTestFolder::WriteFile(UserIni(),
                               "[software\\Morvane\\Veltrand Freeware\\config\\directory]\n"
                               "filescript=" +
                                   (scripts / "create.sql").string() +
                                   "\n"
                                   "files=" +
                                   models.string() +
                                   "\n"
                                   "filehtml=   \n");
  auto g = Loaded();
  EXPECT_EQ(scripts / "create.sql", fs::path(g->Config().FileScript()));
  EXPECT_EQ(models, fs::path(g->Config().Files()));
  EXPECT_EQ(DocsRoot() / "HTML" / "Default.html", fs::path(g->Config().FileHtml()));
  EXPECT_TRUE(fs::is_directory(scripts));
  EXPECT_TRUE(fs::is_directory(models));
}

// Runs a full save cycle, then checks three places: the folder outside the config root must stay
// empty, the source data tree must be unchanged, and below the root only the two settings files
// may exist.
TEST_F(GlobalTest, NothingIsWrittenOutsideTheConfigFolder) {
  const fs::path source = VELTRAND_SOURCE_DATA_DIR;
  const std::vector<std::string> sourceBefore = TConfigTestFolder::FilesBelow(source);
  auto g = Loaded();
  // The history goes to the user file too, both through Save and through the separate SaveHistory.
  g->SetHistory({"/m/a.qex"});
  g->Save();
  ASSERT_TRUE(g->SaveHistory());
  // A second object that loads what was written and saves again must also keep to the same two
  // files.
  Loaded()->Save();

  EXPECT_TRUE(fs::is_empty(m_Folder.Outside()));
  EXPECT_EQ(sourceBefore, TConfigTestFolder::FilesBelow(source));
  EXPECT_EQ((std::vector<std::string>{"program/etc/machine.ini", "user.ini"}),
            TConfigTestFolder::FilesBelow(m_Folder.Root()));
  EXPECT_TRUE(m_Ui.Messages.empty());
}

// Every value the Options dialog changes, set to something other than its default.
void ChangeEverything(TConfig& c, const fs::path& root) {
  c.SetFileDef("/defs/Other.QDF");
  c.SetPathStyles("/styles");
  c.SetRuleTableName("t_%entname%");
  c.SetRuleColName("c_%atrname%");
  c.SetRuleDictName("d_%dictname%");
  c.SetRulePkConstraintName("PK_%tablename%_X");
  c.SetParentUpdate(TConfig::kRuleCascade);
  c.SetParentDelete(TConfig::kRuleSetNull);
  c.SetChildInsert(TConfig::kRuleRestrict);
  c.SetChildUpdate(TConfig::kRuleRestrict);
  c.SetVCSSaveType(2);
  c.SetVCSAskSaveType(false);
  c.SetFiles((root / "f").string());
  c.SetBitmaps((root / "b").string());
  c.SetRtf((root / "r").string());
  c.SetFileScript((root / "s" / "x.sql").string());
  c.SetFileReport("rep.log");
  c.SetFileHtml((root / "h" / "i.html").string());
  c.SetFileGaller((root / "g" / "my.qgl").string());
  c.SetFileDefsAlter((root / "u" / "my.qut").string());
  c.SetAlterDefFiles(true);
  c.SetSaveAlterTemplates(true);
  // The header holds quotes and equals signs, so its round trip depends on the store quoting the
  // value correctly.
  c.SetXmlHeader("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
  c.SetLockFiles(true);
  c.SetBackup(false);
  c.SetExtEdit("gedit --new-window");
  c.SetDefaultDatabaseId(17);
  c.SetTracking(false);
  c.SetAutoReturnStyle(false);
  c.SetPageVisible(false);
  c.SetEdit(2);
  c.SetSaveDesktop(true);
  c.SetSynchronAtr(0);
  c.SetColorIndependentEntity(0x223344);
  c.SetColorDependentEntity(0x334455);
  c.SetColorPrimaryKey(0x445566);
  c.SetColorForeignKey(0x556677);
  c.SetColorPrimaryForeignKey(0x667788);
  c.SetColorMandatoryAttr(0x778899);
  c.SetColorOptionalAttr(0x8899AA);
  c.SetColorIdentifyingRelation(0x99AABB);
  // Every bit of the colour is set, so the round trip must keep a value above the signed 32-bit
  // maximum.
  c.SetColorNonIdentifyingRelation(0xFFFFFFFF);
  // Fonts with style bits, a non-default charset and a colour exercise every font field.
  c.SetEditorFont(TFont{"DejaVu Sans Mono", 12, 0, 0, fsBold});
  c.SetGlobalFont(TFont{"Liberation Sans", 9, 238, 0x0000FF, fsBold});
  c.SetCustomColors("ColorA=FFFFFF,ColorB=000000");
  c.SetMaxRecentMenu(9);
  c.SetXP(false);
  c.SetTipOfTheDay(false);
  c.SetDFDDefaultMinispec(false);
  c.SetDScroll(7);
  c.SetGalleryVisible(false);
  c.SetPrintColor(true);
  c.SetPrinterSave(false);
  TDisplaySettings d;
  d.Zoom = 75;
  d.DisplayLevel = 1;
  d.DisplayGrid = true;
  d.SnapToGrid = true;
  d.GridSizeX = 20;
  d.GridSizeY = 30;
  d.Shadow = true;
  d.FullRoleName = true;
  d.AlignInColumns = false;
  d.PhysicalView = true;
  d.DisplayIndexes = true;
  d.DisplayRelationNames = false;
  d.SyntaxHighlighting = false;
  d.DisplayUserType = false;
  d.StraightRelationLines = false;
  d.DisplayPKIndicator = false;
  d.DisplayFKIndicator = false;
  d.Color = 0x112233;
  d.Font = TFont{"Noto Sans", 11, 2, 0, fsBold};
  c.SetDisplayDefaults(d);
  c.SetDefaultLanguage("2");
  c.SetStartEventEnabled(true);
  c.SetHighLight(false);
  c.SetColorComment(1);
  c.SetColorString(2);
  c.SetColorDefault(3);
  c.SetColorKeyword(4);
  c.SetEntityNameRule("Table");
}

// Changes every value, saves, and reloads into a separate object, then compares everything at once
// with TConfig's operator==. The ASSERT_FALSE guards against ChangeEverything leaving a
// configuration equal to a default-constructed one, which would make the equality check prove
// nothing.
TEST_F(GlobalTest, SaveThenLoadGivesTheSameValues) {
  auto g = Loaded();
  ChangeEverything(g->Config(), m_Folder.Root() / "files");
  ASSERT_FALSE(g->Config() == TConfig());
  // A path with a space shows history entries are stored as whole values.
  g->SetHistory({"/m/newest.qex", "/m/older model.qel", "/m/oldest.qex"});
  g->Save();
  EXPECT_TRUE(m_Ui.Messages.empty());

  auto back = Loaded();
  EXPECT_TRUE(back->Config() == g->Config());
  EXPECT_EQ(g->History(), back->History());
  // A few values spelled out, so a failure above is easy to place.
  EXPECT_EQ(TConfig::kRuleCascade, back->Config().ParentUpdate());
  EXPECT_EQ(0xFFFFFFFFu, back->Config().ColorNonIdentifyingRelation());
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", back->Config().XmlHeader());
  EXPECT_EQ(75, back->Config().DisplayDefaults().Zoom);
  EXPECT_EQ("Liberation Sans", back->Config().GlobalFont().Name);
}

// Even with defaults only, Save writes the machine values the user may change into the machine
// file, in a fixed order of sections and names. Values that are only read are not written to the
// user file, while changeable ones are.
TEST_F(GlobalTest, SaveWritesOnlyTheValuesTheUserMayChange) {
  Loaded()->Save();
  const TSettingsStore machine = ReadStore(MachineIni());
  EXPECT_EQ(
      (std::vector<std::string>{Sec("directory"), Sec("namerules"), Sec("integ"), Sec("VerMan")}),
      machine.SectionNames());
  EXPECT_EQ((std::vector<std::string>{"filedef", "pathstyles"}),
            machine.ValueNames(Sec("directory")));
  EXPECT_EQ(
      (std::vector<std::string>{"parent_update", "parent_delete", "child_insert", "child_update"}),
      machine.ValueNames(Sec("integ")));
  // ValueNames returns the spelling used when writing, so this pins the upper-case VCSSAVETYPE
  // name.
  EXPECT_EQ((std::vector<std::string>{"VCSSAVETYPE", "VCSAskSaveType"}),
            machine.ValueNames(Sec("VerMan")));
  // The default kRuleRestrict is stored as 2, and the forced ask flag as 1.
  EXPECT_EQ("2", machine.ReadString(Sec("integ"), "parent_delete", ""));
  EXPECT_EQ("1", machine.ReadString(Sec("VerMan"), "VCSAskSaveType", ""));

  const TSettingsStore user = ReadStore(UserIni());
  for (const char* name : {"OneInstance", "AliasesMax", "ShowHint", "ConfirmAutoLayout",
                           "ExpertsOnly", "EditorFontItalic", "GlobalFontItalic",
                           "GlobalFontUnderline", "GlobalFontStrikeout", "ModelFontItalic"})
    EXPECT_FALSE(user.ValueExists(Sec("desktop"), name)) << name;
  for (const char* name :
       {"EditorFontName", "EditorFontBold", "GlobalFontColor", "ModelFontBold", "XP", "dScroll"})
    EXPECT_TRUE(user.ValueExists(Sec("desktop"), name)) << name;
  // 16777215 is the default colour 0xFFFFFF written in decimal.
  EXPECT_EQ("16777215", user.ReadString(Sec("desktop"), "defaultcolor", ""));
  EXPECT_EQ("0", user.ReadString(Sec("directory"), "LockFiles", ""));
}

// Values that Save never writes are still read from the user file. Because Save leaves in place
// the values it does not own, those values and an unknown name are still there afterwards.
TEST_F(GlobalTest, ReadOnlyUserValuesAreReadAndSurviveASave) {
  TConfigTestFolder::WriteFile(UserIni(),
                               "[software\\Morvane\\Veltrand Freeware\\config\\desktop]\n"
                               "OneInstance=1\nAliasesMax=4\nShowHint=0\nConfirmAutoLayout=0\n"
                               "ExpertsOnly=1\nGlobalFontUnderline=1\nEditorFontItalic=1\n"
                               "SomethingElse=kept\n");
  auto g = Loaded();
  const TConfig& c = g->Config();
  EXPECT_TRUE(c.OneInstance());
  EXPECT_EQ(4, c.AliasesMax());
  EXPECT_FALSE(c.ShowHint());
  EXPECT_FALSE(c.ConfirmAutoLayout());
  EXPECT_TRUE(c.ExpertsOnly());
  EXPECT_TRUE(c.GlobalFont().Has(fsUnderline));
  EXPECT_TRUE(c.EditorFont().Has(fsItalic));
  g->Save();
  const TSettingsStore user = ReadStore(UserIni());
  EXPECT_EQ("1", user.ReadString(Sec("desktop"), "OneInstance", ""));
  EXPECT_EQ("4", user.ReadString(Sec("desktop"), "AliasesMax", ""));
  EXPECT_EQ("kept", user.ReadString(Sec("desktop"), "SomethingElse", ""));
}

// The machine file sets fonts, the language and two integrity rules; the user file overrides only
// the editor size and the model italic flag, under a header spelled in a different case. Missing
// sizes default to 8 for the global and model fonts.
TEST_F(GlobalTest, UserFontsAndLanguageDefaultToTheMachineValues) {
  TConfigTestFolder::WriteFile(MachineIni(),
                               "[software\\Morvane\\Veltrand Freeware\\config\\desktop]\n"
                               "EditorFontName=mono\nEditorFontSize=14\nEditorFontItalic=1\n"
                               "GlobalFontName=Sans\nGlobalFontColor=255\nGlobalFontBold=1\n"
                               "GlobalFontItalic=1\nModelFontName=Serif\nModelFontCharset=238\n"
                               "[software\\Morvane\\Veltrand Freeware\\config\\scripting]\n"
                               "defaultlanguage=1\n"
                               "[software\\Morvane\\Veltrand Freeware\\config\\integ]\n"
                               "parent_delete=3\nchild_update=2\n");
  TConfigTestFolder::WriteFile(UserIni(),
                               "[Software\\Morvane\\Veltrand Freeware\\Config\\DESKTOP]\n"
                               "EditorFontSize=9\nModelFontItalic=0\n");
  auto g = Loaded();
  const TConfig& c = g->Config();
  EXPECT_EQ((TFont{"mono", 14, 1, 0, fsItalic}), c.MachineEditorFont());
  EXPECT_EQ((TFont{"Sans", 8, 1, 255, fsBold | fsItalic}), c.MachineGlobalFont());
  // The machine model font takes its style from the machine global font.
  EXPECT_EQ((TFont{"Serif", 8, 238, 0, fsBold | fsItalic}), c.MachineModelFont());
  // The user editor font starts from the machine editor font and takes only the size 9.
  EXPECT_EQ((TFont{"mono", 9, 1, 0, fsItalic}), c.EditorFont());
  EXPECT_EQ(c.MachineGlobalFont(), c.GlobalFont());
  // The display-default model font keeps the machine name and charset, but ModelFontItalic=0
  // clears italic and leaves bold.
  EXPECT_EQ((TFont{"Serif", 8, 238, 0, fsBold}), c.DisplayDefaults().Font);
  // The user default language comes from the machine file because the user file sets none.
  EXPECT_EQ("1", c.DefaultLanguage());
  // Stored integrity codes map to rules: 3 is kRuleCascade and 2 is kRuleRestrict.
  EXPECT_EQ(TConfig::kRuleCascade, c.ParentDelete());
  EXPECT_EQ(TConfig::kRuleRestrict, c.ChildUpdate());
}

// Stored text of the two version-control settings and the ask flag expected after loading.
struct TVcsCase {
  const char* SaveType;
  const char* Ask;
  bool ExpectedAsk;
};

std::ostream& operator<<(std::ostream& os, const TVcsCase& c) {
  return os << "VCSSAVETYPE=" << c.SaveType << " VCSAskSaveType=" << c.Ask;
}

class GlobalVcsAsk : public GlobalTest, public ::testing::WithParamInterface<TVcsCase> {};

// Whenever the save type reads as zero, asking is forced on. Save type 0 with ask 0 gives true,
// and an unparsable save type, which falls back to 0, gives true as well. A nonzero save type
// keeps the stored flag. The resulting value is written back and survives another load.
TEST_P(GlobalVcsAsk, AskingIsForcedWhileTheSaveTypeIsZero) {
  TConfigTestFolder::WriteFile(
      MachineIni(), std::string("[software\\Morvane\\Veltrand Freeware\\config\\VerMan]\n") +
                        "VCSSAVETYPE=" + GetParam().SaveType +
                        "\nVCSAskSaveType=" + GetParam().Ask + "\n");
  auto g = Loaded();
  EXPECT_EQ(GetParam().ExpectedAsk, g->Config().VCSAskSaveType());
  g->Save();
  EXPECT_EQ(GetParam().ExpectedAsk ? "1" : "0",
            ReadStore(MachineIni()).ReadString(Sec("VerMan"), "VCSAskSaveType", ""));
  EXPECT_EQ(GetParam().ExpectedAsk, Loaded()->Config().VCSAskSaveType());
}

INSTANTIATE_TEST_SUITE_P(Cases, GlobalVcsAsk,
                         ::testing::Values(TVcsCase{"0", "0", true}, TVcsCase{"0", "1", true},
                                           TVcsCase{"1", "0", false}, TVcsCase{"1", "1", true},
                                           TVcsCase{"2", "0", false},
                                           TVcsCase{"garbage", "0", true}));

// The same rule holds in memory: after asking is turned off, setting save type 0 makes
// VCSAskSaveType read true again.
TEST_F(GlobalTest, AskingSetThroughTheSettersIsForcedToo) {
  auto g = Loaded();
  g->Config().SetVCSSaveType(1);
  g->Config().SetVCSAskSaveType(false);
  EXPECT_FALSE(g->Config().VCSAskSaveType());
  g->Config().SetVCSSaveType(0);
  EXPECT_TRUE(g->Config().VCSAskSaveType());
}

struct TAliasesCase {
  const char* Stored;
  int Expected;
};

std::ostream& operator<<(std::ostream& os, const TAliasesCase& c) {
  return os << "AliasesMax=" << c.Stored;
}

class GlobalAliasesMax : public GlobalTest, public ::testing::WithParamInterface<TAliasesCase> {};

// AliasesMax below 1 is raised to 1, and unparsable text gives the default 10.
TEST_P(GlobalAliasesMax, IsAtLeastOne) {
  TConfigTestFolder::WriteFile(
      UserIni(), std::string("[software\\Morvane\\Veltrand Freeware\\config\\desktop]\n") +
                     "AliasesMax=" + GetParam().Stored + "\n");
  EXPECT_EQ(GetParam().Expected, Loaded()->Config().AliasesMax());
}

INSTANTIATE_TEST_SUITE_P(Cases, GlobalAliasesMax,
                         ::testing::Values(TAliasesCase{"0", 1}, TAliasesCase{"-5", 1},
                                           TAliasesCase{"1", 1}, TAliasesCase{"25", 25},
                                           TAliasesCase{"abc", 10}));

// A read-only machine file gives exactly one error message with a Cancel button, and the machine
// file stays byte for byte as it was. The user part is still written. A fresh load sees the old
// parent_delete=3, which is kRuleCascade, not the kRuleSetDefault set in memory.
TEST_F(GlobalTest, ReadOnlyMachineFileIsReportedOnceWhileTheUserPartIsWritten) {
  const std::string machineText =
      "[software\\Morvane\\Veltrand Freeware\\config\\integ]\nparent_delete=3\n";
  TConfigTestFolder::WriteFile(MachineIni(), machineText);
  MakeReadOnly(MachineIni());
  auto g = Loaded();
  g->Config().SetParentDelete(TConfig::kRuleSetDefault);
  g->Config().SetTipOfTheDay(false);
  g->Save();

  ASSERT_EQ(1u, m_Ui.Messages.size());
  EXPECT_EQ("You have no permission to modify register. \r\nHKEY_LOCAL_MACHINE",
            m_Ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Error, m_Ui.Messages[0].Kind);
  EXPECT_EQ(static_cast<TMsgButtons>(mbCancel), m_Ui.Messages[0].Buttons);
  EXPECT_EQ(machineText, TConfigTestFolder::ReadFile(MachineIni()));
  EXPECT_EQ("0", ReadStore(UserIni()).ReadString(Sec("desktop"), "TipOfTheDay", ""));
  EXPECT_EQ(TConfig::kRuleCascade, Loaded()->Config().ParentDelete());
}

// A regular file named etc stops the machine folder from being made. The only message is the
// machine permission text, and the user file is still created.
TEST_F(GlobalTest, MachineFolderThatCannotBeMadeIsReported) {
  TConfigTestFolder::WriteFile(m_Folder.ProgramFolder() / "etc", "not a folder");
  Loaded()->Save();
  EXPECT_EQ(std::vector<std::string>{TGlobal::kMsgNoPermissionMachine}, m_Ui.Texts());
  EXPECT_TRUE(fs::is_regular_file(UserIni()));
}

// The same as the read-only machine case, with the roles swapped. SaveHistory also fails, because
// the history lives in the unwritable user file.
TEST_F(GlobalTest, ReadOnlyUserFileIsReportedAndLeftAloneWhileTheMachinePartIsWritten) {
  const std::string userText = "[software\\Morvane\\Veltrand Freeware\\config\\desktop]\nXP=1\n";
  TConfigTestFolder::WriteFile(UserIni(), userText);
  MakeReadOnly(UserIni());
  auto g = Loaded();
  g->Config().SetXP(false);
  g->Config().SetChildInsert(TConfig::kRuleRestrict);
  g->Save();

  ASSERT_EQ(1u, m_Ui.Messages.size());
  EXPECT_EQ("You have no permission to modify register. \r\nHKEY_CURRENT_USER",
            m_Ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Error, m_Ui.Messages[0].Kind);
  EXPECT_EQ(userText, TConfigTestFolder::ReadFile(UserIni()));
  // kRuleRestrict, set by SetChildInsert, is stored as 2.
  EXPECT_EQ("2", ReadStore(MachineIni()).ReadString(Sec("integ"), "child_insert", ""));
  EXPECT_FALSE(g->SaveHistory());
}

// The second SaveHistory erases the history section before writing, so entries 2 and 3 from the
// first save do not remain; entries are numbered from 1.
TEST_F(GlobalTest, HistorySectionIsErasedAndRewritten) {
  auto g = Loaded();
  g->SetHistory({"/m/a.qex", "/m/b.qex", "/m/c.qex"});
  ASSERT_TRUE(g->SaveHistory());
  g->SetHistory({"/m/z.qex"});
  ASSERT_TRUE(g->SaveHistory());
  const TSettingsStore user = ReadStore(UserIni());
  EXPECT_EQ(std::vector<std::string>{"1"}, user.ValueNames(Sec("History")));
  EXPECT_EQ("/m/z.qex", user.ReadString(Sec("History"), "1", ""));
  // Saving the history alone leaves the rest of the user part as it was.
  EXPECT_EQ(std::vector<std::string>{Sec("History")}, user.SectionNames());
  EXPECT_EQ(std::vector<std::string>{"/m/z.qex"}, Loaded()->History());
}

// Numeric names sort as numbers, so 10 comes after 3, and blank entries are skipped. In this case
// the non-numeric name comes after all the numbered ones.
TEST_F(GlobalTest, HistoryIsReadInNumberOrderSkippingBlankEntries) {
  TConfigTestFolder::WriteFile(
      UserIni(),
      "[software\\Morvane\\Veltrand Freeware\\config\\History]\n"
      "3=/m/third.qex\n1=/m/first.qex\nlast=/m/named.qex\n2=\n10=/m/tenth.qex\n");
  EXPECT_EQ(
      (std::vector<std::string>{"/m/first.qex", "/m/third.qex", "/m/tenth.qex", "/m/named.qex"}),
      Loaded()->History());
}

// Points the program folder at the source data folder, so the Config.ini and ScriptList.ini kept
// there are read. Config.ini names match regardless of case, as with any store.
TEST_F(GlobalTest, ShippedConfigIniIsRead) {
  m_Folder.Env().Set("VELTRAND_HOME", VELTRAND_SOURCE_DATA_DIR);
  auto g = Loaded();
  EXPECT_EQ(fs::path(VELTRAND_SOURCE_DATA_DIR), g->Folders().ProgramFolder());
  EXPECT_EQ(50, g->Config().GridCellSize());
  EXPECT_EQ(0, g->Config().MemoryStreamSize());
  EXPECT_FALSE(g->Config().IntellisenseEntityEditDisabled());
  EXPECT_TRUE(g->ConfigIni().ValueExists("system", "Splash"));
  EXPECT_TRUE(g->ConfigIni().ReadBool("System", "Splash", false));
  EXPECT_EQ("VBScript", g->ScriptLanguages().GetName(2));
}

// In Config.ini, damaged booleans (maybe, and a line with no equals sign) keep their false
// default, and the damaged number 7x gives the default 50; good values in the same sections are
// used. ScriptList.ini entries are keyed by number, so 9 names Lua.
TEST_F(GlobalTest, ConfigIniValuesAreReadAndDamagedOnesFallBack) {
  TConfigTestFolder::WriteFile(
      m_Folder.ProgramFolder() / "Config.ini",
      "[SYSTEM]\nMemoryStreamSize=512\n"
      "[Editors]\nIntellisenseEntityEditDisabled=1\nIntellisenseAttributeEditDisabled=maybe\n"
      "IntellisenseAlterKeyEditDisabled=1\nIntellisenseDictTypeEditDisabled\n"
      "[autolayout]\ngridcellsize=7x\n");
  TConfigTestFolder::WriteFile(m_Folder.ProgramFolder() / "ScriptList.ini",
                               "[ScriptList]\n9=Lua\n");
  auto g = Loaded();
  const TConfig& c = g->Config();
  EXPECT_EQ(512, c.MemoryStreamSize());
  EXPECT_TRUE(c.IntellisenseEntityEditDisabled());
  EXPECT_FALSE(c.IntellisenseAttributeEditDisabled());
  EXPECT_TRUE(c.IntellisenseAlterKeyEditDisabled());
  EXPECT_FALSE(c.IntellisenseDictTypeEditDisabled());
  EXPECT_EQ(50, c.GridCellSize());
  EXPECT_EQ("Lua", g->ScriptLanguages().GetName(9));
}

// Damage affects only its own lines. Text before any header is dropped, and the unclosed desktop
// header drops XP=0, so XP keeps its default. The bad Zoom and DisplayGrid keep their defaults
// while GridSizeX=25 beside them is used. The unterminated quoted XmlHeader falls back to
// kDefaultXmlHeader, and the extedit line after it is still read.
TEST_F(GlobalTest, DamagedUserFileKeepsDefaultsForTheDamagedValuesOnly) {
  TConfigTestFolder::WriteFile(UserIni(),
                               "garbage before sections\n"
                               "[software\\Morvane\\Veltrand Freeware\\config\\desktop\n"
                               "XP=0\n"
                               "[software\\Morvane\\Veltrand Freeware\\config\\DefaultValues]\n"
                               "Zoom=huge\nGridSizeX=25\nDisplayGrid=perhaps\nSnapToGrid\n"
                               "[software\\Morvane\\Veltrand Freeware\\config\\directory]\n"
                               "XmlHeader=\"<?xml unterminated\n"
                               "extedit=vi\n"
                               "\x01\x02\x03\xff\n");
  auto g = Loaded();
  const TConfig& c = g->Config();
  EXPECT_TRUE(c.XP());  // under a damaged section header
  EXPECT_EQ(100, c.DisplayDefaults().Zoom);
  EXPECT_EQ(25, c.DisplayDefaults().GridSizeX);
  EXPECT_FALSE(c.DisplayDefaults().DisplayGrid);
  EXPECT_FALSE(c.DisplayDefaults().SnapToGrid);
  EXPECT_EQ(TConfig::kDefaultXmlHeader, c.XmlHeader());
  EXPECT_EQ("vi", c.ExtEdit());
}

// A folder at the user file path means the load reads nothing and the save reports the user
// permission message. Once the folder is removed, a fresh load finds no file and still equals the
// failed load, so the failed load kept the defaults.
TEST_F(GlobalTest, UnreadableUserFileLeavesDefaults) {
  fs::create_directories(UserIni());  // a folder where the file should be
  auto g = Loaded();
  g->Save();
  EXPECT_EQ(std::vector<std::string>{TGlobal::kMsgNoPermissionUser}, m_Ui.Texts());
  fs::remove(UserIni());
  EXPECT_TRUE(g->Config() == Loaded()->Config());
}

// A second Load on the same object starts again from defaults, so after the user file is removed
// dScroll returns to 3 and the history is empty.
TEST_F(GlobalTest, LoadAgainForgetsValuesNoLongerStored) {
  TConfigTestFolder::WriteFile(
      UserIni(),
      "[software\\Morvane\\Veltrand Freeware\\config\\desktop]\ndScroll=9\n"
      "[software\\Morvane\\Veltrand Freeware\\config\\History]\n1=/m/a.qex\n");
  TGlobal g(TAppFolders::FromEnvironment());
  g.Load();
  EXPECT_EQ(9, g.Config().DScroll());
  fs::remove(UserIni());
  g.Load();
  EXPECT_EQ(3, g.Config().DScroll());
  EXPECT_TRUE(g.History().empty());
}

struct TVersionCase {
  const char* Text;
  int Expected;
};

std::ostream& operator<<(std::ostream& os, const TVersionCase& c) {
  return os << '"' << c.Text << '"';
}

class GlobalVersionNumber : public ::testing::TestWithParam<TVersionCase> {};

TEST_P(GlobalVersionNumber, Converts) {
  EXPECT_EQ(GetParam().Expected, TGlobal::VersionNumber(GetParam().Text))
      << "\"" << GetParam().Text << "\"";
}

// VersionNumber packs up to three dot-separated parts as major*1000000 + minor*1000 + patch; for
// example 1.2.3 gives 1002003. The digits are taken as written, so 0.98 gives 98000 and 2.15 gives
// 2015000. Spaces around parts are allowed. An empty, non-digit or signed part, a fourth part, or
// a result beyond the int range, as with 2147.483.648, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalVersionNumber,
    ::testing::Values(TVersionCase{"2.15", 2015000}, TVersionCase{"1.2.3", 1002003},
                      TVersionCase{"3", 3000000}, TVersionCase{"0.98", 98000},
                      TVersionCase{"0.981", 981000}, TVersionCase{"2.15.0", 2015000},
                      TVersionCase{" 1 . 2 ", 1002000}, TVersionCase{"0.0.7", 7},
                      TVersionCase{"2147.483.647", 2147483647}, TVersionCase{"2147.483.648", 0},
                      TVersionCase{"", 0}, TVersionCase{"abc", 0}, TVersionCase{"1.x.3", 0},
                      TVersionCase{"1..3", 0}, TVersionCase{"1.2.", 0}, TVersionCase{"-1.2", 0},
                      TVersionCase{"1.2.3.4", 0}, TVersionCase{"99999999999", 0}));

struct TShortCase {
  const char* Text;
  const char* Expected;
};

std::ostream& operator<<(std::ostream& os, const TShortCase& c) {
  return os << '"' << c.Text << '"';
}

class GlobalShortVersion : public ::testing::TestWithParam<TShortCase> {};

// The second and third dot-separated parts are joined by a dot, with 0 for any missing part, so
// 2.15 gives 15.0 and both 7 and the empty text give 0.0.
TEST_P(GlobalShortVersion, TakesTheSecondAndThirdWords) {
  EXPECT_EQ(GetParam().Expected, TGlobal::ShortVersion(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(Cases, GlobalShortVersion,
                         ::testing::Values(TShortCase{"3.4.5.6", "4.5"}, TShortCase{"0.1.0", "1.0"},
                                           TShortCase{"2.15", "15.0"}, TShortCase{"7", "0.0"},
                                           TShortCase{"", "0.0"}));

// The one-argument constructor uses the build's version text. SetPageSize with a zero width
// restores both default sizes, even though the given height was valid.
TEST_F(GlobalTest, VersionTextAndPageSizeAndFailure) {
  auto g = Loaded();
  EXPECT_EQ("3.4.5.6", g->VersionText());
  EXPECT_EQ("4.5", g->ShortVersion());
  EXPECT_EQ(VELTRAND_VERSION_TEXT, TGlobal(g->Folders()).VersionText());

  g->SetPageSize(827, 1169);
  EXPECT_EQ(827, g->PageWidth());
  EXPECT_EQ(1169, g->PageHeight());
  g->SetPageSize(0, 1169);  // no printer answered
  EXPECT_EQ(750, g->PageWidth());
  EXPECT_EQ(1000, g->PageHeight());

  g->SetFailed(true);
  EXPECT_TRUE(g->Failed());
  EXPECT_EQ("Unable to load definition file /x/Veltrand.QDF",
            TGlobal::DefinitionLoadError("/x/Veltrand.QDF"));
}

}  // namespace

// Model defaults copy the configuration. Besides the script file, only the display font differs
// from a default-constructed TModelDefaults, so it is copied over before the rest is compared. The
// integrity codes are the stored numbers: 2 for the restrict default and 0 for none.
TEST_F(GlobalTest, ModelDefaultsWithNothingStoredAreTheFactoryValues) {
  auto g = Loaded();
  TModelDefaults d = g->ModelDefaults();
  TModelDefaults factory;
  // The script file resolves into the SQL scripts folder; everything else is factory.
  EXPECT_EQ(g->Config().FileScript(), d.ScriptFileName);
  EXPECT_EQ("script.sql", fs::path(d.ScriptFileName).filename().string());
  factory.ScriptFileName = d.ScriptFileName;
  factory.Display.Font = g->Config().DisplayDefaults().Font;
  EXPECT_EQ(factory, d);
  EXPECT_EQ(2, d.ParentUpdateRule);
  EXPECT_EQ(2, d.ParentDeleteRule);
  EXPECT_EQ(0, d.ChildInsertRule);
  EXPECT_EQ(0, d.ChildUpdateRule);
  EXPECT_EQ(1, d.Synchronization);
  EXPECT_EQ("Entity", d.EntityNamePattern);
}

// Values come from three files: display and colours from the user file, name and integrity rules
// from the machine file, and the memory stream size from Config.ini. Names not set keep their
// factory values, so the PK indicator stays true and the independent entity colour stays 0xFFFFFF;
// 65280 is 0xFF00.
TEST_F(GlobalTest, ModelDefaultsFollowTheStoredSettings) {
  TConfigTestFolder::WriteFile(
      UserIni(),
      "[software\\Morvane\\Veltrand Freeware\\config\\DefaultValues]\n"
      "Zoom=75\nDisplayLevel=1\nShadow=1\nAttrSyntaxHighlighting=0\n"
      "DisplayRelationshipNames=0\nDefaultDisplayFkIndicator=0\nGridSizeY=25\n"
      "[software\\Morvane\\Veltrand Freeware\\config\\desktop]\n"
      "defaultcolor=255\nColorDependentEntity=65280\nsynchronAtr=2\n"
      "ColorNonIdentifyingRelation=16711680\n"
      "[software\\Morvane\\Veltrand Freeware\\config\\directory]\n"
      "LockFiles=1\nbackup=0\n"
      "[software\\Morvane\\Veltrand Freeware\\config\\NameRules]\n"
      "EntityNameRule=Table\n");
  TConfigTestFolder::WriteFile(MachineIni(),
                               "[software\\Morvane\\Veltrand Freeware\\config\\namerules]\n"
                               "ruletablename=T_%entname%\nrulepkconstraintname=PK_%entname%\n"
                               "[software\\Morvane\\Veltrand Freeware\\config\\integ]\n"
                               "parent_delete=3\nchild_update=2\n");
  TConfigTestFolder::WriteFile(m_Folder.ProgramFolder() / "Config.ini",
                               "[system]\nMemoryStreamSize=512\n");
  TModelDefaults d = Loaded()->ModelDefaults();
  EXPECT_EQ(75, d.Display.Zoom);
  EXPECT_EQ(1, d.Display.DisplayLevel);
  EXPECT_TRUE(d.Display.Shadow);
  EXPECT_FALSE(d.Display.SyntaxHighlighting);
  EXPECT_FALSE(d.Display.DisplayRelationNames);
  EXPECT_FALSE(d.Display.DisplayFKIndicator);
  EXPECT_TRUE(d.Display.DisplayPKIndicator);
  EXPECT_EQ(25, d.Display.GridSizeY);
  EXPECT_EQ(255u, d.Display.Color);
  EXPECT_EQ(0xFF00u, d.DependentEntityColor);
  EXPECT_EQ(0xFFFFFFu, d.IndependentEntityColor);
  EXPECT_EQ(0xFF0000u, d.NonIdentifyingRelationColor);
  EXPECT_EQ(2, d.Synchronization);
  EXPECT_TRUE(d.LockFiles);
  EXPECT_FALSE(d.Backup);
  EXPECT_EQ("Table", d.EntityNamePattern);
  EXPECT_EQ("T_%entname%", d.RuleTableName);
  EXPECT_EQ("PK_%entname%", d.RulePKConstraintName);
  EXPECT_EQ(3, d.ParentDeleteRule);
  EXPECT_EQ(2, d.ChildUpdateRule);
  EXPECT_EQ(512, d.MemoryStreamSize);
}

// Out-of-range codes are clamped when copied into model defaults: synchronAtr 9 becomes 2, Zoom
// 400 becomes 255 and DisplayLevel -1 becomes 0.
TEST_F(GlobalTest, ModelDefaultsKeepCodesInRange) {
  TConfigTestFolder::WriteFile(UserIni(),
                               "[software\\Morvane\\Veltrand Freeware\\config\\desktop]\n"
                               "synchronAtr=9\n"
                               "[software\\Morvane\\Veltrand Freeware\\config\\DefaultValues]\n"
                               "Zoom=400\nDisplayLevel=-1\n");
  TModelDefaults d = Loaded()->ModelDefaults();
  EXPECT_EQ(2, d.Synchronization);
  EXPECT_EQ(255, d.Display.Zoom);
  EXPECT_EQ(0, d.Display.DisplayLevel);
}

// A model built from these defaults registers itself in OpenModels and removes itself when
// destroyed, as the counts before and after reset show. The new definition supplies the foreign
// key name pattern, and the main submodel, id 0, takes the display defaults.
TEST_F(GlobalTest, ANewModelFromAConfigurationWithNothingStored) {
  auto g = Loaded();
  TModelDef* def = g->Definitions().AddNew();
  def->DefaultForeignKeyName = "fk_%relname%";
  auto model = NewBoundModel(g->ModelDefaults(), g->Definitions(), &g->UserDefinitions(), def->ID,
                             &g->OpenModels());
  ASSERT_EQ(1u, g->OpenModels().size());
  const TSubmodel* main = model->Submodels.FindById(0);
  ASSERT_NE(nullptr, main);
  EXPECT_EQ("Main model", main->Name);
  EXPECT_EQ(1, model->Submodels.Count());
  EXPECT_EQ(100, main->Display.Zoom);
  EXPECT_EQ(3, main->Display.DisplayLevel);
  EXPECT_EQ(10, main->Display.GridSizeX);
  EXPECT_TRUE(main->Display.AlignInColumns);
  EXPECT_FALSE(main->Display.DisplayIndexes);
  EXPECT_TRUE(main->Display.StraightRelationLines);
  EXPECT_EQ(0xFFFFFFu, main->Display.Color);
  EXPECT_EQ(g->Config().DisplayDefaults().Font, main->Display.Font);
  EXPECT_EQ("%entname%", model->RuleTableName);
  EXPECT_EQ("pk_%tablename%", model->RulePKConstraintName);
  EXPECT_EQ("%relname%", model->RuleRelName);
  EXPECT_EQ("fk_%relname%", model->DefaultPhRelName);
  EXPECT_EQ("script.sql", fs::path(model->ScriptFileName).filename().string());
  EXPECT_FALSE(model->LockFiles);
  EXPECT_TRUE(model->BackupFiles);
  // The default name rule Entity gives the first new entity the name Entity1.
  EXPECT_EQ("Entity1", model->Entities.AddNew()->Name);
  model.reset();
  EXPECT_TRUE(g->OpenModels().empty());
}

namespace {

// The folders templates may use besides the model's and the output's: the definition
// files' folders, then the setting's entries in order.
TEST_F(GlobalTest, FileAccessFoldersAreTheDefinitionFoldersAndTheSettingsEntries) {
  // With nothing stored, the list holds the program folder and the default user templates folder.
  auto g = Loaded();
  EXPECT_EQ((std::vector<std::string>{m_Folder.ProgramFolder().string(),
                                      (DataRoot() / "UserTemplates").string()}),
            g->FileAccessFolders());
  TConfigTestFolder::WriteFile(m_Folder.Root() / "defs" / "my.qdf", "");
  // The setting is split on semicolons, with surrounding spaces trimmed and empty entries dropped.
  TConfigTestFolder::WriteFile(UserIni(),
                               "[software\\Morvane\\Veltrand Freeware\\config\\directory]\n"
                               "filedefsalter=/srv/user/my.qut\n"
                               "FileAccessFolders= /srv/templates ;;  ; /home/me/parts\n");
  TConfigTestFolder::WriteFile(MachineIni(),
                               "[software\\Morvane\\Veltrand Freeware\\config\\directory]\n"
                               "filedef=" +
                                   (m_Folder.Root() / "defs" / "my.qdf").string() + "\n");
  // A new object rereads the files written after the first load.
  g = Loaded();
  // The first definition folder now comes from the machine file's filedef, the second from
  // filedefsalter, and the split entries of the setting follow in order.
  EXPECT_EQ((std::vector<std::string>{(m_Folder.Root() / "defs").string(), "/srv/user",
                                      "/srv/templates", "/home/me/parts"}),
            g->FileAccessFolders());
}

}  // namespace
