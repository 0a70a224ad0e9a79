#pragma once
// TSettingsStore: the settings store that stands in for the registry. Values are
// strings in named sections; a section name is a key path such as
// "software\Morvane\Veltrand Freeware\config\directory" (leading and trailing
// backslashes are ignored). Section and value names compare without regard to
// letter case, as registry keys and value names do. Integers are kept as decimal
// text, booleans as "1" and "0".
//
// The file form is INI-style: "[section]" lines, "name=value" lines, ";" or "#"
// comment lines. A value with surrounding blanks, control characters or a leading
// double quote is written quoted with backslash escapes (\\ \" \r \n \t). Lines that
// do not fit this form are skipped when reading, so a damaged file only loses the
// damaged values.
//
//   TSettingsStore s;
//   s.LoadFromFile(file);                               // false: missing or unreadable
//   int zoom = s.ReadInteger("config\\DefaultValues", "Zoom", 100);
//   s.WriteInteger("config\\DefaultValues", "Zoom", 150);
//   s.SaveToFile(file);                                 // atomic; false: not writable

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/VeltrandError.h"

class ESettingsError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};

class TSettingsStore {
 public:
  // Replaces the contents with those of the file. A missing or unreadable file leaves
  // the store empty and answers false.
  bool LoadFromFile(const std::filesystem::path& file);
  // Replaces the contents with those of an INI text.
  void LoadFromText(std::string_view text);
  // The INI text of the contents.
  std::string SaveToText() const;
  // Writes the file through a temporary file in the same folder renamed over the
  // target, creating the folder when missing. Answers false, leaving the file as it
  // was, when it cannot be written (see CanWrite).
  bool SaveToFile(const std::filesystem::path& file) const;
  // True when the file may be written: an existing file must be writable and must
  // not be marked read-only (no write permission bits at all), a missing file needs
  // a writable folder, or a folder that can be created.
  static bool CanWrite(const std::filesystem::path& file);

  void Clear() { m_Sections.clear(); }
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view name) const;
  // Section names in the order they were first seen.
  std::vector<std::string> SectionNames() const;
  // Value names of a section in stored order; empty for a missing section.
  std::vector<std::string> ValueNames(std::string_view section) const;

  std::string ReadString(std::string_view section, std::string_view name,
                         const std::string& defaultValue) const;
  // A value that is not a whole number in the 32-bit range gives the default.
  // Numbers up to 4294967295 are taken as unsigned 32-bit values (colours) and wrap.
  int ReadInteger(std::string_view section, std::string_view name, int defaultValue) const;
  // "1"/"0", any other whole number (non-zero is true), or "true"/"false";
  // anything else gives the default.
  bool ReadBool(std::string_view section, std::string_view name, bool defaultValue) const;

  // Names must be non-empty and free of "=", line breaks and a leading "[", ";" or
  // "#"; a section name must be free of "]" and line breaks. ESettingsError otherwise.
  void WriteString(std::string_view section, std::string_view name, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view name, long long value);
  void WriteBool(std::string_view section, std::string_view name, bool value);
  void DeleteValue(std::string_view section, std::string_view name);
  // Removes the section with all its values.
  void EraseSection(std::string_view section);

  // Parses a whole number: optional sign and decimal digits, or "0x"/"$" and hex
  // digits, blanks around allowed.
  static std::optional<long long> ParseInteger(std::string_view text);

 private:
  struct TValue {
    std::string Name;
    std::string Value;
  };
  struct TSection {
    std::string Name;
    std::vector<TValue> Values;
  };

  const TSection* FindSection(std::string_view section) const;
  TSection* FindSection(std::string_view section);
  const std::string* FindValue(std::string_view section, std::string_view name) const;
  TSection& AddSection(std::string_view section);

  std::vector<TSection> m_Sections;
};
