/*
 * Dialog that generates an SQL script from the model. The options page maps check boxes and
 * Declarative/Trigger lists to generation variables. The entity page marks which entities are
 * generated, and the advanced page edits the model's user variables in place. Generate collects
 * Options() into the TGenerationRun, disables the inputs through SetRunning, runs, and then
 * restores the inputs and reports the outcome. The run calls back into the dialog through Verify
 * and AskFileName, and closing or Exit during a run only asks it to stop.
 */
#include "app/dialogs/GenerationDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "app/config/glob.h"
#include "app/dialogs/FileViewer.h"
#include "app/dialogs/MessagePane.h"
#include "app/frame/QtUserInteraction.h"
#include "core/Entity.h"
#include "core/SubmodItem.h"
#include "core/Submodel.h"
#include "core/UserEditorDefaults.h"
#include "core/model.h"
#include "core/tools.h"
#include "platform/UserInteraction.h"
#include "script/ScriptRuns.h"
#include "script/TemplateScriptRunner.h"

namespace {

// One check box: its caption (with the & mnemonic) and the generation variable it sets.
struct TOptionControl {
  const char* Caption;
  const char* Variable;
};

struct TOptionGroup {
  const char* Title;
  std::vector<TOptionControl> Options;
};

// The option check boxes, grouped as the dialog shows them.
const std::vector<TOptionGroup>& OptionGroups() {
  // Built once on first use. CreateOptionsPage lays the groups out in this order, three per grid
  // row.
  static const std::vector<TOptionGroup> kGroups = {
      {"Tables",
       {{"&Tables", "LTABLEGENER"},
        {"&Drop table", "LDROPTABLEGENER"},
        {"Primary Keys", "LPKGENER"},
        {"Alternate Keys", "LALTERKEYSGENER"},
        {"Others", "LENTITYOTHERS"},
        {"Generate primary key constraint names", "LPKASCONSTRAINT"},
        {"Generate foreign key constraint names", "LFKASCONSTRAINT"}}},
      {"Indexes", {{"&Indexes", "LINDEXGENER"}, {"Drop i&ndex", "LDROPINDEXGENER"}}},
      {"Domains",
       {{"Domains", "LDOMAINGENER"},
        {"Drop domain", "LDROPDOMAINGENER"},
        {"User-defined types as domains", "ATRISDICT"}}},
      {"Integrity and triggers",
       {{"&Referential Integrity", "LREFINTEGGENER"},
        {"Tri&ggers for Ref.Integr.", "LTRIGGERSGENER"},
        {"Drop trigger", "LDROPTRIGGERGENER"},
        {"User-defined Triggers", "LTRIGGERSUSERGENER"},
        {"Drop user-def. trigger", "LDROPTRIGGERSLISTGENER"}}},
      {"Procedures and views",
       {{"Procedures", "LPROCEDURESGENER"},
        {"Drop procedure", "LDROPPROCEDURESGENER"},
        {"Views", "LVIEWSGENER"},
        {"Drop view", "LDROPVIEWSGENER"}}},
      {"Roles and users",
       {{"Roles", "LROLEGENER"},
        {"Roles permissions", "LROLEPERMISSGENER"},
        {"Users permissions", "LUSERPERMISSGENER"},
        {"Users in roles", "LUSERTOROLEGENER"}}},
      {"Script",
       {{"Insertions before script", "LBEFORESCRIPT"},
        {"Insertions after script", "LAFTERSCRIPT"}}},
  };
  return kGroups;
}

// The ten integrity choices: row caption, then the variables of the two columns.
struct TIntegrityRow {
  const char* Caption;
  const char* First;
  const char* Second;
};
// Four parent rules: the first variable is the Update column, the second the Delete column.
constexpr TIntegrityRow kParentRows[] = {
    {"Restrict", "LPARUPDRESTDEKL", "LPARDELRESTDEKL"},
    {"Cascade", "LPARUPDCASCDEKL", "LPARDELCASCDEKL"},
    {"Set NULL", "LPARUPDSETNULLDEKL", "LPARDELSETNULLDEKL"},
    {"Set default", "LPARUPDSETDEFAULTDEKL", "LPARDELSETDEFAULTDEKL"},
};
// The single child rule: the first variable is the Insert column, the second the Update column.
constexpr TIntegrityRow kChildRow = {"Restrict", "LCHILDINSRESTDEKL", "LCHILDUPDRESTDEKL"};

// List order matters: index 0 is Declarative (option true) and index 1 is Trigger (option false).
// ShowOptions and Options both rely on it.
constexpr const char* kDeclarative = "Declarative";
constexpr const char* kTrigger = "Trigger";

// Gives the object names of the option controls, for example "LPKGENER" becomes "lpkgener".
QString Lower(const char* text) {
  return QString::fromLatin1(text).toLower();
}

}  // namespace

