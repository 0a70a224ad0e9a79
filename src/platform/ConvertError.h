#pragma once
// EConvertError: a text that should hold a number (or another typed value) does not.

#include "platform/VeltrandError.h"

class EConvertError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};
