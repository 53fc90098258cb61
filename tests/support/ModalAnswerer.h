#pragma once
// Answers the next modal window(s) that open during a test: each answer is called
// with the active modal widget once it appears and closes it (by a modal result,
// a click, keys...). Answers are used in order.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

class ModalAnswerer : public QObject {
public:
    using Answer = std::function<void(QWidget *modal)>;

    ModalAnswerer()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }

    void Then(Answer answer) { answers_.push_back(std::move(answer)); }

    // Closes the modal window with the given modal result: a QDialog is done(result);
    // any other window receives it through its "ModalResult" property writer, if it has one.
    void ThenResult(int result)
    {
        Then([result](QWidget *modal) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(result);
            else
                modal->setProperty("ModalResult", result);
        });
    }

    // Answers by clicking the shown button of type Button with this caption, after
    // calling before (when given). A window without such a button fails the test
    // and is closed.
    template <class Button>
    void ThenPress(const QString &caption, Answer before = {})
    {
        Then([caption, before](QWidget *modal) {
            if (before)
                before(modal);
            for (Button *button : modal->findChildren<Button *>())
                if (button->Text() == caption && button->isVisible()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            ADD_FAILURE() << "the window has no button " << caption.toStdString();
            modal->close();
        });
    }

    int Seen() const { return seen_; }
    bool Pending() const { return !answers_.empty(); }
    QString LastText() const { return lastText_; }
    // What a caller may record from the modal window before it is answered.
    std::function<QString(QWidget *)> Describe;

private:
    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (DismissIfStuck(modal))
            return;
        if (modal == nullptr || modal == lastModal_ || answers_.empty() || !modal->isVisible())
            return;
        lastModal_ = modal;
        ++seen_;
        if (Describe)
            lastText_ = Describe(modal);
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        answer(modal);
    }

    // A modal window that stays open this long was not answered as the test meant:
    // fail the test and close the window, so the run goes on instead of hanging.
    bool DismissIfStuck(QWidget *modal)
    {
        constexpr qint64 kStuckMs = 20000;
        if (modal == nullptr || !modal->isVisible()) {
            watched_ = nullptr;
            return false;
        }
        if (modal != watched_) {
            watched_ = modal;
            watchedSince_.start();
            return false;
        }
        if (watchedSince_.elapsed() < kStuckMs)
            return false;
        ADD_FAILURE() << "a modal window stayed open without an answer; closing it";
        watched_ = nullptr;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        return true;
    }

    QTimer timer_;
    QPointer<QWidget> watched_;
    QElapsedTimer watchedSince_;
    std::deque<Answer> answers_;
    QPointer<QWidget> lastModal_;
    int seen_ = 0;
    QString lastText_;
};
