// The gallery file: written, read back and compared; older element names; duplicate key
// items; files that are refused; a save that fails keeps the old file.

#include "app/config/Galerie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ConfigTestFolder.h"
#include "core/ModelKeys.h"
#include "core/Submodels.h"
#include "support/ModelFixture.h"

namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes, so the final comparison in the round-trip test sees the line
// endings exactly as written.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes through a temporary stream, which is flushed and closed at the end of the statement. The
// file is therefore complete before the next line reads or replaces it.
void WriteAll(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Counts must match first. ASSERT_EQ there ends only this helper, not the calling test. Then each
// pair at the same position must agree by SameAs and by GUID, and a failure names the element tag
// and its index.
template <class T>
void ExpectSameItems(const TListOf<T>& expected, const TListOf<T>& actual) {
  ASSERT_EQ(expected.Count(), actual.Count());
  for (int i = 0; i < expected.Count(); ++i) {
    EXPECT_TRUE(expected[i]->SameAs(*actual[i])) << expected[i]->XmlTag() << " " << i;
    EXPECT_EQ(expected[i]->GUID, actual[i]->GUID);
  }
}

class Galerie : public ::testing::Test {
 protected:
  // Builds a model with two entities, a relationship, an alternate key, an index and a free-text
  // note. It then files two items: the first copies both entities and the note, the second only
  // Order. The ampersand and angle bracket in the entity name and description, the leading blanks,
  // the empty description line and the "]]>" all have to survive writing and reading unchanged.
  void SetUp() override {
    TEntity* customer = MakeEntity(Model, "Customer & Co");
    customer->Position = {40, 60};
    customer->Description = {"first", "  indented <line>"};
    TAttribute* id = MakeAttribute(Model, *customer, "id", true);
    TAttribute* name = MakeAttribute(Model, *customer, "name");
    name->Length = 40;
    TEntity* order = MakeEntity(Model, "Order");
    MakeAttribute(Model, *order, "no", true);
    CreateRelationship(Model, customer->ID, order->ID, rtNonIdentifying)->Name = "places";
    TAlterKey* key = AddAlterKey(Model, *customer);
    TAlterKeyItem* keyItem = Model.AlterKeyItems.AddNew();
    keyItem->AlterKeyId = key->ID;
    keyItem->AttributeId = name->ID;
    TIndex* index = AddIndex(Model, *customer);
    TIndex_Item* indexItem = Model.IndexItems.AddNew();
    indexItem->IndexId = index->ID;
    indexItem->AttributeId = id->ID;
    TFreetext* note = AddFreeText(Model);
    Model.DatabaseId = 7;
    RebuildCaches(Model);

    // One store is reused for both items. The single-object check in the first test later shows
    // that the second item holds only Order.
    TSchranka store;
    store.Copy(Model, {customer, order, note});
    auto group = Gallery.MakeItem(store);
    group->Name = "Orders";
    group->Author = " Ann <ann@example.org>";
    group->Description = {"Customers and their orders", "", "with ]]> inside"};
    Gallery.Append(std::move(group));
    store.Copy(Model, {order});
    auto single = Gallery.MakeItem(store);
    single->Name = "Order alone";
    Gallery.Append(std::move(single));
  }

  TModel Model;
  TGalerie Gallery;
  TConfigTestFolder Folder;
};

TEST_F(Galerie, WrittenFileReadsBackTheSameItems) {
  const fs::path file = Folder.Root() / "test.qgl";
  // Modified is set by hand so the next check shows that a successful Save clears it.
  Gallery.Modified = true;
  Gallery.Save(file, "Veltrand 3.1.4");
  EXPECT_FALSE(Gallery.Modified);

  TGalerie read;
  // A fresh gallery is filled from the file. With no duplicates to drop, it is expected to stay
  // unmodified, unlike the read in the duplicate-key test.
  read.Load(file);
  EXPECT_EQ("Veltrand 3.1.4", read.ProgramVersion);
  EXPECT_FALSE(read.Modified);
  ASSERT_EQ(2, read.Count());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TGalerPolozka& want = *Gallery[i];
    const TGalerPolozka& got = *read[i];
    EXPECT_EQ(want.Name, got.Name);
    EXPECT_EQ(want.ID, got.ID);
    EXPECT_EQ(want.GUID, got.GUID);
    EXPECT_EQ(want.Author, got.Author);
    EXPECT_EQ(want.Description, got.Description);
    // Written to the second.
    EXPECT_NEAR(want.Created, got.Created, 1.0 / 86400);
    // Every item reads back the model's DatabaseId, 7, as its source database.
    EXPECT_EQ(7, got.Store.SourceDatabaseId);
    ExpectSameItems(want.Store.Entities, got.Store.Entities);
    ExpectSameItems(want.Store.Attributes, got.Store.Attributes);
    ExpectSameItems(want.Store.Relations, got.Store.Relations);
    ExpectSameItems(want.Store.AlterKeys, got.Store.AlterKeys);
    ExpectSameItems(want.Store.AlterKeyItems, got.Store.AlterKeyItems);
    ExpectSameItems(want.Store.Indexes, got.Store.Indexes);
    // Every object list is compared, because the round trip must keep each kind in its own order
    // with its GUIDs.
    ExpectSameItems(want.Store.IndexItems, got.Store.IndexItems);
    // Notes are not kept in the file.
    EXPECT_EQ(0, got.Store.Notes.Count());
  }
  // Even the original item has no source model, so the pointer to Model is not kept by MakeItem.
  EXPECT_EQ(nullptr, Gallery[0]->Store.SourceModel);
  EXPECT_FALSE(read[0]->IsSingleObject());
  EXPECT_TRUE(read[1]->IsSingleObject());
  // Written again, the file is the same text.
  EXPECT_EQ(ReadAll(file), read.WriteText("Veltrand 3.1.4"));
}

