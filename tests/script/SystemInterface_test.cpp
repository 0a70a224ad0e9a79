// What "System" does on this platform: opening an existing document or folder with the
// desktop's handler, started without a shell; the system's own objects by name; a clear
// refusal of everything else.
#include "script/SystemInterface.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/AutomationCall.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

class SystemInterfaceTest : public ::testing::Test {
 protected:
  SystemInterfaceTest() {
    // The process id in the folder name keeps concurrent test processes apart. Removing the folder
    // first clears anything left behind by an earlier run with the same id.
    Dir = fs::temp_directory_path() / ("veltrand-system-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    // The opener records its arguments, one a line.
    Recorder = Dir / "opener";
    // The recorder writes its arguments, one a line, to args.tmp and then renames that file to
    // args. RecordedArgs waits only for args to exist, so it never reads a half-written file.
    std::ofstream(Recorder) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (Dir / "args").string()
                            << ".tmp\"\nmv \"" << (Dir / "args").string() << ".tmp\" \""
                            << (Dir / "args").string() << "\"\n";
    fs::permissions(Recorder, fs::perms::owner_all);
    // Every test opens through the recorder instead of the desktop's real handler.
    System.OpenerProgram = Recorder.string();
  }
  ~SystemInterfaceTest() override { fs::remove_all(Dir); }

  TCallResult Shell(const std::string& operation, const std::string& file,
                    const std::string& parameters = "", const std::string& directory = "") {
    // ShellExecute takes five arguments: operation, file, parameters, directory and a trailing
    // integer, always 1 here.
    return CallMember(System, "ShellExecute", DISPATCH_METHOD,
                      {Variant::String(operation), Variant::String(file),
                       Variant::String(parameters), Variant::String(directory), Variant::Int(1)},
                      false);
  }

  // What the opener received; empty when it did not run within a few seconds.
  std::string RecordedArgs() const {
    const fs::path args = Dir / "args";
    // The poll runs at most 100 times 50 ms, about five seconds, and then reads whatever exists. A
    // missing file reads as "".
    for (int i = 0; i < 100 && !fs::exists(args); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(args);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TScriptedUserInteraction Ui;
  TSystemInterface System;
  fs::path Dir;
  fs::path Recorder;
};

TEST_F(SystemInterfaceTest, OpensADocumentWithItsPathAsTheOnlyArgument) {
  // Shell syntax in the name stays part of the name.
  const std::string name = "report $(touch pwned); rm -rf x.txt";
  // The file really exists under this name, characters and all, inside the test folder.
  std::ofstream(Dir / name) << "text";
  // A relative name is resolved against the directory argument, so the opener gets the full path
  // as its only argument.
  const TCallResult r = Shell("open", name, "", Dir.string());
  ASSERT_EQ(S_OK, r.Hr) << r.Excep.Description;
  EXPECT_EQ((Dir / name).string() + "\n", RecordedArgs());
  // No "pwned" file appears in the test folder or in the working directory, so nothing treated the
  // name as a command.
  EXPECT_FALSE(fs::exists(Dir / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(SystemInterfaceTest, OpensAFolderAndTakesAnEmptyOperation) {
  // A folder name starting with "-" is passed as a full path, and an empty operation opens it the
  // same way as "open".
  fs::create_directories(Dir / "-folder");
  ASSERT_EQ(S_OK, Shell("", (Dir / "-folder").string()).Hr);
  EXPECT_EQ((Dir / "-folder").string() + "\n", RecordedArgs());
}

// One refused call and the exact message it must give. Name becomes the test's suffix.
struct TRefusal {
  const char* Name;
  const char* Operation;
  const char* File;  // inside the test folder
  const char* Parameters;
  const char* Message;
};

class SystemRefusals : public SystemInterfaceTest,
                       public ::testing::WithParamInterface<TRefusal> {};

TEST_P(SystemRefusals, AreAutomationErrorsAndStartNothing) {
  // The folder holds a plain document, an executable script that would create "ran", and a desktop
  // entry, so each case can name one of them.
  std::ofstream(Dir / "doc.txt") << "text";
  std::ofstream(Dir / "tool.sh") << "#!/bin/sh\ntouch \"" << (Dir / "ran").string() << "\"\n";
  fs::permissions(Dir / "tool.sh", fs::perms::owner_all);
  std::ofstream(Dir / "app.desktop") << "[Desktop Entry]\n";
  const TRefusal& c = GetParam();
  const TCallResult r = Shell(c.Operation, c.File, c.Parameters, Dir.string());
  EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
  EXPECT_EQ(c.Message, r.Excep.Description);
  EXPECT_EQ("SHELLEXECUTE", r.Excep.Source);
  // After a short wait, neither the recorder's args file nor "ran" may exist, so neither the
  // opener nor the tool started.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(Dir / "args"));
  EXPECT_FALSE(fs::exists(Dir / "ran"));
}

// The cases refuse every operation but "open", any parameters, every name that is not an existing
// file or folder (including command-like text, an address and "") and executables or desktop
// entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemRefusals,
    ::testing::Values(
        TRefusal{"Print", "print", "doc.txt", "",
                 "System.ShellExecute: the operation \"print\" is not allowed; only \"open\" of a "
                 "file or folder is."},
        TRefusal{"Runas", "runas", "doc.txt", "",
                 "System.ShellExecute: the operation \"runas\" is not allowed; only \"open\" of a "
                 "file or folder is."},
        TRefusal{"Parameters", "open", "doc.txt", "--help",
                 "System.ShellExecute: parameters are not allowed (\"--help\")."},
        TRefusal{"MissingFile", "open", "none.txt", "",
                 "System.ShellExecute: there is no file or folder \"none.txt\"."},
        TRefusal{"CommandLine", "open", "doc.txt; touch ran", "",
                 "System.ShellExecute: there is no file or folder \"doc.txt; touch ran\"."},
        TRefusal{"Url", "open", "http://example.invalid/", "",
                 "System.ShellExecute: there is no file or folder \"http://example.invalid/\"."},
        TRefusal{"Empty", "open", "", "", "System.ShellExecute: there is no file or folder \"\"."},
        TRefusal{"Program", "open", "tool.sh", "",
                 "System.ShellExecute: \"tool.sh\" is a program; only documents and folders are "
                 "opened."},
        TRefusal{"DesktopEntry", "open", "app.desktop", "",
                 "System.ShellExecute: \"app.desktop\" is a program; only documents and folders "
                 "are opened."}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(SystemInterfaceTest, AMissingOpenerIsAPlatformFailureNotAScriptError) {
  std::ofstream(Dir / "doc.txt") << "text";
  System.OpenerProgram = (Dir / "no-such-opener").string();
  const TCallResult r = Shell("open", (Dir / "doc.txt").string());
  // A missing opener is reported to the user in one message box starting "Cannot start", while the
  // call itself succeeds.
  EXPECT_EQ(S_OK, r.Hr);  // shown in a message box; the script goes on
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ(0u, Ui.Messages[0].Text.find("Cannot start \"" + System.OpenerProgram + "\""));
}

TEST_F(SystemInterfaceTest, CreatesOnlyTheSystemsOwnObjects) {
  const std::pair<const char*, const char*> own[] = {
      {"Veltrand.TextStream", "ITextStream"},
      {"veltrand.interfacelist", "IInterfaceList"},
      {"Veltrand.ObjectLists", "TCustomListFactory"},
  };
  // The names are matched without case, as the lower-case interface list entry shows, and each one
  // yields an object reporting the listed interface name.
  for (const auto& [progId, interfaceName] : own) {
    const TCallResult r =
        CallMember(System, "CreateOleObject", DISPATCH_METHOD, {Variant::String(progId)});
    ASSERT_EQ(S_OK, r.Hr) << progId;
    auto* object = dynamic_cast<TKVAO*>(r.Value.AsDispatch());
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(interfaceName,
              CallMember(*object, "InterfaceName", DISPATCH_PROPERTYGET, {}).Value.AsString());
  }
  const TCallResult translator = CallMember(System, "CreateOleObject", DISPATCH_METHOD,
                                            {Variant::String("Veltrand.Translator")});
  // The translator starts with no vocabulary, so an unknown key comes back marked as undefined.
  EXPECT_EQ("Undef_Voc:'k'",
            CallMember(*dynamic_cast<TKVAO*>(translator.Value.AsDispatch()), "Translate",
                       DISPATCH_METHOD, {Variant::String("k"), Variant::Int(0)})
                .Value.AsString());

  // Foreign names, "" and the bare system prefix are all refused with a message listing the four
  // names that can be created.
  for (const char* progId : {"WScript.Shell", "Scripting.FileSystemObject", "", "Veltrand"}) {
    const TCallResult r =
        CallMember(System, "CreateOleObject", DISPATCH_METHOD, {Variant::String(progId)});
    EXPECT_EQ(DISP_E_EXCEPTION, r.Hr) << progId;
    EXPECT_EQ(std::string("System.CreateOleObject: \"") + progId +
                  "\" is no object of this system (it creates Veltrand.TextStream, "
                  "Veltrand.InterfaceList, Veltrand.ObjectLists, Veltrand.Translator).",
              r.Excep.Description);
  }
  // Asking for a running object by name is refused with its own message.
  const TCallResult active = CallMember(System, "GetActiveOleObject", DISPATCH_METHOD,
                                        {Variant::String("Excel.Application")});
  EXPECT_EQ(DISP_E_EXCEPTION, active.Hr);
  EXPECT_EQ(
      "System.GetActiveOleObject: there is no running object \"Excel.Application\" on this system.",
      active.Excep.Description);
}

}  // namespace