TGenerationDialog::TGenerationDialog(TGlobal& global, TModel& model,
                                     std::vector<std::int32_t> selectedEntities, QWidget* parent)
    : QDialog(parent), m_Global(global), m_Model(model), m_Selected(std::move(selectedEntities)) {
  setObjectName(QStringLiteral("generationdialog"));
  setWindowTitle(QString::fromUtf8(kCaption));
  // Every object lacking a variable of a user editor gets it with the editor's default.
  ApplyAllEditorDefaults(m_Model);

  // The pane is created before the run and before the script log hooks, which all write into it.
  m_Pane = new TMessagePane(this);
  m_Run = std::make_unique<TGenerationRun>(m_Model, m_Pane);
  // Script templates run through the scripting host; their "Log" writes into the pane.
  m_Scripts = std::make_unique<TTemplateScriptRunner>(&m_Global.ScriptLanguages());
  m_Scripts->Log.OnWriteText = [this](const std::string& text) { m_Pane->Write(text); };
  m_Scripts->Log.OnWriteLine = [this](const std::string& text) { m_Pane->WriteLn(text); };
  m_Scripts->Log.OnClear = [this] { m_Pane->Clear(); };
  m_Run->Generator().SetScriptRunner(m_Scripts.get());
  // Verify answers true when PreGenerationCheck finds problems, and false when the model checks
  // clean.
  m_Run->Verify = [this](TModel& m, std::vector<std::string>& messages) {
    const bool clean =
        PreGenerationCheck(m, messages,
                           ScriptTemplateSources(&m, &m_Global.UserDefinitions().SystemTemplates,
                                                 &m_Global.Definitions().SystemTemplates),
                           m_Global.Config().DefaultLanguage(), &m_Global.ScriptLanguages(),
                           m_Global.Config().ExpertsOnly());
    return !clean;
  };
  // After a failed save, the error is shown first and then a new name is asked for. A cancelled
  // file dialog answers no name.
  m_Run->AskFileName = [this](const std::string& failed, const std::string& error) {
    ShowErrorMessage(error);
    return ChooseFile(failed);
  };
  // ChooseFile is a replaceable callback, shared by the browse button and the failed-save path.
  ChooseFile = [this](const std::string& current) -> std::optional<std::string> {
    const QString name = QFileDialog::getSaveFileName(
        this, QString::fromUtf8(kSaveCaption), QString::fromStdString(current),
        TQtUserInteraction::DialogFilter(kSaveFilter));
    if (name.isEmpty()) return std::nullopt;
    std::filesystem::path chosen(name.toStdString());
    // A name without an extension gets ".sql", for example "/tmp/create" becomes
    // "/tmp/create.sql". A name such as "out.txt" is kept as typed.
    if (!chosen.has_extension()) chosen += ".sql";
    return chosen.string();
  };

  m_Pages = new QTabWidget(this);
  // The options page scrolls on screens too low for all of it (it needs about 700 pixels
  // of the dialog's 940).
  auto* optionsScroll = new QScrollArea(this);
  optionsScroll->setFrameShape(QFrame::NoFrame);
  optionsScroll->setWidgetResizable(true);
  optionsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QWidget* optionsPage = CreateOptionsPage();
  optionsScroll->setWidget(optionsPage);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, a height of 1080 is assumed.
  const int screenHeight = screen ? screen->availableGeometry().height() : 1080;
  optionsScroll->setMinimumWidth(optionsPage->sizeHint().width());
  // Minimum height is the page's hint, capped at the screen height less 400 and never under 200.
  // For example, a hint of 700 on a 900-pixel screen gives 500, and on a 560-pixel screen gives
  // 200.
  optionsScroll->setMinimumHeight(
      std::max(200, std::min(optionsPage->sizeHint().height(), screenHeight - 400)));
  m_Pages->addTab(optionsScroll, QStringLiteral("&Options"));
  m_Pages->addTab(CreateEntityPage(), QStringLiteral("&Entity list"));
  m_Pages->addTab(CreateAdvancedPage(), QStringLiteral("&Advanced"));

  // The output file.
  auto* fileRow = new QHBoxLayout;
  auto* fileLabel = new QLabel(QStringLiteral("Script &file:"), this);
  m_File = new QLineEdit(this);
  m_File->setObjectName(QStringLiteral("scriptfile"));
  fileLabel->setBuddy(m_File);
  auto* browse = new QToolButton(this);
  browse->setObjectName(QStringLiteral("browse"));
  browse->setText(QStringLiteral("..."));
  connect(browse, &QToolButton::clicked, this, [this] {
    if (std::optional<std::string> name = ChooseFile(m_File->text().toStdString()))
      m_File->setText(QString::fromStdString(*name));
  });
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(m_File, 1);
  fileRow->addWidget(browse);
  // m_Inputs collects every control SetRunning disables during a run.
  m_Inputs.insert(m_Inputs.end(), {m_File, browse});

  m_Elapsed = new QLabel(this);
  m_Elapsed->setObjectName(QStringLiteral("elapsed"));

  auto* buttons = new QHBoxLayout;
  struct TButton {
    const char* Name;
    const char* Caption;
  };
  for (const TButton& b :
       {TButton{"generate", "&Generate"}, TButton{"view", "&View"}, TButton{"stop", "&Stop"},
        TButton{"default", "Default"}, TButton{"help", "&Help"}, TButton{"exit", "&Exit"}}) {
    auto* button = new QPushButton(QString::fromUtf8(b.Caption), this);
    button->setObjectName(QString::fromLatin1(b.Name));
    // With auto-default off, Enter triggers only Generate, the one default button, and not
    // whichever button has focus.
    button->setAutoDefault(false);
    m_Buttons[button->objectName()] = button;
    // The stretch before Exit pushes it to the right end of the row.
    if (std::string(b.Name) == "exit") buttons->addStretch(1);
    buttons->addWidget(button);
  }
  Button("generate")->setDefault(true);
  // Stop is never put into m_Inputs. SetRunning enables it only during a run, so it is the control
  // left usable then.
  Button("stop")->setEnabled(false);
  for (const char* name : {"generate", "view", "default", "help", "exit"})
    m_Inputs.push_back(Button(name));
  connect(Button("generate"), &QPushButton::clicked, this, [this] { Generate(); });
  connect(Button("view"), &QPushButton::clicked, this, &TGenerationDialog::View);
  connect(Button("stop"), &QPushButton::clicked, this, [this] {
    // Stop is a static call and is sent only while a run is going.
    if (m_Running) TGenerationRun::Stop();
  });
  connect(Button("default"), &QPushButton::clicked, this, &TGenerationDialog::StoreDefaults);
  connect(Button("help"), &QPushButton::clicked, this, [this] {
    const auto page = m_Global.Folders().ProgramFolder() / "help" / "index.html";
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
  });
  connect(Button("exit"), &QPushButton::clicked, this, &QDialog::reject);
  // F9 starts a run like Generate, but is ignored while one is already running.
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  connect(f9, &QShortcut::activated, this, [this] {
    if (!m_Running) Generate();
  });

  auto* messages = new QWidget(this);
  auto* messagesLayout = new QVBoxLayout(messages);
  messagesLayout->setContentsMargins(0, 0, 0, 0);
  messagesLayout->addWidget(new QLabel(QStringLiteral("Messages:"), messages));
  messagesLayout->addWidget(m_Pane);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(m_Pages);
  split->addWidget(messages);
  split->setStretchFactor(0, 3);
  // Pages take three parts of the height and the message pane one. Neither can be collapsed to
  // nothing.
  split->setStretchFactor(1, 1);
  split->setChildrenCollapsible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addLayout(fileRow);
  auto* status = new QHBoxLayout;
  status->addWidget(new QLabel(QStringLiteral("Elapsed time:"), this));
  status->addWidget(m_Elapsed, 1);
  layout->addLayout(status);
  layout->addLayout(buttons);

  // The opening state: the model's generation defaults and script file, every entity.
  TGenerationOptions options = GenerationOptionsFromModel(m_Model);
  // A blank file name in the model's defaults falls back to the configuration's script file.
  if (Trim(options.FileName).empty()) options.FileName = m_Global.Config().FileScript();
  ShowOptions(options);
  // Every entity starts checked, whatever the submodel list shows.
  CheckAllEntities(true);
  FillVariables();
  resize(820, 700);
}

