#pragma once
// One model object's elements as the XML model file holds them (NAME, ID, GUID, then the
// kind's described fields), for files that keep model objects outside a model file.
//
//   out += "<ENTITY>\r\n";
//   AppendXmlObjectFields(out, entity);     // one element a line, CR LF
//   out += "</ENTITY>\r\n";
//   ReadXmlObjectFields(copy, element);     // older element names accepted, unknown skipped

#include <string>

class TAlterKey;
class TAlterKeyItem;
class TAttribute;
class TEntity;
class TIndex;
class TIndex_Item;
class TRelace;
class TXmlElement;

void AppendXmlObjectFields(std::string& out, const TEntity& object);
void AppendXmlObjectFields(std::string& out, const TAttribute& object);
void AppendXmlObjectFields(std::string& out, const TRelace& object);
void AppendXmlObjectFields(std::string& out, const TAlterKey& object);
void AppendXmlObjectFields(std::string& out, const TAlterKeyItem& object);
void AppendXmlObjectFields(std::string& out, const TIndex& object);
void AppendXmlObjectFields(std::string& out, const TIndex_Item& object);

// Reads the child elements of `element` into the object's fields. A value that does not
// convert raises EConvertError. An attribute's further foreign-key sources are read as
// lists and kept in their packed form too.
void ReadXmlObjectFields(TEntity& object, const TXmlElement& element);
void ReadXmlObjectFields(TAttribute& object, const TXmlElement& element);
void ReadXmlObjectFields(TRelace& object, const TXmlElement& element);
void ReadXmlObjectFields(TAlterKey& object, const TXmlElement& element);
void ReadXmlObjectFields(TAlterKeyItem& object, const TXmlElement& element);
void ReadXmlObjectFields(TIndex& object, const TXmlElement& element);
void ReadXmlObjectFields(TIndex_Item& object, const TXmlElement& element);
