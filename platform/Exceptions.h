#pragma once
// Exception types and the guard that every event handler runs inside, so that no
// exception crosses the Qt event loop: a silent abort unwinds quietly, anything
// else reaches the user in an error box.
#include <QString>
#include <exception>
#include <functional>
#include <string>

namespace plat {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString &Message() const { return message_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Unwinds a handler without any message.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// An operating-system call failed; the message is the system's text for the error.
class EOSError : public Exception {
public:
    EOSError(int code, QString message) : Exception(std::move(message)), code_(code) {}
    int ErrorCode() const { return code_; }

private:
    int code_;
};

class ERegistryException : public Exception {
    using Exception::Exception;
};

class EConvertError : public Exception {
    using Exception::Exception;
};

class EInOutError : public Exception {
    using Exception::Exception;
};

[[noreturn]] void Abort();

// Raises EOSError for errno (or the given error number) with the system's message.
[[noreturn]] void RaiseLastOSError(int error = 0);

// How a caught exception reaches the user.
using ErrorReporter = std::function<void(const QString &message)>;
// Reports through the process environment's error box (Environment.h).
void ReportError(const QString &message);

// Runs an event handler: EAbort is swallowed, any other exception goes to report.
// Returns true when the handler ran to its end.
bool Guard(const std::function<void()> &handler, const ErrorReporter &report);
// The same, reporting through ReportError.
bool Guard(const std::function<void()> &handler);

} // namespace plat
