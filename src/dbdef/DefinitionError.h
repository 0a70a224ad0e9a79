#pragma once
// EDefinitionError: a database definition or user definition file could not be read or
// written, or a database identifier names no definition.

#include <stdexcept>
#include <string>

class EDefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
