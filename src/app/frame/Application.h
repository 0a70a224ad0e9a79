#pragma once
// The start of the desktop program, in the order it must happen: the global context and
// its configuration, the user interaction with real message boxes, the database
// definitions, the single-instance hand-over, the frame window; then, on the first tick
// of the event loop, the saved desktop and the model named on the command line, or the
// printing of that model without a window ("-P").
//
//   return RunDesktop(argc, argv);

#include <string>
#include <vector>

// Runs the program; the exit code.
int RunDesktop(int argc, char** argv);

class TGlobal;
class TMainWindow;

// Prints every page of a model on the default printer without a window; on a machine
// without printers the pages go to a PDF file beside the model (its name with ".pdf").
// Returns the file written or the printer's name; failures are shown and raise.
std::string PrintModelFile(TGlobal& global, const std::string& fileName);
