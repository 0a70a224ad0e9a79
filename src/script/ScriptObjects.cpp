#include "script/ScriptObjects.h"

#include "script/MenuManager.h"
#include "script/MsScriptEngine.h"
#include "script/ObjectStore.h"

namespace {

TExportImageFactory& Factory() {
  // Never deleted, so the factory can still be reached while other statics are destroyed.
  static auto* factory = new TExportImageFactory;
  return *factory;
}

// The exporter's members, each raising kMsgExportUnavailable.
class TExportImageUnavailable : public TKVAO2 {
 protected:
  void DefineMembers() override {
    static const char* const kProperties[] = {
        "FileName", "Directory",    "ImageType",        "PixelFormat",   "CompressionQuality",
        "Width",    "Height",       "ScalePercentage",  "GrayScaleJpeg", "Color",
        "Pages",    "Proportional", "ScaleInPercentage"};
    // Both the setter and the getter throw, so reading or writing any property fails with the same
    // message.
    auto fail = [](TKvaoCall&) { throw KVAO_Exception(kMsgExportUnavailable); };
    auto failGet = [](TKvaoCall&, Variant&) { throw KVAO_Exception(kMsgExportUnavailable); };
    for (const char* name : kProperties)
      DeclareProperty(name, KVST_INT, TMemberHandler(failGet), fail);
    DeclareReadOnlyProperty("CountPages", KVST_INT, TMemberHandler(failGet));
    DeclareReadOnlyProperty("Extension", KVST_STRING, TMemberHandler(failGet));
    for (const char* name : {"CalculateSize", "CalcCoordinates", "SaveToFile", "SavePageToFile"})
      DeclareProcedure(name, {}, TMemberProc(fail));
  }
};

// Makes its target on the first call, so that a run whose script does not use the
// exporter never starts the drawing machinery; a factory that fails leaves the stand-in.
class TLazyDispatch final : public IDispatch, public IMemberKinds {
 public:
  explicit TLazyDispatch(std::function<IDispatch*()> make) : m_Make(std::move(make)) {}

  HRESULT GetIDsOfNames(const std::vector<std::string>& names,
                        std::vector<DISPID>& dispIds) override {
    return Target().GetIDsOfNames(names, dispIds);
  }
  HRESULT Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                 ExcepInfo* excepInfo) override {
    return Target().Invoke(dispId, flags, params, result, excepInfo);
  }
  TMemberCall MemberCallOf(DISPID dispId) override { return ::MemberCallOf(&Target(), dispId); }

 private:
  IDispatch& Target() {
    if (!m_Target) {
      try {
        m_Target = m_Make();
      } catch (const std::exception&) {
        m_Target = nullptr;
      }
      if (!m_Target) {
        m_Unavailable = std::make_unique<TExportImageUnavailable>();
        m_Target = m_Unavailable.get();
      }
    }
    return *m_Target;
  }

  std::function<IDispatch*()> m_Make;
  // Not owned: points at the factory's object or at m_Unavailable.
  IDispatch* m_Target = nullptr;
  std::unique_ptr<TExportImageUnavailable> m_Unavailable;
};

TSysUtils::TExecuteScript& ExecuteScriptHook() {
  static auto* hook = new TSysUtils::TExecuteScript;
  return *hook;
}

}  // namespace

// Only runs constructed after this call get the new hook, since the constructor copies it into
// SysUtils.
void SetExecuteScriptHook(TSysUtils::TExecuteScript hook) {
  ExecuteScriptHook() = std::move(hook);
}

void SetExportImageFactory(TExportImageFactory factory) {
  Factory() = std::move(factory);
}

bool ExportImageAvailable() {
  return static_cast<bool>(Factory());
}

TScriptRunObjects::TScriptRunObjects(TScriptRunKind kind, TModel* model) : m_Kind(kind) {
  // A copy of the hook as it stands now.
  SysUtils.OnExecuteScript = ExecuteScriptHook();
  // Dialogs with a model and the run-script window list the exporter; template-engine calls
  // only when it is available; menu commands never.
  const bool listed = (kind == TScriptRunKind::Dialog && model) ||
                      kind == TScriptRunKind::RunScriptWindow ||
                      (kind == TScriptRunKind::TemplateEngine && model && ExportImageAvailable());
  if (!listed) return;
  if (model && Factory()) {
    // The lambda captures this and stores the exporter in m_Exporter, so it may only run while
    // this object lives; the destructor drops m_Lazy before m_Exporter.
    m_Lazy = std::make_unique<TLazyDispatch>([this, model]() -> IDispatch* {
      m_Exporter = Factory()(*model);
      return m_Exporter ? m_Exporter->Object() : nullptr;
    });
    m_ExportImage = m_Lazy.get();
  } else {
    m_Unavailable = std::make_unique<TExportImageUnavailable>();
    m_ExportImage = m_Unavailable.get();
  }
}

TScriptRunObjects::~TScriptRunObjects() {
  for (IDispatch* object :
       {static_cast<IDispatch*>(&TextStream), static_cast<IDispatch*>(&SysUtils),
        static_cast<IDispatch*>(&System), static_cast<IDispatch*>(&Variables),
        static_cast<IDispatch*>(&Translator), static_cast<IDispatch*>(&ObjectLists), m_ExportImage,
        static_cast<IDispatch*>(m_Unavailable.get())})
    ForgetObject(object);
  // Set only if the script used ExportImage and the factory returned an exporter.
  if (m_Exporter) ForgetObject(m_Exporter->Object());
  for (IDispatch* object : m_AlsoForget) ForgetObject(object);
  // The script's handle goes before the exporter it forwards to.
  m_Lazy.reset();
  m_Exporter.reset();
}

// Dialogs get Translator, Storage and ObjectLists but no System; the run-script window gets
// System, InterfaceList and ObjectLists but no Translator; menu commands and template-engine calls
// get Translator, System, InterfaceList and MenuManager.
void TScriptRunObjects::Register(TScriptEngine& engine) {
  const bool dialog = m_Kind == TScriptRunKind::Dialog;
  const bool window = m_Kind == TScriptRunKind::RunScriptWindow;
  engine.AddNamedItem("TextStream", &TextStream, false);
  engine.AddNamedItem("Variables", &Variables, false);
  if (!window) engine.AddNamedItem("Translator", &Translator, false);
  engine.AddNamedItem("SysUtils", &SysUtils, true);
  if (!dialog) engine.AddNamedItem("System", &System, false);
  // The same application store under two names: Storage for dialogs, InterfaceList for every other
  // kind.
  engine.AddNamedItem(dialog ? "Storage" : "InterfaceList", &ApplicationStorage(), false);
  if (!dialog && !window) engine.AddNamedItem("MenuManager", &ApplicationMenuManager(), false);
  if (dialog || window) engine.AddNamedItem("ObjectLists", &ObjectLists, false);
  if (m_ExportImage) engine.AddNamedItem("ExportImage", m_ExportImage, false);
}
