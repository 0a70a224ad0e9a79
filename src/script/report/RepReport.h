#pragma once
// The format-neutral report model that report scripts fill: a report holds named styles
// and documents; a document holds the lines a script wrote, its bookmarks and its tables.
// The writers (RepRtf, RepHtml) derive from these classes and supply the markup: the line
// end and write conversion, bookmark and table rendering, and what Close adds.
//
//   TKVAO_Rtf rtf;                       // a writer's report
//   rtf.New("dictionary");
//   rtf.ActiveDocument()->Write("Default", "Tables");
//   rtf.Close();
//   std::string text = rtf.ActiveDocument()->Text();
//
// Report objects publish only the members their writers declare: no InterfaceName or
// Members.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/kvao/KVAO.h"

class TKVAO_Report;
class TDocument;

// One style: a name and the texts written before and after the styled text.
struct rStyle {
  std::string Name;
  std::string Prefix;
  std::string Suffix;
};

// The style list of a report; names compared exactly.
class TStyle {
 public:
  // Raises "Style %s is already defined !" for a name already in the list.
  void Define(const std::string& name, const std::string& prefix, const std::string& suffix);
  // The style of the name, or null.
  const rStyle* Find(const std::string& name) const;
  void Clear() { m_Styles.clear(); }
  std::size_t Count() const { return m_Styles.size(); }

 private:
  std::vector<rStyle> m_Styles;
};

struct rBookMark {
  std::string Name;
  std::string Text;
};

// The bookmark list of a document; names compared exactly. A writer renders a bookmark's
// target and a link to it.
class TBookMarks {
 public:
  virtual ~TBookMarks() = default;
  // Raises "Bookmark %s is already defined !" for a name already in the list.
  void Define(const std::string& name, const std::string& text);
  // Raises "Undefined bookmark %s !" for an unknown name.
  const rBookMark& Get(const std::string& name) const;
  // Raises "Index %d out of range %d..%d" outside the list.
  const rBookMark& At(int index) const;
  int Count() const { return static_cast<int>(m_Marks.size()); }
  const std::vector<rBookMark>& Items() const { return m_Marks; }

  virtual std::string TargetMarkup(const rBookMark& mark) const = 0;
  virtual std::string LinkMarkup(const rBookMark& mark) const = 0;

 private:
  std::vector<rBookMark> m_Marks;
};

// One table cell; rows and columns count from 0.
struct rCells {
  std::uint16_t Row = 0;
  std::uint16_t Column = 0;
  std::string Text;
  bool Head = false;
};

// A table under construction ("IReportTable"): columns with relative widths and cells,
// rendered into its document by Draw.
class TReportTable : public TKVAO2 {
 public:
  TReportTable(TDocument& document, bool headRow, bool headColumn);

  std::string GetInterfaceName() const override { return "IReportTable"; }

  void Close();
  void DefineColumn(int width);
  void DefineCell(int row, int column, const std::string& text, bool head = false);
  // Sorts the cells by row and column, keeps one cell of each position and renders the
  // table; a table without cells renders nothing.
  void Draw();
  // Sorts the cells and renders them as they are, duplicates included.
  void DrawUnfiltered();

  const std::vector<std::uint8_t>& Columns() const { return m_Columns; }
  const std::vector<rCells>& Cells() const { return m_Cells; }
  bool HeadRow() const { return m_HeadRow; }
  bool HeadColumn() const { return m_HeadColumn; }
  TDocument& Document() const { return m_Document; }

 protected:
  void DefineMembers() override;
  // Writes the sorted cells into the document.
  virtual void Render() = 0;
  // Whether the cell in row i, column q is drawn as a head cell.
  bool IsHeadCell(const rCells& cell, int row, int column) const;
  // The column that a cell starting in the walk ends at: the column before the next cell
  // of the same row, or the last column. index is the cell's position in the sorted cells.
  int LastSpannedColumn(std::size_t index) const;

 private:
  void SortCells();
  // Rejects what cannot be rendered: cells without columns, cells beyond the columns.
  void CheckRenderable() const;

  TDocument& m_Document;
  std::vector<std::uint8_t> m_Columns;
  std::vector<rCells> m_Cells;
  bool m_HeadRow;
  bool m_HeadColumn;
};

// One document (page) of a report ("IDocument").
class TDocument : public TKVAO2 {
 public:
  TDocument(TKVAO_Report& report, std::string name);
  ~TDocument() override;

  std::string GetInterfaceName() const override { return "IDocument"; }

