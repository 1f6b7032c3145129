/*
 * Runs the current Google Test again as a child process on a fresh Xvfb display and judges the
 * calling test by that child's result. underXvfb tells the two runs apart through an environment
 * variable that only the parent sets for the child. runCurrentTestUnderXvfb finds the tools and
 * builds the child's environment, optionally starts openbox, then waits for the child and reads
 * its merged output. The parent test skips through SKRIVANT_REQUIRE_TOOL when xvfb-run, or openbox
 * when asked for, is missing.
 */
#include "tests/support/Xvfb.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include "tests/support/RequireTool.h"

namespace testsupport {

// The child gets this variable from runCurrentTestUnderXvfb, so within the child the macro runs
// the test body instead of starting another child.
bool underXvfb() { return qEnvironmentVariableIsSet("SKRIVANT_TEST_UNDER_XVFB"); }

void runCurrentTestUnderXvfb(const XvfbOptions& options) {
  const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  SKRIVANT_REQUIRE_TOOL(!xvfbRun.isEmpty(), "xvfb-run is not installed (scripts/setup installs xvfb)");
  SKRIVANT_REQUIRE_TOOL(!options.windowManager || !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty(),
                        "openbox is not installed (scripts/setup installs it)");
  // Names the running test, so that the child runs this test alone.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("SKRIVANT_TEST_UNDER_XVFB"), QStringLiteral("1"));
  // xcb is used so that Qt talks to the Xvfb display rather than to an offscreen platform.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(options.scale));
  // openbox says it is ready through its start-up command; the test waits for that, at most 10 s.
  const QString openbox = QStringLiteral(
      "r=$(mktemp -u); openbox --startup \"touch $r\" >/dev/null 2>&1 & for i in $(seq 200); do [ -e $r ] && break; "
      "sleep 0.05; done; [ -e $r ] || { echo 'openbox did not start'; exit 3; }; rm -f $r; ");
  QProcess run;
  run.setProcessEnvironment(env);
  run.setProcessChannelMode(QProcess::MergedChannels);
  // -a picks a free display number, and -s passes the screen size at a depth of 24. In the sh -c
  // script the second "sh" becomes $0, so "$@" is the test binary with its filter, and exec runs
  // it after openbox when it was asked for.
  run.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"),
                      QStringLiteral("-screen 0 %1x%2x24").arg(options.screen.width()).arg(options.screen.height()),
                      QStringLiteral("sh"), QStringLiteral("-c"), (options.windowManager ? openbox : QString()) + QStringLiteral("exec \"$@\""),
                      QStringLiteral("sh"), QCoreApplication::applicationFilePath(),
                      QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
  // Allows 240 s for the child to run.
  ASSERT_TRUE(run.waitForFinished(240000)) << "the run under Xvfb did not end";
  const QString output = QString::fromUtf8(run.readAll());
  // The check requires both exit code 0 and Google Test's summary of exactly one passed test, so a
  // filter that matched nothing does not count as a pass.
  EXPECT_TRUE(run.exitCode() == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace testsupport
