/*
 * Holds the RTF and HTML report dialogs, both built on TScriptRunDialog. Each adds one page of
 * report settings, then supplies the output file filter, the default output file, the run of a
 * template with the page's settings, and an AfterRun step that records the output on the model's
 * DocFileName. The RTF page shows margins and paper in centimetres or inches, following the
 * locale, and converts them to twips only when the report runs. The HTML page lists the report
 * variants and style sheets loaded from the style folder, with a picture preview of the chosen
 * style.
 */
#include "app/scripts/ReportDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageSize>
#include <QPixmap>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "app/config/glob.h"
#include "core/Template.h"
#include "core/model.h"
#include "core/tools.h"
#include "script/report/RepHtml.h"
#include "script/report/RepRtf.h"

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// 1440 twips make an inch, and 567 is 1440/2.54 rounded, so centimetre values come out slightly
// below exact.
constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerCm = 567;

// The paper sizes offered when there is no default printer to ask.
constexpr QPageSize::PageSizeId kStandardPapers[] = {
    QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3, QPageSize::A5};

// The default printer's supported sizes are offered; the standard list is used when there is no
// default printer or it reports none.
QList<QPageSize> PaperSizes() {
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  QList<QPageSize> sizes = printer.isNull() ? QList<QPageSize>() : printer.supportedPageSizes();
  if (sizes.isEmpty())
    for (QPageSize::PageSizeId id : kStandardPapers) sizes.append(QPageSize(id));
  return sizes;
}

// The folder part of a file name, or the name itself when it names no file.
std::string FolderOf(const std::string& fileName) {
  // A bare file name such as "a.rtf" has no parent, so it yields an empty string.
  return fs::path(fileName).parent_path().string();
}

}  // namespace

// --- RTF ---

TRtfReportDialog::TRtfReportDialog(TGlobal& global, TModel& model, QWidget* parent)
    : TScriptRunDialog(global, &model, parent,
                       {TReportKind::Rtf, QStringLiteral("&Generate"), QString::fromUtf8(kMsgAbort),
                        QStringLiteral("RtfReport")}),
      m_Inches(QLocale().measurementSystem() == QLocale::ImperialUSSystem) {
  // The page must be built before Populate runs; m_Inches, taken from the locale's measurement
  // system, already fixes the unit used by the page.
  setWindowTitle(QStringLiteral("RTF Report"));
  AddReportPage(BuildPage(), QStringLiteral("P&age"));
  Populate();
}

TRtfReportDialog::~TRtfReportDialog() = default;

// The shown value is rounded to whole twips, e.g. 2.5 cm gives 2.5*567 = 1417.5, which rounds to
// 1418.
int TRtfReportDialog::ToTwips(double shown) const {
  return static_cast<int>(std::lround(shown * (m_Inches ? kTwipsPerInch : kTwipsPerCm)));
}

// Gives the value in the shown unit, e.g. 1440 twips gives 2.54 cm (1440/567 ≈ 2.5397) or 1.00 in.
double TRtfReportDialog::FromTwips(int twips) const {
  return static_cast<double>(twips) / (m_Inches ? kTwipsPerInch : kTwipsPerCm);
}

