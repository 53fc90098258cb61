#pragma once
// Either edition's real main window against the loopback HTTPS service, with its
// data folder in a temporary XDG_DATA_HOME, modal dialogs answered by the test and
// an environment of the test's: errors, opened addresses and copied texts are
// kept here, the save dialog answers with saveAs and codes come from drawCode.
// Errors from a control's own exception boundary are kept with the window's, in
// reports, through a process environment of the test's scope. Each window opens
// from the unit's start state, and the test leaves the globals in it.
// TButton is the edition's button type, whose caption answers a question.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/Exceptions.h"
#include "tests/support/LoaderProbe.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ServiceTest.h"
#include "viewer/ViewerWindow.h"
#include "viewer/WindowHelpers.h"

template <class TForm, class TButton> class WindowTest : public testsvc::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        ASSERT_TRUE(data.isValid());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        environment.ReportError = [this](const QString &message) { reports.append(message); };
        environment.OpenUrl = [this](const QUrl &address) { opened.append(address); };
        environment.CopyText = [this](const QString &text) { copied.append(text); };
        environment.AskSaveFileName = [this](QWidget *, const QString &filter) {
            if (saveAs)
                return saveAs(filter);
            ADD_FAILURE() << "a save dialog the test did not expect";
            return QString();
        };
        environment.DrawCode = [this] { return drawCode(); };
        controlErrors.emplace([this](plat::TEnvironment &process) { process.ReportError = environment.ReportError; });
        answerer.Describe = [](QWidget *modal) {
            QStringList texts;
            for (const QLabel *label : modal->findChildren<QLabel *>())
                texts.append(label->text());
            return modal->windowTitle() + "|" + texts.join("|");
        };
    }

    void TearDown() override
    {
        form.reset();
        StartUnit();
    }

    // A window on the test service, as a program starts it (the one open before is
    // closed without saving).
    TForm &Open() { return Open(glim::TViewerSettings{service->BaseUrl(), service->CaFile()}); }

    TForm &Open(const glim::TViewerSettings &settings)
    {
        form.reset();
        StartUnit();
        form = std::make_unique<TForm>(settings, environment);
        return *form;
    }

    // Puts the unit's globals as a program starts with them.
    virtual void StartUnit()
    {
        glim::FHTTP.reset();
        glim::currentid.clear();
        glim::tempstore.clear();
        glim::dark = false;
        glim::localfolder.clear();
    }

    QString Folder() const { return data.path() + "/LumoraSoftware/GlimmoraUI/"; }

    QByteArray FileBytes(const QString &name) const
    {
        QFile file(Folder() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void WriteFile(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(Folder());
        QFile file(Folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString PictureUrl(const QString &path) const { return service->BaseUrl() + path; }

    // Answers the next dialog by clicking its button with this caption, after
    // calling before (when given) with the dialog. A dialog without such a button
    // fails the test and is cancelled.
    void AnswerByPressing(const QString &caption, std::function<void(QWidget *)> before = {})
    {
        answerer.template ThenPress<TButton>(caption, std::move(before));
    }

    // Runs a handler as the event loop would (a silent abort ends it quietly).
    bool Handle(const std::function<void()> &handler) { return plat::Guard(handler, environment.ReportError); }

    // Runs an action of the window as its input does, and waits until it has ended and
    // nothing waits for the window to be idle; true when the action ran to its end (a
    // silent abort or a reported error: false).
    bool Act(const std::function<plat::TTask()> &action, int timeoutMs = 30000)
    {
        return ActOn(*form, action, timeoutMs);
    }
    static bool ActOn(glim::TViewerWindow &window, const std::function<plat::TTask()> &action, int timeoutMs = 30000)
    {
        auto completed = std::make_shared<bool>(false);
        if (!window.Act([&] { return Noting(action(), completed); })) {
            ADD_FAILURE() << "the window was busy";
            return false;
        }
        EXPECT_TRUE(QTest::qWaitFor([&window] { return window.BusyState().Settled(); }, timeoutMs))
            << "the action did not end";
        return *completed;
    }

    // Waits until the window's action (a click's, a menu's) has ended.
    bool Settle(int timeoutMs = 30000)
    {
        return QTest::qWaitFor([this] { return form->BusyState().Settled(); }, timeoutMs);
    }

    // Waits until the last load has finished and its completion ran.
    bool WaitIdle(int timeoutMs = 15000)
    {
        return QTest::qWaitFor(
            [this] {
                return form->BtGen->isEnabled() && !testsvc::TLoaderProbe::Busy(*form) &&
                       form->BusyState().Settled();
            },
            timeoutMs);
    }

    QStringList History() const { return glim::ListEntries(form->itemhistory); }

    static plat::TTask Noting(plat::TTask step, std::shared_ptr<bool> completed)
    {
        co_await step;
        *completed = true;
    }

    QTemporaryDir data;
    ModalAnswerer answerer;
    QStringList reports;
    QList<QUrl> opened;
    QStringList copied;
    std::function<QString(const QString &filter)> saveAs; // empty: no save dialog is expected
    std::function<QString()> drawCode = glim::DrawRandomCode;
    // What Open gives each window; a test may change it before Open.
    glim::TWindowEnvironment environment;
    std::optional<testsvc::TScopedEnvironment> controlErrors;
    std::unique_ptr<TForm> form; // last: made and ended while everything above is there
};
