// veltrand: the desktop program.
#include "app/frame/Application.h"

int main(int argc, char** argv) {
  return RunDesktop(argc, argv);
}