QWidget* TRtfReportDialog::BuildPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("page"));
  auto* grid = new QGridLayout(page);
  const QString unit = m_Inches ? QStringLiteral("in") : QStringLiteral("cm");
  const TKVAO_Rtf defaults;
  auto spin = [&](const char* name, double value) {
    auto* box = new QDoubleSpinBox(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(2);
    // Both limits describe the same length: 127 cm is 50 inches.
    box->setRange(0, m_Inches ? 50 : 127);
    box->setSingleStep(m_Inches ? 0.1 : 0.25);
    box->setSuffix(QStringLiteral(" ") + unit);
    box->setValue(value);
    return box;
  };
  const char* marginNames[] = {"leftmargin", "rightmargin", "topmargin", "bottommargin"};
  const char* marginCaptions[] = {"&Left margin", "&Right margin", "&Top margin", "&Bottom margin"};
  const int marginTwips[] = {defaults.LeftMargin, defaults.RightMargin, defaults.TopMargin,
                             defaults.BottomMargin};
  for (int side = 0; side < 4; ++side) {
    // The RTF defaults are in twips and are shown converted into the locale's unit.
    m_Margins[side] = spin(marginNames[side], FromTwips(marginTwips[side]));
    auto* label = new QLabel(QString::fromUtf8(marginCaptions[side]), page);
    label->setBuddy(m_Margins[side]);
    grid->addWidget(label, side, 0);
    grid->addWidget(m_Margins[side], side, 1);
  }

  m_Paper = new QComboBox(page);
  m_Paper->setObjectName(QStringLiteral("paper"));
  // "Custom" sits at index 0 and carries no page size; every later item holds its QPageSize as
  // data, which PaperChosen reads.
  m_Paper->addItem(QStringLiteral("Custom"));
  for (const QPageSize& size : PaperSizes())
    m_Paper->addItem(size.name(), QVariant::fromValue(size));
  // The starting width and height are A4 in centimetres or Letter in inches, while the combo still
  // shows "Custom".
  m_Width = spin("pagewidth", m_Inches ? 8.5 : 21.0);
  m_Height = spin("pageheight", m_Inches ? 11.0 : 29.7);
  m_Orientation = new QComboBox(page);
  m_Orientation->setObjectName(QStringLiteral("orientation"));
  m_Orientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
  int row = 0;
  for (const auto& [caption, widget] : {std::pair{"Pa&per", static_cast<QWidget*>(m_Paper)},
                                        {"&Width", m_Width},
                                        {"&Height", m_Height},
                                        {"Orie&ntation", m_Orientation}}) {
    auto* label = new QLabel(QString::fromUtf8(caption), page);
    label->setBuddy(widget);
    grid->addWidget(label, row, 2);
    grid->addWidget(widget, row, 3);
    ++row;
  }
  m_Shading = new QCheckBox(QStringLiteral("Hi&ghlight cells in gray color"), page);
  m_Shading->setObjectName(QStringLiteral("shading"));
  m_Borders = new QCheckBox(QStringLiteral("Draw fram&es"), page);
  m_Borders->setObjectName(QStringLiteral("borders"));
  m_Shading->setChecked(defaults.Shading);
  m_Borders->setChecked(defaults.Borders);
  grid->addWidget(m_Shading, 4, 0, 1, 4);
  grid->addWidget(m_Borders, 5, 0, 1, 4);
  grid->setRowStretch(6, 1);
  grid->setColumnStretch(4, 1);
  grid->setColumnMinimumWidth(2, 20);

  // Turning frames off also clears shading and disables it, so gray cells are only offered
  // together with frames.
  connect(m_Borders, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) m_Shading->setChecked(false);
    m_Shading->setEnabled(on);
  });
  connect(m_Paper, &QComboBox::activated, this, &TRtfReportDialog::PaperChosen);
  // Changing the orientation reapplies the current paper; with "Custom" selected, PaperChosen
  // leaves the sizes alone.
  connect(m_Orientation, &QComboBox::activated, this,
          [this] { PaperChosen(m_Paper->currentIndex()); });
  return page;
}

// A paper sets the width and height from its size, swapped for landscape.
void TRtfReportDialog::PaperChosen(int index) {
  // Index 0 ("Custom") and -1 (no selection) keep the typed sizes.
  if (index <= 0) return;
  const QPageSize size = m_Paper->itemData(index).value<QPageSize>();
  const QSizeF mm = size.size(QPageSize::Millimeter);
  // Millimetres become centimetres by dividing by 10, or inches by dividing by 25.4.
  const double factor = m_Inches ? 25.4 : 10.0;
  double w = mm.width() / factor;
  double h = mm.height() / factor;
  const bool portrait = m_Orientation->currentIndex() == 0;
  // The sides are swapped when their order does not match the orientation, e.g. A4 in landscape:
  // 21.0 ≤ 29.7 disagrees with landscape, so width 29.7 and height 21.0.
  if (portrait != (w <= h)) std::swap(w, h);
  m_Width->setValue(w);
  m_Height->setValue(h);
}

QString TRtfReportDialog::OutputFilter() const {
  return QStringLiteral("RTF (*.rtf);;Any file (*.*)");
}

std::string TRtfReportDialog::DefaultOutputFile(const TTemplate& script) const {
  // The model's last RTF location comes first, then the configured one.
  std::string stored = m_Model->DocFileName;
  if (stored.empty()) stored = m_Global.Config().Rtf();
  // Any value containing ".rtf", in any case, is taken as a file; an empty value gives a file
  // named after the script in the current folder; anything else is a folder, e.g. "docs" with
  // script "Summary" gives "docs/Summary.rtf".
  if (LowerCase(stored).find(".rtf") != std::string::npos) return stored;
  if (stored.empty()) return script.Name + ".rtf";
  return (fs::path(stored) / (script.Name + ".rtf")).string();
}

