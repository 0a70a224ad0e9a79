/*
 * Exports the diagram into BMP, JPG or PNG files through a TExportGraph that writes with a
 * TQtPictureWriter. A settings tab holds the image type, options, size and destination, and one
 * tab per type holds its pixel format, with greyscale and quality on the JPG tab. Changes pass
 * through UpdateDependencies, which applies the enabling rules, and UpdateSize, which calls
 * Configure to copy every control into the exporter and shows the computed output size. Export
 * writes one file or one file per page and records the paths; settings are loaded at construction
 * and saved after each export and when the dialog closes, with m_Updating muting the handlers
 * while controls are set programmatically.
 */
#include "app/printing/ExportImageDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/config/SettingsStore.h"
#include "diagram/ExportGraph.h"
#include "diagram/graph_lib.h"
#include "diagram/qt/QtPictureWriter.h"
#include "platform/UserInteraction.h"

namespace fs = std::filesystem;

namespace {

// Indexed by the image type id: 0 BMP, 1 JPG, 2 PNG, the order in which the radio buttons are
// given ids.
const char* const kExtensions[] = {".bmp", ".jpg", ".png"};

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// A line of a label and a line edit with a browse button.
QWidget* BrowseRow(QWidget* parent, QLineEdit* edit, QPushButton* browse) {
  auto* row = new QWidget(parent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(edit, 1);
  h->addWidget(browse);
  return row;
}

}  // namespace

TExportImageDialog::TExportImageDialog(tgraphcontext& view, const std::string& exportFolder,
                                       fs::path settingsFile, QWidget* parent)
    : QDialog(parent),
      m_View(view),
      m_SettingsFile(std::move(settingsFile)),
      m_Writer(std::make_unique<TQtPictureWriter>()),
      m_Exporter(std::make_unique<TExportGraph>(view, *m_Writer)) {
  setWindowTitle(QStringLiteral("Export into graphic files"));
  setObjectName(QStringLiteral("GrExport"));
  m_Tabs = new QTabWidget(this);
  m_Tabs->addTab(CreateSettingsPage(), QStringLiteral("Settings"));
  // Item data are codes counted from firstCode: BMP lists codes 0 to 5 and defaults to code 2, "8
  // bits"; JPG starts at 1, so its default code 3 is "16 bits". The JPG page also creates
  // m_Greyscale and m_Quality, which Configure and SaveSettings read.
  m_Tabs->addTab(CreateFormatPage({"1 bit", "4 bits", "8 bits", "16 bits", "24 bits", "32 bits"}, 0,
                                  2, m_BmpFormat, false),
                 QStringLiteral("BMP"));
  m_Tabs->addTab(CreateFormatPage({"4 bits", "8 bits", "16 bits", "24 bits", "32 bits"}, 1, 3,
                                  m_JpegFormat, true),
                 QStringLiteral("JPG"));
  m_Tabs->addTab(CreateFormatPage({"1 bit", "4 bits", "8 bits", "16 bits", "24 bits", "32 bits"}, 0,
                                  3, m_PngFormat, false),
                 QStringLiteral("PNG"));

  m_Export = new QPushButton(QStringLiteral("&Export"), this);
  m_Export->setObjectName(QStringLiteral("export"));
  m_Export->setDefault(true);
  m_Close = new QPushButton(QStringLiteral("Close"), this);
  m_Close->setObjectName(QStringLiteral("close"));
  connect(m_Export, &QPushButton::clicked, this, [this] { Export(); });
  connect(m_Close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_Export);
  buttons->addWidget(m_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_Tabs);
  layout->addLayout(buttons);
  // Room for a full path in the destinations.
  setMinimumWidth(620);

  // These are the defaults that LoadSettings passes back when the stored file lacks Folder or
  // File; afterwards the filter index follows the checked type and UpdateDependencies applies the
  // enabling rules and fills the output size.
  m_Folder->setText(Q(exportFolder));
  m_File->setText(Q((fs::path(exportFolder) / "export.bmp").string()));
  LoadSettings();
  m_FilterIndex = m_Type->checkedId();
  UpdateDependencies();
}

TExportImageDialog::~TExportImageDialog() = default;

QWidget* TExportImageDialog::CreateSettingsPage() {
  auto* page = new QWidget(m_Tabs);

  auto* typeBox = new QGroupBox(QStringLiteral(" Image type"), page);
  auto* typeLayout = new QVBoxLayout(typeBox);
  m_Type = new QButtonGroup(this);
  int id = 0;
  for (const char* caption : {"BMP", "JPG", "PNG"}) {
    auto* radio = new QRadioButton(QString::fromUtf8(caption), typeBox);
    radio->setObjectName(QString::fromUtf8(caption));
    m_Type->addButton(radio, id++);
    typeLayout->addWidget(radio);
  }
  typeLayout->addStretch();
  // BMP is checked before the handler is connected, because ImageTypeChanged reads m_Pages, which
  // is created only further down.
  m_Type->button(itBmp)->setChecked(true);
  connect(m_Type, &QButtonGroup::idToggled, this, [this](int type, bool on) {
    if (on) ImageTypeChanged(type);
  });

  auto check = [page](const char* caption, const char* name, bool on) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), page);
    box->setObjectName(QString::fromUtf8(name));
    box->setChecked(on);
    return box;
  };
  m_Color = check("&Color", "color", true);
  m_Pages = check("&Pages", "pages", false);
  m_Uniform = check("&Uniform", "uniform", true);
  m_ScaleInPercentage = check("&Scale in Percentage", "scale in percentage", true);
  auto* checks = new QVBoxLayout;
  for (QCheckBox* box : {m_Color, m_Pages, m_Uniform, m_ScaleInPercentage}) checks->addWidget(box);
  checks->addStretch();

  auto spin = [page](const char* name, int min, int max, int value, const char* suffix) {
    auto* s = new QSpinBox(page);
    s->setObjectName(QString::fromUtf8(name));
    s->setRange(min, max);
    s->setValue(value);
    s->setSuffix(QString::fromUtf8(suffix));
    return s;
  };
  m_Height = spin("height", 10, 2000, 500, "");
  m_Width = spin("width", 100, 2000, 500, "");
  m_Scale = spin("scale", 10, 200, 100, " %");
  auto output = [page](const char* name) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromUtf8(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
  };
  // Read-only fields showing the exporter's computed size; OutputWidth and OutputHeight read their
  // text back.
  m_OutHeight = output("output height");
  m_OutWidth = output("output width");
  auto* sizeBox = new QGroupBox(QStringLiteral(" Size"), page);
  auto* size = new QFormLayout(sizeBox);
  size->addRow(QStringLiteral("Height"), m_Height);
  size->addRow(QStringLiteral("Width"), m_Width);
  size->addRow(QStringLiteral("Scale"), m_Scale);
  size->addRow(QStringLiteral("Output height"), m_OutHeight);
  size->addRow(QStringLiteral("Output width"), m_OutWidth);

  m_Folder = new QLineEdit(page);
  m_Folder->setObjectName(QStringLiteral("folder"));
  m_FolderBrowse = new QPushButton(QStringLiteral("..."), page);
  m_File = new QLineEdit(page);
  m_File->setObjectName(QStringLiteral("file"));
  m_FileBrowse = new QPushButton(QStringLiteral("..."), page);
  connect(m_FolderBrowse, &QPushButton::clicked, this, [this] {
    const QString dir = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Destination folder"), m_Folder->text());
    if (!dir.isEmpty()) m_Folder->setText(dir);
  });
  connect(m_FileBrowse, &QPushButton::clicked, this, [this] {
    QFileDialog dialog(this, QStringLiteral("Destination file"), m_File->text(),
                       QString::fromUtf8(kFileFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(DefaultSuffix());
    // m_FilterIndex picks the name filter for the current type; nameFilters().value gives an empty
    // string for an index out of range, leaving the dialog's default filter.
    dialog.selectNameFilter(dialog.nameFilters().value(m_FilterIndex));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      m_File->setText(dialog.selectedFiles().front());
  });

  auto* top = new QHBoxLayout;
  top->addWidget(typeBox);
  top->addLayout(checks);
  top->addWidget(sizeBox, 1);
  auto* destinations = new QFormLayout;
  destinations->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  destinations->addRow(QStringLiteral("Destination folder"),
                       BrowseRow(page, m_Folder, m_FolderBrowse));
  destinations->addRow(QStringLiteral("Destination file"), BrowseRow(page, m_File, m_FileBrowse));
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addLayout(destinations);
  layout->addStretch();

  // Connected only after every control exists and has its initial value, so the setChecked and
  // setValue calls above trigger no update.
  for (QCheckBox* box : {m_Color, m_Pages, m_Uniform, m_ScaleInPercentage})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateDependencies(); });
  for (QSpinBox* s : {m_Height, m_Width, m_Scale})
    connect(s, &QSpinBox::valueChanged, this, [this] { UpdateSize(); });
  return page;
}

