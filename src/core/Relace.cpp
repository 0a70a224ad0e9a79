#include "core/Relace.h"

void TRelace::Assign(const TBase& source) {
  TBase::Assign(source);
  const auto* s = dynamic_cast<const TRelace*>(&source);
  if (!s) return;
  ParentEntityId = s->ParentEntityId;
  ChildEntityId = s->ChildEntityId;
  Type = s->Type;
  KeyType = s->KeyType;
  AttributeKeyId = s->AttributeKeyId;
  FKConstraint = s->FKConstraint;
  PartialityParent = s->PartialityParent;
  PartialityChild = s->PartialityChild;
  CardinalityN = s->CardinalityN;
  Color = s->Color;
  Points = s->Points;
  Correction = s->Correction;
  Generate = s->Generate;
  ParentUpdateIntegrity = s->ParentUpdateIntegrity;
  ParentDeleteIntegrity = s->ParentDeleteIntegrity;
  ParentInsertIntegrity = s->ParentInsertIntegrity;
  ChildDeleteIntegrity = s->ChildDeleteIntegrity;
  ChildUpdateIntegrity = s->ChildUpdateIntegrity;
  ChildInsertIntegrity = s->ChildInsertIntegrity;
  DriParUpdRestrict = s->DriParUpdRestrict;
  DriParUpdCascade = s->DriParUpdCascade;
  DriParUpdSetNull = s->DriParUpdSetNull;
  DriParUpdSetDefault = s->DriParUpdSetDefault;
  DriParDelRestrict = s->DriParDelRestrict;
  DriParDelCascade = s->DriParDelCascade;
  DriParDelSetNull = s->DriParDelSetNull;
  DriParDelSetDefault = s->DriParDelSetDefault;
  DriChildInsRestrict = s->DriChildInsRestrict;
  DriChildUpdRestrict = s->DriChildUpdRestrict;
  Description = s->Description;
  Notes = s->Notes;
  FurtherText = s->FurtherText;
}

bool TRelace::SameAs(const TBase& other) const {
  const auto* o = dynamic_cast<const TRelace*>(&other);
  return o && TBase::SameAs(other) && ParentEntityId == o->ParentEntityId &&
         ChildEntityId == o->ChildEntityId && Type == o->Type && KeyType == o->KeyType &&
         AttributeKeyId == o->AttributeKeyId && FKConstraint == o->FKConstraint &&
         PartialityParent == o->PartialityParent && PartialityChild == o->PartialityChild &&
         CardinalityN == o->CardinalityN && Color == o->Color && Points == o->Points &&
         Correction == o->Correction && Generate == o->Generate &&
         ParentUpdateIntegrity == o->ParentUpdateIntegrity &&
         ParentDeleteIntegrity == o->ParentDeleteIntegrity &&
         ParentInsertIntegrity == o->ParentInsertIntegrity &&
         ChildDeleteIntegrity == o->ChildDeleteIntegrity &&
         ChildUpdateIntegrity == o->ChildUpdateIntegrity &&
         ChildInsertIntegrity == o->ChildInsertIntegrity &&
         DriParUpdRestrict == o->DriParUpdRestrict && DriParUpdCascade == o->DriParUpdCascade &&
         DriParUpdSetNull == o->DriParUpdSetNull &&
         DriParUpdSetDefault == o->DriParUpdSetDefault &&
         DriParDelRestrict == o->DriParDelRestrict && DriParDelCascade == o->DriParDelCascade &&
         DriParDelSetNull == o->DriParDelSetNull &&
         DriParDelSetDefault == o->DriParDelSetDefault &&
         DriChildInsRestrict == o->DriChildInsRestrict &&
         DriChildUpdRestrict == o->DriChildUpdRestrict && Description == o->Description &&
         Notes == o->Notes && FurtherText == o->FurtherText;
}