TGenerationDialog::~TGenerationDialog() = default;

QPushButton* TGenerationDialog::Button(const QString& name) const {
  auto it = m_Buttons.find(name);
  // Answers null for a name not created in the constructor.
  return it == m_Buttons.end() ? nullptr : it->second;
}

QCheckBox* TGenerationDialog::OptionBox(const std::string& variable) const {
  // Keys are the variable names in upper case, so lookups ignore case, for example "lpkgener"
  // finds the "LPKGENER" box.
  auto it = m_OptionBoxes.find(UpperCase(variable));
  return it == m_OptionBoxes.end() ? nullptr : it->second;
}

QComboBox* TGenerationDialog::IntegrityBox(const std::string& variable) const {
  auto it = m_IntegrityBoxes.find(UpperCase(variable));
  return it == m_IntegrityBoxes.end() ? nullptr : it->second;
}

QWidget* TGenerationDialog::CreateOptionsPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  int index = 0;
  for (const TOptionGroup& group : OptionGroups()) {
    auto* box = new QGroupBox(QString::fromUtf8(group.Title), page);
    auto* column = new QVBoxLayout(box);
    for (const TOptionControl& o : group.Options) {
      auto* check = new QCheckBox(QString::fromUtf8(o.Caption), box);
      check->setObjectName(Lower(o.Variable));
      // An option the database cannot serve stays off.
      check->setEnabled(GenerationOptionEnabled(m_Model, o.Variable));
      // Each variable appears once in the table, so each key maps to exactly one box.
      m_OptionBoxes[o.Variable] = check;
      m_Inputs.push_back(check);
      column->addWidget(check);
    }
    column->addStretch(1);
    // Three groups per row: the seven groups fill rows 0 and 1 and the first cell of row 2.
    grid->addWidget(box, index / 3, index % 3);
    ++index;
  }

  auto* integrity = new QGroupBox(QStringLiteral("Referential integrity"), page);
  auto* rules = new QGridLayout(integrity);
  auto addList = [&](const char* variable, int row, int col) {
    auto* list = new QComboBox(integrity);
    list->setObjectName(Lower(variable));
    list->addItems({QString::fromUtf8(kDeclarative), QString::fromUtf8(kTrigger)});
    // A rule the database cannot serve leaves the list disabled, and Options then writes it as
    // false.
    list->setEnabled(GenerationOptionEnabled(m_Model, variable));
    m_IntegrityBoxes[variable] = list;
    m_Inputs.push_back(list);
    rules->addWidget(list, row, col);
  };
  auto bold = [integrity](const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), integrity);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
  };
  rules->addWidget(bold("Parent"), 0, 0);
  rules->addWidget(new QLabel(QStringLiteral("Update"), integrity), 0, 1);
  rules->addWidget(new QLabel(QStringLiteral("Delete"), integrity), 0, 2);
  int row = 1;
  for (const TIntegrityRow& r : kParentRows) {
    rules->addWidget(new QLabel(QString::fromUtf8(r.Caption), integrity), row, 0);
    addList(r.First, row, 1);
    addList(r.Second, row, 2);
    ++row;
  }
  rules->addWidget(bold("Child"), row, 0);
  rules->addWidget(new QLabel(QStringLiteral("Insert"), integrity), row, 1);
  rules->addWidget(new QLabel(QStringLiteral("Update"), integrity), row, 2);
  ++row;
  rules->addWidget(new QLabel(QString::fromUtf8(kChildRow.Caption), integrity), row, 0);
  addList(kChildRow.First, row, 1);
  addList(kChildRow.Second, row, 2);
  const int groups = static_cast<int>(OptionGroups().size());
  // (7 + 2) / 3 = 3, the row below all groups. The integrity box spans columns 0 and 1, and the
  // Output box takes column 2 of the same row.
  grid->addWidget(integrity, (groups + 2) / 3, 0, 1, 2);

  auto* other = new QGroupBox(QStringLiteral("Output"), page);
  auto* otherLayout = new QVBoxLayout(other);
  m_Case = new QComboBox(other);
  m_Case->setObjectName(QStringLiteral("case"));
  m_Case->addItems({QStringLiteral("Preserve Characters"), QStringLiteral("Upper Characters"),
                    QStringLiteral("Lower Characters")});
  m_CheckScript = new QCheckBox(QStringLiteral("Check Script"), other);
  m_CheckScript->setObjectName(QStringLiteral("checkscript"));
  otherLayout->addWidget(new QLabel(QStringLiteral("Letter case:"), other));
  otherLayout->addWidget(m_Case);
  otherLayout->addWidget(m_CheckScript);
  otherLayout->addStretch(1);
  m_Inputs.insert(m_Inputs.end(), {m_Case, m_CheckScript});
  grid->addWidget(other, (groups + 2) / 3, 2);
  return page;
}

