// The designer's layout file commands: the geometry of the current view saved to a .la2
// file and put back from one.

#include <QFileDialog>

#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "app/frame/QtUserInteraction.h"
#include "core/model.h"
#include "diagram/LayoutFile.h"
#include "platform/UserDialogs.h"
#include "platform/UserInteraction.h"

namespace {

// Label and pattern pairs separated by '|'; the Qt fallback converts this string with DialogFilter
// before use.
constexpr const char* kLayoutFilter = "Layout (*.la2)|*.la2|Any File (*.*)|*.*";

// The file chosen in the program's dialogs when installed, else in Qt's own.
std::optional<std::string> PickLayoutFile(QWidget* parent, bool save) {
  const TFileDialogSetup setup{kLayoutFilter, "la2", {}};
  // UserDialogs() may give null, and then Qt's file dialogs are used instead.
  if (IUserDialogs* dialogs = UserDialogs())
    return save ? dialogs->ChooseFileToSave(setup) : dialogs->ChooseFileToOpen(setup);
  const QString filter = TQtUserInteraction::DialogFilter(kLayoutFilter);
  QString chosen =
      save ? QFileDialog::getSaveFileName(parent, QStringLiteral("Save Layout"), {}, filter)
           : QFileDialog::getOpenFileName(parent, QStringLiteral("Load Layout"), {}, filter);
  // Qt returns an empty string when the dialog is cancelled, which becomes nullopt.
  if (chosen.isEmpty()) return std::nullopt;
  // The suffix is added only when saving and the whole path has no dot: "plan" becomes "plan.la2",
  // but "dir.v1/plan" is left as it is.
  if (save && !chosen.contains(QLatin1Char('.'))) chosen += QStringLiteral(".la2");
  return chosen.toStdString();
}

}  // namespace

bool TDesignerWindow::SaveLayout(const std::string& file) {
  const std::optional<std::string> target =
      file.empty() ? PickLayoutFile(this, true) : std::optional<std::string>(file);
  if (!target) return false;
  try {
    WriteLayoutFile(*target, CollectLayout(*m_View));
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
    return false;
  }
  return true;
}

bool TDesignerWindow::LoadLayout(const std::string& file) {
  const std::optional<std::string> source =
      file.empty() ? PickLayoutFile(this, false) : std::optional<std::string>(file);
  if (!source) return false;
  // The busy check comes after the file is chosen, so the dialog still shows while the view is
  // busy.
  if (!m_View->CheckNotBusy()) return false;
  TLayout layout;
  try {
    // The file is read into a separate layout first, so a read that throws leaves the view
    // untouched.
    layout = ReadLayoutFile(*source);
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
    return false;
  }
  // The model is marked modified only when ApplyLayout reports at least one change; the reload and
  // repaint run either way.
  if (ApplyLayout(*m_View, layout) > 0) m_Model->SetModified(true);
  m_View->Reload();
  m_Panel->viewport()->update();
  emit StateChanged();
  return true;
}
