#pragma once
// TTextStream: the "TextStream" of script runs (interface "ITextStream"): a list of lines
// that scripts build and write to a file or read from one. Load and Save without a file
// name ask for one in the open or save dialog of the user interaction.
//
//   TTextStream out;
//   out.Write("a"); out.Write("b"); out.Writeln("c");   // lines "ab", "c"
//   out.SaveToFile("/tmp/report.txt");

#include <string>

#include "core/tools.h"
#include "script/kvao/KVAO.h"

class TTextStream : public TKVAO2 {
 public:
  static constexpr const char* kMsgLoadNoFile = "TextStream.Load \n\rFilename missing";
  static constexpr const char* kMsgSaveNoFile = "TextStream.Save \n\rFilename missing";

  TStrings Lines;
  std::string FileName;
  std::string OpenDialogFilter, SaveDialogFilter;
  std::string OpenDialogDefaultExt, SaveDialogDefaultExt;
  std::string OpenDialogInitialDir, SaveDialogInitialDir;
  bool ForceDirectories = false;

  // Continues the last line (the first line of an empty buffer).
  void Write(const std::string& text);
  // The buffer's text followed by the argument, split into lines again.
  void Writeln(const std::string& text);
  // The lines, each ended by CR LF.
  std::string Text() const { return JoinLines(Lines); }
  void SetText(const std::string& text) { Lines = SplitLines(text); }
  // The directory part of FileName with its trailing separator; empty without one.
  std::string Directory() const;

  // KVAO_Exception when the file cannot be read or written.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);
  // FileName, else the file chosen in the dialog; kMsgLoadNoFile / kMsgSaveNoFile without.
  void Load();
  void Save();

  std::string GetInterfaceName() const override { return "ITextStream"; }

 protected:
  void DefineMembers() override;
};
