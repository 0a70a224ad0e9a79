#pragma once
// The DDL preview of the entity and relationship edit dialogs: the objects being edited
// are copied into a temporary model bound to the same database definition, and the
// preview template is expanded for them with every generation switch on. The result has
// runs of blank lines cut to one; a template error gives its message instead.
//
//   TEntityPreviewObjects objects = EntityPreviewObjectsOf(model, *entity);
//   std::string ddl = PreviewEntityDDL(model, objects);

#include <string>
#include <vector>

class TModel;
class TEntity;
class TAttribute;
class TIndex;
class TIndex_Item;
class TAlterKey;
class TAlterKeyItem;
class TRelace;
class ITemplateSource;

// The entity and its parts as they stand in the edit dialog (not owned; copied).
struct TEntityPreviewObjects {
  const TEntity* Entity = nullptr;
  std::vector<const TAttribute*> Attributes;
  std::vector<const TIndex*> Indexes;
  std::vector<const TIndex_Item*> IndexItems;
  std::vector<const TAlterKey*> AlterKeys;
  std::vector<const TAlterKeyItem*> AlterKeyItems;
};

// The entity's parts as the model holds them.
TEntityPreviewObjects EntityPreviewObjectsOf(const TModel& model, const TEntity& entity);

// "template(PreviewTable)" for the entity. levels: the template levels to read instead
// of the model's definition's (tests).
std::string PreviewEntityDDL(TModel& model, const TEntityPreviewObjects& objects,
                             const ITemplateSource* levels = nullptr);
// "template(PreviewRelation)" for the relationship (as edited) between its parent and
// child in the model.
std::string PreviewRelationDDL(TModel& model, const TRelace& relation,
                               const ITemplateSource* levels = nullptr);
