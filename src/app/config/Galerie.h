#pragma once
// The gallery: reusable fragments of models, each item a named clipboard store with an
// author, a description and its creation time, kept in an XML file (".qgl").
//
//   TGalerie gallery;
//   gallery.Load("Veltrand.QGL");              // EGalleryError when the file is refused
//   TGalerPolozka* item = gallery.Append(gallery.MakeItem(global.Clipboard()));
//   gallery.Save("Veltrand.QGL", version);     // atomically; raises on failure

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/config/Schranka.h"
#include "core/Base.h"
#include "core/Dates.h"
#include "core/ListCleared.h"
#include "core/tools.h"
#include "platform/VeltrandError.h"

// A gallery file that cannot be read (not XML, not a gallery, a value out of range).
class EGalleryError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};

class TGalerPolozka : public TBase2 {
 public:
  // Created now.
  explicit TGalerPolozka(TModel* model = nullptr);

  std::string Author;
  TStrings Description;
  TDateTime Created = 0;
  TSchranka Store;

  const char* XmlTag() const override { return "GALERITEM"; }
  // Fewer than two entities and notes together.
  bool IsSingleObject() const { return Store.Entities.Count() + Store.Notes.Count() < 2; }
};

class TGalerie : public TListOf<TGalerPolozka> {
 public:
  static constexpr const char* kMsgDeleteItem = "Are you sure you want to delete gallery item ?";
  // Files larger than this are refused unread.
  static constexpr std::uintmax_t kMaxFileSize = 256u << 20;

  TGalerie() : TListOf(nullptr) {}

  // The program version text read from the file.
  std::string ProgramVersion;
  bool Modified = false;

  const char* ListClassName() const override { return "TGalerie"; }
  const char* XmlListTag() const override { return "GALLERY"; }

  // A new item (next identifier) whose store is a copy of `store` without its models;
  // not yet appended.
  std::unique_ptr<TGalerPolozka> MakeItem(const TSchranka& store);

  // The file's text: the declaration, then GALLERY with PROGRAMVERSION and the items.
  std::string WriteText(const std::string& versionText) const;
  // Appends the items of a gallery text. Older element names are read too, unknown
  // elements skipped; duplicate alternate key items are removed afterwards (marking the
  // gallery modified). Raises EGalleryError for a text that is no gallery; the items
  // read before a bad value stay.
  void ReadText(std::string_view text);
  // ReadText of a file's content; EGalleryError also when the file cannot be read or is
  // larger than kMaxFileSize.
  void Load(const std::filesystem::path& file);
  // Writes the file atomically (the old content stays on failure) and clears Modified.
  // Failures raise std::filesystem::filesystem_error.
  void Save(const std::filesystem::path& file, const std::string& versionText);
};