QWidget* TExportImageDialog::CreateFormatPage(const QStringList& formats, int firstCode,
                                              int defaultCode, QComboBox*& list, bool jpeg) {
  auto* page = new QWidget(m_Tabs);
  auto* form = new QFormLayout(page);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  list = new QComboBox(page);
  list->setObjectName(QStringLiteral("pixel format"));
  for (int i = 0; i < formats.size(); ++i) list->addItem(formats[i], firstCode + i);
  // findData finds the item whose code is the default, not the item at that index.
  list->setCurrentIndex(list->findData(defaultCode));
  form->addRow(QStringLiteral("Pixel format"), list);
  if (jpeg) {
    m_Greyscale = new QCheckBox(QStringLiteral("Use Greyscale"), page);
    m_Greyscale->setObjectName(QStringLiteral("greyscale"));
    m_Quality = new QSpinBox(page);
    m_Quality->setObjectName(QStringLiteral("quality"));
    m_Quality->setRange(1, 100);
    m_Quality->setValue(100);
    form->addRow(m_Greyscale);
    form->addRow(QStringLiteral("Compression Quality"), m_Quality);
  }
  return page;
}

QString TExportImageDialog::DefaultSuffix() const {
  // The clamp keeps the index inside the table, and + 1 skips the dot: ".png" becomes "png" for
  // setDefaultSuffix.
  return QString::fromLatin1(kExtensions[std::clamp(m_FilterIndex, 0, 2)] + 1);
}