QWidget* TGenerationDialog::CreateEntityPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  m_Submodels = new QComboBox(page);
  m_Submodels->setObjectName(QStringLiteral("submodels"));
  for (const TSubmodel* s : m_Model.Submodels)
    m_Submodels->addItem(QString::fromStdString(s->Name), s->ID);
  // Preselects the model's current submodel. When it is not found, findData gives -1, and the
  // first item is chosen instead.
  m_Submodels->setCurrentIndex(std::max(0, m_Submodels->findData(m_Model.IdSubmod)));
  // Only a choice made by the user re-marks the entities, so setCurrentIndex above changes no
  // check marks.
  connect(m_Submodels, &QComboBox::activated, this,
          [this](int index) { CheckSubmodelEntities(m_Submodels->itemData(index).toInt()); });
  auto* submodelLabel = new QLabel(QStringLiteral("Submodel:"), page);
  submodelLabel->setBuddy(m_Submodels);
  m_OnlySelected = new QCheckBox(QStringLiteral("Only selected entities"), page);
  m_OnlySelected->setObjectName(QStringLiteral("onlyselected"));
  connect(m_OnlySelected, &QCheckBox::toggled, this, [this](bool on) {
    // Turning the box on marks only the entities selected when the dialog opened, and turning it
    // off marks them all again.
    if (on)
      CheckSelectedEntities();
    else
      CheckAllEntities(true);
  });
  top->addWidget(submodelLabel);
  top->addWidget(m_Submodels, 1);
  top->addWidget(m_OnlySelected);
  layout->addLayout(top);

  m_Entities = new QListWidget(page);
  m_Entities->setObjectName(QStringLiteral("entities"));
  m_Entities->setSelectionMode(QAbstractItemView::ExtendedSelection);
  std::vector<const TEntity*> sorted;
  for (const TEntity* e : m_Model.Entities) sorted.push_back(e);
  // Sorting is by name through CompareText, and the stable sort keeps equal names in model order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const TEntity* a, const TEntity* b) {
    return CompareText(a->Name, b->Name) < 0;
  });
  for (const TEntity* e : sorted) {
    auto* item = new QListWidgetItem(QString::fromStdString(e->Name), m_Entities);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setData(Qt::UserRole, e->ID);
    item->setCheckState(Qt::Checked);
  }
  m_Entities->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_Entities, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    const std::vector<QString>& captions = EntityMenuCaptions();
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
      // The separator splits the three highlighted-row commands from the three all-row commands,
      // matching the index / 3 split in EntityMenuCommand.
      if (i == 3) menu.addSeparator();
      menu.addAction(captions[static_cast<std::size_t>(i)], this,
                     [this, i] { EntityMenuCommand(i); });
    }
    menu.exec(m_Entities->viewport()->mapToGlobal(at));
  });
  layout->addWidget(m_Entities, 1);
  m_Inputs.insert(m_Inputs.end(), {m_Submodels, m_OnlySelected, m_Entities});
  return page;
}

