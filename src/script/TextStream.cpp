/*
 * Implements the script-visible text buffer. Lines holds the text line by line; Write and Writeln
 * edit it, and Text and SetText convert between the lines and one string through JoinLines and
 * SplitLines. Files are read whole and passed through EnsureUtf8, and written with
 * WriteFileAtomic, optionally after creating missing directories. Load and Save turn to the user
 * dialogs when FileName is empty. DefineMembers exposes all of this to scripts, with string and
 * int overloads for the write calls.
 */
#include "script/TextStream.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/UserDialogs.h"

namespace fs = std::filesystem;

void TTextStream::Write(const std::string& text) {
  if (Lines.empty()) {
    // On an empty buffer the text itself is split into lines; if that yields no lines, one empty
    // line is added so the next Write has a line to continue.
    SetText(text);
    if (Lines.empty()) Lines.emplace_back();
    return;
  }
  // Text without CR or LF just extends the last line: "ab" followed by "c" makes "abc".
  if (text.find_first_of("\r\n") == std::string::npos) {
    Lines.back() += text;
    return;
  }
  // A line break inside the text starts new lines.
  std::string last = std::move(Lines.back());
  Lines.pop_back();
  // The old last line and the new text are joined before splitting, so "ab" followed by "c\r\nd"
  // gives the lines "abc" and "d".
  for (std::string& line : SplitLines(last + text)) Lines.push_back(std::move(line));
}

void TTextStream::Writeln(const std::string& text) {
  // Text ends every line with CR LF, so the argument starts a new line after the existing ones:
  // lines "ab" then Writeln("c") give "ab" and "c".
  SetText(Text() + text);
  if (Lines.empty() || text.empty()) Lines.emplace_back();  // an empty line still counts
}

std::string TTextStream::Directory() const {
  // A bare file name has no parent, which gives an empty directory.
  const fs::path parent = fs::path(FileName).parent_path();
  if (parent.empty()) return {};
  std::string dir = parent.string();
  // A '/' is appended unless already there: "out/a.txt" gives "out/".
  if (dir.back() != '/') dir += '/';
  return dir;
}

void TTextStream::LoadFromFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  // A directory is rejected explicitly as well as a stream that failed to open; both give the same
  // message.
  if (!in || fs::is_directory(fileName)) throw KVAO_Exception("Cannot open file \"%s\".", fileName);
  std::ostringstream text;
  // The file is read whole in binary mode, so its line breaks reach SplitLines unchanged.
  text << in.rdbuf();
  Lines = SplitLines(EnsureUtf8(text.str()));
}

void TTextStream::SaveToFile(const std::string& fileName) {
  try {
    // Missing parent directories are created only when ForceDirectories is set.
    if (ForceDirectories) {
      const fs::path parent = fs::path(fileName).parent_path();
      if (!parent.empty()) fs::create_directories(parent);
    }
    WriteFileAtomic(fileName, Text());
  } catch (const fs::filesystem_error&) {
    throw KVAO_Exception("Cannot create file \"%s\".", fileName);
  }
}

void TTextStream::Load() {
  std::string file = FileName;
  // The dialog is used only when FileName is empty and a dialog service exists. A dialog that
  // returns no file leaves the name empty, which raises the error below. A chosen file serves this
  // call only and is not stored in FileName.
  if (file.empty() && UserDialogs())
    file = UserDialogs()
               ->ChooseFileToOpen({OpenDialogFilter, OpenDialogDefaultExt, OpenDialogInitialDir})
               .value_or("");
  if (file.empty()) throw KVAO_Exception(kMsgLoadNoFile);
  LoadFromFile(file);
}

void TTextStream::Save() {
  std::string file = FileName;
  // Same fallback as Load, using the save dialog settings.
  if (file.empty() && UserDialogs())
    file = UserDialogs()
               ->ChooseFileToSave({SaveDialogFilter, SaveDialogDefaultExt, SaveDialogInitialDir})
               .value_or("");
  if (file.empty()) throw KVAO_Exception(kMsgSaveNoFile);
  SaveToFile(file);
}

void TTextStream::DefineMembers() {
  TKVAO2::DefineMembers();
  // Write and Writeln are each declared for a string and for an int; the int forms write the
  // decimal text.
  DeclareProcedure("Write", {KVST_STRING},
                   [this](TKvaoCall& call) { Write(call.GetArgString(1)); });
  DeclareProcedure("Write", {KVST_INT},
                   [this](TKvaoCall& call) { Write(std::to_string(call.GetArgInt(1))); });
  DeclareProcedure("Writeln", {KVST_STRING},
                   [this](TKvaoCall& call) { Writeln(call.GetArgString(1)); });
  DeclareProcedure("Writeln", {KVST_INT},
                   [this](TKvaoCall& call) { Writeln(std::to_string(call.GetArgInt(1))); });
  DeclareProcedure("LoadFromFile", {KVST_STRING},
                   [this](TKvaoCall& call) { LoadFromFile(call.GetArgString(1)); });
  DeclareProcedure("SaveToFile", {KVST_STRING},
                   [this](TKvaoCall& call) { SaveToFile(call.GetArgString(1)); });
  DeclareProcedure("Load", {}, [this] { Load(); });
  DeclareProcedure("Save", {}, [this] { Save(); });
  // Clear empties Lines directly, so a Write afterwards starts again from an empty buffer.
  DeclareProcedure("Clear", {}, [this] { Lines.clear(); });
  DeclareProperty(
      "Text", KVST_STRING, [this](Variant& r) { r = Variant::String(Text()); },
      [this](TKvaoCall& call) { SetText(call.GetArgString(1)); });
  // Declares a read-write string property bound to a member pointer, so each text field needs only
  // one line below.
  auto text = [this](const char* name, std::string TTextStream::*field) {
    DeclareProperty(
        name, KVST_STRING, [this, field](Variant& r) { r = Variant::String(this->*field); },
        [this, field](TKvaoCall& call) { this->*field = call.GetArgString(1); });
  };
  text("FileName", &TTextStream::FileName);
  text("OpenDialogFilter", &TTextStream::OpenDialogFilter);
  text("SaveDialogFilter", &TTextStream::SaveDialogFilter);
  text("OpenDialogDefaultExt", &TTextStream::OpenDialogDefaultExt);
  text("SaveDialogDefaultExt", &TTextStream::SaveDialogDefaultExt);
  text("OpenDialogInitialDir", &TTextStream::OpenDialogInitialDir);
  text("SaveDialogInitialDir", &TTextStream::SaveDialogInitialDir);
  // Directory is read-only and always reflects the current FileName.
  DeclareReadOnlyProperty("Directory", KVST_STRING,
                          [this](Variant& r) { r = Variant::String(Directory()); });
  DeclareProperty(
      "ForceDirectories", KVST_BOOL, [this](Variant& r) { r = Variant::Bool(ForceDirectories); },
      [this](TKvaoCall& call) { ForceDirectories = call.GetArgBool(1); });
}