TScriptRunResult TRtfReportDialog::RunTemplate(TTemplate& script, TConsole& log,
                                               std::vector<TTemplateVariable>& variables) {
  TKVAO_Rtf rtf;
  // The margin spin boxes are indexed left, right, top, bottom, the order BuildPage created them
  // in.
  rtf.LeftMargin = ToTwips(m_Margins[0]->value());
  rtf.RightMargin = ToTwips(m_Margins[1]->value());
  rtf.TopMargin = ToTwips(m_Margins[2]->value());
  rtf.BottomMargin = ToTwips(m_Margins[3]->value());
  rtf.Width = ToTwips(m_Width->value());
  rtf.Height = ToTwips(m_Height->value());
  rtf.Portrait = m_Orientation->currentIndex() == 0;
  rtf.Shading = m_Shading->isChecked();
  rtf.Borders = m_Borders->isChecked();
  // A relative output name is resolved against the process's current folder.
  const std::string output = fs::absolute(OutputFile()->text().toStdString()).string();
  return RunRtfReport(script, *m_Model, rtf, output, log, &m_Global.ScriptLanguages(), {},
                      &variables);
}

void TRtfReportDialog::AfterRun() {
  // Only the folder is kept, so the next DefaultOutputFile joins the next script's name onto it.
  m_Model->DocFileName = FolderOf(fs::absolute(OutputFile()->text().toStdString()).string());
}

// --- HTML ---

THtmlReportDialog::THtmlReportDialog(TGlobal& global, TModel& model, QWidget* parent)
    : TScriptRunDialog(global, &model, parent,
                       {TReportKind::Html, QStringLiteral("&Generate"),
                        QString::fromUtf8(kMsgAbort), QStringLiteral("HtmlReport")}),
      m_Html(std::make_unique<TKVAO_HTML>()) {
  setWindowTitle(QStringLiteral("HTML Report"));
  // The style root is the configured styles path, or else the "styles" folder under the program
  // folder.
  const std::string configured = global.Config().PathStyles();
  m_Html->StyleRoot =
      configured.empty() ? (global.Folders().ProgramFolder() / "styles").string() : configured;
  m_Html->LastHtmlFile = global.Config().FileHtml();
  // The style templates must be loaded before BuildPage, which decides from them which variants to
  // offer.
  m_Html->LoadStyleTemplates();
  DeclareHtmlReportTemplates(m_Sources, global.Config().DefaultLanguage(), *m_Html,
                             &global.ScriptLanguages());
  AddReportPage(BuildPage(), QStringLiteral("&Report"));
  Populate();
}

THtmlReportDialog::~THtmlReportDialog() = default;

QWidget* THtmlReportDialog::BuildPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("report"));
  auto* grid = new QGridLayout(page);
  m_ReportType = new QComboBox(page);
  m_ReportType->setObjectName(QStringLiteral("reporttype"));
  // Variants that need style sheets only when there are style sheets.
  const bool sheets = !m_Html->StyleTemplates().empty();
  // m_Offered grows in step with the combo items, so combo index i names m_Offered[i]; variants
  // needing CSS are skipped when no style sheet exists.
  for (const auto& v : m_Html->ReportTemplates())
    if (!v->CSS || sheets) {
      m_Offered.push_back(v.get());
      m_ReportType->addItem(Q(v->Caption.empty() ? v->Name() : v->Caption));
    }
  auto* typeLabel = new QLabel(QStringLiteral("Report &type"), page);
  typeLabel->setBuddy(m_ReportType);
  grid->addWidget(typeLabel, 0, 0);
  grid->addWidget(m_ReportType, 0, 1, 1, 2);

  m_DefaultStyle = new QRadioButton(QStringLiteral("default (set by template)"), page);
  m_DefaultStyle->setObjectName(QStringLiteral("defaultstyle"));
  m_OtherStyle = new QRadioButton(QStringLiteral("others:"), page);
  m_OtherStyle->setObjectName(QStringLiteral("otherstyle"));
  m_DefaultStyle->setChecked(true);
  m_Style = new QComboBox(page);
  m_Style->setObjectName(QStringLiteral("style"));
  for (const THtmlStyleTemplate& s : m_Html->StyleTemplates()) m_Style->addItem(Q(s.Name));
  auto* styleLabel = new QLabel(QStringLiteral("Style"), page);
  grid->addWidget(styleLabel, 1, 0);
  grid->addWidget(m_DefaultStyle, 1, 1, 1, 2);
  grid->addWidget(m_OtherStyle, 2, 1);
  grid->addWidget(m_Style, 2, 2);
  m_Preview = new QLabel(page);
  m_Preview->setObjectName(QStringLiteral("preview"));
  m_Preview->setMinimumSize(160, 120);
  m_Preview->setAlignment(Qt::AlignCenter);
  m_Preview->setFrameShape(QFrame::StyledPanel);
  grid->addWidget(m_Preview, 0, 3, 4, 1);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(2, 1);

  connect(m_ReportType, &QComboBox::activated, this, &THtmlReportDialog::ReportTypeChosen);
  connect(m_OtherStyle, &QRadioButton::toggled, this, [this] { UpdatePreview(); });
  connect(m_Style, &QComboBox::activated, this, [this] { UpdatePreview(); });
  // The first offered variant is chosen at the start; with none offered, the style controls stay
  // disabled.
  if (!m_Offered.empty())
    ReportTypeChosen(0);
  else {
    m_DefaultStyle->setEnabled(false);
    m_OtherStyle->setEnabled(false);
    m_Style->setEnabled(false);
  }
  return page;
}

