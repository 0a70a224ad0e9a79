#pragma once
// The model file in XML form (".qex"): the writer turns a model into the file's text, one
// element a line, CR LF line ends; the reader fills an empty model from such a text and then
// runs the repairs that follow every load.
//
//   std::string text = WriteXmlModel(model);        // the whole file
//   TModel loaded;
//   ReadXmlModel(loaded, text);                     // EXmlParserError, EXmlModelError, ...
//
// The XML form carries the whole model except model templates, user editors, the check and
// default dictionaries, to-do items and the fields that only the binary file holds.

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

class TModel;
class TXmlElement;

// The declaration line written when the caller names none.
inline constexpr std::string_view kDefaultXmlModelHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The format version written for a model that was never read from a file.
inline constexpr std::string_view kCurrentXmlFileVersion = "2.15";

// A text that parses as XML but is no model file, or whose structure the reader refuses.
class EXmlModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's text: the header line, then the MODEL element; every line ends with CR LF.
std::string WriteXmlModel(const TModel& model,
                          std::string_view header = kDefaultXmlModelHeader);
// The same text written to a stream.
void WriteXmlModel(const TModel& model, std::ostream& out,
                   std::string_view header = kDefaultXmlModelHeader);

// Reads a file's text into an empty model and runs the steps after reading. A parser error
// (EXmlParserError), a value that does not convert (EConvertError) or a text without a MODEL
// element (EXmlModelError) aborts reading; the half-read model is then to be discarded.
void ReadXmlModel(TModel& model, std::string text);

// Reads the objects and properties of a MODEL element into an empty model, without the
// steps after reading.
void ReadXmlModelElement(TModel& model, const TXmlElement& modelElement);

// The steps after reading a model file, in their order: orphaned migrated attributes and
// snapshots, database binding, submodel items and process numbers, AfterRead of every object,
// the data type repair of user definitions, the version repairs, bend points of recursive
// relationships, LastId of every list, and the model's user variables.
void RepairModelAfterRead(TModel& model);

// The numeric value of a version text: "a.b.c" gives a * 1000000 + b * 1000 + c, missing
// parts 0, an unreadable text 0 ("2.09" is 2009000).
int FileVersionNumber(std::string_view text);
