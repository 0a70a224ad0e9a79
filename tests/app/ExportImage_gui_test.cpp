// The "Export into graphic files" dialog driven through its controls: the dependencies
// between the settings, the output size, pictures by pages and into one file, the
// settings kept between uses, and a file that cannot be written.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <cmath>

#include "GuiFixture.h"
#include "app/printing/ExportImageDialog.h"
#include "diagram/ExportGraph.h"

namespace {

// Fixture helpers for these tests: a model covering four pages, a dialog bound to scratch paths,
// lookup of controls by object name, and mouse and keyboard input that goes through the real
// widgets.
class ExportImage : public TGuiTest {
 protected:
  // A model with entities on pages (1,1) and (2,2) of 750 x 1000 pages: four covered pages.
  TDesignerWindow& FourPages() {
    // The entity at (100,100) lies on page column 1, row 1, and the one at (900,1200) on column 2,
    // row 2, so the used area spans a 2 x 2 block of 750 x 1000 pages.
    TDesignerWindow* d = Frame().NewModel();
    d->View().SetPageSize(750, 1000);
    d->View().SetTool(tmEntity, true);
    Click(*d, 100, 100);
    Click(*d, 900, 1200);
    // Go back to the pointer tool after the two placements.
    d->View().SetTool(tmPointer, false);
    return *d;
  }
  std::unique_ptr<TExportImageDialog> Open(TDesignerWindow& d) {
    // The default picture folder is Scratch/pictures and the settings go to Scratch/user.ini, so a
    // second dialog opened in the same test reads what the first one stored.
    auto dialog = std::make_unique<TExportImageDialog>(d.View(), (Scratch() / "pictures").string(),
                                                       Scratch() / "user.ini");
    // Shown so that mouse clicks reach its controls and its visibility can be checked after Close.
    dialog->show();
    return dialog;
  }
  template <class T>
  static T* Find(QWidget& dialog, const char* name) {
    // Controls are looked up by object name. A missing one records a failure naming it, then
    // nullptr is returned to the caller.
    T* w = dialog.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Clicks 5 pixels in from the top-left corner rather than at the centre of the control.
  static void ClickOn(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
  // Types a number into a spin box as a user would.
  static void Type(QSpinBox* box, int value) {
    // Selecting first makes the typed digits replace the old value instead of joining it.
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    // Tab moves focus out of the box, so the typed text is committed as its value before the test
    // reads any result.
    QTest::keyClick(box, Qt::Key_Tab);
  }
};

TEST_F(ExportImage, SettingsDependOnEachOtherAsTheUserClicks) {
  TDesignerWindow& d = FourPages();
  auto dialog = Open(d);
  // Screenshot of the dialog in its default state.
  SaveScreenshot(*dialog, "export-image.png");
  auto* pages = Find<QCheckBox>(*dialog, "pages");
  auto* scale = Find<QCheckBox>(*dialog, "scale in percentage");
  auto* uniform = Find<QCheckBox>(*dialog, "uniform");
  auto* file = Find<QLineEdit>(*dialog, "file");
  auto* folder = Find<QLineEdit>(*dialog, "folder");
  // Defaults: BMP, scale in percentage (uniform forced and locked), one file.
  EXPECT_TRUE(Find<QRadioButton>(*dialog, "BMP")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(*dialog, "color")->isChecked());
  EXPECT_TRUE(scale->isChecked());
  EXPECT_TRUE(uniform->isChecked());
  EXPECT_FALSE(uniform->isEnabled());
  EXPECT_FALSE(Find<QSpinBox>(*dialog, "height")->isEnabled());
  EXPECT_FALSE(Find<QSpinBox>(*dialog, "width")->isEnabled());
  EXPECT_TRUE(Find<QSpinBox>(*dialog, "scale")->isEnabled());
  // The default file is export.bmp inside the picture folder passed to Open.
  EXPECT_EQ(file->text().toStdString(), (Scratch() / "pictures" / "export.bmp").string());
  EXPECT_TRUE(file->isEnabled());
  EXPECT_FALSE(folder->isEnabled());

  // The image type renames the destination file and picks the file dialog's filter.
  ClickOn(Find<QRadioButton>(*dialog, "JPG"));
  EXPECT_TRUE(file->text().endsWith("export.jpg")) << file->text().toStdString();
  // JPG selects the second filter, index 1, and the jpg default suffix for the file dialog.
  EXPECT_EQ(dialog->FilterIndex(), 1);
  EXPECT_EQ(dialog->DefaultSuffix(), "jpg");
  ClickOn(Find<QRadioButton>(*dialog, "PNG"));
  EXPECT_TRUE(file->text().endsWith("export.png"));

  // Pages: no scaling by percentage, the folder instead of the file.
  ClickOn(pages);
  // Asserted, because every later check assumes page mode is on.
  ASSERT_TRUE(pages->isChecked());
  EXPECT_FALSE(scale->isChecked());
  EXPECT_FALSE(scale->isEnabled());
  EXPECT_TRUE(folder->isEnabled());
  EXPECT_FALSE(file->isEnabled());
  EXPECT_TRUE(uniform->isEnabled());
  EXPECT_TRUE(Find<QSpinBox>(*dialog, "height")->isEnabled());
  // Uniform keeps the width following the height.
  EXPECT_FALSE(Find<QSpinBox>(*dialog, "width")->isEnabled());
  // Uniform starts checked, so this click unchecks it and frees the width box.
  ClickOn(uniform);
  EXPECT_TRUE(Find<QSpinBox>(*dialog, "width")->isEnabled());
  // While exporting pages the type leaves the file alone.
  ClickOn(Find<QRadioButton>(*dialog, "BMP"));
  // The file keeps the .png name from before page mode was turned on.
  EXPECT_TRUE(file->text().endsWith("export.png"));
  // Turning page mode off restores the percentage option and swaps the folder back for the file.
  ClickOn(pages);
  EXPECT_TRUE(scale->isEnabled());
  EXPECT_FALSE(folder->isEnabled());
}

TEST_F(ExportImage, OutputSizeFollowsTheChosenSizing) {
  TDesignerWindow& d = FourPages();
  auto dialog = Open(d);
  // The expected sizes use Right and Bottom directly, so they treat the used area as measured from
  // the origin.
  const TGrRect used = UsedArea(d.View());
  auto* scale = Find<QSpinBox>(*dialog, "scale");
  Type(scale, 50);
  // For example, a used area 1500 wide gives 750 pixels at 50 %.
  EXPECT_EQ(dialog->OutputWidth(), std::lround(used.Right * 0.5));
  EXPECT_EQ(dialog->OutputHeight(), std::lround(used.Bottom * 0.5));

  // Uniform: the typed height, the width in the proportion of the used area plus 10 %.
  ClickOn(Find<QCheckBox>(*dialog, "scale in percentage"));
  Type(Find<QSpinBox>(*dialog, "height"), 300);
  // Both sides are rounded after the 10 % margin, then divided. For example, with Right 1500 and
  // Bottom 2000 this gives 1650 / 2200 = 0.75, so a height of 300 gives a width of 225.
  const double ratio =
      std::lround(used.Right * 1.1) / static_cast<double>(std::lround(used.Bottom * 1.1));
  EXPECT_EQ(dialog->OutputHeight(), 300);
  EXPECT_EQ(dialog->OutputWidth(), std::lround(ratio * 300));

  // Neither: the two boxes as typed.
  ClickOn(Find<QCheckBox>(*dialog, "uniform"));
  Type(Find<QSpinBox>(*dialog, "width"), 640);
  EXPECT_EQ(dialog->OutputWidth(), 640);
  EXPECT_EQ(dialog->OutputHeight(), 300);
  // The read-only output field shows the same width the dialog reports.
  EXPECT_EQ(Find<QLineEdit>(*dialog, "output width")->text(), "640");
}

TEST_F(ExportImage, PagesBecomeOnePictureEachNamedByColumnAndRow) {
  TDesignerWindow& d = FourPages();
  auto dialog = Open(d);
  ClickOn(Find<QRadioButton>(*dialog, "PNG"));
  ClickOn(Find<QCheckBox>(*dialog, "pages"));
  // Pictures go straight into the scratch folder.
  Find<QLineEdit>(*dialog, "folder")->setText(QString::fromStdString(Scratch().string()));
  Type(Find<QSpinBox>(*dialog, "height"), 200);
  ClickOn(Find<QPushButton>(*dialog, "export"));
  // Front() is read only when the assertion fails, that is, when the list is not empty.
  ASSERT_TRUE(Ui.Messages.empty()) << Ui.Messages.front().Text;
  std::vector<std::string> names;
  for (const auto& f : dialog->Written()) names.push_back(f.filename().string());
  // The column changes fastest: row 1 gives (1,1) and (2,1), then row 2 gives (1,2) and (2,2).
  EXPECT_EQ(names, (std::vector<std::string>{"pict_1_1.png", "pict_2_1.png", "pict_1_2.png",
                                             "pict_2_2.png"}));
  for (const auto& f : dialog->Written()) {
    QImage image(QString::fromStdString(f.string()));
    ASSERT_FALSE(image.isNull()) << f;
    EXPECT_EQ(image.height(), 200);
    // One page of 750 x 1000 at 200 pixels high.
    EXPECT_EQ(image.width(), 150);
  }
  // The controls are back and the designer is on the screen again.
  EXPECT_TRUE(Find<QPushButton>(*dialog, "export")->isEnabled());
  // After the page loop the view has left printing mode and is back on the first page column.
  EXPECT_FALSE(d.View().Printing);
  EXPECT_EQ(d.View().PageColumn, 1);
}

TEST_F(ExportImage, OneGreyscaleJpegOfTheWholeDiagram) {
  TDesignerWindow& d = FourPages();
  auto dialog = Open(d);
  ClickOn(Find<QRadioButton>(*dialog, "JPG"));
  const std::filesystem::path target = Scratch() / "whole.jpg";
  Find<QLineEdit>(*dialog, "file")->setText(QString::fromStdString(target.string()));
  // Shows the third tab for the screenshot.
  dialog->findChild<QTabWidget*>()->setCurrentIndex(2);
  SaveScreenshot(*dialog, "export-image-jpeg.png");
  ClickOn(Find<QCheckBox>(*dialog, "greyscale"));
  Type(Find<QSpinBox>(*dialog, "quality"), 40);
  Find<QPushButton>(*dialog, "export")->click();
  // Exactly one file is written for a single-file export: the chosen target.
  ASSERT_EQ(dialog->Written(), std::vector<std::filesystem::path>{target});
  QImage image(QString::fromStdString(target.string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(image.isGrayscale());
  // The saved picture has the size the dialog computed.
  EXPECT_EQ(image.width(), dialog->OutputWidth());
  EXPECT_EQ(image.height(), dialog->OutputHeight());
}

TEST_F(ExportImage, SettingsAreKeptBetweenUses) {
  TDesignerWindow& d = FourPages();
  {
    auto dialog = Open(d);
    ClickOn(Find<QRadioButton>(*dialog, "PNG"));
    ClickOn(Find<QCheckBox>(*dialog, "color"));
    ClickOn(Find<QCheckBox>(*dialog, "pages"));
    Type(Find<QSpinBox>(*dialog, "height"), 321);
    // Several combo boxes may share this name; the first one is used.
    auto* bmp = dialog->findChildren<QComboBox*>("pixel format").front();
    bmp->setCurrentIndex(bmp->findText("24 bits"));
    Type(Find<QSpinBox>(*dialog, "quality"), 77);
    ClickOn(Find<QPushButton>(*dialog, "close"));
    EXPECT_FALSE(dialog->isVisible());
  }
  auto again = Open(d);
  EXPECT_TRUE(Find<QRadioButton>(*again, "PNG")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(*again, "color")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(*again, "pages")->isChecked());
  // Page mode comes back together with the settings that depend on it.
  EXPECT_FALSE(Find<QCheckBox>(*again, "scale in percentage")->isEnabled());
  EXPECT_TRUE(Find<QLineEdit>(*again, "folder")->isEnabled());
  EXPECT_EQ(Find<QSpinBox>(*again, "height")->value(), 321);
  EXPECT_EQ(again->findChildren<QComboBox*>("pixel format").front()->currentText(), "24 bits");
  EXPECT_EQ(Find<QSpinBox>(*again, "quality")->value(), 77);
  // The file name still follows the stored PNG type.
  EXPECT_TRUE(Find<QLineEdit>(*again, "file")->text().endsWith("export.png"));
}

TEST_F(ExportImage, AFileThatCannotBeWrittenIsReportedAndTheDialogStaysUsable) {
  TDesignerWindow& d = FourPages();
  auto dialog = Open(d);
  // The folder does not exist, so the file cannot be created.
  Find<QLineEdit>(*dialog, "file")
      ->setText(QString::fromStdString((Scratch() / "no-such-folder" / "x.bmp").string()));
  // Called directly. It returns false and reports the failure through one error message instead of
  // stopping the dialog.
  EXPECT_FALSE(dialog->Export());
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].Kind, TMessageKind::Error);
  // Afterwards the controls are enabled again and the view is out of printing mode.
  EXPECT_TRUE(Find<QPushButton>(*dialog, "export")->isEnabled());
  EXPECT_FALSE(d.View().Printing);
}

TEST_F(ExportImage, TheMenuCommandNeedsAModel) {
  QAction* action = Frame().Action("exportimage");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), "Export to &Image...");
  // Disabled while no model is open.
  EXPECT_FALSE(action->isEnabled());
  Frame().NewModel();
  EXPECT_TRUE(action->isEnabled());
}

}  // namespace
