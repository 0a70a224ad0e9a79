/*
 * Builds the two conversion dialogs. The main one lists every shown database definition except the
 * model's own, offers one check box per entry of kParts, and runs the conversion engine on the
 * chosen target. The setup one wraps a TConversionPage for a single source and target pair. kParts
 * ties each check box's object name to a bool member of TTransferOptions, so Options() reads the
 * boxes back through pointers to members with no per-option code. Convert() and Setup() both read
 * the chosen ID from the list item's Qt::UserRole data, and both refuse 0 or the model's own
 * database before doing any work.
 */
#include "app/dialogs/ConversionDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/config/glob.h"
#include "app/dialogs/MessagePane.h"
#include "app/options/ConversionPage.h"
#include "core/model.h"
#include "dbdef/DefinitionFiles.h"
#include "dbdef/ListSady.h"
#include "dbdef/ModelDef.h"
#include "platform/UserInteraction.h"

namespace {

// One optional part of the conversion: the object name of its check box, the caption shown, and
// the TTransferOptions flag it sets through a pointer to member.
struct TPart {
  const char* Name;
  const char* Caption;
  bool TTransferOptions::*Member;
};
// The check boxes appear in this order, and both the constructor and Options() walk this table, so
// a new entry here is enough to add an option.
constexpr TPart kParts[] = {
    {"triggers", "Triggers", &TTransferOptions::Triggers},
    {"indexes", "Indexes", &TTransferOptions::Indexes},
    {"integrity", "Referential Integrity", &TTransferOptions::ReferentialIntegrity},
    {"entitystorage", "Entities Storage", &TTransferOptions::EntitiesStorage},
    {"indexstorage", "Indexes Storage", &TTransferOptions::IndexesStorage},
    {"procedures", "Stored Procedures", &TTransferOptions::StoredProcedures},
    {"usertriggers", "User-Defined Triggers", &TTransferOptions::UserDefinedTriggers},
    {"views", "Views", &TTransferOptions::Views},
    {"report", "Display &Report", &TTransferOptions::DisplayReport},
};

// Path of the user definition file that Confirm writes, resolved from the configured alternative
// definitions setting against the data root folder.
std::string UserDefinitionFile(TGlobal& global) {
  return ResolveUserDefinitionFile(global.Config().FileDefsAlter(),
                                   global.Folders().DataRoot().string());
}

}  // namespace

// --- Setup

TConversionSetupDialog::TConversionSetupDialog(TGlobal& global, std::int32_t idFrom,
                                               std::int32_t idTo, QWidget* parent)
    : QDialog(parent), m_Global(global) {
  setObjectName(QStringLiteral("conversionsetup"));
  setWindowTitle(QString::fromUtf8(kCaption));
  // The page edits the global definition sets directly; ShowPair selects the source and target
  // maps it shows.
  m_Page = new TConversionPage(global.Definitions(), global.UserDefinitions(), this);
  m_Page->ShowPair(idFrom, idTo);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
  // OK closes the dialog only when Confirm succeeds, so a failed write keeps it open with the
  // edits still in place.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Confirm()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_Page, 1);
  layout->addWidget(buttons);
  resize(640, 480);
}

// Any std::exception from storing the maps or writing the file is shown and turned into false, so
// the dialog does not close.
bool TConversionSetupDialog::Confirm() {
  try {
    m_Page->Confirm(m_Global.UserDefinitions(), UserDefinitionFile(m_Global));
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
    return false;
  }
  return true;
}

// --- Conversion

