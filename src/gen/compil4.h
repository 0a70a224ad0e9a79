#pragma once
// TCalc: the expression calculator of the template language. It evaluates one
// expression to a typed value (real, string, boolean or automation object) and reaches
// the world outside only through its hooks.
//
//   TCalc calc;
//   calc.SetRaiseOnError(true);
//   calc.Hooks().OnVariable = [](const std::string& name, TZasobnik& stack) {
//     if (name != "TABLENAME") return false;
//     stack.PushConvertibleString("ORDERS");
//     return true;
//   };
//   calc.SetExpression("COPY(TABLENAME, 1, 3) + '_pk'");
//   calc.Evaluate();                       // calc.ResultString() == "ORD_pk"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "gen/CalcError.h"
#include "gen/Zasobnik.h"

struct TCalcStep;

// The replaceable links of a calculator to its user; an empty hook is simply absent.
struct TCalcHooks {
  // A string literal's text, which the hook may replace before it is pushed.
  std::function<void(std::string& text)> OnString;
  // A string literal's step, returning the text to push; when set it serves literals in
  // place of OnString and may keep what it read of the literal in the step's Memo.
  std::function<std::string(const TCalcStep& step)> OnLiteral;
  // A variable by its upper-cased name: push its value and return true, or return false
  // when the name is unknown.
  std::function<bool(const std::string& name, TZasobnik& stack)> OnVariable;
  // A variable's step: when set it serves variables in place of OnVariable and may keep
  // what it found out about the name in the step's Memo.
  std::function<bool(const TCalcStep& step, TZasobnik& stack)> OnVariableStep;
  // A macro call: receives the whole call text "NAME(arguments)" as written and returns
  // the string to push.
  std::function<std::string(const std::string& callText)> OnMacro;
  // A macro call's step: when set it serves macro calls in place of OnMacro and may keep
  // what it read of the call in the step's Memo.
  std::function<std::string(const TCalcStep& step)> OnMacroStep;
  // The text of SHOWMESSAGE.
  std::function<void(const std::string& text)> OnMessage;
  // A user function (code 500 and up) whose arguments are on the stack, last on top: pop
  // them and push the result.
  std::function<void(int code, TZasobnik& stack)> OnUserFunction;
};

// One entry of the function table.
struct TCalcFunction {
  std::string Name;  // upper case, at most 15 characters
  std::uint16_t Code = 0;
  bool IsMacro = false;
  int Args = 0;  // declared argument count, not enforced
};

// One step of a read expression. Reading an expression turns it into the steps its
// evaluation takes, in the order it takes them, so that an expression met again is
// evaluated without being read again; what reading finds wrong becomes an Error step at
// the place where evaluation would have stopped.
struct TCalcStep {
  enum class TKind : std::uint8_t {
    Number,    // push Number
    Literal,   // a string literal: Text through the OnString hook, then pushed
    Text,      // push Text as it is (CR, TB)
    Boolean,   // push Number != 0 (TRUE, FALSE)
    Variable,  // the variable Text (upper case) through the OnVariable hook
    Macro,     // the call Text of the macro Name; Code -1: its ")" is missing
    Operator,  // an operator (Code: the function of a call) waiting at Priority
    Comma,     // applies the operators waiting at Priority and above
    Error      // raises ECalcError(Text)
  };
  TKind Kind = TKind::Error;
  std::uint8_t Op = 0;
  int Priority = 0;
  int Code = 0;
  double Number = 0;
  std::string Text;
  std::string Name;
  // What the hook that serves the step (OnLiteral, OnVariableStep, OnMacroStep) read of it,
  // kept with the step for its next evaluation. Only that hook reads or writes it.
  mutable std::shared_ptr<const void> Memo;
};
using TCalcProgram = std::vector<TCalcStep>;

class TCalc {
 public:
  // Names in the function table keep this many characters; longer names are compared on
  // that prefix.
  static constexpr std::size_t kMaxFunctionName = 15;
  // Operators that may wait for their operands at one time.
  static constexpr std::size_t kMaxPendingOperators = 1000;
  // First code of user functions.
  static constexpr int kFirstUserFunction = 500;
  // The longest string a calculation or an expansion may produce (256 MB), so that a
  // hostile template fails with a message instead of exhausting memory.
  static constexpr std::size_t kMaxTextLength = std::size_t{256} << 20;
  // Raises ECalcError when a text of `length` characters would pass kMaxTextLength (or
  // the smaller `limit`).
  static void CheckTextLength(std::size_t length, std::size_t limit = kMaxTextLength);

