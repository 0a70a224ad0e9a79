/*
 * Tests how TGREntity builds the text lines, size and drawing of one entity box from the fixture's
 * model and the main diagram's display settings. Each test changes the model or the settings,
 * reloads through LoadMain, and then checks the line texts and kinds, the computed geometry, or
 * the canvas calls recorded by Paint. Sizes follow the recording canvas's measure of 6 units per
 * character and 13 per line.
 */
#include "diagram/GrEntity.h"

#include <gtest/gtest.h>

#include "diagram/ErdFixture.h"

namespace {

using Lines = std::vector<std::string>;

class GrEntityTest : public ErdFixture {};

struct TLevelCase {
  int Level;
  Lines Customer;
  Lines Order;
};

void PrintTo(const TLevelCase& c, std::ostream* os) {
  *os << "level " << c.Level;
}

class DisplayLevelTest : public GrEntityTest, public testing::WithParamInterface<TLevelCase> {};

TEST_P(DisplayLevelTest, AdmitsTheAttributesOfItsLevel) {
  LoadMain([](TDisplaySettings& v) {
    v.DisplayLevel = static_cast<std::uint8_t>(GetParam().Level);
    v.AlignInColumns = false;
  });
  EXPECT_EQ(GetParam().Customer, LineTexts(customer));
  EXPECT_EQ(GetParam().Order, LineTexts(order));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, DisplayLevelTest,
    testing::Values(
        TLevelCase{3, {"CustomerId (PK)", "Name", "Note"}, {"OrderId (PK)", "CustomerId (FK)"}},
        TLevelCase{2, {"CustomerId (PK)"}, {"OrderId (PK)", "CustomerId (FK)"}},
        TLevelCase{1, {"CustomerId (PK)"}, {"OrderId (PK)"}}, TLevelCase{0, {}, {}}));

TEST_F(GrEntityTest, PhysicalViewShowsColumnsTypesAndMarkers) {
  name->Unique = true;
  customerId->ColName = "customer_id";
  LoadMain([](TDisplaySettings& v) {
    v.PhysicalView = true;
    v.AlignInColumns = false;
  });
  EXPECT_EQ("customers", Shape(customer).Caption);
  // The caption is the table name; NN marks the not-null key, UNN the unique not-null Name, and
  // Note, which is neither, has no marker.
  EXPECT_EQ((Lines{"customer_id INTEGER NN (PK)", "Name VARCHAR(40) UNN", "Note VARCHAR(200)"}),
            LineTexts(customer));
}

TEST_F(GrEntityTest, UserTypesShowTheirNameWhenTheSettingIsOn) {
  TDictType* money = model.DictTypes.AddNew();
  money->Name = "Money";
  money->DataTypeId = varchar->ID;
  money->Length = 12;
  note->DictTypeId = money->ID;
  LoadMain([](TDisplaySettings& v) {
    v.PhysicalView = true;
    v.AlignInColumns = false;
  });
  EXPECT_EQ("Note Money", LineTexts(customer)[2]);
  // The earlier settings stay on the submodel, so this view is still physical; without the user
  // type name, the type and length come from Money, 12, and not from the attribute's 200.
  LoadMain([](TDisplaySettings& v) { v.DisplayUserType = false; });
  EXPECT_EQ("Note VARCHAR(12)", LineTexts(customer)[2]);
}

TEST_F(GrEntityTest, FullRoleNamesAndBlankRoles) {
  for (TAttribute* a : model.Attributes)
    if (a->EntityId == order->ID && a->IsForeignKey()) a->RoleName = "Buyer";
  LoadMain([](TDisplaySettings& v) { v.AlignInColumns = false; });
  EXPECT_EQ((Lines{"OrderId (PK)", "Buyer (FK)"}), LineTexts(order));
  LoadMain([](TDisplaySettings& v) { v.FullRoleName = true; });
  EXPECT_EQ((Lines{"OrderId (PK)", "Buyer.CustomerId (FK)"}), LineTexts(order));
  // A blank role shows the plain name.
  EXPECT_EQ("CustomerId (PK)", LineTexts(customer)[0]);
}

TEST_F(GrEntityTest, IndicatorSettings) {
  LoadMain([](TDisplaySettings& v) {
    v.AlignInColumns = false;
    v.DisplayPKIndicator = false;
  });
  // A primary key that is also a foreign key gets no marker either.
  EXPECT_EQ((Lines{"LineNo", "OrderId", "ProductId"}), LineTexts(line));
  EXPECT_EQ((Lines{"OrderId", "CustomerId (FK)"}), LineTexts(order));
  LoadMain([](TDisplaySettings& v) {
    v.DisplayPKIndicator = true;
    v.DisplayFKIndicator = false;
  });
  // With only the foreign key marker off, primary foreign keys still show PFK while Order's plain
  // foreign key shows nothing.
  EXPECT_EQ((Lines{"LineNo (PK)", "OrderId (PFK)", "ProductId (PFK)"}), LineTexts(line));
  EXPECT_EQ((Lines{"OrderId (PK)", "CustomerId"}), LineTexts(order));
}

TEST_F(GrEntityTest, LineKinds) {
  LoadMain();
  std::vector<int> kinds;
  for (const TGrAttribute& l : Shape(customer).Lines) kinds.push_back(l.Kind);
  for (const TGrAttribute& l : Shape(order).Lines) kinds.push_back(l.Kind);
  for (const TGrAttribute& l : Shape(line).Lines) kinds.push_back(l.Kind);
  // Three lines for Customer, two for Order and three for OrderLine, in display order.
  EXPECT_EQ((std::vector<int>{lkPrimaryKey, lkMandatory, lkOptional, lkPrimaryKey, lkForeignKey,
                              lkPrimaryKey, lkPrimaryForeignKey, lkPrimaryForeignKey}),
            kinds);
}

// Sizes with 6 units a character and 13 a line.
TEST_F(GrEntityTest, EmptyEntityHeights) {
  TEntity* empty = MakeEntity(model, "E");
  empty->Position = {1000, 1000};
  LoadMain();
  EXPECT_EQ(50, Shape(empty).Height);
  EXPECT_EQ(40 + 15, Shape(empty).Width);
  LoadMain([](TDisplaySettings& v) { v.DisplayLevel = 0; });
  EXPECT_EQ(30, Shape(empty).Height);  // max(13 + 8, 30)
}

TEST_F(GrEntityTest, NotAlignedSizeFollowsTheWidestLine) {
  LoadMain([](TDisplaySettings& v) { v.AlignInColumns = false; });
  const TGREntity& e = Shape(customer);
  // The width is 15 characters of 6 units plus 15; the height is the caption line, three attribute
  // lines and 8.
  EXPECT_EQ(6 * 15 + 15, e.Width);  // "CustomerId (PK)"
  EXPECT_EQ(13 + 13 * 3 + 8, e.Height);
  EXPECT_EQ((TPoint{5, 13 + 13 * 2 + 4}), e.Lines[2].Position);
}

TEST_F(GrEntityTest, AlignedColumnsInLogicalAndPhysicalView) {
  LoadMain();
  const TGREntity& logical = Shape(customer);
  const int n = 6 * 10;  // "CustomerId"
  // The key column begins 3 units after the widest name.
  EXPECT_EQ(n + 3, logical.KeyColumn);
  EXPECT_EQ(n + 6 * 3 + 6 + 15, logical.Width);
  LoadMain([](TDisplaySettings& v) { v.PhysicalView = true; });
  const TGREntity& physical = Shape(customer);
  const int d = 6 * 12;  // "VARCHAR(200)"
  const int u = 6 * 3, k = 6 * 3;
  // In the physical view the type column starts 3 after the name, the marker column after the
  // widest type plus 6, and the key column after the type and marker widths with a 3-unit gap
  // each.
  EXPECT_EQ(n + 3, physical.TypeColumn);
  EXPECT_EQ(n + d + 6, physical.MarkerColumn);
  EXPECT_EQ(n + (d + 3) + (u + 3) + 3, physical.KeyColumn);
  EXPECT_EQ(n + (u + 3) + (d + 3) + (k + 6) + 15, physical.Width);
}

TEST_F(GrEntityTest, IndexesWidenAndLengthenTheBox) {
  TIndex* index = model.Indexes.AddNew();
  index->Name = "customer_by_a_very_long_name";
  index->EntityId = customer->ID;
  LoadMain([](TDisplaySettings& v) {
    v.DisplayIndexes = true;
    v.AlignInColumns = false;
  });
  const TGREntity& e = Shape(customer);
  EXPECT_EQ((Lines{"customer_by_a_very_long_name"}), e.IndexNames);
  // The 28-character index name is wider than any attribute line, so it sets the width.
  EXPECT_EQ(6 * 28 + 15, e.Width);
  // The index part adds two line heights for the one index.
  EXPECT_EQ(13 + 13 * (3 + 2) + 8, e.Height);
  const Lines calls = Paint(Shape(customer));
  // At Y + (3 + 2) * 13 + 4, from X + 1 to X + Width - 1.
  EXPECT_TRUE(
      canvas.Has("Line 101,169 " + std::to_string(100 + e.Width - 1) + ",169 pen #000000 solid"));
  EXPECT_EQ(1, canvas.CountContaining("\"customer_by_a_very_long_name\" #000000"));
  LoadMain([](TDisplaySettings& v) { v.DisplayLevel = 0; });
  // At level 0 only the index part remains below the caption.
  EXPECT_EQ(13 + 13 * 2 + 8, Shape(customer).Height);
}

TEST_F(GrEntityTest, ConnectionsOnASideGrowTheBox) {
  TEntity* hub = MakeEntity(model, "Hub");
  hub->Position = {2000, 2000};
  for (int i = 0; i < 5; ++i) {
    TEntity* e = MakeEntity(model, "Left" + std::to_string(i));
    e->Position = {1000, 1600 + 200 * i};
    // All five children lie left of the hub, so every connection lands on its left side.
    CreateRelationship(model, hub->ID, e->ID, rtInformative);
  }
  LoadMain();
  EXPECT_EQ(5u, Shape(hub).Sides[sdLeft].size());
  // Five connections need more room on that side than the contents do, so the height grows.
  EXPECT_EQ(70, Shape(hub).Height);
}

TEST_F(GrEntityTest, ManualSizeIsKeptAndStored) {
  customer->Correction = {300, 200};
  LoadMain();
  TGREntity& e = Shape(customer);
  EXPECT_TRUE(e.ManualSize);
  EXPECT_EQ(300, e.Width);
  e.Resize(250, 120);
  EXPECT_EQ((TPoint{250, 120}), customer->Correction);
  e.AutoSize();
  // AutoSize clears the correction, recomputes the width and marks the model modified.
  EXPECT_EQ((TPoint{0, 0}), customer->Correction);
  EXPECT_NE(250, e.Width);
  EXPECT_TRUE(model.Modified);
}

// --- Painting ---

TEST_F(GrEntityTest, SyntaxHighlightingColoursLinesByKind) {
  erd.Colors.MandatoryAttr = 0x112233;
  LoadMain([](TDisplaySettings& v) { v.AlignInColumns = false; });
  Paint(Shape(customer));
  // Each line kind takes its own colour, and the mandatory attribute takes the one configured
  // above.
  EXPECT_EQ(1, canvas.CountContaining("\"CustomerId (PK)\" #0000FF"));
  EXPECT_EQ(1, canvas.CountContaining("\"Name\" #112233"));
  EXPECT_EQ(1, canvas.CountContaining("\"Note\" #808080"));
  Paint(Shape(line));
  EXPECT_EQ(2, canvas.CountContaining("(PFK)\" #008000"));
  Paint(Shape(order));
  EXPECT_EQ(1, canvas.CountContaining("\"CustomerId (FK)\" #FF0000"));
  LoadMain([](TDisplaySettings& v) { v.SyntaxHighlighting = false; });
  Paint(Shape(customer));
  EXPECT_EQ(0, canvas.CountContaining("#0000FF"));
  // With highlighting off, the caption and the three lines all use the default text colour.
  EXPECT_EQ(4, canvas.CountContaining("\" #000000"));
}

TEST_F(GrEntityTest, PrintingWithoutColourIsBlackOnWhite) {
  customer->Color = 0x00FFFF;
  LoadMain([](TDisplaySettings& v) { v.AlignInColumns = false; });
  erd.Printing = true;
  Paint(Shape(customer));
  // Printing without colour drops both the fill colour and the highlighting; turning on colour
  // printing brings both back.
  EXPECT_EQ(0, canvas.CountContaining("#0000FF"));
  EXPECT_EQ(1, canvas.CountContaining("brush #FFFFFF"));
  erd.ColorPrinting = true;
  Paint(Shape(customer));
  EXPECT_EQ(1, canvas.CountContaining("brush #00FFFF"));
  EXPECT_EQ(1, canvas.CountContaining("\"CustomerId (PK)\" #0000FF"));
}

TEST_F(GrEntityTest, DependentEntitiesAreRoundedAndShadowsComeFirst) {
  LoadMain([](TDisplaySettings& v) { v.Shadow = true; });
  // Both of OrderLine's parent relationships are identifying, which makes it dependent.
  ASSERT_TRUE(line->Dependent);
  const TGREntity& e = Shape(line);
  const Lines calls = Paint(Shape(line));
  ASSERT_GE(calls.size(), 3u);
  // The corner square is cleared with the background first; the arc is drawn over it.
  EXPECT_EQ("FillRect " +
                TRecordingCanvas::R(
                    {e.X + e.Width - 5, e.Y + e.Height - 5, e.X + e.Width, e.Y + e.Height}) +
                " #FFFFFF",
            calls[0]);
  // The shadow is the same rounded box shifted 4 right and 4 down, filled solid.
  EXPECT_EQ("RoundRect " + TRecordingCanvas::R(e.GetBounds().Offset(4, 4)) +
                " 15x15 pen #000000 solid brush #000000",
            calls[1]);
  EXPECT_EQ(0u, calls[2].rfind("RoundRect " + TRecordingCanvas::R(e.GetBounds()), 0));
  // An independent entity is a rectangle, after its shadow.
  EXPECT_EQ(0u, Paint(Shape(customer))[1].rfind("Rectangle", 0));
}

TEST_F(GrEntityTest, SelectionShowsTheCaptionInverseAndTheHandle) {
  LoadMain();
  TGREntity& e = Shape(customer);
  erd.Selection().Focused = &e;
  const Lines calls = Paint(e);
  // The focused caption is written inverse at 5,2 inside the box and clipped short of its right
  // and bottom edges.
  EXPECT_TRUE(canvas.Has("Text 105,102 \"Customer\" #FFFFFF clip 100,100-" +
                         std::to_string(e.X + e.Width - 5) + "," +
                         std::to_string(e.Y + e.Height - 2)));
  EXPECT_EQ(0u, calls.back().rfind("FillRect", 0));
  EXPECT_NE(std::string::npos, calls.back().find("#000000"));
  erd.Printing = true;
  Paint(e);
  // Printing draws no inverse caption.
  EXPECT_EQ(0, canvas.CountContaining("#FFFFFF clip"));
}

TEST_F(GrEntityTest, CaptionSeparatorOnlyAboveLevelZero) {
  LoadMain();
  const TGREntity& e = Shape(customer);
  Paint(Shape(customer));
  // The separator under the caption spans the full width of the box.
  EXPECT_TRUE(
      canvas.Has("Line 100,116 " + std::to_string(100 + e.Width) + ",116 pen #000000 solid"));
  LoadMain([](TDisplaySettings& v) { v.DisplayLevel = 0; });
  Paint(Shape(customer));
  EXPECT_TRUE(canvas.Starting("Line").empty());
}

TEST_F(GrEntityTest, HintsComeFromTheLineUnderTheMouse) {
  customer->Description = {"People who buy"};
  name->Description = "Full name";
  LoadMain();
  const TGREntity& e = Shape(customer);
  // y 131 is 31 below the top of the box; with lines at 17, 30 and 43, that point is on the Name
  // line.
  EXPECT_EQ("Full name", e.GetCaption(110, 100 + 2 * 13 + 5));
  // A point in the caption gives the entity's description, each line ended by CRLF.
  EXPECT_EQ("People who buy\r\n", e.GetCaption(110, 103));
  LoadMain([](TDisplaySettings& v) { v.DisplayLevel = 0; });
  // At level 0 there are no lines, so the same point falls back to the entity's description.
  EXPECT_EQ("People who buy\r\n", Shape(customer).GetCaption(110, 100 + 2 * 13 + 5));
}

}  // namespace
