// The input handling both button revisions share (the core in controls/common):
// mouse, double click, Enter, focus, a window hiding under the pointer, the click
// and its modal result, and the press animation's pause, each checked on the
// current and on the earlier CButton.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SharedButtonFixture.h"
#include "platform/Exceptions.h"

using namespace buttontest;
using lumo::CButtonState;
using lumo::mbsDown;
using lumo::mbsEnter;
using lumo::mbsLeave;

namespace {

template <class Button>
class SharedInput : public RevisionFixture<Button> {
protected:
    void SetUp() override
    {
        RevisionFixture<Button>::SetUp();
        this->button->move(10, 10);
        this->button->OnStateChange = [this](lumo::TButtonBase *sender, CButtonState state) {
            EXPECT_EQ(sender, this->button);
            notified.push_back(state);
        };
        this->button->OnClick = [this](lumo::TButtonBase *) { ++clicks; };
        this->form.show();
        this->form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&this->form));
    }

    void SendEnter()
    {
        QEnterEvent event(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(this->button, &event);
    }

    void SendLeave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(this->button, &event);
    }

    int Presses() const { return int(std::count(notified.begin(), notified.end(), mbsDown)); }

    std::vector<CButtonState> notified;
    int clicks = 0;
};

TYPED_TEST_SUITE(SharedInput, Revisions, RevisionName);

} // namespace

TYPED_TEST(SharedInput, MouseSequenceNotifiesEveryChange)
{
    auto *button = this->button;
    this->SendEnter();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(button->State(), mbsDown);
    EXPECT_TRUE(button->hasFocus());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
    this->SendLeave();
    EXPECT_EQ(this->notified, (std::vector<CButtonState>{mbsEnter, mbsDown, mbsEnter, mbsLeave}));
    EXPECT_EQ(this->clicks, 1);
    EXPECT_EQ(button->State(), mbsLeave);
}

TYPED_TEST(SharedInput, ReleaseOutsideDoesNotClick)
{
    auto *button = this->button;
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(500, 20));
    EXPECT_EQ(this->clicks, 0);
    EXPECT_EQ(button->State(), mbsEnter);
}

TYPED_TEST(SharedInput, RightAndMiddlePressesShowPressedStateButDoNotClick)
{
    auto *button = this->button;
    for (Qt::MouseButton which : {Qt::RightButton, Qt::MiddleButton}) {
        this->notified.clear();
        this->form.setFocus();
        QTest::mousePress(button, which, {}, QPoint(20, 20));
        EXPECT_EQ(button->State(), mbsDown);
        EXPECT_TRUE(button->hasFocus());
        QTest::mouseRelease(button, which, {}, QPoint(20, 20));
        EXPECT_EQ(this->notified, (std::vector<CButtonState>{mbsDown, mbsEnter}));
    }
    EXPECT_EQ(this->clicks, 0);
}

// The tab stop decides only whether Tab reaches the button: with it off as with it
// on, a click gives the button the focus, whether the click comes through the
// window system or straight to the button.
TYPED_TEST(SharedInput, AClickFocusesTheButtonWhateverItsTabStop)
{
    auto *button = this->button;
    auto *edit = new QLineEdit(&this->form);
    edit->move(200, 10);
    edit->show();
    const QPoint at(20, 20);
    const struct {
        const char *name;
        std::function<void()> click;
    } paths[] = {
        {"through the window system",
         [&] { QTest::mouseClick(this->form.windowHandle(), Qt::LeftButton, {}, button->mapTo(&this->form, at)); }},
        {"as the button receives it", [&] { QTest::mouseClick(button, Qt::LeftButton, {}, at); }},
    };
    for (const bool tabStop : {true, false}) {
        button->SetTabStop(tabStop);
        for (const auto &path : paths) {
            SCOPED_TRACE(std::string(tabStop ? "tab stop on, " : "tab stop off, ") + path.name);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Tab);
            EXPECT_EQ(button->hasFocus(), tabStop) << "Tab reaches the button through its tab stop only";
            edit->setFocus();
            ASSERT_TRUE(edit->hasFocus());
            const int clicksBefore = this->clicks;
            path.click();
            EXPECT_TRUE(button->hasFocus());
            EXPECT_EQ(QApplication::focusWidget(), button);
            EXPECT_EQ(this->clicks, clicksBefore + 1);
        }
    }
}

