#pragma once
// Window tests on a real X display. At the top of a test body,
//
//   SKRIVANT_UNDER_XVFB({.scale = 2});
//
// runs that one test again in a child of this program under xvfb-run on the xcb platform, with
// openbox managing the windows unless asked otherwise, so frames, focus and keys behave as on a
// desktop; the calling test fails when that run fails. Without xvfb-run or openbox it skips.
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
void runCurrentTestUnderXvfb(const XvfbOptions& options);

}  // namespace testsupport

#define SKRIVANT_UNDER_XVFB(...) \
  do { if (!testsupport::underXvfb()) return testsupport::runCurrentTestUnderXvfb(testsupport::XvfbOptions __VA_ARGS__); } while (0)