QWidget* TGenerationDialog::CreateAdvancedPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("User variables of the model:"), page));
  m_Variables = new QTableWidget(0, 2, page);
  m_Variables->setObjectName(QStringLiteral("variables"));
  m_Variables->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
  m_Variables->horizontalHeader()->setStretchLastSection(true);
  m_Variables->verticalHeader()->hide();
  connect(m_Variables, &QTableWidget::cellChanged, this, [this] {
    // Edits by the user are stored at once. Fills and row insertions set m_FillingVariables, so
    // they do not trigger a store.
    if (!m_FillingVariables) StoreVariables();
  });
  layout->addWidget(m_Variables, 1);
  auto* row = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("&Add"), page);
  add->setObjectName(QStringLiteral("addvariable"));
  add->setAutoDefault(false);
  auto* remove = new QPushButton(QStringLiteral("De&lete"), page);
  remove->setObjectName(QStringLiteral("deletevariable"));
  remove->setAutoDefault(false);
  connect(add, &QPushButton::clicked, this, [this] {
    // The empty cells are added under the guard. Only the name the user then types triggers a
    // store, and a row left without a name is never stored.
    m_FillingVariables = true;
    const int r = m_Variables->rowCount();
    m_Variables->insertRow(r);
    m_Variables->setItem(r, 0, new QTableWidgetItem);
    m_Variables->setItem(r, 1, new QTableWidgetItem);
    m_FillingVariables = false;
    m_Variables->setCurrentCell(r, 0);
    m_Variables->editItem(m_Variables->item(r, 0));
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    const int r = m_Variables->currentRow();
    if (r < 0) return;
    // Removing a row stores the remaining rows at once, so the model loses the variable
    // immediately.
    m_Variables->removeRow(r);
    StoreVariables();
  });
  row->addWidget(add);
  row->addWidget(remove);
  row->addStretch(1);
  layout->addLayout(row);
  m_Inputs.insert(m_Inputs.end(), {m_Variables, add, remove});
  return page;
}