void TExportImageDialog::ImageTypeChanged(int type) {
  // In pages mode the file field is disabled and left alone, and m_FilterIndex keeps the old type;
  // otherwise "out/export.bmp" with JPG chosen becomes "out/export.jpg".
  if (m_Updating || m_Pages->isChecked()) return;
  // The file keeps its name and folder and takes the type's extension.
  fs::path file(m_File->text().toStdString());
  file.replace_extension(kExtensions[type]);
  m_File->setText(Q(file.string()));
  m_FilterIndex = type;
}

void TExportImageDialog::UpdateDependencies() {
  // The setChecked calls below fire toggled, which comes back here; the flag stops that, and
  // UpdateSize runs once at the end after the flag is cleared.
  if (m_Updating) return;
  m_Updating = true;
  const bool pages = m_Pages->isChecked();
  // Pages forces scale in percentage off, and scale in percentage forces uniform on; width is
  // editable only when both scale in percentage and uniform are off.
  if (pages) m_ScaleInPercentage->setChecked(false);
  m_ScaleInPercentage->setEnabled(!pages);
  m_Folder->setEnabled(pages);
  m_FolderBrowse->setEnabled(pages);
  m_File->setEnabled(!pages);
  m_FileBrowse->setEnabled(!pages);
  const bool scale = m_ScaleInPercentage->isChecked();
  if (scale) m_Uniform->setChecked(true);
  m_Uniform->setEnabled(!scale);
  m_Scale->setEnabled(scale);
  m_Height->setEnabled(!scale);
  m_Width->setEnabled(!scale && !m_Uniform->isChecked());
  m_Updating = false;
  UpdateSize();
}

void TExportImageDialog::Configure() {
  TExportGraph& e = *m_Exporter;
  // checkedId is -1 when no button is checked, which falls back to BMP.
  const int type = std::max(m_Type->checkedId(), 0);
  e.ImageType = type;
  QComboBox* format = type == itJpeg ? m_JpegFormat : type == itPng ? m_PngFormat : m_BmpFormat;
  e.SetPixelFormat(format->currentData().toInt());
  // Quality and greyscale are passed whatever the image type.
  e.Quality = m_Quality->value();
  e.Greyscale = m_Greyscale->isChecked();
  e.Color = m_Color->isChecked();
  e.Pages = m_Pages->isChecked();
  e.ScaleInPercentage = m_ScaleInPercentage->isChecked();
  e.Proportional = m_Uniform->isChecked();
  e.Scale = m_Scale->value();
  e.Height = m_Height->value();
  e.Width = m_Width->value();
  e.Directory = m_Folder->text().toStdString();
  e.FileName = m_File->text().toStdString();
  // Run after every field is set, so the output size reflects all of them.
  e.CalculateSize();
}

void TExportImageDialog::UpdateSize() {
  if (m_Updating) return;
  Configure();
  m_OutWidth->setText(QString::number(m_Exporter->OutputWidth()));
  m_OutHeight->setText(QString::number(m_Exporter->OutputHeight()));
}

// Parsed from the displayed text; toInt yields 0 when the field is empty.
int TExportImageDialog::OutputWidth() const {
  return m_OutWidth->text().toInt();
}
int TExportImageDialog::OutputHeight() const {
  return m_OutHeight->text().toInt();
}

void TExportImageDialog::SetControlsEnabled(bool enabled) {
  m_Tabs->setEnabled(enabled);
  m_Export->setEnabled(enabled);
  m_Close->setEnabled(enabled);
}

