#pragma once
// Either edition's real main window against the loopback HTTPS service, with its
// data folder in a temporary XDG_DATA_HOME and modal dialogs answered by the test.
// TButton is the edition's button type, whose caption answers a question.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Exceptions.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ServiceTest.h"
#include "viewer/WindowHelpers.h"

template <class TForm, class TButton> class WindowTest : public testsvc::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        ASSERT_TRUE(data.isValid());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        plat::SetErrorReporter([this](const QString &message) { reports.append(message); });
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
        plat::SetErrorReporter(nullptr);
    }

    TForm &Open()
    {
        form = std::make_unique<TForm>(glim::TViewerSettings{service->BaseUrl(), service->CaFile()});
        return *form;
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
    bool Handle(const std::function<void()> &handler) { return plat::Guard(handler); }

    // Waits until the last load has finished and its completion ran.
    bool WaitIdle(int timeoutMs = 15000)
    {
        return QTest::qWaitFor([this] { return form->BtGen->isEnabled() && !form->Loader().Busy(); }, timeoutMs);
    }

    QStringList History() const { return glim::ListEntries(form->itemhistory); }

    QTemporaryDir data;
    std::unique_ptr<TForm> form;
    ModalAnswerer answerer;
    QStringList reports;
};
