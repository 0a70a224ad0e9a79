#pragma once
// The utility objects of one script run and the names each kind of run registers them
// under. The application's object store and menu manager are shared by all runs; the
// other objects belong to the run and must outlive its engine (declare them first). When
// they go, the object store and the object lists forget them, so that a script that kept
// one there leaves no dangling reference.
//
//   TScriptRunObjects objects(TScriptRunKind::RunScriptWindow, &model);
//   TScriptEngine2 engine("JScript", nullptr, &model);
//   ... "Model", "Log", "Scripting" ...
//   objects.Register(engine);
//
// "ExportImage" needs the diagram layer, which sits above this one: the program installs a
// factory (SetExportImageFactory) that makes the exporter of a model's diagram, on the
// script's first use of the object. Without one,
// a run that lists the object gets a stand-in whose members raise kMsgExportUnavailable.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "script/CustomLists.h"
#include "script/SysUtils.h"
#include "script/SystemInterface.h"
#include "script/TemplateVariables.h"
#include "script/TextStream.h"
#include "script/Translator.h"

class TModel;
class TScriptEngine;

enum class TScriptRunKind {
  Dialog,           // the script-run dialogs (reports, verification, Execute script)
  RunScriptWindow,  // the run-script window
  MenuCommand,      // menu commands and start-up events
  TemplateEngine,   // script macros of the template engine
};

// An exporter of one model's diagram, with whatever it needs to draw kept alive beside it.
class IExportImageObject {
 public:
  virtual ~IExportImageObject() = default;
  virtual IDispatch* Object() = 0;
};
using TExportImageFactory = std::function<std::unique_ptr<IExportImageObject>(TModel& model)>;
// Installs the factory (nullptr removes it).
void SetExportImageFactory(TExportImageFactory factory);
bool ExportImageAvailable();

// The host's "Execute script" dialog, which the SysUtils of every run made afterwards opens
// for SysUtils.ExecuteScript (an empty hook removes it).
void SetExecuteScriptHook(TSysUtils::TExecuteScript hook);

inline constexpr const char* kMsgExportUnavailable =
    "ExportImage is not available: this program has no diagram drawing for scripts.";

class TScriptRunObjects {
 public:
  // model: the current model, or null.
  TScriptRunObjects(TScriptRunKind kind, TModel* model);
  ~TScriptRunObjects();
  TScriptRunObjects(const TScriptRunObjects&) = delete;
  TScriptRunObjects& operator=(const TScriptRunObjects&) = delete;

  TTextStream TextStream;
  TSysUtils SysUtils;
  TSystemInterface System;
  TVariables Variables;
  TKVAO_Translator Translator;
  TCustomListFactory ObjectLists;

  // The exporter the run registers, or null when it registers none.
  IDispatch* ExportImage() const { return m_ExportImage; }

  // Registers the objects the run's kind lists, after the ones the caller registered.
  void Register(TScriptEngine& engine);
  // Another object of the run (its log, its verification collector) that the object store
  // and object lists forget when the run's objects go.
  void ForgetAtEnd(IDispatch* object) { m_AlsoForget.push_back(object); }

 private:
  TScriptRunKind m_Kind;
  std::unique_ptr<IExportImageObject> m_Exporter;  // made on the script's first use
  std::unique_ptr<IDispatch> m_Lazy;
  std::unique_ptr<TKVAO> m_Unavailable;
  IDispatch* m_ExportImage = nullptr;
  std::vector<IDispatch*> m_AlsoForget;
};
