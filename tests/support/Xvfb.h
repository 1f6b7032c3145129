#pragma once
// Window tests on a real X display: SKRIVANT_UNDER_XVFB({.scale = 2}); at the top of a test body
// runs that test again in a child under xvfb-run on the xcb platform, with openbox managing the
// windows unless asked otherwise, so frames, focus and keys behave as on a desktop. The calling
// test fails when that run fails, and skips without xvfb-run or openbox.
#include <gtest/gtest.h>

#include <QSize>

namespace testsupport {

struct XvfbOptions {
  QSize screen{1920, 1080};
  double scale = 1;
  bool windowManager = true;
};

// Whether this process is the run on the X display.
bool underXvfb();
// Runs the running test again on a fresh X display.
void runCurrentTestUnderXvfb(const XvfbOptions& options);

}  // namespace testsupport

#define SKRIVANT_UNDER_XVFB(...) \
  do { if (!testsupport::underXvfb()) return testsupport::runCurrentTestUnderXvfb(testsupport::XvfbOptions __VA_ARGS__); } while (0)
