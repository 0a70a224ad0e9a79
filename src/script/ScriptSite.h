#pragma once
// The host side that a script engine calls back: the list of named items the engine asks
// for, and the capture of script errors.

#include <functional>
#include <string>
#include <vector>

#include "script/ScriptLanguage.h"

// The named items of one site, in registration order. Lookup compares trimmed,
// upper-cased names and answers the first match, so of two items of one name the script
// sees the first.
class TInterfacesList {
 public:
  struct TItem {
    std::string Name;
    IDispatch* Item = nullptr;  // not owned
    bool GlobalMembers = false;
  };

  void Add(std::string name, IDispatch* item, bool globalMembers);
  // The first item of the name, or null.
  const TItem* Find(const std::string& name) const;
  const std::vector<TItem>& Items() const { return m_Items; }
  void Clear() { m_Items.clear(); }

 private:
  std::vector<TItem> m_Items;
};

class TActiveScriptSite : public IScriptSite {
 public:
  // Receives a captured error: source, column, line, description (zero-based numbers).
  using TErrorCallback = std::function<void(const std::string& source, int column, int line,
                                            const std::string& description)>;

  HRESULT GetItemInfo(const std::string& name, IDispatch** item) override;
  // Hands the error to the callback; without one, shows
  // "<source> <description> Line <line>. Column <column>".
  void OnScriptError(const TScriptErrorInfo& error) override;

  TInterfacesList& NamedItems() { return m_NamedItems; }
  const TInterfacesList& NamedItems() const { return m_NamedItems; }
  void SetErrorCallback(TErrorCallback callback) { m_OnError = std::move(callback); }

 private:
  TInterfacesList m_NamedItems;
  TErrorCallback m_OnError;
};