// The second press of a double click shows the pressed face like the first, but
// the double click clicks once; the next ordinary click clicks again.
TYPED_TEST(SharedInput, DoubleClickClicksOnce)
{
    auto *button = this->button;
    const QPoint at(20, 20);
    const struct {
        const char *name;
        std::function<void()> doubleClick;
    } cases[] = {
        {"through the window system",
         [&] { QTest::mouseDClick(this->form.windowHandle(), Qt::LeftButton, {}, button->mapTo(&this->form, at)); }},
        {"as the button receives it", // press, release, double-click press, release
         [&] {
             QTest::mouseClick(button, Qt::LeftButton, {}, at);
             QTest::mouseDClick(button, Qt::LeftButton, {}, at);
             QTest::mouseRelease(button, Qt::LeftButton, {}, at);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        this->clicks = 0;
        this->notified.clear();
        c.doubleClick();
        EXPECT_EQ(this->clicks, 1);
        EXPECT_EQ(this->Presses(), 2) << "both presses show the pressed face";
        EXPECT_EQ(button->State(), mbsEnter);
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
        EXPECT_EQ(this->clicks, 2) << "a later click is not swallowed";
    }
}

TYPED_TEST(SharedInput, FocusChangesStateWithoutNotifying)
{
    auto *button = this->button;
    auto *edit = new QLineEdit(&this->form);
    edit->show();
    button->setFocus();
    EXPECT_EQ(button->State(), mbsEnter);
    edit->setFocus();
    EXPECT_EQ(button->State(), mbsLeave);
    EXPECT_TRUE(this->notified.empty());
}

TYPED_TEST(SharedInput, FocusFollowsTheWindowNotItsActivation)
{
    auto *button = this->button;
    int enters = 0, exits = 0;
    button->OnEnter = [&](lumo::TButtonBase *) { ++enters; };
    button->OnExit = [&](lumo::TButtonBase *) { ++exits; };
    const struct {
        Qt::FocusReason reason;
        bool exitsAndEnters;
    } cases[] = {
        {Qt::ActiveWindowFocusReason, false}, // another window came to the front and left again
        {Qt::PopupFocusReason, false},        // a pop-up menu opened and closed
        {Qt::TabFocusReason, true},
        {Qt::MouseFocusReason, true},
        {Qt::OtherFocusReason, true},
    };
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.reason));
        enters = exits = 0;
        button->SetState(mbsLeave); // the pointer is elsewhere
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(button, &out);
        EXPECT_EQ(exits, c.exitsAndEnters ? 1 : 0);
        QFocusEvent in(QEvent::FocusIn, c.reason);
        QApplication::sendEvent(button, &in);
        EXPECT_EQ(enters, c.exitsAndEnters ? 1 : 0);
        EXPECT_EQ(button->State(), c.exitsAndEnters ? mbsEnter : mbsLeave);
    }
    EXPECT_TRUE(this->notified.empty());
}

TYPED_TEST(SharedInput, SwitchingWindowsLeavesTheFocusedButtonsLookAlone)
{
    auto *button = this->button;
    button->setFocus();
    button->SetState(mbsLeave); // the pointer moved away after the click
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(button->State(), mbsLeave);
    this->form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&this->form));
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(button->State(), mbsLeave); // not lit up as if hovered
}