  // Appends the text as one line, converted by the writer.
  void Write(const std::string& text);
  // Appends prefix + text + suffix of the style; "Undefined style %s !" for an unknown one.
  void Write(const std::string& style, const std::string& text);
  // The same followed by the writer's line end.
  void Writeln(const std::string& text);
  void Writeln(const std::string& style, const std::string& text);
  // A new table, which becomes the current one.
  TReportTable& DefineTable(bool headRow, bool headColumn);
  // The lines joined, each followed by CR LF.
  std::string Text() const;
  // What the script's Text member answers; the lines unless a writer says otherwise.
  virtual std::string ScriptText() const { return Text(); }

  const std::string& Name() const { return m_Name; }
  std::vector<std::string>& Lines() { return m_Lines; }
  const std::vector<std::string>& Lines() const { return m_Lines; }
  TBookMarks& Bookmarks() { return *m_Bookmarks; }
  const TBookMarks& Bookmarks() const { return *m_Bookmarks; }
  // The table created last, or null.
  TReportTable* CurrentTable() const { return m_CurrentTable; }
  TKVAO_Report& Report() const { return m_Report; }

  // The writer's line end and write conversion.
  virtual std::string LineEnd() const = 0;
  virtual std::string Convert(const std::string& text) const = 0;

 protected:
  void DefineMembers() override;
  virtual std::unique_ptr<TReportTable> CreateTable(bool headRow, bool headColumn) = 0;
  // Set by the writer's constructor.
  void SetBookmarks(std::unique_ptr<TBookMarks> bookmarks) { m_Bookmarks = std::move(bookmarks); }

 private:
  std::string Styled(const std::string& style, const std::string& text) const;

  TKVAO_Report& m_Report;
  std::string m_Name;
  std::vector<std::string> m_Lines;
  std::unique_ptr<TBookMarks> m_Bookmarks;
  std::vector<std::unique_ptr<TReportTable>> m_Tables;
  TReportTable* m_CurrentTable = nullptr;
};

// A report ("IReport"): a name, a title, styles and its documents.
class TKVAO_Report : public TKVAO2 {
 public:
  TKVAO_Report();
  ~TKVAO_Report() override;

  std::string GetInterfaceName() const override { return "IReport"; }

  // Starts a new report: clears the styles and frees every document.
  virtual void New(const std::string& name);
  // Finishes every document; what that means is the writer's.
  virtual void Close() = 0;

  const std::string& Name() const { return m_Name; }
  // True once Close ran after the last New.
  bool Closed() const { return m_Closed; }
  std::string Title;
  TStyle& Styles() { return m_Styles; }
  const TStyle& Styles() const { return m_Styles; }
  const std::vector<std::unique_ptr<TDocument>>& Documents() const { return m_Documents; }

 protected:
  void DefineMembers() override;
  TDocument& AddDocument(std::unique_ptr<TDocument> document);
  // Frees the documents; their objects stay reachable until the report goes, since a
  // script may still hold them.
  void FreeDocuments();
  void SetClosed() { m_Closed = true; }

 private:
  std::string m_Name;
  bool m_Closed = false;
  TStyle m_Styles;
  std::vector<std::unique_ptr<TDocument>> m_Documents;
  std::vector<std::unique_ptr<TDocument>> m_Retired;
};

// A report with exactly one document, whose writing members it repeats
// ("ISinglePageReport").
class TKVAO_SingleReport : public TKVAO_Report {
 public:
  std::string GetInterfaceName() const override { return "ISinglePageReport"; }

  // Frees the documents and makes the one document anew.
  void New(const std::string& name) override;
  // The one document, or null before New.
  TDocument* ActiveDocument() const { return m_Document; }
  // The one document; raises an automation error before New.
  TDocument& Document() const;

 protected:
  void DefineMembers() override;
  virtual std::unique_ptr<TDocument> CreateDocument() = 0;

 private:
  TDocument* m_Document = nullptr;
};

// A report of named pages, each a document ("IMultiPageReport").
class TKVAO_MultiReport : public TKVAO_Report {
 public:
  std::string GetInterfaceName() const override { return "IMultiPageReport"; }

  // A new page; "Page %s is already defined !" for a name already used.
  TDocument& DefinePage(const std::string& name);
  // The page at a position from 0; "Index %d out of range %d..%d" outside.
  TDocument& Page(int index) const;
  int CountPages() const { return static_cast<int>(Documents().size()); }

 protected:
  void DefineMembers() override;
  virtual std::unique_ptr<TDocument> CreatePage(const std::string& name) = 0;
};

// Replaces every occurrence of `what` in `text` by `with`.
std::string ReplaceAllExact(std::string text, const std::string& what, const std::string& with);