void TGenerationDialog::FillVariables() {
  m_FillingVariables = true;
  m_Variables->setRowCount(0);
  for (const std::string& line : m_Model.UserVariables.StoredLines()) {
    // Each line splits at its first space, for example "PREFIX tbl_ x" gives name "PREFIX" and
    // value "tbl_ x". A line without a space is all name, with an empty value.
    const std::size_t space = line.find(' ');
    const int r = m_Variables->rowCount();
    m_Variables->insertRow(r);
    m_Variables->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(line.substr(0, space))));
    m_Variables->setItem(r, 1,
                         new QTableWidgetItem(QString::fromStdString(
                             space == std::string::npos ? std::string() : line.substr(space + 1))));
  }
  m_FillingVariables = false;
}

void TGenerationDialog::StoreVariables() {
  // The stored form is one "name value" line per variable; rows without a name are left
  // out until one is typed.
  TListVars variables;
  for (int r = 0; r < m_Variables->rowCount(); ++r) {
    const QTableWidgetItem* name = m_Variables->item(r, 0);
    const QTableWidgetItem* value = m_Variables->item(r, 1);
    const std::string n = name ? Trim(name->text().toStdString()) : std::string();
    if (n.empty()) continue;
    // Only the name is trimmed. The value is stored exactly as typed, after a single separating
    // space.
    variables.Lines.push_back(n + " " + (value ? value->text().toStdString() : std::string()));
  }
  // Saving an unchanged list leaves the model's modified flag alone.
  if (variables.Lines == m_Model.UserVariables.StoredLines()) return;
  m_Model.UserVariables = variables;
  m_Model.SetModified(true);
}

