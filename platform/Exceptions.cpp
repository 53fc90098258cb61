/*
 * Turns failures into exceptions and runs handlers so that whatever they throw ends as false and,
 * except for an abort, a reported message.
 */
#include "platform/Exceptions.h"

#include <cerrno>
#include <cstring>

#include "platform/Environment.h"

namespace plat {

void Abort() { throw EAbort(); }

void RaiseLastOSError(int error)
{
    // errno is read first, before another call can overwrite it.
    const int code = error != 0 ? error : errno;
    throw EOSError(code, QString::fromLocal8Bit(std::strerror(code)));
}

void ReportError(const QString &message) { ProcessEnvironment()->ReportError(message); }

bool Guard(const std::function<void()> &handler, const ErrorReporter &report)
{
    // EAbort is also an Exception, so its clause must come first or it would be reported.
    try {
        handler();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const Exception &e) {
        report(e.Message());
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return false;
}

bool Guard(const std::function<void()> &handler) { return Guard(handler, ReportError); }

} // namespace plat
