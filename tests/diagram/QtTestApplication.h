#pragma once
// The Qt GUI application (offscreen) that the tests painting with Qt need, created once
// for the whole test program.

#include <gtest/gtest.h>

#include <memory>

#include "diagram/qt/QtPictureWriter.h"

class TQtTestEnvironment : public testing::Environment {
 public:
  void SetUp() override { m_App = std::make_unique<TOffscreenApplication>(); }
  void TearDown() override { m_App.reset(); }

 private:
  std::unique_ptr<TOffscreenApplication> m_App;
};

// Registers the environment once, from any test file that includes this header.
inline testing::Environment* const kQtTestEnvironment =
    testing::AddGlobalTestEnvironment(new TQtTestEnvironment);
