// The frame's commands of scripts and reports: the RTF and HTML report dialogs, the
// run-script window, the "Execute script" dialog (also the one scripts open through
// SysUtils.ExecuteScript), the "&Add ins" menu with the commands scripts added, and the
// diagram drawing of the scripts' "ExportImage".
#include <QMenu>
#include <QMenuBar>

#include "app/config/glob.h"
#include "app/designer/DesignerWindow.h"
#include "app/frame/MainWindow.h"
#include "app/scripts/ReportDialogs.h"
#include "app/scripts/RunScriptWindow.h"
#include "app/scripts/ScriptRunDialog.h"
#include "core/model.h"
#include "diagram/qt/ModelExportImage.h"
#include "platform/UserInteraction.h"
#include "script/Console.h"
#include "script/MenuManager.h"
#include "script/ScriptObjects.h"
#include "script/ScriptRuns.h"
#include "script/ScriptingError.h"

namespace {

// Runs an added command: the template's procedure against the current model, with a log
// that keeps nothing.
void RunMenuCommand(TGlobal& global, TModel* model, const TMMItem& item) {
  const auto sources = ScriptTemplateSources(model, &global.UserDefinitions().SystemTemplates,
                                             &global.Definitions().SystemTemplates);
  TTemplate* script =
      FindRunTemplate(sources, item.TemplateName, global.Config().DefaultLanguage());
  if (!script) return;
  TConsole log;
  try {
    const TScriptRunResult run =
        RunTemplateProcedure(*script, item.ProcedureName, model, log, &global.ScriptLanguages());
    if (run.Failed) ShowScriptError(run.Error);
  } catch (const EScriptingError& e) {
    ShowErrorMessage(e.what());
  }
}

}  // namespace

TRunScriptWindow* TMainWindow::RunScriptWindow() const {
  return m_RunScript;
}

void TMainWindow::CreateScriptActions() {
  connect(AddAction("htmlreport", "&HTML Report..."), &QAction::triggered, this, [this] {
    TDesignerWindow* d = ActiveDesigner();
    if (!d) return;
    THtmlReportDialog dialog(m_Global, d->Model(), this);
    dialog.exec();
  });
  connect(AddAction("rtfreport", "RT&F Report..."), &QAction::triggered, this, [this] {
    TDesignerWindow* d = ActiveDesigner();
    if (!d) return;
    TRtfReportDialog dialog(m_Global, d->Model(), this);
    dialog.exec();
  });
  connect(AddAction("runscript", "&Run Script..."), &QAction::triggered, this, [this] {
    if (!m_RunScript)
      m_RunScript = new TRunScriptWindow(
          m_Global,
          [this]() -> TModel* {
            TDesignerWindow* d = ActiveDesigner();
            return d ? &d->Model() : nullptr;
          },
          this);
    m_RunScript->show();
    m_RunScript->raise();
    m_RunScript->activateWindow();
  });
  connect(AddAction("execscript", "&Execute Script..."), &QAction::triggered, this, [this] {
    TDesignerWindow* d = ActiveDesigner();
    TScriptRunDialog dialog(m_Global, d ? &d->Model() : nullptr, this);
    dialog.exec();
  });

  // Scripts open the "Execute script" dialog for a template of their choice.
  SetExecuteScriptHook([this](const std::string& caption, const std::string& templateName,
                              const std::string& procedure, int width, int height) {
    TDesignerWindow* d = ActiveDesigner();
    TScriptRunDialog dialog(m_Global, d ? &d->Model() : nullptr, this, templateName, procedure);
    if (!caption.empty()) dialog.setWindowTitle(QString::fromStdString(caption));
    if (width > 0 && height > 0) dialog.resize(width, height);
    dialog.exec();
  });
  ApplicationMenuManager().OnChanged = [this] { RebuildAddInsMenu(); };
  // Scripts draw the model's diagram ("ExportImage").
  SetExportImageFactory([this](TModel& model) -> std::unique_ptr<IExportImageObject> {
    return std::make_unique<TModelExportImage>(m_Global, model);
  });
  // The hooks must not outlive the frame.
  connect(this, &QObject::destroyed, [] {
    SetExportImageFactory(nullptr);
    SetExecuteScriptHook(nullptr);
    ApplicationMenuManager().OnChanged = nullptr;
  });
}

void TMainWindow::CreateScriptMenus() {
  // Before "&Window": the scripts' menu and the commands they add.
  QAction* before = nullptr;
  for (QAction* a : menuBar()->actions())
    if (a->text() == QStringLiteral("&Window")) before = a;
  auto* scripts = new QMenu(QStringLiteral("&Scripts"), this);
  scripts->addAction(Action("runscript"));
  scripts->addAction(Action("execscript"));
  menuBar()->insertMenu(before, scripts);
  m_AddInsMenu = new QMenu(QString::fromUtf8(TMenuManager::kMenuCaption), this);
  m_AddInsMenu->setObjectName(QStringLiteral("addins"));
  menuBar()->insertMenu(before, m_AddInsMenu);
  RebuildAddInsMenu();
}

void TMainWindow::RebuildAddInsMenu() {
  if (!m_AddInsMenu) return;
  TMenuManager& manager = ApplicationMenuManager();
  m_AddInsMenu->clear();
  for (std::size_t i = 0; i < manager.Items.size(); ++i) {
    TMMItem& item = manager.Items[i];
    QAction* entry = m_AddInsMenu->addAction(QString::fromStdString(item.Caption));
    item.MenuEntry = entry;
    // The entry is found again by its position: a run may change the list.
    connect(entry, &QAction::triggered, this, [this, i] {
      TMenuManager& current = ApplicationMenuManager();
      if (i >= current.Items.size()) return;
      const TMMItem chosen = current.Items[i];
      TDesignerWindow* d = ActiveDesigner();
      RunMenuCommand(m_Global, d ? &d->Model() : nullptr, chosen);
    });
  }
  m_AddInsMenu->menuAction()->setVisible(manager.MenuVisible());
}

void TMainWindow::RunStartupScripts() {
  const auto sources = ScriptTemplateSources(nullptr, &m_Global.UserDefinitions().SystemTemplates,
                                             &m_Global.Definitions().SystemTemplates);
  TConsole log;
  for (const auto& [name, run] : RunStartupEvents(sources, m_Global.Config().DefaultLanguage(), log,
                                                  &m_Global.ScriptLanguages()))
    if (run.Failed) ShowScriptError(run.Error);
}
