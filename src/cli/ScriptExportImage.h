#pragma once
// The "ExportImage" object of the scripts the command-line tool runs: the exporter of the
// model's main diagram, drawn on Qt's offscreen platform. Installed for the lifetime of
// the guard; the drawing machinery starts only when a script first uses the object.
//
//   TScriptExportImage exportImage(*global);
//   RunScriptText(...);

class TGlobal;

class TScriptExportImage {
 public:
  explicit TScriptExportImage(TGlobal& global);
  ~TScriptExportImage();
  TScriptExportImage(const TScriptExportImage&) = delete;
  TScriptExportImage& operator=(const TScriptExportImage&) = delete;
};
