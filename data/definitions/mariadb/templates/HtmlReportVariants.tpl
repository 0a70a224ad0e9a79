## name: HtmlReportVariants
## caption: HTML report variants
## description: Declares the variants of the HTML data dictionary that the HTML report offers.
## language: JScript
## category: 5
## mainscript: 1
## eventscripttype: 2
// Run when an HTML report is prepared: the variants of the data dictionary.
function Main() {
  var styled = HTML.DefineReportTemplate('Styled');
  styled.Caption = 'Data dictionary with a style sheet';
  styled.CSS = true;
  styled.PreviewId = 'styled';
  var plain = HTML.DefineReportTemplate('Plain');
  plain.Caption = 'Data dictionary in plain HTML';
  plain.CSS = false;
  plain.PreviewId = 'plain';
}
