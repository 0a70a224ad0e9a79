#pragma once
// The note dialog ("Text block"): the text (no word wrap) and where its frame is drawn.

#include "app/dialogs/EditDialogBase.h"

class QCheckBox;
class TFreetext;
class TModel;

class TNoteDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  TNoteDialog(TModel& model, TFreetext& note, QWidget* parent = nullptr);

 protected:
  void Save() override;

 private:
  TModel& m_Model;
  TFreetext& m_Note;
  QPlainTextEdit* m_Text = nullptr;
  QCheckBox* m_FrameMonitor = nullptr;
  QCheckBox* m_FramePrinter = nullptr;
};
