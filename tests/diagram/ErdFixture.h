/*
 * Builds one model in the constructor and leaves each test to load its main diagram into erd,
 * which measures and paints through the recording canvas. LoadMain edits the settings stored on
 * submodel 0 and then reloads, so a change made by one call stays in force for later calls in the
 * same test. Shape, Line and LineTexts read the loaded shapes, so they mean something only after a
 * LoadMain. Paint empties the canvas's call list first, so it returns only what one shape drew.
 */
#pragma once
// A small order model for the entity-relationship diagram tests: Customer (1) -> Order
// (non-identifying), Order -> OrderLine (identifying), Product -> OrderLine (identifying),
// positioned so that each relationship leaves its parent towards the child, shown by a
// TErdContext that measures and paints on a recording canvas.

#include <gtest/gtest.h>

#include "core/Relationships.h"
#include "core/SubmodItem.h"
#include "core/Submodel.h"
#include "core/Submodels.h"
#include "diagram/ErdContext.h"
#include "diagram/GrEntity.h"
#include "diagram/GrRelation.h"
#include "diagram/RecordingCanvas.h"
#include "support/FakeModelDefinition.h"
#include "support/ModelFixture.h"
#include "support/ScriptedUserInteraction.h"

class ErdFixture : public testing::Test {
 protected:
  // erd keeps only the canvas's address here; canvas is declared before erd, so it is built first
  // and destroyed last.
  ErdFixture() : erd(&canvas) {
    model.Definition = &def;
    // The data types are added before any attribute so their IDs exist when attributes are given a
    // type.
    integer = def.AddType("Integer", "INTEGER");
    varchar = def.AddType("Varchar", "VARCHAR", true);
    customer = MakeEntity(model, "Customer");
    customer->TableName = "customers";
    customerId = MakeAttribute(model, *customer, "CustomerId", true);
    customerId->DataTypeId = integer->ID;
    name = MakeAttribute(model, *customer, "Name");
    name->DataTypeId = varchar->ID;
    name->Length = 40;
    name->NotNull = true;
    note = MakeAttribute(model, *customer, "Note");
    note->DataTypeId = varchar->ID;
    note->Length = 200;
    order = MakeEntity(model, "Order");
    orderId = MakeAttribute(model, *order, "OrderId", true);
    orderId->DataTypeId = integer->ID;
    line = MakeEntity(model, "OrderLine");
    lineNo = MakeAttribute(model, *line, "LineNo", true);
    lineNo->DataTypeId = integer->ID;
    product = MakeEntity(model, "Product");
    productId = MakeAttribute(model, *product, "ProductId", true);
    productId->DataTypeId = integer->ID;
    // The relationships are created after every key attribute exists; the entity tests expect
    // Order to show CustomerId as a foreign key and OrderLine to show OrderId and ProductId as
    // primary foreign keys.
    places = CreateRelationship(model, customer->ID, order->ID, rtNonIdentifying);
    contains = CreateRelationship(model, order->ID, line->ID, rtIdentifying);
    listedIn = CreateRelationship(model, product->ID, line->ID, rtIdentifying);
    customer->Position = {100, 100};
    order->Position = {500, 100};
    line->Position = {500, 500};
    product->Position = {100, 500};
    // LoadMain looks up submodel 0, so this call has to come before any test loads the diagram.
    EnsureMainSubmodel(model);
  }

  // The view of the main diagram with some settings changed.
  template <class Change>
  void LoadMain(Change change) {
    TSubmodel* main = model.Submodels.FindById(0);
    change(main->Display);
    erd.Load(model, 0);
  }
  void LoadMain() {
    LoadMain([](TDisplaySettings&) {});
  }
  TGREntity& Shape(const TEntity* e) { return *erd.EntityShape(e->ID); }
  TGrRelation& Line(const TRelace* r) {
    for (TGrRelation* shape : erd.Relations())
      if (&shape->Relation() == r) return *shape;
    // Reached when no loaded line belongs to r.
    throw std::logic_error("no line");
  }
  std::vector<std::string> LineTexts(const TEntity* e) {
    std::vector<std::string> texts;
    for (const TGrAttribute& l : Shape(e).Lines) texts.push_back(l.Text);
    return texts;
  }
  std::vector<std::string> Paint(TGrBase& shape) {
    canvas.Calls.clear();
    shape.Paint(canvas);
    return canvas.Calls;
  }

  TScriptedUserInteraction ui;
  TFakeModelDefinition def;
  TModel model;
  TDataType* integer = nullptr;
  TDataType* varchar = nullptr;
  TEntity* customer = nullptr;
  TAttribute* customerId = nullptr;
  TAttribute* name = nullptr;
  TAttribute* note = nullptr;
  TEntity* order = nullptr;
  TAttribute* orderId = nullptr;
  TEntity* line = nullptr;
  TAttribute* lineNo = nullptr;
  TEntity* product = nullptr;
  TAttribute* productId = nullptr;
  TRelace* places = nullptr;
  TRelace* contains = nullptr;
  TRelace* listedIn = nullptr;
  TRecordingCanvas canvas;
  TErdContext erd;
};
