#pragma once
// EVeltrandError: the base of the system's own exceptions. The lower layers throw them
// and show nothing; the command-line tool and the application catch the one base and
// show its message to the user once.
//
//   try {
//     OpenModel(model, fileName, global);
//   } catch (const EVeltrandError& e) {
//     ShowErrorMessage(e.what());
//   }

#include <stdexcept>

class EVeltrandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