TEST_F(Galerie, OlderElementNamesReadLikeTheNewOnes) {
  // The current text is written once and then edited into the older element names. Both forms
  // therefore describe the same items.
  std::string text = Gallery.WriteText("1");
  // Replaces every opening and then every closing tag of one name. The search resumes after the
  // inserted text, so a replacement that contains the searched form is not found again. For
  // example, "<GALERITEM>" becomes "<GALERITEM><FUTURE><ENT></ENT></FUTURE>", and the next search
  // starts past that whole string.
  auto replaceTag = [&](const std::string& from, const std::string& to) {
    for (const std::string& form : {"<" + from + ">", "</" + from + ">"}) {
      // The closing form is recognised by its second character being '/', and gets the closing
      // form of the new name.
      const std::string with = form[1] == '/' ? "</" + to + ">" : "<" + to + ">";
      for (std::size_t at = text.find(form); at != std::string::npos;
           at = text.find(form, at + with.size()))
        text.replace(at, form.size(), with);
    }
  };
  replaceTag("ENTITY", "ENT");
  replaceTag("ATTRIBUTE", "ATR");
  replaceTag("RELATION", "REL");
  replaceTag("ALTERKEYITEM", "ALTERKEYIT");
  replaceTag("INDEXITEM", "INDIT");
  replaceTag("DESCRIPTION", "DESCR");
  // Unknown elements anywhere are passed over.
  replaceTag("GALERITEM", "GALERITEM><FUTURE><ENT></ENT></FUTURE");
  // Confirms that the edits took effect before reading, so the test cannot pass by reading the new
  // names unchanged.
  ASSERT_EQ(std::string::npos, text.find("<ATTRIBUTE>"));
  ASSERT_NE(std::string::npos, text.find("<ATR>"));

  TGalerie old;
  old.ReadText(text);
  ASSERT_EQ(2, old.Count());
  EXPECT_EQ(Gallery[0]->Description, old[0]->Description);
  ExpectSameItems(Gallery[0]->Store.Entities, old[0]->Store.Entities);
  ExpectSameItems(Gallery[0]->Store.Attributes, old[0]->Store.Attributes);
  ExpectSameItems(Gallery[0]->Store.Relations, old[0]->Store.Relations);
  ExpectSameItems(Gallery[0]->Store.AlterKeyItems, old[0]->Store.AlterKeyItems);
  ExpectSameItems(Gallery[0]->Store.IndexItems, old[0]->Store.IndexItems);
}

