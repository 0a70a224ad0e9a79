#pragma once
// Saving and loading model files around the file formats, which are passed in: the XML
// form for ".qex" files, the binary form for every other extension.
//
//   TModelFormats formats{WriteXmlModel, ReadXmlModel, WriteBinaryModel, ReadBinaryModel,
//                         [&](TModel& m) { BindModelToDefinition(m, defs, &users, m.DatabaseId); }};
//   SaveModel(model, "/models/shop.qex", formats);   // XML
//   LoadModel(other, "/models/shop.qel", formats);   // binary
//
// A save writes a temporary file in the target's folder, flushes it, makes the backup of
// the previous file (when backups are on) and only then renames the temporary file over
// the target, so a failed save leaves the previous file as it was.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

class TModel;

struct TModelFormats {
  // Writes the model in the XML form.
  std::function<void(TModel&, std::ostream&)> WriteXml;
  // Reads the XML text of a whole file into an empty model.
  std::function<void(TModel&, std::string_view)> ReadXml;
  // Writes the model in the binary form.
  std::function<void(TModel&, std::ostream&)> WriteBinary;
  // Reads the bytes of a whole binary file into an empty model.
  std::function<void(TModel&, std::string_view)> ReadBinary;
  // Binds the model just read to the definition named by its DatabaseId (optional).
  std::function<void(TModel&)> BindDefinition;
};

inline constexpr const char* kMsgFileReadOnly =
    "File \"%s\" is read only.\r\n Are you sure you want to save it?";

// True when the file name's extension, trimmed, is ".qex" in any letter case.
bool IsXmlModelFile(const std::string& fileName);

// Saves the model: releases the lock, asks before overwriting a read-only file (No: false,
// nothing written, the lock taken again), packs the attributes' source lists, writes the
// form the extension names, keeps a backup when the model says so, tells the listeners AfterSave,
// clears the modified flag, remembers the file name and locks the file. Failures of the
// writer or the file system propagate; the model then stays modified and the previous
// file is left intact.
bool SaveModel(TModel& model, const std::string& fileName, const TModelFormats& formats);

// Loads a binary model file into an empty model, then runs the repairs after reading.
// A failure propagates and shows nothing: the caller tells the user.
void LoadModelBinary(TModel& model, const std::string& fileName, const TModelFormats& formats);
// Loads an XML model file into an empty model, then runs the repairs after reading.
void LoadModelXml(TModel& model, const std::string& fileName, const TModelFormats& formats);
// LoadModelXml for ".qex" files, LoadModelBinary for the others.
void LoadModel(TModel& model, const std::string& fileName, const TModelFormats& formats);
