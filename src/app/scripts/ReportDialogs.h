#pragma once
// The report dialogs: the script-run dialog for RTF report templates (page size, margins,
// orientation, frames and grey cells on a "&Page" tab) and for HTML report templates (the
// report variant and its style sheet on a "&Report" tab). Both write an output file that
// "&View" opens with the desktop's viewer.
//
//   TRtfReportDialog dialog(global, model, frame);
//   dialog.exec();

#include <memory>

#include "app/scripts/ScriptRunDialog.h"

class QCheckBox;
class QDoubleSpinBox;
class QRadioButton;
class TKVAO_HTML;
class TKVAO_Rtf;
class THTMLReportTemplate;

class TRtfReportDialog : public TScriptRunDialog {
  Q_OBJECT

 public:
  static constexpr const char* kMsgAbort =
      "Generating RTF report !!!\r\nAbort generating process ?";

  TRtfReportDialog(TGlobal& global, TModel& model, QWidget* parent = nullptr);
  ~TRtfReportDialog() override;

  // Inches when the user's locale measures in inches, else centimetres.
  bool Inches() const { return m_Inches; }
  QDoubleSpinBox* Margin(int side) const { return m_Margins[side]; }  // left, right, top, bottom
  QDoubleSpinBox* PageWidth() const { return m_Width; }
  QDoubleSpinBox* PageHeight() const { return m_Height; }
  QComboBox* Paper() const { return m_Paper; }
  QComboBox* Orientation() const { return m_Orientation; }
  QCheckBox* Shading() const { return m_Shading; }
  QCheckBox* Borders() const { return m_Borders; }
  // A shown value in twips, and back.
  int ToTwips(double shown) const;
  double FromTwips(int twips) const;

 protected:
  TScriptRunResult RunTemplate(TTemplate& script, TConsole& log,
                               std::vector<TTemplateVariable>& variables) override;
  void AfterRun() override;
  std::string DefaultOutputFile(const TTemplate& script) const override;
  QString OutputFilter() const override;
  QString OutputExtension() const override { return QStringLiteral("rtf"); }

 private:
  QWidget* BuildPage();
  void PaperChosen(int index);

  bool m_Inches = false;
  QDoubleSpinBox* m_Margins[4] = {};
  QDoubleSpinBox* m_Width = nullptr;
  QDoubleSpinBox* m_Height = nullptr;
  QComboBox* m_Paper = nullptr;
  QComboBox* m_Orientation = nullptr;
  QCheckBox* m_Shading = nullptr;
  QCheckBox* m_Borders = nullptr;
};

class THtmlReportDialog : public TScriptRunDialog {
  Q_OBJECT

 public:
  static constexpr const char* kMsgAbort =
      "Generating HTML report !!!\r\nAbort generating process ?";

  THtmlReportDialog(TGlobal& global, TModel& model, QWidget* parent = nullptr);
  ~THtmlReportDialog() override;

  QComboBox* ReportType() const { return m_ReportType; }
  QRadioButton* DefaultStyle() const { return m_DefaultStyle; }
  QRadioButton* OtherStyle() const { return m_OtherStyle; }
  QComboBox* Style() const { return m_Style; }
  TKVAO_HTML& Html() { return *m_Html; }

 protected:
  TScriptRunResult RunTemplate(TTemplate& script, TConsole& log,
                               std::vector<TTemplateVariable>& variables) override;
  void AfterRun() override;
  std::string DefaultOutputFile(const TTemplate& script) const override;
  QString OutputFilter() const override;
  QString OutputExtension() const override { return QStringLiteral("htm"); }

 private:
  QWidget* BuildPage();
  void ReportTypeChosen(int index);
  void UpdatePreview();

  std::unique_ptr<TKVAO_HTML> m_Html;
  std::vector<THTMLReportTemplate*> m_Offered;
  QComboBox* m_ReportType = nullptr;
  QRadioButton* m_DefaultStyle = nullptr;
  QRadioButton* m_OtherStyle = nullptr;
  QComboBox* m_Style = nullptr;
  QLabel* m_Preview = nullptr;
};
