#pragma once
// The real main window against the loopback HTTPS service, with the slideshow's
// question and the grid's helpers.
#include <QLineEdit>

#include <optional>

#include "app/GlimUI.h"
#include "controls/button/Lumo.Button.h"
#include "platform/ModalResult.h"
#include "tests/support/WindowTest.h"

class ViewerTest : public WindowTest<current::TForm1, lumo::CButton> {
protected:
    // A button of the window with what only the current revision has.
    static lumo::CButton *Current(lumo::TButtonBase *button) { return &current::TForm1::Revised(button); }

    // Every random page links to this picture.
    void ServeEveryPage(const QString &picturePath)
    {
        const QString address = PictureUrl(picturePath);
        service->SetPageFallback([address](const QString &) { return testsvc::Reply(200, testsvc::PageFor(address)); });
    }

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
        return Act([&] { return plat::Now([&] { form->CButton1Click(); }); });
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

    // Makes folder the desktop's Downloads folder (the XDG user dirs of a
    // configuration home of the test's own, home); undone by TearDown.
    void UseDownloadsFolder(const QTemporaryDir &home, const QString &folder)
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
        configHomeSet_ = true;
        QDir().mkpath(home.path() + "/config");
        QFile dirs(home.path() + "/config/user-dirs.dirs");
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"" + folder.toUtf8() + "\"\n");
        dirs.close();
        QDir().mkpath(folder);
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        if (configHomeSet_)
            qunsetenv("XDG_CONFIG_HOME");
    }

    // The current window's own globals start as the program has them too.
    void StartUnit() override
    {
        WindowTest::StartUnit();
        current::slideshow = false;
        current::movecount = 0;
        current::multiids.fill(QString());
    }

    const QImage *Shown() const
    {
        const auto *item = form->ImgColect.At(1);
        return item != nullptr ? &item->Image : nullptr;
    }

private:
    bool configHomeSet_ = false;
};