// Configure first so the export uses the current controls; m_Written is cleared so it lists only
// this export's files, and on a throw it keeps those written before the failure.
bool TExportImageDialog::Export() {
  Configure();
  m_Written.clear();
  // Controls stay disabled while processEvents runs between pages, so the user cannot start a
  // second export or close the dialog mid-run.
  SetControlsEnabled(false);
  bool ok = true;
  try {
    TExportGraph& e = *m_Exporter;
    if (e.Pages) {
      const fs::path folder(e.Directory);
      const int count = e.PageCount();
      for (int page = 1; page <= count; ++page) {
        const fs::path file = e.PageFileName(folder, page);
        e.SavePageToFile(file, page);
        m_Written.push_back(file);
        QApplication::processEvents();
      }
    } else {
      e.SaveToFile(e.FileName);
      m_Written.emplace_back(e.FileName);
    }
  } catch (const std::exception& ex) {
    ShowErrorMessage(ex.what());
    ok = false;
  }
  SetControlsEnabled(true);
  // Reapplies the per-control enabling rules and refreshes the output size after re-enabling.
  UpdateDependencies();
  SaveSettings();
  return ok;
}

// The Close button, OK and the window's close all end in done, so settings are saved on each of
// them.
void TExportImageDialog::done(int result) {
  SaveSettings();
  QDialog::done(result);
}

void TExportImageDialog::LoadSettings() {
  TSettingsStore store;
  // Without a readable file or the section, the controls keep their defaults.
  if (!store.LoadFromFile(m_SettingsFile) || !store.SectionExists(kSection)) return;
  // The flag mutes ImageTypeChanged, UpdateDependencies and UpdateSize while each control is set;
  // the constructor applies them once afterwards.
  m_Updating = true;
  // Clamped so button(type) always finds one of the three buttons.
  const int type = std::clamp(store.ReadInteger(kSection, "ImageType", itBmp), 0, 2);
  m_Type->button(type)->setChecked(true);
  m_Color->setChecked(store.ReadBool(kSection, "Color", true));
  m_Pages->setChecked(store.ReadBool(kSection, "Pages", false));
  m_Uniform->setChecked(store.ReadBool(kSection, "Uniform", true));
  m_ScaleInPercentage->setChecked(store.ReadBool(kSection, "ScaleInPercentage", true));
  m_Height->setValue(store.ReadInteger(kSection, "Height", 500));
  m_Width->setValue(store.ReadInteger(kSection, "Width", 500));
  m_Scale->setValue(store.ReadInteger(kSection, "Scale", 100));
  m_Folder->setText(Q(store.ReadString(kSection, "Folder", m_Folder->text().toStdString())));
  m_File->setText(Q(store.ReadString(kSection, "File", m_File->text().toStdString())));
  for (auto [list, name] :
       {std::pair{m_BmpFormat, "BmpPixelFormat"}, std::pair{m_JpegFormat, "JpegPixelFormat"},
        std::pair{m_PngFormat, "PngPixelFormat"}}) {
    // findData gives -1 for a missing key or a code not in the list; the list then keeps its
    // default.
    const int index = list->findData(store.ReadInteger(kSection, name, -1));
    if (index >= 0) list->setCurrentIndex(index);
  }
  m_Greyscale->setChecked(store.ReadBool(kSection, "Greyscale", false));
  m_Quality->setValue(store.ReadInteger(kSection, "Quality", 100));
  m_Updating = false;
}

void TExportImageDialog::SaveSettings() const {
  TSettingsStore store;
  // The stored file is read before writing, so the save starts from its current content rather
  // than an empty store.
  store.LoadFromFile(m_SettingsFile);
  store.WriteInteger(kSection, "ImageType", std::max(m_Type->checkedId(), 0));
  store.WriteBool(kSection, "Color", m_Color->isChecked());
  store.WriteBool(kSection, "Pages", m_Pages->isChecked());
  store.WriteBool(kSection, "Uniform", m_Uniform->isChecked());
  store.WriteBool(kSection, "ScaleInPercentage", m_ScaleInPercentage->isChecked());
  store.WriteInteger(kSection, "Height", m_Height->value());
  store.WriteInteger(kSection, "Width", m_Width->value());
  store.WriteInteger(kSection, "Scale", m_Scale->value());
  store.WriteString(kSection, "Folder", m_Folder->text().toStdString());
  store.WriteString(kSection, "File", m_File->text().toStdString());
  store.WriteInteger(kSection, "BmpPixelFormat", m_BmpFormat->currentData().toInt());
  store.WriteInteger(kSection, "JpegPixelFormat", m_JpegFormat->currentData().toInt());
  store.WriteInteger(kSection, "PngPixelFormat", m_PngFormat->currentData().toInt());
  store.WriteBool(kSection, "Greyscale", m_Greyscale->isChecked());
  store.WriteInteger(kSection, "Quality", m_Quality->value());
  store.SaveToFile(m_SettingsFile);
}
