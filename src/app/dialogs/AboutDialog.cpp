/*
 * Builds the about box: a 48-pixel computer icon from the current style beside a rich-text label
 * with the program name, the version from TGlobal, a description and the running Qt version, above
 * a Close button.
 */
#include "app/dialogs/AboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <QtGlobal>

#include "app/config/glob.h"

TAboutDialog::TAboutDialog(const TGlobal& global, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Veltrand"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);
  top->addWidget(icon);
  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("aboutText"));
  text->setTextFormat(Qt::RichText);
  text->setWordWrap(true);
  text->setText(
      QStringLiteral("<h2>Veltrand</h2><p>Version %1</p>"
                     "<p>Designs relational databases: entity-relationship and data-flow "
                     "diagrams, SQL scripts for the target databases, verification, scripts "
                     "and reports.</p><p>Built with Qt %2.</p>")
          .arg(QString::fromStdString(global.VersionText()).toHtmlEscaped(),
               QString::fromLatin1(qVersion())));
  top->addWidget(text, 1);
  layout->addLayout(top);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so its rejected signal is routed to accept and the dialog ends as
  // accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(420, 220);
}
