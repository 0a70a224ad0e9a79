// The frame's commands that open the model-wide edit dialogs (model properties, the
// current submodel, user-defined types, text objects, to-do list, users and roles), the
// about box and the tip of the day.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <ctime>

#include "app/config/glob.h"
#include "app/designer/DesignerWindow.h"
#include "app/dialogs/AboutDialog.h"
#include "app/dialogs/EditDialogBase.h"
#include "app/dialogs/EditDialogs.h"
#include "app/dialogs/TipOfDayDialog.h"
#include "app/frame/MainWindow.h"
#include "core/model.h"

namespace {

struct TModelCommand {
  const char* Name;
  const char* Text;
  TEditKind Kind;
};

constexpr TModelCommand kModelCommands[] = {
    {"modelproperties", "Model &Properties...", TEditKind::ModelProperties},
    {"submodelproperties", "Su&bmodel Properties...", TEditKind::Submodel},
    {"dicttypes", "&User Defined Types...", TEditKind::DictTypes},
    {"textobjects", "&Text Objects...", TEditKind::TextObjects},
    {"todolist", "To-&Do List...", TEditKind::ToDoList},
    {"usersroles", "Users and &Roles...", TEditKind::UsersAndRoles},
};

}  // namespace

void TMainWindow::CreateEditDialogActions() {
  TEditDialogBase::SetPlacementFile(m_Global.Folders().UserSettingsFile());
  for (const TModelCommand& c : kModelCommands) {
    const TEditKind kind = c.Kind;
    connect(AddAction(QString::fromLatin1(c.Name), QString::fromLatin1(c.Text)),
            &QAction::triggered, this, [this, kind] {
              TDesignerWindow* d = ActiveDesigner();
              if (!d) return;
              EditObject(d, d->Model(), kind,
                         kind == TEditKind::Submodel ? d->Model().IdSubmod : 0);
            });
  }
  connect(Action(QStringLiteral("about")), &QAction::triggered, this, [this] {
    TAboutDialog dialog(m_Global, this);
    dialog.exec();
  });
  // The tip window stays open beside the frame (also at start-up, while the command line's
  // model opens); its start-up switch is saved when it closes.
  connect(AddAction(QStringLiteral("tipofday"), QStringLiteral("&Tips")), &QAction::triggered, this,
          [this] {
            auto* dialog =
                new TTipOfDayDialog(m_Global.Folders().ProgramFolder() / "help" / "tips.txt",
                                    static_cast<int>(std::time(nullptr) / 86400),
                                    m_Global.Config().TipOfTheDay(), this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            connect(dialog, &QDialog::finished, this, [this, dialog] {
              if (dialog->ShowAtStart() == m_Global.Config().TipOfTheDay()) return;
              m_Global.Config().SetTipOfTheDay(dialog->ShowAtStart());
              m_Global.Save();
            });
            dialog->show();
          });
}

void TMainWindow::AddEditDialogMenus() {
  for (QAction* top : menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    if (top->text() == QStringLiteral("&Model")) {
      menu->addSeparator();
      for (const TModelCommand& c : kModelCommands)
        menu->addAction(Action(QString::fromLatin1(c.Name)));
    } else if (top->text() == QStringLiteral("&Help")) {
      menu->insertAction(Action(QStringLiteral("about")), Action(QStringLiteral("tipofday")));
    }
  }
}
