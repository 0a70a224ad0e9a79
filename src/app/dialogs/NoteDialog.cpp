/*
 * Edits a free-text note: the editor shows the note's lines joined by newlines, and two check
 * boxes hold its display flags. Save writes the text and flags back, marks the model modified and
 * asks listeners to refresh the desktop.
 */
#include "app/dialogs/NoteDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Freetext.h"
#include "core/model.h"

TNoteDialog::TNoteDialog(TModel& model, TFreetext& note, QWidget* parent)
    : TEditDialogBase(QStringLiteral("Text block"), parent), m_Model(model), m_Note(note) {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("Text"), layout);
  m_Text = new QPlainTextEdit(page);
  m_Text->setObjectName(QStringLiteral("text"));
  m_Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  QStringList lines;
  // Each stored line becomes one editor line, and with wrapping off the text breaks only where the
  // stored lines do.
  for (const std::string& l : note.Text) lines << QString::fromStdString(l);
  m_Text->setPlainText(lines.join(QLatin1Char('\n')));
  layout->addWidget(m_Text, 1);
  auto* flags = new QHBoxLayout;
  m_FrameMonitor = new QCheckBox(QStringLiteral("Frame on Monitor"), page);
  m_FrameMonitor->setObjectName(QStringLiteral("frameMonitor"));
  // DisplayFlag1 is the monitor frame and DisplayFlag2 the printer frame, and Save writes them
  // back in the same pairing.
  m_FrameMonitor->setChecked(note.DisplayFlag1);
  m_FramePrinter = new QCheckBox(QStringLiteral("Frame on Printer"), page);
  m_FramePrinter->setObjectName(QStringLiteral("framePrinter"));
  m_FramePrinter->setChecked(note.DisplayFlag2);
  flags->addWidget(m_FrameMonitor);
  flags->addWidget(m_FramePrinter);
  flags->addStretch();
  layout->addLayout(flags);
  m_Text->setFocus();
  resize(440, 320);
}

void TNoteDialog::Save() {
  m_Note.Text = LinesOf(*m_Text);
  m_Note.DisplayFlag1 = m_FrameMonitor->isChecked();
  m_Note.DisplayFlag2 = m_FramePrinter->isChecked();
  m_Model.SetModified(true);
  m_Model.Notify(&IModelListener::RefreshDesktop);
}
