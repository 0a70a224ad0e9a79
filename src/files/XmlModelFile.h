#pragma once
// The model file in XML form (".qex"): the writer turns a model into the file's text, one
// element a line, CR LF line ends; the reader fills an empty model from such a text.
//
//   std::string text = WriteXmlModel(model);          // the whole file
//   TModel loaded;
//   LoadXmlModelText(loaded, text, bind);              // reading and the repairs after it
//
// A ".qex" file is read by ReadModelFile (files/ModelFiles.h); the program opens and saves
// model files with OpenModel and SaveModel (app/config/ModelStorage.h).
//
// The XML form carries the whole model except model templates, user editors, the check and
// default dictionaries, to-do items and the fields that only the binary file holds.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/VeltrandError.h"

class TModel;
class TXmlElement;

// The declaration line written when the caller names none.
inline constexpr std::string_view kDefaultXmlModelHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The format version written for a model that was never read from a file.
inline constexpr std::string_view kCurrentXmlFileVersion = "2.15";

// A text that parses as XML but is no model file.
class EXmlModelError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};

// The file's text: the header line, then the MODEL element; every line ends with CR LF.
std::string WriteXmlModel(const TModel& model, std::string_view header = kDefaultXmlModelHeader);
// The same text written to a stream.
void WriteXmlModel(const TModel& model, std::ostream& out,
                   std::string_view header = kDefaultXmlModelHeader);

// Reads a file's text into an empty model: the properties and every object, with the
// identifiers stored in the file, and the processes' number texts. The repairs after reading
// are the caller's (LoadXmlModelText, or OpenModel). A parser error
// (EXmlParserError), a value that does not convert (EConvertError) or a text without a MODEL
// element (EXmlModelError) aborts reading; the half-read model is then to be discarded.
// The parser keeps the text: a caller done with it moves it in.
void ReadXmlModel(TModel& model, std::string text);

// Reads the properties and objects of a MODEL element into an empty model.
void ReadXmlModelElement(TModel& model, const TXmlElement& modelElement);

// ReadXmlModel, then the steps after reading in their order: orphaned migrated attributes
// and snapshots, binding the database definition (when a binder is given), and the repairs
// of RepairAfterRead (placements, submodels, source lists, user definitions, older versions,
// recursive relationships, LastId, the model's user variables).
void LoadXmlModelText(TModel& model, std::string_view text,
                      const std::function<void(TModel&)>& bindDefinition = {});
