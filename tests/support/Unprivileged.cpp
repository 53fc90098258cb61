/*
 * Reruns the current test in a child process that has given up root, and turns the child's result
 * into expectations on the parent's test. The program is copied into a temporary folder other
 * users may enter, and the child gets a home it owns and a trimmed environment. A filter picks the
 * one test. In the child the same call finds no root and returns false, so the test's body runs
 * there.
 */
#include "tests/support/Unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

namespace testsvc {

namespace {

constexpr uid_t kNobody = 65534;
// Exit code of a child that failed before the program started, kept apart from a test failure's
// own code.
constexpr int kCouldNotDropPrivileges = 99;

const QFileDevice::Permissions kEveryoneReadsAndRuns =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// The child's environment: a home of its own, no runtime folder of root's.
QProcessEnvironment ChildEnvironment(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // These would win over HOME and lead the child back to the parent's folders.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

} // namespace

bool RanInUnprivilegedChild()
{
    // Also ends the recursion: the child comes through here as nobody.
    if (geteuid() != 0)
        return false;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QStringLiteral("%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                      QString::fromUtf8(test->name()));
    // A copy of this program in a folder "nobody" may enter, wherever the build lives.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString home = dir.filePath(QStringLiteral("home"));
    if (!dir.isValid() || !QFile::setPermissions(dir.path(), kEveryoneReadsAndRuns) ||
        !QFile::copy(QCoreApplication::applicationFilePath(), program) ||
        !QFile::setPermissions(program, kEveryoneReadsAndRuns) || !QDir().mkdir(home) ||
        ::chown(QFile::encodeName(home).constData(), kNobody, kNobody) != 0) {
        ADD_FAILURE() << "could not prepare the unprivileged run of " << name.toStdString();
        // True although nothing ran, so the caller returns instead of running its body as root.
        return true;
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setProcessEnvironment(ChildEnvironment(home));
    child.setWorkingDirectory(home);
    // Runs in the child before the program is loaded. The user id goes last, since changing the
    // groups needs the root rights that setuid gives away.
    child.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(kCouldNotDropPrivileges);
    });
    child.start(program, {QStringLiteral("--gtest_filter=") + name});
    const bool finished = child.waitForFinished(240000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!finished)
        child.kill();
    EXPECT_TRUE(finished) << name.toStdString() << " as nobody did not end:\n" << output.toStdString();
    EXPECT_NE(child.exitCode(), kCouldNotDropPrivileges) << "no process could be started as nobody";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << name.toStdString() << " failed as nobody:\n" << output.toStdString();
    // Run, not skipped or filtered away.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test.")) &&
                !output.contains(QStringLiteral("[  SKIPPED ]")))
        << name.toStdString() << " did not run as nobody:\n" << output.toStdString();
    return true;
}

} // namespace testsvc
