// The options pages added to the dialog: "Conversion Between Databases" (rows of a pair of
// databases edited through the tree's cells and lists, stored as the user's maps in the
// user definition file) and the model font on "Fonts", answered through the font dialog.
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "GuiFixture.h"
#include "app/options/ConversionPage.h"
#include "app/options/OptionsDialog.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/ListSady.h"
#include "dbdef/ModelDef.h"

namespace {

class OptionsGui : public TGuiTest {
 protected:
  // Types a text into a cell of the tree through its editor and confirms it with Enter.
  static void TypeIntoCell(QTreeWidget* tree, int row, int column, const QString& text) {
    QTreeWidgetItem* item = tree->topLevelItem(row);
    tree->editItem(item, column);
    auto* editor = qobject_cast<QLineEdit*>(tree->itemWidget(item, column));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes the editor through a queued call.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The first row whose target type takes a length up to a limit.
  static int RowWithLengthLimit(const TConversionPage& page, const TPrevodSadyMap& map) {
    for (int i = 0; i < page.Rows()->topLevelItemCount(); ++i) {
      const TPrevodSadyMapDataType* row = map.DataTypes[i];
      if (row->ToType && row->ToType->MaxLength > 1 && row->Length != -1) return i;
    }
    return -1;
  }
  std::pair<int, int> FirstPair() {
    auto it = Global().Definitions().begin();
    const int from = (*it)->ID;
    const int to = (*++it)->ID;
    return {from, to};
  }
};

TEST_F(OptionsGui, ConversionRowsAreEditedInTheirCellsAndStoredOnConfirm) {
  auto [from, to] = FirstPair();
  const std::filesystem::path userFile = Scratch() / "user.qut";
  {
    TOptionsDialog dialog(Global());
    dialog.resize(760, 520);
    dialog.show();
    dialog.Pages()->setCurrentWidget(dialog.Conversion());
    TConversionPage& page = *dialog.Conversion();
    ASSERT_TRUE(page.ShowPair(from, to));
    SaveScreenshot(dialog, "options-conversion.png");
    const TPrevodSadyMap& map = *page.Setup().Map(from, to);
    QTreeWidget* tree = page.Rows();
    ASSERT_EQ(tree->topLevelItemCount(),
              static_cast<int>(Global().Definitions().FindById(from)->DataTypes.Count()));
    EXPECT_EQ(tree->headerItem()->text(TConversionPage::colDecimal), "Dec.");
    const int r = RowWithLengthLimit(page, map);
    ASSERT_GE(r, 0);
    const TPrevodSadyMapDataType& row = *map.DataTypes[r];
    EXPECT_FALSE(page.Edited());

    // Not a number: refused, the cell shows the row's value again.
    const QString before = tree->topLevelItem(r)->text(TConversionPage::colLength);
    TypeIntoCell(tree, r, TConversionPage::colLength, "abc");
    EXPECT_EQ(tree->topLevelItem(r)->text(TConversionPage::colLength), before);
    EXPECT_FALSE(row.Changed);
    // Too long: clamped to the target type's limit, and the row marked changed.
    TypeIntoCell(tree, r, TConversionPage::colLength, "99999999");
    EXPECT_EQ(row.Length, row.ToType->MaxLength);
    EXPECT_EQ(tree->topLevelItem(r)->text(TConversionPage::colLength).toInt(),
              row.ToType->MaxLength);
    EXPECT_EQ(tree->topLevelItem(r)->checkState(TConversionPage::colChange), Qt::Checked);
    // -1 keeps the converted item's scale.
    TypeIntoCell(tree, r, TConversionPage::colDecimal, "-1");
    EXPECT_EQ(row.Decimal, -1);

    // Another target type from the row's list, chosen with the keyboard.
    QComboBox* target = page.TargetBox(0);
    ASSERT_NE(target, nullptr);
    const int index = target->currentIndex() + 1 < target->count() ? target->currentIndex() + 1 : 0;
    target->setFocus();
    QTest::keyClick(target, index > target->currentIndex() ? Qt::Key_Down : Qt::Key_Home);
    const TPrevodSadyMapDataType& first = *map.DataTypes[0];
    EXPECT_EQ(first.IdToDataType, target->itemData(index).toInt());
    EXPECT_TRUE(first.Changed);

    ASSERT_TRUE(page.Edited());
    EXPECT_TRUE(dialog.ApplyConversion(Global().UserDefinitions(), userFile.string()));
  }
  ASSERT_TRUE(std::filesystem::exists(userFile));
  const TPrevodSadyMap* saved = Global().UserDefinitions().ConversionMaps.FindMap(from, to);
  ASSERT_NE(saved, nullptr);
  // Only the rows that were changed are kept.
  EXPECT_EQ(saved->DataTypes.Count(), 2);

  // The next dialog shows the saved rows marked; unmarking them all removes the map.
  TOptionsDialog again(Global());
  TConversionPage& page = *again.Conversion();
  ASSERT_TRUE(page.ShowPair(from, to));
  int marked = 0;
  for (int i = 0; i < page.Rows()->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = page.Rows()->topLevelItem(i);
    if (item->checkState(TConversionPage::colChange) == Qt::Checked) {
      ++marked;
      item->setCheckState(TConversionPage::colChange, Qt::Unchecked);
    }
  }
  EXPECT_EQ(marked, 2);
  EXPECT_TRUE(again.ApplyConversion(Global().UserDefinitions(), userFile.string()));
  EXPECT_EQ(Global().UserDefinitions().ConversionMaps.FindMap(from, to), nullptr);
}

TEST_F(OptionsGui, NothingEditedWritesNoFile) {
  TOptionsDialog dialog(Global());
  const std::filesystem::path userFile = Scratch() / "untouched.qut";
  EXPECT_FALSE(dialog.ApplyConversion(Global().UserDefinitions(), userFile.string()));
  EXPECT_FALSE(std::filesystem::exists(userFile));
}

TEST_F(OptionsGui, ModelFontIsChosenInTheFontDialogAndBecomesTheNewModelsFont) {
  TOptionsDialog dialog(Global());
  dialog.show();
  auto* button = dialog.findChild<QPushButton*>(QStringLiteral("Model font"));
  ASSERT_NE(button, nullptr);
  QString chosenFamily;
  // The font dialog is answered once it is up: a 13 point bold font, then OK.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* fonts = qobject_cast<QFontDialog*>(w); fonts && fonts->isVisible()) {
        QFont font(QStringLiteral("DejaVu Sans"), 13);
        font.setBold(true);
        fonts->setCurrentFont(font);
        chosenFamily = fonts->currentFont().family();
        fonts->accept();
      }
  });
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_FALSE(chosenFamily.isEmpty());
  EXPECT_TRUE(button->text().contains("13 pt")) << button->text().toStdString();
  const TFont globalBefore = Global().Config().GlobalFont();
  dialog.Apply(Global().Config());
  const TFont& font = Global().Config().DisplayDefaults().Font;
  EXPECT_EQ(font.Name, chosenFamily.toStdString());
  EXPECT_EQ(font.Size, 13);
  EXPECT_TRUE(font.Has(fsBold));
  // The diagram text font is a setting of its own.
  EXPECT_EQ(Global().Config().GlobalFont().Size, globalBefore.Size);
  EXPECT_EQ(Global().Config().GlobalFont().Name, globalBefore.Name);
}

TEST_F(OptionsGui, CancellingTheFontDialogKeepsTheFont) {
  TOptionsDialog dialog(Global());
  dialog.show();
  auto* button = dialog.findChild<QPushButton*>(QStringLiteral("Model font"));
  ASSERT_NE(button, nullptr);
  const QString before = button->text();
  bool answered = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* fonts = qobject_cast<QFontDialog*>(w); fonts && fonts->isVisible()) {
        QFont font = fonts->currentFont();
        font.setPointSize(31);
        fonts->setCurrentFont(font);
        fonts->reject();
        answered = true;
      }
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(answered);
  EXPECT_EQ(button->text(), before);
  const TFont kept = Global().Config().DisplayDefaults().Font;
  dialog.Apply(Global().Config());
  EXPECT_EQ(Global().Config().DisplayDefaults().Font.Size, kept.Size);
}

}  // namespace
