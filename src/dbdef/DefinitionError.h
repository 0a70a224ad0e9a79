#pragma once
// EDefinitionError: a database definition or user definition file could not be read or
// written, or a database identifier names no definition.

#include <string>

#include "platform/VeltrandError.h"

class EDefinitionError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};
