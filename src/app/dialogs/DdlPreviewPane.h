#pragma once
// TDdlPreviewPane: the read-only DDL pane of the entity dialog's "&DDL" page and of the
// relationship dialog. It shows the preview template expanded for the objects as the
// dialog holds them (on a temporary model; see gen/DDLPreview.h), or the error's message.
//
//   TDdlPreviewPane* ddl = new TDdlPreviewPane(page);
//   ddl->ShowEntity(model, EntityPreviewObjectsOf(model, *entity));

#include <QPlainTextEdit>

class TModel;
class TRelace;
struct TEntityPreviewObjects;

class TDdlPreviewPane : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TDdlPreviewPane(QWidget* parent = nullptr);

  void ShowEntity(TModel& model, const TEntityPreviewObjects& objects);
  void ShowRelation(TModel& model, const TRelace& relation);
  QString Text() const { return toPlainText(); }

 private:
  void ShowText(const std::string& text);
};
