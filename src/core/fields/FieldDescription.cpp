/*
 * Maps a field's script value form to the KVST type code its script member declares.
 */
#include "core/fields/FieldDescription.h"

std::uint16_t TFieldInfo::ScriptType() const {
  switch (ScriptForm) {
    case TScriptAs::Int:
    case TScriptAs::Byte:
    case TScriptAs::Short:
      return KVST_INT;
    case TScriptAs::Bool:
      return KVST_BOOL;
    case TScriptAs::String:
    case TScriptAs::Lines:
      return KVST_STRING;
    case TScriptAs::Date:
      return KVST_DATE;
    // None, and any value outside the listed forms, yields KVST_NONE.
    case TScriptAs::None:
      break;
  }
  return KVST_NONE;
}
