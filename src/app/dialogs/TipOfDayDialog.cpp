/*
 * Shows one tip at a time from a text file and cycles through them with Next Tip. It also reports
 * the start-up switch. The file is read once in the constructor; afterwards only m_Index changes.
 */
#include "app/dialogs/TipOfDayDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TTipOfDayDialog::TTipOfDayDialog(const std::filesystem::path& tipsFile, int first, bool showAtStart,
                                 QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Tip of the Day"));
  QFile file(QString::fromStdString(tipsFile.string()));
  // Lines are trimmed and blank ones dropped, so a file of only blank lines ends up with the
  // placeholder tip.
  if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
      if (!line.trimmed().isEmpty()) m_Tips << line.trimmed();
  if (m_Tips.isEmpty()) m_Tips << QStringLiteral("No tips were found.");
  // Wraps any start index into range, negatives included. With 5 tips, first = -1 gives ((-1 % 5)
  // + 5) % 5 = 4, and first = 7 gives 2. Count is at least one because of the placeholder.
  m_Index = ((first % Count()) + Count()) % Count();
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("<b>Did you know...</b>"), this);
  layout->addWidget(heading);
  m_Text = new QLabel(this);
  m_Text->setObjectName(QStringLiteral("tip"));
  m_Text->setWordWrap(true);
  m_Text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  m_Text->setFrameShape(QFrame::StyledPanel);
  m_Text->setMargin(10);
  m_Text->setMinimumHeight(90);
  layout->addWidget(m_Text, 1);
  m_ShowAtStart = new QCheckBox(QStringLiteral("&Show tips at startup"), this);
  m_ShowAtStart->setObjectName(QStringLiteral("showAtStart"));
  m_ShowAtStart->setChecked(showAtStart);
  layout->addWidget(m_ShowAtStart);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* next = buttons->addButton(QStringLiteral("&Next Tip"), QDialogButtonBox::ActionRole);
  next->setObjectName(QStringLiteral("nextTip"));
  connect(next, &QPushButton::clicked, this, &TTipOfDayDialog::NextTip);
  // The Close button emits rejected, which is mapped to accept, so closing reports Accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  layout->addWidget(buttons);
  m_Text->setText(CurrentTip());
  resize(440, 240);
}

QString TTipOfDayDialog::CurrentTip() const {
  return m_Tips[m_Index];
}

bool TTipOfDayDialog::ShowAtStart() const {
  return m_ShowAtStart->isChecked();
}

void TTipOfDayDialog::NextTip() {
  // Steps forward and wraps from the last tip back to the first.
  m_Index = (m_Index + 1) % Count();
  m_Text->setText(CurrentTip());
}
