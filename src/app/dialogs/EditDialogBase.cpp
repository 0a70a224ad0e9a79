/*
 * Supplies the shared frame for the edit dialogs: a tab widget of pages above OK and Cancel, with
 * helpers that add form, text, variables and DDL pages and extra buttons. OK runs the subclass's
 * Validate, and only on success Save, before closing. When a placement file has been set, each
 * dialog restores its size and position on first show from a section named after its window title,
 * and writes them back on close. Free functions join problem lists for message boxes and convert
 * between text edits, strings and day-based timestamps.
 */
#include "app/dialogs/EditDialogBase.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/config/SettingsStore.h"
#include "app/dialogs/UserVariablesEditor.h"
#include "platform/UserInteraction.h"

namespace {

// Shared by every dialog and empty until SetPlacementFile is called; while it is empty, no
// placement is read or written.
std::filesystem::path& PlacementFile() {
  static std::filesystem::path file;
  return file;
}

std::string JoinProblems(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& p : problems) {
    // Problems are joined with CRLF, with nothing before the first.
    if (!text.empty()) text += "\r\n";
    text += p;
  }
  return text;
}

}  // namespace

// True when there are no problems or on Yes; No and Cancel both mean the caller should not save.
bool ConfirmSoftProblems(const std::vector<std::string>& problems, const char* question) {
  if (problems.empty()) return true;
  const std::string text = JoinProblems(problems) + "\r\n" + question;
  return UserInteraction().ShowMessage(TMessageKind::Warning, text, mbYes | mbNo | mbCancel) ==
         TModalResult::Yes;
}

// Returns false whenever there is something to show, so callers can return the result as a
// refusal.
bool ReportHardProblems(const std::vector<std::string>& problems) {
  if (problems.empty()) return true;
  UserInteraction().ShowMessage(TMessageKind::Error, JoinProblems(problems), mbOK);
  return false;
}

TStrings LinesOf(const QPlainTextEdit& edit) {
  const QString text = edit.toPlainText();
  // Empty text gives no lines instead of one empty line; otherwise the split keeps empty lines, so
  // "a\n\nb" gives three.
  if (text.isEmpty()) return {};
  TStrings lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  return lines;
}

std::string TextOf(const QPlainTextEdit& edit) {
  return edit.toPlainText().toStdString();
}

// Days since a fixed epoch, with the fraction as the time of day (86400000 ms per day), rounded to
// the nearest millisecond; 0.5 gives noon on the epoch day.
QDateTime DateTimeFromDays(double days) {
  const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  return epoch.addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
}

// Inverse of DateTimeFromDays, with millisecond precision.
double DaysFromDateTime(const QDateTime& time) {
  const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  return static_cast<double>(epoch.msecsTo(time)) / 86400000.0;
}

TEditDialogBase::TEditDialogBase(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  // Default name prompt, which returns nullopt on cancel; assigning another function to AskName
  // answers it without a modal box.
  AskName = [this](const QString& prompt, const QString& proposal) -> std::optional<std::string> {
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, windowTitle(), prompt, QLineEdit::Normal, proposal, &ok);
    if (!ok) return std::nullopt;
    return name.toStdString();
  };
  auto* layout = new QVBoxLayout(this);
  m_Tabs = new QTabWidget(this);
  m_Tabs->setObjectName(QStringLiteral("tabs"));
  layout->addWidget(m_Tabs);
  m_Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(m_Buttons);
  connect(m_Buttons, &QDialogButtonBox::accepted, this, &TEditDialogBase::accept);
  connect(m_Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The DDL page is refreshed each time it becomes the current tab, so it matches the fields as
  // they are being edited.
  connect(m_Tabs, &QTabWidget::currentChanged, this, [this](int index) {
    if (m_Ddl && m_Tabs->widget(index) == m_Ddl) RefreshDdl();
  });
}

void TEditDialogBase::SetPlacementFile(const std::filesystem::path& file) {
  PlacementFile() = file;
}

std::string TEditDialogBase::PlacementSection(const QString& caption) {
  return "software\\Morvane\\Veltrand Freeware\\Desktop\\Forms\\" + caption.toStdString();
}

