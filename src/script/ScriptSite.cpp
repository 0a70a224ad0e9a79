/*
 * Holds a site's named items and passes on the errors a script engine reports. TInterfacesList
 * keeps items in registration order and matches names trimmed and upper-cased, and GetItemInfo
 * answers from it.
 */
#include "script/ScriptSite.h"

#include "core/tools.h"
#include "platform/UserInteraction.h"

void TInterfacesList::Add(std::string name, IDispatch* item, bool globalMembers) {
  m_Items.push_back({std::move(name), item, globalMembers});
}

// Both sides are trimmed and upper-cased on each call, so " log " finds "Log".
const TInterfacesList::TItem* TInterfacesList::Find(const std::string& name) const {
  const std::string wanted = UpperCase(Trim(name));
  for (const TItem& item : m_Items)
    if (UpperCase(Trim(item.Name)) == wanted) return &item;
  return nullptr;
}

// The out pointer may be null; on a miss it is cleared as well.
HRESULT TActiveScriptSite::GetItemInfo(const std::string& name, IDispatch** item) {
  const TInterfacesList::TItem* found = m_NamedItems.Find(name);
  if (!found) {
    if (item) *item = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
  }
  if (item) *item = found->Item;
  return S_OK;
}

// A set callback takes the place of the message box entirely.
void TActiveScriptSite::OnScriptError(const TScriptErrorInfo& error) {
  if (m_OnError) {
    m_OnError(error.Source, error.Column, error.Line, error.Description);
    return;
  }
  UserInteraction().ShowMessage(TMessageKind::Error,
                                error.Source + " " + error.Description + " Line " +
                                    std::to_string(error.Line) + ". Column " +
                                    std::to_string(error.Column),
                                mbOK);
}
