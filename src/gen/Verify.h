#pragma once
// TVerify: the collector of a model verification, seen by scripts as "Verify" (interface
// "IVerification"). Scripts write lines and report errors, warnings and hints into it;
// VerifyBasic runs the built-in rules: key words of the database among the names,
// duplicate names and constraints, keys without NOT NULL, empty entities and indexes,
// integrity rules that cannot work. In expert mode the consistency diagnostics of the
// model's lists follow.
//
//   TVerify verify(model);
//   verify.TakeOptions(model);          // the options the model stores
//   verify.KeyWords = DefinitionKeyWords(model);
//   verify.OnOutput = [](const std::string& line) { std::cout << line << "\n"; };
//   bool clean = verify.VerifyBasic();

#include <functional>
#include <string>
#include <unordered_set>

#include "core/tools.h"
#include "script/kvao/KVAO.h"

class TModel;

class TVerify : public TKVAO2 {
 public:
  static constexpr const char* kErrorLine = "Errors - %s";
  static constexpr const char* kWarningLine = "Warnings - %s";
  static constexpr const char* kHintLine = "Hints - %s";

  explicit TVerify(TModel& model) : m_Model(model) {}

  // Every line written, in order.
  TStrings Messages;
  int CountErrors = 0;
  int CountWarnings = 0;
  int CountHints = 0;

  // Options (the verification dialog's check boxes and two script properties).
  bool BasicVerification = true;
  bool CheckPkConstraint = false;
  bool CheckDuplFKConstraints = true;
  bool VerifyErd = true;
  bool VerifyDfd = true;
  bool VerifyDfdAgainstErd = true;
  bool RelationshipDuplicity = true;
  bool EntityDuplicity = true;
  bool ShowWarnings = true;
  bool ShowHints = false;
  // The configuration's expert diagnostics mode: VerifyBasic adds the consistency
  // diagnostics.
  bool ExpertMode = false;

  // The key words of the target database (one a line, compared trimmed and upper-cased).
  TStrings KeyWords;

  // Receives each line written; the clear callback runs on Clear.
  std::function<void(const std::string& line)> OnOutput;
  std::function<void()> OnClear;

  // Copies the verification options the model stores.
  void TakeOptions(const TModel& model);

  void Clear();
  void Write(const std::string& text);
  void Writeln(const std::string& text);
  void AddError(const std::string& text);
  void AddWarning(const std::string& text);
  void AddHint(const std::string& text);
  // The basic verification; true when it added no error.
  bool VerifyBasic();

  std::string GetInterfaceName() const override { return "IVerification"; }

 protected:
  void DefineMembers() override;

 private:
  bool IsKeyWord(const std::string& name) const;
  void VerifyErdRules();
  void ConsistencyDiagnostics();

  TModel& m_Model;
  // KeyWords trimmed and upper-cased, made at the start of each verification.
  std::unordered_set<std::string> m_KeyWordSet;
};

// The key words of the database definition the model is bound to (none without one).
TStrings DefinitionKeyWords(const TModel& model);