void TEditDialogBase::showEvent(QShowEvent* event) {
  // The placement is restored only once per dialog, on its first show.
  if (!m_PlacementRestored && !PlacementFile().empty()) {
    m_PlacementRestored = true;
    TSettingsStore store;
    const std::string section = PlacementSection(windowTitle());
    if (store.LoadFromFile(PlacementFile()) && store.SectionExists(section)) {
      const int w = store.ReadInteger(section, "Width", width());
      const int h = store.ReadInteger(section, "Height", height());
      // A stored size never shrinks the dialog below its minimum size hint, and the position is
      // applied only when Left is stored.
      resize(std::max(w, minimumSizeHint().width()), std::max(h, minimumSizeHint().height()));
      if (store.ValueExists(section, "Left"))
        move(store.ReadInteger(section, "Left", x()), store.ReadInteger(section, "Top", y()));
    }
  }
  QDialog::showEvent(event);
}

void TEditDialogBase::done(int result) {
  // Placement is saved only while the dialog is visible. The file is loaded first so other
  // dialogs' sections are kept.
  if (!PlacementFile().empty() && isVisible()) {
    TSettingsStore store;
    store.LoadFromFile(PlacementFile());
    const std::string section = PlacementSection(windowTitle());
    store.WriteInteger(section, "Left", x());
    store.WriteInteger(section, "Top", y());
    store.WriteInteger(section, "Width", width());
    store.WriteInteger(section, "Height", height());
    store.SaveToFile(PlacementFile());
  }
  QDialog::done(result);
}

// Overriding accept makes OK and any code that calls accept, such as the OK&+Add handlers, go
// through validation; a false Validate keeps the dialog open with nothing saved.
void TEditDialogBase::accept() {
  if (!Validate()) return;
  Save();
  QDialog::accept();
}

// layout is an out parameter that receives the page's vertical layout.
QWidget* TEditDialogBase::AddPage(const QString& caption, QVBoxLayout*& layout) {
  auto* page = new QWidget(m_Tabs);
  layout = new QVBoxLayout(page);
  m_Tabs->addTab(page, caption);
  return page;
}

QPlainTextEdit* TEditDialogBase::AddTextPage(const QString& caption, const QString& objectName,
                                             const std::string& text, bool readOnly) {
  auto* edit = new QPlainTextEdit(m_Tabs);
  edit->setObjectName(objectName);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit->setPlainText(QString::fromStdString(text));
  edit->setReadOnly(readOnly);
  m_Tabs->addTab(edit, caption);
  return edit;
}

QPlainTextEdit* TEditDialogBase::AddTextPage(const QString& caption, const QString& objectName,
                                             const TStrings& lines, bool readOnly) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines are joined with '\n', the reverse of LinesOf.
    if (i) text += "\n";
    text += lines[i];
  }
  return AddTextPage(caption, objectName, text, readOnly);
}

TUserVariablesEditor* TEditDialogBase::AddAdvancedPage(TListVars& variables) {
  auto* editor = new TUserVariablesEditor(variables, m_Tabs);
  editor->setObjectName(QStringLiteral("variables"));
  m_Tabs->addTab(editor, QStringLiteral("Advanced"));
  return editor;
}

QPlainTextEdit* TEditDialogBase::AddDdlPage() {
  // Only one DDL page is tracked, and it is read-only.
  m_Ddl = AddTextPage(QStringLiteral("&DDL"), QStringLiteral("ddl"), std::string(), true);
  m_Ddl->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return m_Ddl;
}

void TEditDialogBase::RefreshDdl() {
  QString text = QString::fromStdString(PreviewDdl());
  // CRLF becomes LF so the editor shows no stray characters.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_Ddl->setPlainText(text);
}

QPushButton* TEditDialogBase::AddButton(const QString& text, const QString& objectName) {
  QPushButton* button = m_Buttons->addButton(text, QDialogButtonBox::ActionRole);
  button->setObjectName(objectName);
  return button;
}

void TEditDialogBase::OkBecomesClose() {
  QPushButton* ok = m_Buttons->button(QDialogButtonBox::Ok);
  ok->setText(QStringLiteral("&Close"));
  // The icon is replaced only if the style gave OK one.
  if (!ok->icon().isNull()) ok->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  // Closing with the renamed button still goes through accept, so Validate and Save still run.
  m_Buttons->button(QDialogButtonBox::Cancel)->hide();
}
