// A data race planted on purpose, through Qt's machinery the suppressions name: a
// lambda on QThreadPool and the main thread both change one int with nothing
// ordering them. scripts/tsan.sh
// runs it with the project's suppressions and fails unless the sanitizer reports it,
// so the configuration cannot hide races in our own code.
#include <QCoreApplication>
#include <QThreadPool>

namespace {
int shared = 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QThreadPool pool;
    pool.start([] { ++shared; });
    ++shared; // after the pool's thread was started, so its start orders nothing
    pool.waitForDone();
    return shared > 0 ? 0 : 1;
}
