#pragma once
// The HTML writer: the "HTML" object of HTML report runs ("IHTML"), a multi-page report
// whose pages become framesets of up to three frames (a top menu, a left frame with the
// page's bookmarks, the body the script wrote). It produces the text and the file name of
// every frame and frameset page, copies the chosen style sheet and its images next to the
// report, and renders tables, bookmarks and images as HTML.
//
//   TKVAO_HTML html;
//   html.StyleRoot = "/usr/share/veltrand/styles";
//   html.New("");
//   html.SetFileName("/tmp/out/report.htm");
//   THTMLDocument& page = html.DefineHtmlPage("Tables");
//   page.Write("<body>...</body>");
//   html.Close();
//   for (int i = 0; i < page.CountFrames(); ++i) Save(page.FrameName(i), page.FrameText(i));

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/report/RepReport.h"

class TKVAO_HTML;
class THTMLDocument;

// The address that the author meta element and the logo link name.
inline constexpr const char* kMakerAddress = "https://www.morvane.example";

class THTMLBookMark : public TBookMarks {
 public:
  explicit THTMLBookMark(const THTMLDocument& page) : m_Page(page) {}
  std::string TargetMarkup(const rBookMark& mark) const override;
  std::string LinkMarkup(const rBookMark& mark) const override;

 private:
  const THTMLDocument& m_Page;
};

// An HTML table ("IHTMLTable").
class THTMLTable : public TReportTable {
 public:
  THTMLTable(TDocument& document, const TKVAO_HTML& report, bool headRow, bool headColumn);

  std::string GetInterfaceName() const override { return "IHTMLTable"; }

  int Border = 0;
  std::string Width = "100%";
  std::string Align = "left";  // kept for scripts; not written

 protected:
  void DefineMembers() override;
  void Render() override;

 private:
  const TKVAO_HTML& m_Report;
};

// One page of an HTML report ("IHTMLDocument").
class THTMLDocument : public TDocument {
 public:
  // Frame kinds.
  static constexpr int kTopFrame = 0;
  static constexpr int kLeftFrame = 1;
  static constexpr int kBodyFrame = 2;

  THTMLDocument(TKVAO_HTML& report, std::string name);

  std::string GetInterfaceName() const override { return "IHTMLDocument"; }

  std::string LineEnd() const override { return "<br>\r\n"; }
  // CR LF pairs become "<br> ".
  std::string Convert(const std::string& text) const override;

  std::string FileName;
  std::string MenuItem;  // the page name when empty
  std::string LeftFrameWidth = "15%";

  std::string ShownMenuItem() const { return MenuItem.empty() ? Name() : MenuItem; }
  // Whether the frame of a kind exists under the report's present state.
  bool ExistsFrame(int kind) const;
  // The file of a frame kind, relative: FileName + "M", "R" or "B" + the extension.
  std::string FrameFile(int kind) const;
  // The page's frameset file, relative.
  std::string FramesetFile() const;
  // Numbers the existing frames; done by the report's Close.
  void NumberFrames();
  int CountFrames() const { return m_CountFrames; }
  // By frame number from 0; "Index %d out of range %d..%d" outside the numbered frames.
  std::string FrameName(int index) const;
  std::string FrameText(int index) const;
  // The frameset page.
  std::string FramesetText() const;
  std::string BodyContent() const { return Text(); }
  // The script's Text: the frameset page.
  std::string ScriptText() const override { return FramesetText(); }

 protected:
  void DefineMembers() override;
  std::unique_ptr<TReportTable> CreateTable(bool headRow, bool headColumn) override;

 private:
  int FrameKind(int index) const;
  std::string PageHead() const;
  std::string TopFrameText() const;
  std::string LeftFrameText() const;

  TKVAO_HTML& m_Html;
  int m_FrameNumbers[3] = {-1, -1, -1};
  int m_CountFrames = 0;
};

// One report variant that a report script offers ("IHTMLReportTemplate").
class THTMLReportTemplate : public TKVAO2 {
 public:
  explicit THTMLReportTemplate(std::string name) : m_Name(std::move(name)) {}

  std::string GetInterfaceName() const override { return "IHTMLReportTemplate"; }

  const std::string& Name() const { return m_Name; }
  std::string Caption;
  bool CSS = false;
  std::string PreviewId;

 protected:
  void DefineMembers() override;

 private:
  std::string m_Name;
};

// A style sheet found under the style root: its name and the folder that holds it.
struct THtmlStyleTemplate {
  std::string Name;
  std::string Directory;
};

// Every "*.css" without "_print" in its name in the folders below root (not root itself),
// at any depth, folders and files in name order.
std::vector<THtmlStyleTemplate> FindHtmlStyleTemplates(const std::string& root);

class TKVAO_HTML : public TKVAO_MultiReport {
 public:
  TKVAO_HTML();
  ~TKVAO_HTML() override;

  std::string GetInterfaceName() const override { return "IHTML"; }

  // Also fills the style templates from the style root when the list is empty.
  void New(const std::string& name) override;
  // Copies the style sheet (and its print sheet, when the style has one) and images to
  // Path, then numbers every page's frames.
  void Close() override;

  THTMLDocument& DefineHtmlPage(const std::string& name);
  // Splits a full file name into Path, FileName and FileExtension.
  void SetFileName(const std::string& fullName);
  // "HTML report style template %s is already defined!" for a name already used.
  THTMLReportTemplate& DefineReportTemplate(const std::string& name);
  const std::vector<std::unique_ptr<THTMLReportTemplate>>& ReportTemplates() const {
    return m_ReportTemplates;
  }
  THTMLReportTemplate* FindReportTemplate(const std::string& name) const;
  // The image element for a file in the images folder.
  static std::string AddImage(std::string name, const std::string* alt = nullptr,
                              const std::string* attributes = nullptr);
  // The folder of the first style template of the name (letter case ignored), or null.
  const THtmlStyleTemplate* FindStyleTemplate(const std::string& name) const;
  const std::vector<THtmlStyleTemplate>& StyleTemplates() const { return m_StyleTemplates; }
  void LoadStyleTemplates();

  int DocumentType = 1;
  std::string CharacterSet;
  std::string FileName;
  std::string Path;
  std::string FileExtension = ".htm";
  bool CSS = false;
  std::string CSSName;
  THTMLReportTemplate* CurrentReportTemplate = nullptr;
  // Set by the run: the style root directory and the last HTML report file, whose folder
  // stands in for a file name given without one.
  std::string StyleRoot;
  std::string LastHtmlFile;

 protected:
  void DefineMembers() override;
  std::unique_ptr<TDocument> CreatePage(const std::string& name) override;

 private:
  void CopyStyleFiles() const;

  std::vector<THtmlStyleTemplate> m_StyleTemplates;
  std::vector<std::unique_ptr<THTMLReportTemplate>> m_ReportTemplates;
};

// Text with "&", "<", ">" and double quotes written as entities.
std::string HtmlEscape(const std::string& text);