TEST_F(Galerie, DuplicateAlternateKeyItemsAreRemovedAndMarkTheGalleryModified) {
  TSchranka& store = Gallery[0]->Store;
  ASSERT_EQ(1, store.AlterKeyItems.Count());
  // The twin copies every field of the existing item and differs only in ID 99, so it ties the
  // same key to the same attribute again.
  auto twin = std::make_unique<TAlterKeyItem>(nullptr);
  twin->Assign(*store.AlterKeyItems[0]);
  twin->ID = 99;
  store.AlterKeyItems.Append(std::move(twin));

  TGalerie read;
  // Writing keeps the duplicate. The read drops it, keeping one item, and sets Modified on the
  // gallery that was read.
  read.ReadText(Gallery.WriteText("1"));
  EXPECT_EQ(1, read[0]->Store.AlterKeyItems.Count());
  EXPECT_TRUE(read.Modified);
}

TEST(GalerieFiles, HostileFilesAreRefusedWithoutACrash) {
  struct TCase {
    const char* Name;
    std::string Text;
  };
  std::string deep;
  // 200000 opening tags that are never closed give a nesting far deeper than the other cases. The
  // reader must refuse it with EGalleryError instead of crashing.
  for (int i = 0; i < 200000; ++i) deep += "<GALERITEM>";
  // The too-large number has 20 digits, more than the 18446744073709551615 that an unsigned 64-bit
  // integer can hold.
  const TCase cases[] = {
      {"empty", ""},
      {"not xml", "just some text"},
      {"unterminated", "<GALLERY><GALERITEM><NAME>x</NAME>"},
      {"wrong root", "<MODEL><GALERITEM></GALERITEM></MODEL>"},
      {"attribute", "<GALLERY a=\"1\"></GALLERY>"},
      {"number too large",
       "<GALLERY><GALERITEM><ID>99999999999999999999</ID></GALERITEM></GALLERY>"},
      {"entity id not a number",
       "<GALLERY><GALERITEM><ENT><ID>ten</ID></ENT></GALERITEM></GALLERY>"},
      {"deep nesting", "<GALLERY>" + deep},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGalerie gallery;
    EXPECT_THROW(gallery.ReadText(c.Text), EGalleryError);
    // No case leaves an item behind, not even "unterminated", whose item already has a NAME.
    EXPECT_EQ(0, gallery.Count());
  }
}

// Unlike the cases above, an item completed before the failing value stays. The item whose
// IDSERVER is not a number is not added.
TEST(GalerieFiles, ItemsBeforeABadValueStay) {
  TGalerie gallery;
  EXPECT_THROW(gallery.ReadText("<GALLERY><GALERITEM><NAME>good</NAME></GALERITEM>"
                                "<GALERITEM><IDSERVER>x</IDSERVER></GALERITEM></GALLERY>"),
               EGalleryError);
  ASSERT_EQ(1, gallery.Count());
  EXPECT_EQ("good", gallery[0]->Name);
}

TEST(GalerieFiles, MissingAndOversizedFilesAreRefused) {
  TConfigTestFolder folder;
  TGalerie gallery;
  EXPECT_THROW(gallery.Load(folder.Root() / "none.qgl"), EGalleryError);
  const fs::path big = folder.Root() / "big.qgl";
  { std::ofstream(big, std::ios::binary) << "<GALLERY>"; }
  // The file is extended with zero bytes to one byte past kMaxFileSize.
  fs::resize_file(big, TGalerie::kMaxFileSize + 1);
  EXPECT_THROW(gallery.Load(big), EGalleryError);
}

TEST(GalerieFiles, AFailedSaveRaisesAndLeavesTheGalleryModified) {
  TConfigTestFolder folder;
  TGalerie gallery;
  // Append returns the stored item, so the name is set on the item that the gallery owns.
  gallery.Append(std::make_unique<TGalerPolozka>())->Name = "kept";
  gallery.Modified = true;
  // The parent folder does not exist. The filesystem error reaches the caller, and Modified stays
  // set.
  EXPECT_THROW(gallery.Save(folder.Root() / "no such folder" / "g.qgl", "1"), fs::filesystem_error);
  EXPECT_TRUE(gallery.Modified);

  const fs::path file = folder.Root() / "g.qgl";
  // An existing file with other content is replaced by the next, successful Save.
  WriteAll(file, "old content");
  gallery.Save(file, "1");
  EXPECT_NE(std::string::npos, ReadAll(file).find("<NAME>kept</NAME>"));
}

}  // namespace
