#include "platform/Exceptions.h"

#include <QApplication>
#include <QMessageBox>
#include <cerrno>
#include <cstring>

namespace plat {

namespace {
ErrorReporter &Reporter()
{
    static ErrorReporter reporter;
    return reporter;
}

void ShowErrorBox(const QString &message)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return; // no widgets to show a box with (console use)
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
} // namespace

void Abort() { throw EAbort(); }

void RaiseLastOSError(int error)
{
    const int code = error != 0 ? error : errno;
    throw EOSError(code, QString::fromLocal8Bit(std::strerror(code)));
}

void SetErrorReporter(ErrorReporter reporter) { Reporter() = std::move(reporter); }

void ReportError(const QString &message)
{
    if (Reporter())
        Reporter()(message);
    else
        ShowErrorBox(message);
}

bool Guard(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const Exception &e) {
        ReportError(e.Message());
    } catch (const std::exception &e) {
        ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(QStringLiteral("Unknown error"));
    }
    return false;
}

} // namespace plat
