#pragma once
// EConvertError: a text that should hold a number (or another typed value) does not.

#include <stdexcept>

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
