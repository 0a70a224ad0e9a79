#pragma once
// ECalcError: the one exception of the expression calculator and the template engine.
// Its message may grow as the error travels up through nested expansions (each layer
// appends a line naming where it was), hence the mutable message.

#include <string>
#include <string_view>

#include "platform/Format.h"
#include "platform/VeltrandError.h"

// The name of a template level, 0 "System templates" to 6 "Error"; any other number
// gives "Error".
std::string CalcCategoryName(int category);

class ECalcError : public EVeltrandError {
 public:
  explicit ECalcError(std::string message)
      : EVeltrandError(message), m_Message(std::move(message)) {}

  // Formats the message and puts the name of the template level `category` and a full
  // stop in front of it:
  //   ECalcError(4, "Macro %s has %d parameters, should have %d", "FORCOL", 3, 5)
  //   -> "Model templates.Macro FORCOL has 3 parameters, should have 5"
  template <class... Args>
  ECalcError(int category, std::string_view format, const Args&... args)
      : ECalcError(CalcCategoryName(category) + "." + Format(format, args...)) {}

  // The message as it stands, with the lines added on the way up.
  const char* what() const noexcept override { return m_Message.c_str(); }
  const std::string& Message() const { return m_Message; }
  void SetMessage(std::string message) { m_Message = std::move(message); }

  // Adds a line of the trace (carriage return, then the line). The error of a runaway
  // nesting passes the same templates many times over; it names each of them once.
  void AppendTrace(const std::string& line);
  // The error reports expansions nested too deep.
  bool IsNesting() const { return m_Nesting; }
  void SetNesting(bool value) { m_Nesting = value; }

 private:
  std::string m_Message;
  bool m_Nesting = false;
};
