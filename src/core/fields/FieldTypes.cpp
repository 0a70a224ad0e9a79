/*
 * Copies and compares described field values through pointer variants, checking that both sides
 * hold the same alternative before visiting either.
 */
#include "core/fields/FieldTypes.h"

#include <stdexcept>
#include <type_traits>

namespace {

[[noreturn]] void TypesDiffer() {
  throw std::logic_error("Fields of different types");
}

}  // namespace

void CopyFieldValue(TFieldRef to, TFieldConstRef from) {
  // Ref and ConstRef list the types in one order, so equal indices mean equal value types; a
  // mismatch throws std::logic_error.
  if (to.index() != from.index()) TypesDiffer();
  std::visit(
      [&from](auto* target) {
        using V = std::remove_pointer_t<decltype(target)>;
        *target = *std::get<const V*>(from);
      },
      to);
}

bool SameFieldValue(TFieldConstRef a, TFieldConstRef b) {
  if (a.index() != b.index()) TypesDiffer();
  return std::visit(
      [&b](const auto* left) {
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(left)>>;
        const V* right = std::get<const V*>(b);
        // User variables compare by their stored lines, not by operator==.
        if constexpr (std::is_same_v<V, TListVars>)
          return left->StoredLines() == right->StoredLines();
        else
          return *left == *right;
      },
      a);
}
