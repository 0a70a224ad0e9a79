#pragma once
// TExportImageDialog: "Export into graphic files", the diagram of a designer written as
// BMP, JPEG or PNG pictures: the whole drawing into one file, or every covered printer
// page into "pict_<column>_<row>.<ext>" files of a folder. The settings page holds the
// image type, colour, pages, the size (uniform, by percentage or as typed) and the
// destinations; one page per image type holds its pixel format (and the JPEG quality and
// greyscale). Every setting is kept between uses in the user settings ("GrExport").

#include <QDialog>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TExportGraph;
class TQtPictureWriter;
class tgraphcontext;

class TExportImageDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kSection =
      "software\\Morvane\\Veltrand Freeware\\Desktop\\Forms\\GrExport";
  static constexpr const char* kFileFilter =
      "BMP (*.bmp);;JPEG (*.jpg *.jpeg);;PNG (*.png);;Pictures (*.bmp *.jpg *.jpeg *.png);;All "
      "files (*)";

  // exportFolder: the global export folder (the first destination folder); settingsFile:
  // where the settings are kept between uses.
  TExportImageDialog(tgraphcontext& view, const std::string& exportFolder,
                     std::filesystem::path settingsFile, QWidget* parent = nullptr);
  ~TExportImageDialog() override;

  // Renders the pictures as the controls say; false (after an error box) when a file
  // cannot be written. The controls are disabled meanwhile.
  bool Export();
  // The files the last export wrote, in order.
  const std::vector<std::filesystem::path>& Written() const { return m_Written; }
  // The picture size the controls give.
  int OutputWidth() const;
  int OutputHeight() const;
  // The file dialog's filter index (0 BMP, 1 JPEG, 2 PNG) and default extension.
  int FilterIndex() const { return m_FilterIndex; }
  QString DefaultSuffix() const;

  void done(int result) override;

 private:
  QWidget* CreateSettingsPage();
  QWidget* CreateFormatPage(const QStringList& formats, int firstCode, int defaultCode,
                            QComboBox*& list, bool jpeg);
  void ImageTypeChanged(int type);
  void UpdateDependencies();
  void UpdateSize();
  // The exporter set from the controls.
  void Configure();
  void SetControlsEnabled(bool enabled);
  void LoadSettings();
  void SaveSettings() const;

  tgraphcontext& m_View;
  std::filesystem::path m_SettingsFile;
  std::unique_ptr<TQtPictureWriter> m_Writer;
  std::unique_ptr<TExportGraph> m_Exporter;
  std::vector<std::filesystem::path> m_Written;
  int m_FilterIndex = 0;
  bool m_Updating = false;

  QTabWidget* m_Tabs = nullptr;
  QButtonGroup* m_Type = nullptr;
  QCheckBox* m_Color = nullptr;
  QCheckBox* m_Pages = nullptr;
  QCheckBox* m_Uniform = nullptr;
  QCheckBox* m_ScaleInPercentage = nullptr;
  QSpinBox* m_Height = nullptr;
  QSpinBox* m_Width = nullptr;
  QSpinBox* m_Scale = nullptr;
  QLineEdit* m_OutHeight = nullptr;
  QLineEdit* m_OutWidth = nullptr;
  QLineEdit* m_Folder = nullptr;
  QPushButton* m_FolderBrowse = nullptr;
  QLineEdit* m_File = nullptr;
  QPushButton* m_FileBrowse = nullptr;
  QComboBox* m_BmpFormat = nullptr;
  QComboBox* m_JpegFormat = nullptr;
  QComboBox* m_PngFormat = nullptr;
  QCheckBox* m_Greyscale = nullptr;
  QSpinBox* m_Quality = nullptr;
  QPushButton* m_Export = nullptr;
  QPushButton* m_Close = nullptr;
};
