#pragma once
// The RTF writer: the "Rtf" object of RTF report runs ("IRTF"), a single-page report whose
// document turns line breaks into paragraph marks, renders bookmarks as RTF bookmarks and
// fields, tables as RTF table rows, and gets the RTF header and closing brace on Close.
//
//   TKVAO_Rtf rtf;
//   rtf.New("");                                 // defines the style "Default"
//   rtf.Document().Writeln("Default", "Hello");  // \pard\fs24 Hello\par\par
//   rtf.Close();
//   SaveText(file, rtf.Document().Text());

#include <string>

#include "script/report/RepReport.h"

class TKVAO_Rtf;

class TRtfBookmarks : public TBookMarks {
 public:
  std::string TargetMarkup(const rBookMark& mark) const override;
  std::string LinkMarkup(const rBookMark& mark) const override;
};

// An RTF table ("IRTFTable").
class TRtfTable : public TReportTable {
 public:
  TRtfTable(TDocument& document, const TKVAO_Rtf& report, bool headRow, bool headColumn);

  std::string GetInterfaceName() const override { return "IRTFTable"; }

  bool CellKeepNext = false;
  int LeftIndent = 0;

 protected:
  void DefineMembers() override;
  void Render() override;

 private:
  std::string Borders(int row, int rows, int column, int last) const;

  const TKVAO_Rtf& m_Report;
  bool m_Shading;
  bool m_Borders;
};

class TRtfDocument : public TDocument {
 public:
  TRtfDocument(TKVAO_Rtf& report, std::string name);

  std::string LineEnd() const override { return "\\par"; }
  // CR LF pairs become "\par "; characters beyond ASCII become \uN? escapes, since the
  // text is UTF-8 and RTF readers take bytes in the document's code page.
  std::string Convert(const std::string& text) const override;

 protected:
  std::unique_ptr<TReportTable> CreateTable(bool headRow, bool headColumn) override;

 private:
  TKVAO_Rtf& m_Rtf;
};

class TKVAO_Rtf : public TKVAO_SingleReport {
 public:
  std::string GetInterfaceName() const override { return "IRTF"; }

  // Re-creates the document and defines the style "Default".
  void New(const std::string& name) override;
  // Puts the RTF header before the document's first line and "}" after its last.
  void Close() override;
  // The header Close inserts, built from the settings below.
  std::string Header() const;

  // Page size and margins in twips.
  int Width = 12240;
  int Height = 15840;
  int LeftMargin = 1417;
  int RightMargin = 1417;
  int TopMargin = 1417;
  int BottomMargin = 1417;
  std::string CodePage;
  std::string LanguageId;
  std::string CharacterSet;
  // Set by the report run.
  bool Portrait = true;
  bool Shading = true;
  bool Borders = true;

 protected:
  void DefineMembers() override;
  std::unique_ptr<TDocument> CreateDocument() override;

 private:
  TRtfTable& CurrentTable() const;
};

// Text with "\", "{" and "}" escaped, so that it shows as written in RTF.
std::string RtfEscape(const std::string& text);
