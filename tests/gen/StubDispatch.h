#pragma once
// An automation object that serves no members: tests need object values only for their
// identity.

#include "script/kvao/Variant.h"

class TStubDispatch final : public IDispatch {
 public:
  HRESULT GetIDsOfNames(const std::vector<std::string>&, std::vector<DISPID>&) override {
    return E_NOTIMPL;
  }
  HRESULT Invoke(DISPID, std::uint16_t, DispParams&, Variant*, ExcepInfo*) override {
    return E_NOTIMPL;
  }
};