void THtmlReportDialog::ReportTypeChosen(int index) {
  // An index outside the offered list, such as -1, leaves the current variant unchanged.
  if (index < 0 || index >= static_cast<int>(m_Offered.size())) return;
  THTMLReportTemplate* chosen = m_Offered[static_cast<std::size_t>(index)];
  m_Html->CurrentReportTemplate = chosen;
  for (QWidget* w : {static_cast<QWidget*>(m_DefaultStyle), static_cast<QWidget*>(m_OtherStyle),
                     static_cast<QWidget*>(m_Style)})
    w->setEnabled(chosen->CSS);
  UpdatePreview();
}

// The preview of the chosen style with the report variant, when the style has one.
void THtmlReportDialog::UpdatePreview() {
  m_Preview->clear();
  const THTMLReportTemplate* chosen = m_Html->CurrentReportTemplate;
  // A picture is shown only for a CSS variant with "others:" checked and a style selected;
  // otherwise the preview stays cleared.
  if (!chosen || !chosen->CSS || !m_OtherStyle->isChecked() || m_Style->currentIndex() < 0) return;
  // The picture is "<style>_<PreviewId>.png" in the style root, e.g. style "Blue" with PreviewId
  // "list" gives "Blue_list.png".
  const fs::path picture = fs::path(m_Html->StyleRoot) / (m_Style->currentText().toStdString() +
                                                          "_" + chosen->PreviewId + ".png");
  QPixmap pixmap;
  // A missing or unreadable picture leaves the preview empty.
  if (QFileInfo::exists(Q(picture.string())) && pixmap.load(Q(picture.string())))
    m_Preview->setPixmap(
        pixmap.scaled(m_Preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString THtmlReportDialog::OutputFilter() const {
  return QStringLiteral("HTML (*.htm *.html);;Any file (*.*)");
}

std::string THtmlReportDialog::DefaultOutputFile(const TTemplate&) const {
  const std::string stored = m_Model->DocFileName;
  const std::string lower = LowerCase(stored);
  // The ".htm" test also matches ".html" names, which are then used unchanged.
  if (lower.find(".htm") != std::string::npos) return stored;
  if (!m_Global.Config().FileHtml().empty()) return m_Global.Config().FileHtml();
  return "index.htm";
}

TScriptRunResult THtmlReportDialog::RunTemplate(TTemplate& script, TConsole& log,
                                                std::vector<TTemplateVariable>& variables) {
  const std::string output = fs::absolute(OutputFile()->text().toStdString()).string();
  // Scripts of language 0 are expanded by the template engine, which ignores the chosen variant
  // and style; its result is turned into a run result marked started, aborted when stopped, and
  // failed with the message when there is one.
  if (script.Language == 0) {
    // A report of the template language: the template engine expands it.
    const THtmlTemplateReportResult made = RunHtmlTemplateReport(
        *m_Model, output, log, &m_Global.ScriptLanguages(), m_Global.FileAccessFolders());
    TScriptRunResult run;
    run.Started = true;
    run.Aborted = made.Stopped;
    if (!made.ErrorMessage.empty()) {
      run.Failed = true;
      run.Error.Source = script.Name;
      run.Error.Description = made.ErrorMessage;
    }
    return run;
  }
  const THTMLReportTemplate* chosen = m_Html->CurrentReportTemplate;
  // CSS follows the chosen variant, and an empty CSSName means the default style set by the
  // template.
  m_Html->CSS = chosen && chosen->CSS;
  m_Html->CSSName =
      m_Html->CSS && m_OtherStyle->isChecked() ? m_Style->currentText().toStdString() : "";
  return RunHtmlReport(script, *m_Model, *m_Html, output, log, &m_Global.ScriptLanguages(), {},
                       &variables);
}

void THtmlReportDialog::AfterRun() {
  // The full file path is stored, unlike the RTF dialog, which stores only the folder, so
  // DefaultOutputFile returns this path next time.
  m_Model->DocFileName = fs::absolute(OutputFile()->text().toStdString()).string();
}