  TCalc() = default;

  void SetExpression(std::string text) {
    m_Expression = std::move(text);
    m_Program.reset();
  }
  const std::string& Expression() const { return m_Expression; }

  // The expression read into its steps with this calculator's delimiter and functions.
  // Evaluating the steps gives what evaluating the text gives.
  TCalcProgram Compile() const;
  // Evaluate runs these steps (not owned, kept alive by the caller) instead of the
  // expression; SetExpression or none (nullptr) returns to the expression.
  void SetProgram(const TCalcProgram* program) { m_External = program; }

  // The character that opens and closes a string literal (default the apostrophe).
  void SetDelimiter(char delimiter) {
    m_Delimiter = delimiter;
    m_Program.reset();
  }
  char Delimiter() const { return m_Delimiter; }

  // On: Evaluate raises ECalcError. Off (the default): the message is shown as an error
  // through the user interaction and Evaluate returns false.
  void SetRaiseOnError(bool value) { m_RaiseOnError = value; }
  bool RaiseOnError() const { return m_RaiseOnError; }

  // On: division by zero raises "Division by zero". Off (the default): the result is 0.
  void SetDivisionByZeroError(bool value) { m_DivisionByZeroError = value; }
  bool DivisionByZeroError() const { return m_DivisionByZeroError; }

  TCalcHooks& Hooks() { return m_Hooks; }
  const TCalcHooks& Hooks() const { return m_Hooks; }

  // Registers a user function (code 500 to 65535) after the built-in ones; it is served by
  // OnUserFunction.
  void AddFunction(const std::string& name, int code, int args);
  // The entry a call name selects (upper-cased, first 15 characters), or nullptr.
  const TCalcFunction* FindFunction(const std::string& name) const;
  // The whole function table in registration order.
  std::vector<TCalcFunction> Functions() const;

  // Evaluates the expression. True on success; on error see SetRaiseOnError.
  bool Evaluate();

  // The result of the last successful evaluation. The typed readers give the value when
  // the result is of their kind and "", 0, false or nullptr otherwise.
  const tpromenna& Result() const { return m_Result; }
  // Moves the result out, leaving an empty real.
  tpromenna TakeResult() { return std::exchange(m_Result, tpromenna()); }
  TValueKind ResultKind() const { return m_Result.Kind; }
  double ResultReal() const;
  std::string ResultString() const;
  bool ResultBoolean() const;
  IDispatch* ResultObject() const;

 private:
  enum class TOperator : std::uint8_t;
  struct TPendingOperator {
    TOperator Op;
    int Priority;
    int FunctionCode;
  };

  void Run(const TCalcProgram& program);
  void CheckBrackets() const;
  std::size_t ReadNumber(std::size_t pos, TCalcProgram& out) const;
  std::size_t ReadString(std::size_t pos, TCalcProgram& out) const;
  std::size_t ReadName(std::size_t pos, int depth, bool& operand, TCalcProgram& out) const;
  std::size_t MatchingBracket(std::size_t open) const;
  void PushOperator(TOperator op, int priority, int functionCode = 0);
  void ApplyPending(int priority);
  void Apply(const TPendingOperator& entry);
  void CallFunction(int code);
  bool PopEqual();
  bool IsKeyword(const std::string& keywords, const std::string& word);
  double Power(double base, double exponent);
  double Divide(double a, double b) const;

  std::string m_Expression;
  char m_Delimiter = '\'';
  bool m_RaiseOnError = false;
  bool m_DivisionByZeroError = false;
  TCalcHooks m_Hooks;
  std::vector<TCalcFunction> m_UserFunctions;
  // The expression read (none until the first evaluation after a change) and the steps
  // set from outside.
  std::unique_ptr<TCalcProgram> m_Program;
  const TCalcProgram* m_External = nullptr;

  TZasobnik m_Stack;
  std::vector<TPendingOperator> m_Operators;
  tpromenna m_Result;
  // QUOTENAME's key-word list as last passed and its words: a script passes the same long
  // list on every call.
  std::string m_KeywordText;
  std::unordered_set<std::string> m_Keywords;
};
