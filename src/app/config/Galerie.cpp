/*
 * Writes a gallery as XML text and reads one back into items, each a named store of entities with
 * their attributes, relationships, alternate keys and indexes. WriteText nests every object under
 * the entity it belongs to, found by scanning the store's flat lists by ID; ReadEntity reverses
 * this by appending each child to the matching flat list. ReadText parses the whole text first,
 * then reads items in file order and removes repeated alternate key items per item. Load reads the
 * file into memory under a size limit before ReadText; Save clears Modified only after
 * WriteFileAtomic returns.
 */
#include "app/config/Galerie.h"

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "files/XmlObjects.h"
#include "files/XmlParser.h"
#include "files/XmlTools.h"
#include "platform/AtomicFile.h"
#include "platform/ConvertError.h"
#include "platform/Guid.h"

namespace {

constexpr std::string_view kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Every written line ends in CR LF.
void Line(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

// The parser drops blanks at the start of a text; such a text goes as CDATA.
std::string TextElement(std::string_view name, std::string_view text) {
  // Only a leading space or tab triggers CDATA: "  x" goes as CDATA, "x  " as an escaped string.
  if (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    return XmlElement(name, XmlCData(text));
  return XmlStringElement(name, text);
}

template <class T>
void WriteObject(std::string& out, const T& object) {
  Line(out, std::string("<") + object.XmlTag() + ">");
  AppendXmlObjectFields(out, object);
  Line(out, std::string("</") + object.XmlTag() + ">");
}

void WriteStore(std::string& out, const TSchranka& store) {
  Line(out, XmlIntegerElement("IDSERVER", store.SourceDatabaseId));
  // Each entity rescans every attribute, relationship, key and index list, so the cost grows with
  // entities times list sizes. A relationship is written only under its parent entity, so it
  // appears once; an object whose entity ID matches no entity in the store is not written.
  for (const TEntity* e : store.Entities) {
    Line(out, "<ENTITY>");
    AppendXmlObjectFields(out, *e);
    for (const TAttribute* a : store.Attributes)
      if (a->EntityId == e->ID) WriteObject(out, *a);
    for (const TRelace* r : store.Relations)
      if (r->ParentEntityId == e->ID) WriteObject(out, *r);
    for (const TAlterKey* k : store.AlterKeys) {
      if (k->EntityId != e->ID) continue;
      Line(out, "<ALTERKEY>");
      AppendXmlObjectFields(out, *k);
      for (const TAlterKeyItem* i : store.AlterKeyItems)
        if (i->AlterKeyId == k->ID) WriteObject(out, *i);
      Line(out, "</ALTERKEY>");
    }
    for (const TIndex* x : store.Indexes) {
      if (x->EntityId != e->ID) continue;
      Line(out, "<INDEX>");
      AppendXmlObjectFields(out, *x);
      for (const TIndex_Item* i : store.IndexItems)
        if (i->IndexId == x->ID) WriteObject(out, *i);
      Line(out, "</INDEX>");
    }
    Line(out, "</ENTITY>");
  }
}

template <class T, class List>
T* ReadInto(List& list, const TXmlElement& element) {
  // Made without a model, then moved into the given list, which owns it from then on.
  auto object = std::make_unique<T>(nullptr);
  ReadXmlObjectFields(*object, element);
  return list.Append(std::move(object));
}

void ReadEntity(TSchranka& store, const TXmlElement& element) {
  ReadInto<TEntity>(store.Entities, element);
  // Children are read in document order, so an entity's attributes, relationships, keys and
  // indexes land after it in their lists; text nodes between elements are skipped.
  for (const TXmlElement& c : element.Children()) {
    if (c.Kind() != TXmlKind::Element) continue;
    const std::string_view name = c.Name();
    if (name == "ATTRIBUTE" || name == "ATR") {
      // The file does not keep the mark; a foreign key left in a store came with its
      // relationship.
      TAttribute* a = ReadInto<TAttribute>(store.Attributes, c);
      a->Migrated = a->IsForeignKey();
    } else if (name == "RELATION" || name == "REL") {
      ReadInto<TRelace>(store.Relations, c);
    } else if (name == "ALTERKEY") {
      ReadInto<TAlterKey>(store.AlterKeys, c);
      // Items are read only from inside their ALTERKEY element, but the link to the key comes from
      // each item's own AlterKeyId field, not from the nesting.
      for (const TXmlElement& i : c.Children())
        if (i.Kind() == TXmlKind::Element &&
            (i.Name() == "ALTERKEYITEM" || i.Name() == "ALTERKEYIT"))
          ReadInto<TAlterKeyItem>(store.AlterKeyItems, i);
    } else if (name == "INDEX") {
      ReadInto<TIndex>(store.Indexes, c);
      for (const TXmlElement& i : c.Children())
        if (i.Kind() == TXmlKind::Element && (i.Name() == "INDEXITEM" || i.Name() == "INDIT"))
          ReadInto<TIndex_Item>(store.IndexItems, i);
    }
  }
}

void ReadItem(TGalerPolozka& item, const TXmlElement& element) {
  for (const TXmlElement& c : element.Children()) {
    if (c.Kind() != TXmlKind::Element) continue;
    const std::string_view name = c.Name();
    if (name == "NAME") {
      // Every text read passes through EnsureUtf8, each description line included.
      item.Name = EnsureUtf8(c.AsString());
    } else if (name == "ID") {
      item.ID = c.AsInteger();
    } else if (name == "GUID") {
      // A GUID that StringToGuid cannot parse is ignored, leaving the GUID the item was
      // constructed with.
      if (auto guid = StringToGuid(c.AsString())) item.GUID = *guid;
    } else if (name == "AUTHOR") {
      item.Author = EnsureUtf8(c.AsString());
    } else if (name == "DESCRIPTION" || name == "DESCR") {
      item.Description = ReadXmlStrings(c);
      for (std::string& line : item.Description) line = EnsureUtf8(line);
    } else if (name == "CREATED") {
      item.Created = ReadXmlDateTime(c);
    } else if (name == "IDSERVER") {
      item.Store.SourceDatabaseId = c.AsInteger();
    } else if (name == "ENTITY" || name == "ENT") {
      ReadEntity(item.Store, c);
    }
  }
}

// Removes later alternate key items that repeat a key and attribute; true when any were.
bool RemoveDuplicateKeyItems(TSchranka& store) {
  std::set<std::pair<std::int32_t, std::int32_t>> seen;
  bool removed = false;
  TList_AlterKeyItems& items = store.AlterKeyItems;
  // i advances only for a new pair, because Delete moves the next item into position i. For pairs
  // (1,5), (1,5), (2,5) the second is removed and the third kept, since its key differs.
  for (int i = 0; i < items.Count();) {
    if (seen.insert({items[i]->AlterKeyId, items[i]->AttributeId}).second) {
      ++i;
    } else {
      items.Delete(i);
      removed = true;
    }
  }
  return removed;
}

}  // namespace

// A read item overwrites Created only when its element has CREATED.
TGalerPolozka::TGalerPolozka(TModel* model) : TBase2(model), Created(Now()) {}

std::unique_ptr<TGalerPolozka> TGalerie::MakeItem(const TSchranka& store) {
  auto item = std::make_unique<TGalerPolozka>(nullptr);
  item->ID = NextId();
  // Assign copies the store's contents; the model links are then cleared.
  item->Store.Assign(store);
  // An item outlives the models it was taken from: it never counts as their store.
  item->Store.SourceModel = nullptr;
  item->Store.TargetModel = nullptr;
  return item;
}

std::string TGalerie::WriteText(const std::string& versionText) const {
  std::string out;
  Line(out, kHeader);
  Line(out, "<GALLERY>");
  // The version comes from the argument, not from ProgramVersion read earlier.
  Line(out, TextElement("PROGRAMVERSION", versionText));
  for (const TGalerPolozka* item : *this) {
    Line(out, "<GALERITEM>");
    Line(out, TextElement("NAME", item->Name));
    Line(out, XmlIntegerElement("ID", item->ID));
    Line(out, XmlStringElement("GUID", item->GuidText()));
    Line(out, TextElement("AUTHOR", item->Author));
    // The description lines are joined into one CDATA text; ReadItem splits them back with
    // ReadXmlStrings.
    Line(out, XmlElement("DESCRIPTION", XmlCData(JoinLines(item->Description))));
    Line(out, XmlDateTimeElement("CREATED", item->Created));
    WriteStore(out, item->Store);
    Line(out, "</GALERITEM>");
  }
  Line(out, "</GALLERY>");
  return out;
}

void TGalerie::ReadText(std::string_view text) {
  TXmlParser parser;
  try {
    // Parse errors become EGalleryError with the parser's message, line and column; no item has
    // been appended yet.
    parser.Parse(std::string(text));
  } catch (const EXmlParserError& e) {
    throw EGalleryError("The gallery file cannot be read: " + std::string(e.what()) + " (line " +
                        std::to_string(e.Line()) + ", column " + std::to_string(e.Column()) + ").");
  }
  const TXmlElement* root = parser.Root().FindChild("GALLERY");
  // A well-formed XML text whose top element is not GALLERY is refused before any item is read.
  if (!root) throw EGalleryError("This is not a gallery file: its top element is not GALLERY.");
  bool removed = false;
  try {
    for (const TXmlElement& c : root->Children()) {
      if (c.Kind() != TXmlKind::Element) continue;
      if (c.Name() == "PROGRAMVERSION") {
        ProgramVersion = EnsureUtf8(c.AsString());
      } else if (c.Name() == "GALERITEM") {
        auto item = std::make_unique<TGalerPolozka>(nullptr);
        ReadItem(*item, c);
        // The call comes before ||, so every item is cleaned even after removed is already true.
        removed = RemoveDuplicateKeyItems(item->Store) || removed;
        // Appended only once fully read: an EConvertError inside ReadItem drops this item while
        // earlier ones stay.
        Append(std::move(item));
      }
    }
  } catch (const EConvertError& e) {
    // The same closing steps as after the loop, so items already appended still get a recomputed
    // last identifier and the Modified mark.
    RecomputeLastId();
    if (removed) Modified = true;
    throw EGalleryError("The gallery file holds a value that cannot be read: " +
                        std::string(e.what()));
  }
  RecomputeLastId();
  if (removed) Modified = true;
}

void TGalerie::Load(const std::filesystem::path& file) {
  std::error_code error;
  // The size is checked before opening, so an oversized file is refused unread.
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) throw EGalleryError("The gallery file " + file.string() + " cannot be read.");
  if (size > kMaxFileSize)
    throw EGalleryError("The gallery file " + file.string() + " is too large.");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  // An empty file skips the stream copy, since inserting a buffer that yields no characters sets
  // failbit; its empty text then goes to ReadText.
  if (!in || (size > 0 && !(content << in.rdbuf())))
    throw EGalleryError("The gallery file " + file.string() + " cannot be read.");
  ReadText(content.str());
}

void TGalerie::Save(const std::filesystem::path& file, const std::string& versionText) {
  // WriteText runs inside the callback; if it or the write throws, Save exits before Modified is
  // cleared.
  WriteFileAtomic(file, [&](TAtomicFile& f) { f.Write(WriteText(versionText)); });
  Modified = false;
}