TConversionDialog::TConversionDialog(TGlobal& global, TModel& model, QWidget* parent)
    : QDialog(parent), m_Global(global), m_Model(model) {
  setObjectName(QStringLiteral("conversiondialog"));
  setWindowTitle(QString::fromUtf8(kCaption));
  m_Databases = new QListWidget(this);
  m_Databases->setObjectName(QStringLiteral("databases"));
  // Only definitions that the user definitions allow to be shown are offered, and the model's own
  // database is skipped so it is not listed as a target. Each item keeps the definition ID in
  // Qt::UserRole, which ChosenDatabase and ChooseDatabase read back.
  for (const TModelDef* def : global.Definitions().ShownDefinitions(global.UserDefinitions())) {
    if (def->ID == model.DatabaseId) continue;
    auto* item = new QListWidgetItem(QString::fromStdString(def->Name), m_Databases);
    item->setData(Qt::UserRole, def->ID);
  }
  // Pre-selects the first target so Convert works without a click; with no targets nothing is
  // selected and the Convert and Setup buttons below are disabled.
  if (m_Databases->count() > 0) m_Databases->setCurrentRow(0);

  auto* parts = new QGroupBox(QStringLiteral("Convert"), this);
  auto* partsLayout = new QVBoxLayout(parts);
  // A default-constructed TTransferOptions supplies the initial state of each box except the
  // report.
  const TTransferOptions defaults;
  for (const TPart& p : kParts) {
    auto* box = new QCheckBox(QString::fromUtf8(p.Caption), parts);
    box->setObjectName(QString::fromLatin1(p.Name));
    // Every part is kept; the report is shown on request.
    box->setChecked(std::string(p.Name) == "report" ? true : defaults.*p.Member);
    // Boxes are kept by object name so OptionBox and Options can find them again.
    m_Options[box->objectName()] = box;
    partsLayout->addWidget(box);
  }
  partsLayout->addStretch(1);

  auto* databases = new QVBoxLayout;
  const TModelDef* own = nullptr;
  // The source name is searched in all definitions, not only the shown ones; when no ID matches,
  // the label ends after "From: ".
  for (const TModelDef* def : global.Definitions())
    if (def->ID == model.DatabaseId) own = def;
  databases->addWidget(new QLabel(
      QStringLiteral("From: %1").arg(own ? QString::fromStdString(own->Name) : QString()), this));
  auto* toLabel = new QLabel(QStringLiteral("&To database:"), this);
  toLabel->setBuddy(m_Databases);
  databases->addWidget(toLabel);
  databases->addWidget(m_Databases, 1);

  auto* top = new QHBoxLayout;
  top->addLayout(databases, 1);
  top->addWidget(parts);

  m_Report = new TMessagePane(this);
  m_Report->setObjectName(QStringLiteral("report"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // Buttons are built from name and caption pairs and kept by object name; auto-default is off so
  // Enter triggers only the button made default below.
  for (const auto& [name, caption] : {std::pair{"convert", "Con&vert"},
                                      std::pair{"setup", "&Setup"}, std::pair{"close", "&Close"}}) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    m_Buttons[b->objectName()] = b;
    buttons->addWidget(b);
  }
  Button("convert")->setDefault(true);
  // With no target database, both Convert and Setup start disabled.
  Button("convert")->setEnabled(m_Databases->count() > 0);
  Button("setup")->setEnabled(m_Databases->count() > 0);
  connect(Button("convert"), &QPushButton::clicked, this, [this] { Convert(); });
  connect(Button("setup"), &QPushButton::clicked, this, &TConversionDialog::Setup);
  connect(Button("close"), &QPushButton::clicked, this, &QDialog::reject);
  // Double-clicking a target runs the conversion at once.
  connect(m_Databases, &QListWidget::itemDoubleClicked, this, [this] { Convert(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(new QLabel(QStringLiteral("Conversion report:"), this));
  layout->addWidget(m_Report, 1);
  layout->addLayout(buttons);
  resize(620, 520);
}

TConversionDialog::~TConversionDialog() = default;

// Looks up a box by object name; an unknown name gives null without adding a map entry.
QCheckBox* TConversionDialog::OptionBox(const QString& name) const {
  auto it = m_Options.find(name);
  return it == m_Options.end() ? nullptr : it->second;
}

QPushButton* TConversionDialog::Button(const QString& name) const {
  auto it = m_Buttons.find(name);
  return it == m_Buttons.end() ? nullptr : it->second;
}

// Starts from the defaults and overwrites each flag listed in kParts with the check state of its
// box.
TTransferOptions TConversionDialog::Options() const {
  TTransferOptions options;
  for (const TPart& p : kParts)
    options.*p.Member = OptionBox(QString::fromLatin1(p.Name))->isChecked();
  return options;
}

std::int32_t TConversionDialog::ChosenDatabase() const {
  const QListWidgetItem* item = m_Databases->currentItem();
  // 0 means no current item; Convert and Setup treat 0 as nothing to do.
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Linear search over the IDs stored in the items; the first match becomes current.
bool TConversionDialog::ChooseDatabase(std::int32_t id) {
  for (int i = 0; i < m_Databases->count(); ++i) {
    if (m_Databases->item(i)->data(Qt::UserRole).toInt() == id) {
      m_Databases->setCurrentRow(i);
      return true;
    }
  }
  return false;
}

bool TConversionDialog::Convert() {
  const std::int32_t target = ChosenDatabase();
  if (target == 0) return false;
  // Converting to the model's own database is refused with an error message.
  if (target == m_Model.DatabaseId) {
    UserInteraction().ShowMessage(TMessageKind::Error, kMsgSamePlatform, mbCancel);
    return false;
  }
  // The report pane is cleared before the run, so after a failed conversion it stays empty.
  m_Report->Clear();
  TStrings report;
  std::unique_ptr<TModel> copy;
  try {
    // TransferModel builds a new model from the source, the definitions, the chosen target and the
    // options, and writes its report lines into report. If it throws, the message is shown and
    // nothing is passed on.
    copy = TransferModel(m_Model, m_Global.Definitions(), m_Global.UserDefinitions(), target,
                         Options(), &m_Global.OpenModels(), &report);
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
    return false;
  }
  for (const std::string& line : report) m_Report->WriteLn(line);
  // Ownership of the copy moves to the handler; with no handler set, the unique_ptr destroys the
  // copy when the function returns.
  if (OnConverted) OnConverted(std::move(copy));
  return true;
}

void TConversionDialog::Setup() {
  const std::int32_t target = ChosenDatabase();
  if (target == 0) return;
  if (target == m_Model.DatabaseId) {
    UserInteraction().ShowMessage(TMessageKind::Error, kMsgSamePlatform, mbCancel);
    return;
  }
  TConversionSetupDialog dialog(m_Global, m_Model.DatabaseId, target, this);
  // The pointer is set only while the modal exec runs and is cleared before the stack dialog is
  // destroyed, so SetupDialog() never returns a dead object.
  m_SetupDialog = &dialog;
  dialog.exec();
  m_SetupDialog = nullptr;
}
