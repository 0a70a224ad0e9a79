#pragma once
// EScriptingError: a failure of the scripting host itself, such as a procedure that the
// script does not have.

#include "platform/VeltrandError.h"

class EScriptingError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};
