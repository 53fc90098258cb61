#pragma once
// The real main window against the loopback HTTPS service, with its data folder
// in a temporary XDG_DATA_HOME and modal dialogs answered by the test.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

#include "app/GlimUI.h"
#include "viewer/WindowHelpers.h"
#include "platform/Exceptions.h"
#include "platform/ModalResult.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ServiceTest.h"

class ViewerTest : public testsvc::ServiceTest {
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

    TForm1 &Open()
    {
        form = std::make_unique<TForm1>(TViewerSettings{service->BaseUrl(), service->CaFile()});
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

    // Every random page links to this picture.
    void ServeEveryPage(const QString &picturePath)
    {
        const QString address = PictureUrl(picturePath);
        service->SetPageFallback([address](const QString &) { return testsvc::Reply(200, testsvc::PageFor(address)); });
    }

    // Answers the next dialog by clicking its button with this caption, after
    // calling before (when given) with the dialog. A dialog without such a button
    // fails the test and is cancelled.
    void AnswerByPressing(const QString &caption, std::function<void(QWidget *)> before = {})
    {
        answerer.ThenPress<lumo::CButton>(caption, std::move(before));
    }

    // Runs a handler as the event loop would (a silent abort ends it quietly).
    bool Handle(const std::function<void()> &handler) { return plat::Guard(handler); }

    // Answers the slideshow's pace question with text and OK, or cancels it.
    void AnswerPace(const std::optional<QString> &text)
    {
        answerer.Then([text](QWidget *modal) {
            auto *dialog = static_cast<QDialog *>(modal);
            if (!text) {
                dialog->done(plat::mrCancel);
                return;
            }
            modal->findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(*text);
            for (auto *button : modal->findChildren<lumo::CButton *>())
                if (button->ModalResult() == plat::mrOk)
                    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        });
    }

    // Starts a slideshow from the Settings panel's button, answering its question.
    bool StartShow(const QString &seconds)
    {
        AnswerPace(seconds);
        return Handle([&] { form->CButton1Click(); });
    }

    // Waits until the last load has finished and its completion ran.
    bool WaitIdle(int timeoutMs = 15000)
    {
        return QTest::qWaitFor([this] { return form->BtGen->isEnabled() && !form->Loader().Busy(); }, timeoutMs);
    }

    // Whether any pixel of the area has exactly this colour.
    static bool Shows(const QImage &image, const QRect &area, const QColor &colour)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }

    QStringList History() const { return glim::ListEntries(form->itemhistory); }
    const QImage *Shown() const
    {
        const auto *item = form->ImgColect.At(1);
        return item != nullptr ? &item->Image : nullptr;
    }

    QTemporaryDir data;
    std::unique_ptr<TForm1> form;
    ModalAnswerer answerer;
    QStringList reports;
};