void TGenerationDialog::ShowOptions(const TGenerationOptions& options) {
  for (const auto& [variable, box] : m_OptionBoxes)
    box->setChecked(box->isEnabled() && GenerationOption(options, variable).value_or(false));
  for (const auto& [variable, list] : m_IntegrityBoxes) {
    const bool declared = list->isEnabled() && GenerationOption(options, variable).value_or(false);
    list->setCurrentIndex(declared ? 0 : 1);
  }
  // The case enum's value is taken as the list index, and Options clamps the index back into 0..2.
  m_Case->setCurrentIndex(static_cast<int>(options.Case));
  m_CheckScript->setChecked(options.CheckScript);
  m_File->setText(QString::fromStdString(options.FileName));
}

TGenerationOptions TGenerationDialog::Options() const {
  TGenerationOptions o;
  for (const auto& [variable, box] : m_OptionBoxes)
    SetGenerationOption(o, variable, box->isEnabled() && box->isChecked());
  for (const auto& [variable, list] : m_IntegrityBoxes)
    SetGenerationOption(o, variable, list->isEnabled() && list->currentIndex() == 0);
  o.Case = static_cast<TCaseConversion>(std::clamp(m_Case->currentIndex(), 0, 2));
  o.CheckScript = m_CheckScript->isChecked();
  o.FileName = Trim(m_File->text().toStdString());
  // Only checked rows are generated; the highlighted selection plays no part here.
  for (int i = 0; i < m_Entities->count(); ++i) {
    const QListWidgetItem* item = m_Entities->item(i);
    if (item->checkState() == Qt::Checked)
      o.CheckedEntities.insert(item->data(Qt::UserRole).toInt());
  }
  // The allowed file folders come from the global settings on every call, not from the controls.
  o.FileAccessFolders = m_Global.FileAccessFolders();
  return o;
}

