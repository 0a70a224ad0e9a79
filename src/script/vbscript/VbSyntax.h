#pragma once
// The syntax tree of a VBScript program and its parser. Names are kept in upper case
// (the language ignores letter case); the spelling goes along where the host sees it.
//
//   vbs::TProgram program = vbs::Parse(text);   // throws vbs::VbError with line/column

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/vbscript/VbValue.h"

namespace vbs {

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

enum class ExprKind {
  Literal,  // Constant
  Name,     // a variable, constant, procedure or host name
  Member,   // Object.Name (Object null: the With object)
  Call,     // Target(Args): a call or an array element
  Paren,    // (Operand): passed by value
  Unary,    // Op Operand
  Binary,   // Left Op Right
  New,      // New Name
  Me,
};

enum class Op {
  Neg,
  Not,
  Imp,
  Eqv,
  Xor,
  Or,
  And,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  Is,
  Concat,
  Add,
  Sub,
  Mod,
  IntDiv,
  Mul,
  Div,
  Pow,
};

struct Expr {
  ExprKind Kind;
  int Line = 0, Column = 0;
  Value Constant;
  std::string Name;      // upper case
  std::string Spelling;  // as written
  Op Operator = Op::Add;
  ExprPtr Left, Right;        // Member/Call/Paren/Unary: Left is the operand or target
  std::vector<ExprPtr> Args;  // null element: an omitted argument
  bool HasParens = false;
  // Name: the variable found by the last lookup and the frame it was found from.
  mutable std::uint64_t CachedFrame = 0;
  mutable Value* CachedSlot = nullptr;
};

enum class StmtKind {
  Assign,
  Set,
  CallStmt,
  Dim,
  ReDim,
  Const,
  Erase,
  If,
  Select,
  For,
  ForEach,
  Do,
  While,
  Exit,
  OnErrorResume,
  OnErrorGoto0,
  With,
  Randomize,
  Nothing,
};

enum class ExitKind { Do, For, Sub, Function, Property };

struct DimItem {
  std::string Name;
  std::vector<ExprPtr> Bounds;  // empty: a scalar; HasBounds with empty Bounds: a()
  bool HasBounds = false;
  bool Public = true;  // a class field: Public or Dim, not Private
};

struct CaseClause {
  std::vector<ExprPtr> Values;  // empty: Case Else
  Block Body;
};

struct Stmt {
  StmtKind Kind;
  int Line = 0, Column = 0;
  ExprPtr Target, Value, To, Step;
  std::vector<ExprPtr> Conditions;  // If/ElseIf
  std::vector<Block> Blocks;        // If: one per condition then the Else block
  Block Body;
  std::vector<DimItem> Items;  // Dim/ReDim/Const(Value in Bounds[0])/Erase
  std::vector<CaseClause> Cases;
  std::string Name;  // For variable
  bool Preserve = false;
  bool Until = false;      // Do Until / Loop Until
  bool TestAfter = false;  // Do ... Loop While
  ExitKind Exit = ExitKind::Do;
};

struct Param {
  std::string Name;
  bool ByVal = false;
  bool IsArray = false;
};

enum class ProcKind { Sub, Function, PropertyGet, PropertyLet, PropertySet };

struct Procedure {
  ProcKind Kind = ProcKind::Sub;
  std::string Name, Spelling;
  std::vector<Param> Params;
  Block Body;
  bool Public = true;
  bool IsDefault = false;
  int Line = 0;
};

struct ClassDef {
  std::string Name, Spelling;
  std::vector<DimItem> Fields;
  std::vector<std::shared_ptr<Procedure>> Methods;
};

struct TProgram {
  bool OptionExplicit = false;
  std::vector<std::shared_ptr<Procedure>> Procedures;
  std::vector<std::shared_ptr<ClassDef>> Classes;
  Block Body;  // top-level code
};

// Compile errors.
enum : int {
  kErrSyntax = 1002,
  kErrExpectedColon = 1003,
  kErrExpectedLParen = 1005,
  kErrExpectedRParen = 1006,
  kErrExpectedIdentifier = 1010,
  kErrExpectedEquals = 1011,
  kErrExpectedIf = 1012,
  kErrExpectedTo = 1013,
  kErrExpectedEnd = 1014,
  kErrExpectedFunction = 1015,
  kErrExpectedSub = 1016,
  kErrExpectedThen = 1017,
  kErrExpectedWend = 1018,
  kErrExpectedLoop = 1019,
  kErrExpectedNext = 1020,
  kErrExpectedCase = 1021,
  kErrExpectedSelect = 1022,
  kErrExpectedExpression = 1023,
  kErrExpectedStatement = 1024,
  kErrExpectedEndOfStatement = 1025,
  kErrUnterminatedString = 1033,
  kErrInvalidNumber = 1047,
  kErrExpectedClass = 1049,
  kErrExpectedProperty = 1051,
  kErrExpectedWith = 1054,
  kErrInvalidCharacter = 1032,
  kErrOutOfStack = 28,  // nesting too deep to parse
};

TProgram Parse(const std::string& text);
// Parses one expression (Eval).
ExprPtr ParseExpression(const std::string& text);

}  // namespace vbs
