#include "early/lib/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace early {

namespace {
std::function<void(const QString &)> &Sink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}
} // namespace

void SetMessageSink(std::function<void(const QString &text)> sink) { Sink() = std::move(sink); }

void ShowMessage(const QString &text)
{
    if (Sink()) {
        Sink()(text);
        return;
    }
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return; // no widgets to show a box with (console use)
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.exec(); // a box without a parent is centred on the screen
}

} // namespace early
