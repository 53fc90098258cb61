// Mouse, keyboard and focus: state changes, notifications, clicks, dialog keys
// and the modal result a click gives its window.
#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include "ButtonFixture.h"
#include "platform/Exceptions.h"

using namespace buttontest;
using namespace lumo;

namespace {

class ButtonInput : public ButtonFixture {
protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        button->move(10, 10);
        button->OnStateChange = [this](CButton *sender, CButtonState state) {
            EXPECT_EQ(sender, button);
            notified.push_back(state);
        };
        button->OnClick = [this](CButton *) { ++clicks; };
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void SendEnter()
    {
        QEnterEvent event(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(button, &event);
    }

    void SendLeave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(button, &event);
    }

    std::vector<CButtonState> notified;
    int clicks = 0;
};

} // namespace

TEST_F(ButtonInput, MouseSequenceNotifiesEveryChange)
{
    SendEnter();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(button->State(), mbsDown);
    EXPECT_TRUE(button->hasFocus());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
    SendLeave();
    EXPECT_EQ(notified, (std::vector<CButtonState>{mbsEnter, mbsDown, mbsEnter, mbsLeave}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), mbsLeave);
}

TEST_F(ButtonInput, ReleaseOutsideDoesNotClick)
{
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(500, 20));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->State(), mbsEnter);
}

TEST_F(ButtonInput, RightAndMiddlePressesShowPressedStateButDoNotClick)
{
    for (Qt::MouseButton which : {Qt::RightButton, Qt::MiddleButton}) {
        notified.clear();
        form.setFocus();
        QTest::mousePress(button, which, {}, QPoint(20, 20));
        EXPECT_EQ(button->State(), mbsDown);
        EXPECT_TRUE(button->hasFocus());
        QTest::mouseRelease(button, which, {}, QPoint(20, 20));
        EXPECT_EQ(notified, (std::vector<CButtonState>{mbsDown, mbsEnter}));
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonInput, FocusChangesStateWithoutNotifying)
{
    auto *edit = new QLineEdit(&form);
    edit->show();
    button->setFocus();
    EXPECT_EQ(button->State(), mbsEnter);
    edit->setFocus();
    EXPECT_EQ(button->State(), mbsLeave);
    EXPECT_TRUE(notified.empty());
}

TEST_F(ButtonInput, FocusFollowsTheWindowNotItsActivation)
{
    int enters = 0, exits = 0;
    button->OnEnter = [&](CButton *) { ++enters; };
    button->OnExit = [&](CButton *) { ++exits; };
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
    EXPECT_TRUE(notified.empty());
}

TEST_F(ButtonInput, SwitchingWindowsLeavesTheFocusedButtonsLookAlone)
{
    button->setFocus();
    button->SetState(mbsLeave); // the pointer moved away after the click
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(button->State(), mbsLeave);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(button->State(), mbsLeave); // not lit up as if hovered
}

TEST_F(ButtonInput, EnterTypedWhileFocusedNotifiesOnceAndClicks)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(notified, (std::vector<CButtonState>{mbsDown}));
    EXPECT_EQ(button->State(), mbsEnter);
    EXPECT_EQ(button->PreviousState(), mbsDown);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonInput, EnterClicksTheFocusedButtonOnlyAsATypedCharacter)
{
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
        clicks = 0;
        notified.clear();
        QTest::keyClick(button, c.key, c.modifiers);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        EXPECT_EQ(notified.size(), c.clicks ? 1u : 0u);
    }
}

TEST_F(ButtonInput, KeyPressHandlerCanSwallowEnter)
{
    button->OnKeyPress = [](CButton *, QChar &key) { key = QChar(); };
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(notified.empty());
}

TEST_F(ButtonInput, SpaceAndOtherKeysClickNothing)
{
    button->SetDefault(true);
    button->SetCancel(true);
    button->setFocus();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_A, Qt::Key_Tab})
        QTest::keyClick(button, key);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonInput, DialogKeysClickDefaultAndCancelEvenWhileAnotherControlHasFocus)
{
    auto *edit = new QLineEdit(&form);
    edit->show();
    auto *cancel = new CButton(&form);
    cancel->move(150, 10);
    cancel->show();
    int cancels = 0;
    cancel->OnClick = [&](CButton *) { ++cancels; };
    button->SetDefault(true);
    cancel->SetCancel(true);
    edit->setFocus();

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks, cancels;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 1, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
        {Qt::Key_Escape, Qt::NoModifier, 0, 1},
        {Qt::Key_Return, Qt::ShiftModifier, 0, 0},
        {Qt::Key_Return, Qt::ControlModifier, 0, 0},
        {Qt::Key_Escape, Qt::AltModifier, 0, 0},
        {Qt::Key_Space, Qt::NoModifier, 0, 0},
    };
    for (const auto &c : cases) {
        clicks = cancels = 0;
        QTest::keyClick(edit, c.key, c.modifiers);
        EXPECT_EQ(clicks, c.clicks) << c.key << " " << int(c.modifiers);
        EXPECT_EQ(cancels, c.cancels) << c.key << " " << int(c.modifiers);
    }
}

TEST_F(ButtonInput, DialogKeysSkipButtonsThatCannotTakeFocusOrAreInOtherWindows)
{
    QWidget otherForm;
    auto *foreign = new CButton(&otherForm);
    foreign->SetDefault(true);
    int foreignClicks = 0;
    foreign->OnClick = [&](CButton *) { ++foreignClicks; };
    otherForm.show();

    auto *edit = new QLineEdit(&form);
    edit->show();
    button->SetDefault(true);
    button->setEnabled(false);
    edit->activateWindow();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(foreignClicks, 0);
}

TEST_F(ButtonInput, FirstDefaultButtonInCreationOrderWins)
{
    auto *second = new CButton(&form);
    second->move(150, 10);
    second->show();
    int secondClicks = 0;
    second->OnClick = [&](CButton *) { ++secondClicks; };
    second->SetDefault(true);
    button->SetDefault(true);
    form.setFocus();
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(secondClicks, 0);
}

TEST_F(ButtonInput, ClickSetsTheWindowsModalResultEvenNone)
{
    form.setProperty("ModalResult", plat::mrOk);
    button->SetModalResult(plat::mrNone);
    button->Click();
    EXPECT_EQ(form.property("ModalResult").toInt(), plat::mrNone);
    button->SetModalResult(plat::mrRetry);
    button->Click();
    EXPECT_EQ(form.property("ModalResult").toInt(), plat::mrRetry);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonInput, ClickEndsADialogWithItsResult)
{
    QDialog dialog;
    auto *ok = new CButton(&dialog);
    auto *none = new CButton(&dialog);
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

TEST_F(ButtonInput, ExceptionInAHandlerDoesNotEscapeTheEventLoop)
{
    QString reported;
    plat::SetErrorReporter([&](const QString &message) { reported = message; });
    button->OnClick = [](CButton *) { throw plat::Exception(QStringLiteral("handler failed")); };
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    plat::SetErrorReporter({});
    EXPECT_EQ(reported, QStringLiteral("handler failed"));
}