// A window hiding under the pointer gives its buttons no leave from the window
// system; the button under the pointer leaves all the same, through a call it
// posts (so after its own release handling when its click hid the window). A
// button lit only by the focus keeps its look. Each case has a window of its own.
TYPED_TEST(SharedInput, AWindowHidingUnderThePointerLeavesTheHoverState)
{
    using Button = TypeParam;
    const auto enter = [](Button *button) {
        QEnterEvent event(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(button, &event);
    };
    const struct {
        const char *name;
        std::function<void(QWidget &window, Button *button)> hide;
        CButtonState after;
        std::vector<CButtonState> notified;
    } cases[] = {
        {"pointer inside",
         [&](QWidget &window, Button *button) {
             enter(button);
             window.hide();
         },
         mbsLeave, {mbsEnter, mbsLeave}},
        {"its click hides the window",
         [&](QWidget &window, Button *button) {
             button->OnClick = [&](lumo::TButtonBase *) { window.hide(); };
             enter(button);
             QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
         },
         mbsLeave, {mbsEnter, mbsDown, mbsEnter, mbsLeave}},
        {"focused, pointer elsewhere",
         [&](QWidget &window, Button *button) {
             button->setFocus();
             ASSERT_TRUE(button->hasFocus());
             window.hide();
         },
         mbsEnter, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setGeometry(QRect(QCursor::pos() + QPoint(50, 50), QSize(200, 100))); // away from the pointer
        auto *button = new Button(&window);
        std::vector<CButtonState> notified;
        int leaves = 0;
        button->OnStateChange = [&](lumo::TButtonBase *, CButtonState state) { notified.push_back(state); };
        button->OnMouseLeave = [&](lumo::TButtonBase *) { ++leaves; };
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        c.hide(window, button);
        ASSERT_FALSE(window.isVisible());
        QCoreApplication::sendPostedEvents(button, QEvent::MetaCall); // what the hiding posted
        EXPECT_EQ(button->State(), c.after);
        EXPECT_EQ(notified, c.notified);
        EXPECT_EQ(leaves, c.after == mbsLeave ? 1 : 0);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(button->State(), c.after) << "shown again";
    }
}

// Destroying a window hides it first: its buttons are gone before the leave
// they would post could run, and no handler is called on the way out.
TYPED_TEST(SharedInput, AButtonDestroyedWithItsWindowRunsNoLeave)
{
    using Button = TypeParam;
    int leaves = 0, changes = 0;
    {
        QWidget window;
        window.setGeometry(QRect(QCursor::pos() + QPoint(50, 50), QSize(200, 100)));
        auto *button = new Button(&window);
        button->OnMouseLeave = [&](lumo::TButtonBase *) { ++leaves; };
        button->OnStateChange = [&](lumo::TButtonBase *, CButtonState) { ++changes; };
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, &event);
        ASSERT_EQ(changes, 1);
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(changes, 1);
}

TYPED_TEST(SharedInput, EnterTypedWhileFocusedNotifiesOnceAndClicks)
{
    auto *button = this->button;
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(this->notified, (std::vector<CButtonState>{mbsDown}));
    EXPECT_EQ(button->State(), mbsEnter);
    EXPECT_EQ(button->PreviousState(), mbsDown);
    EXPECT_EQ(this->clicks, 1);
}

TYPED_TEST(SharedInput, EnterClicksTheFocusedButtonOnlyAsATypedCharacter)
{
    auto *button = this->button;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool clicks;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Return, Qt::ShiftModifier, true},
        {Qt::Key_Return, Qt::ControlModifier, false}, // types a line feed, not Enter
        {Qt::Key_Return, Qt::AltModifier, false},     // a system key: types nothing
    };
    button->setFocus();
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        this->clicks = 0;
        this->notified.clear();
        QTest::keyClick(button, c.key, c.modifiers);
        EXPECT_EQ(this->clicks, c.clicks ? 1 : 0);
        EXPECT_EQ(this->notified.size(), c.clicks ? 1u : 0u);
    }
}

TYPED_TEST(SharedInput, KeyPressHandlerCanSwallowEnter)
{
    auto *button = this->button;
    button->OnKeyPress = [](lumo::TButtonBase *, QChar &key) { key = QChar(); };
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(this->clicks, 0);
    EXPECT_TRUE(this->notified.empty());
}

