#pragma once
// Window tests on a real X display: the test program runs itself again under xvfb-run on the xcb
// platform, with openbox managing the windows unless asked otherwise, so frames, focus changes and
// keys behave as on a desktop. Use at the top of a test body:
//
//   SKRIVANT_UNDER_XVFB({.scale = 2});
//   ... the part that runs on the X display ...
//
// Outside the X run the macro runs the one test there, fails the calling test when that run
// fails, and returns. Without xvfb-run or openbox the test skips (fails in CI).
#include <gtest/gtest.h>

#include <QSize>
#include <QString>

namespace testsupport {

struct XvfbOptions {
  QSize screen{1920, 1080};
  double scale = 1;
  bool windowManager = true;
};

// Whether this process is the run on the X display.
bool underXvfb();

// Runs the test `filter` names in this program again on a fresh X display; the run's output.
// Reports a failure through gtest when the run does not pass, and skips when a tool is missing.
void runUnderXvfb(const QString& filter, const XvfbOptions& options);

// The name of the running test, as --gtest_filter takes it.
QString currentTestName();

}  // namespace testsupport

#define SKRIVANT_UNDER_XVFB(...)                                                              \
  do {                                                                                        \
    if (!testsupport::underXvfb()) {                                                          \
      testsupport::runUnderXvfb(testsupport::currentTestName(), testsupport::XvfbOptions __VA_ARGS__); \
      return;                                                                                 \
    }                                                                                         \
  } while (0)