void TGenerationDialog::CheckAllEntities(bool on) {
  for (int i = 0; i < m_Entities->count(); ++i)
    m_Entities->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TGenerationDialog::CheckSubmodelEntities(std::int32_t submodelId) {
  std::unordered_set<std::int32_t> shown;
  for (const Tsubmod_item* item : m_Model.SubmodItems)
    if (item->SubmodelId == submodelId && item->ObjectType == otEntity)
      shown.insert(item->ObjectId);
  for (int i = 0; i < m_Entities->count(); ++i) {
    QListWidgetItem* item = m_Entities->item(i);
    // An entity is checked exactly when the submodel holds an entity item with its ID. All other
    // entities are unchecked.
    item->setCheckState(shown.count(item->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                      : Qt::Unchecked);
  }
}

void TGenerationDialog::CheckSelectedEntities() {
  // m_Selected is the ID list given at construction. IDs not in the list leave their entities
  // unchecked.
  const std::unordered_set<std::int32_t> selected(m_Selected.begin(), m_Selected.end());
  for (int i = 0; i < m_Entities->count(); ++i) {
    QListWidgetItem* item = m_Entities->item(i);
    item->setCheckState(selected.count(item->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                         : Qt::Unchecked);
  }
}

const std::vector<QString>& TGenerationDialog::EntityMenuCaptions() {
  static const std::vector<QString> kCaptions = {
      QStringLiteral("Select checked tables"),
      QStringLiteral("Invert selection for checked tables"),
      QStringLiteral("Delete selection for checked tables"),
      QStringLiteral("Select all tables"),
      QStringLiteral("Invert selection for all tables"),
      QStringLiteral("Delete selection for all tables")};
  return kCaptions;
}

void TGenerationDialog::EntityMenuCommand(int index) {
  // The first three act on the highlighted rows, the others on every row; each sets,
  // inverts or clears the mark that chooses the entity for generation.
  const bool highlightedOnly = index < 3;
  // For action, 0 sets, 1 inverts and 2 clears. For example, index 4 inverts every row, and index
  // 2 clears only the highlighted ones.
  const int action = index % 3;
  for (int i = 0; i < m_Entities->count(); ++i) {
    QListWidgetItem* item = m_Entities->item(i);
    if (highlightedOnly && !item->isSelected()) continue;
    const bool on = action == 0 ? true : action == 1 ? item->checkState() != Qt::Checked : false;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

void TGenerationDialog::SetRunning(bool running) {
  m_Running = running;
  // Turning everything back on would also enable options the database cannot serve, hence the
  // second pass.
  for (QWidget* w : m_Inputs) w->setEnabled(!running);
  if (!running) {
    // The options the database cannot serve stay disabled.
    for (const auto& [variable, box] : m_OptionBoxes)
      box->setEnabled(GenerationOptionEnabled(m_Model, variable));
    for (const auto& [variable, list] : m_IntegrityBoxes)
      list->setEnabled(GenerationOptionEnabled(m_Model, variable));
  }
  Button("stop")->setEnabled(running);
}

std::optional<TGenerationOutcome> TGenerationDialog::Generate() {
  // Guards against re-entry when a run is already active.
  if (m_Running) return std::nullopt;
  m_Run->Options = Options();
  SetRunning(true);
  std::optional<TGenerationOutcome> outcome;
  TGenerationResult result;
  try {
    // An exception is written to the pane and shown. The outcome then stays empty, and the
    // function returns none after the inputs are restored.
    result = m_Run->Run();
    outcome = result.Outcome;
  } catch (const std::exception& e) {
    m_Pane->WriteLn(e.what());
    ShowErrorMessage(e.what());
  }
  SetRunning(false);
  // A name chosen after a failed save replaces the field's text.
  m_File->setText(QString::fromStdString(m_Run->Options.FileName));
  if (!outcome) return outcome;
  switch (*outcome) {
    case TGenerationOutcome::Saved:
      // Only a saved run records its file for View and shows the elapsed time. A failed run shows
      // its error, and the other outcomes stay silent.
      m_WrittenFile = result.FileName;
      m_Elapsed->setText(QString::fromStdString(result.ElapsedText));
      break;
    case TGenerationOutcome::Failed:
      ShowErrorMessage(result.ErrorMessage);
      break;
    case TGenerationOutcome::Declined:
    case TGenerationOutcome::Stopped:
    case TGenerationOutcome::NotSaved:
      break;
  }
  return outcome;
}

void TGenerationDialog::StoreDefaults() {
  StoreGenerationDefaults(Options(), m_Model);
}

void TGenerationDialog::View() {
  // The file of the last run, else the file the field names (relative: beside the model).
  std::string file = m_WrittenFile;
  if (file.empty()) {
    file = Trim(m_File->text().toStdString());
    // A relative name is joined to the model file's folder, for example model "/work/db.mdl" and
    // field "out.sql" give "/work/out.sql". An empty name, or a model without a file name, is
    // passed on unchanged, and ViewFile reports a missing file.
    if (!file.empty() && std::filesystem::path(file).is_relative() && !m_Model.FileName.empty())
      file = (std::filesystem::absolute(m_Model.FileName).parent_path() / file).string();
  }
  ViewFile(m_Global.Config(), file, this);
}

void TGenerationDialog::closeEvent(QCloseEvent* event) {
  // A run in progress is asked to stop; the dialog stays until it has.
  if (m_Running) {
    TGenerationRun::Stop();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TGenerationDialog::reject() {
  // Exit or Escape during a run only requests the stop; the dialog stays open.
  if (m_Running) {
    TGenerationRun::Stop();
    return;
  }
  QDialog::reject();
}