TYPED_TEST(SharedInput, ClickSetsTheWindowsModalResultEvenNone)
{
    auto *button = this->button;
    this->form.setProperty("ModalResult", plat::mrOk);
    button->SetModalResult(plat::mrNone);
    button->Click();
    EXPECT_EQ(this->form.property("ModalResult").toInt(), plat::mrNone);
    button->SetModalResult(plat::mrRetry);
    button->Click();
    EXPECT_EQ(this->form.property("ModalResult").toInt(), plat::mrRetry);
    EXPECT_EQ(this->clicks, 2);
}

TYPED_TEST(SharedInput, ClickEndsADialogWithItsResult)
{
    using Button = TypeParam;
    QDialog dialog;
    auto *ok = new Button(&dialog);
    auto *none = new Button(&dialog);
    ok->SetModalResult(plat::mrOk);
    dialog.show();
    dialog.setResult(plat::mrRetry); // as left by an earlier run
    none->Click();
    EXPECT_TRUE(dialog.isVisible()); // mrNone leaves the dialog open ...
    EXPECT_EQ(dialog.result(), plat::mrNone); // ... but is still written
    ok->Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), plat::mrOk);
}

TYPED_TEST(SharedInput, ExceptionInAHandlerDoesNotEscapeTheEventLoop)
{
    QString reported;
    const testsvc::TScopedEnvironment errors([&](plat::TEnvironment &process) {
        process.ReportError = [&](const QString &message) { reported = message; };
    });
    this->button->OnClick = [](lumo::TButtonBase *) { throw plat::Exception(QStringLiteral("handler failed")); };
    QTest::mouseClick(this->button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(reported, QStringLiteral("handler failed"));
}

// The wait before each press step is a sleep of the user-interface thread: no
// timer handler or queued call runs inside the press, in either engine, while the
// button's own steps are painted at once.
TYPED_TEST(SharedInput, PressStepsSleepSoNothingQueuedRunsInsideThePress)
{
    auto *button = this->button;
    button->Animations()->SetPressAnimation(true);
    button->Animations()->SetPAShrinkAmount(3);
    button->Animations()->SetPADelay(20);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&this->form));
    for (const lumo::CButtonAnimateEngine engine : {lumo::cbneAtDraw, lumo::cbneComponent}) {
        SCOPED_TRACE(int(engine));
        button->Animations()->SetPAAnimateEngine(engine);
        button->setGeometry(10, 10, 110, 40);
        PaintCounter counter(button);
        // What each sees of the press: the size and shrink when it runs.
        QSize timerSaw, queuedSaw;
        int timerShX = -1, queuedShX = -1;
        QTimer::singleShot(1, [&] {
            timerSaw = button->size();
            timerShX = button->ShX();
        });
        QMetaObject::invokeMethod(
            button,
            [&] {
                queuedSaw = button->size();
                queuedShX = button->ShX();
            },
            Qt::QueuedConnection);
        QElapsedTimer took;
        took.start();
        button->Animation(false);
        EXPECT_GE(took.elapsed(), 3 * 20);
        EXPECT_EQ(timerShX, -1) << "a timer ran inside the press";
        EXPECT_EQ(queuedShX, -1) << "a queued call ran inside the press";
        EXPECT_GE(counter.count, 3) << "every step is painted at once";
        const QSize pressedSize = button->size();
        const int pressedShX = button->ShX();
        ASSERT_TRUE(QTest::qWaitFor([&] { return timerShX != -1 && queuedShX != -1; }, 2000));
        EXPECT_EQ(timerShX, pressedShX) << "the timer fires after the press";
        EXPECT_EQ(timerSaw, pressedSize);
        EXPECT_EQ(queuedShX, pressedShX) << "the queued call runs after the press";
        EXPECT_EQ(queuedSaw, pressedSize);
        button->Animation(true);
    }
}
