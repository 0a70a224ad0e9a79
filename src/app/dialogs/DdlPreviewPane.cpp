/*
 * A read-only, unwrapped, fixed-width text pane that shows the DDL text produced by the preview
 * generator for an entity or a relationship.
 */
#include "app/dialogs/DdlPreviewPane.h"

#include <QFontDatabase>

#include "gen/DDLPreview.h"

TDdlPreviewPane::TDdlPreviewPane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("ddl"));
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TDdlPreviewPane::ShowText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  // Carriage returns are dropped so that CRLF line ends do not show as extra characters.
  shown.remove(QLatin1Char('\r'));
  setPlainText(shown);
}

void TDdlPreviewPane::ShowEntity(TModel& model, const TEntityPreviewObjects& objects) {
  ShowText(PreviewEntityDDL(model, objects));
}

void TDdlPreviewPane::ShowRelation(TModel& model, const TRelace& relation) {
  ShowText(PreviewRelationDDL(model, relation));
}
