// The keys only the current button answers: Default and Cancel through the
// dialog key, and no other key. The input both revisions share is checked on
// both in ButtonSharedInputTest.cpp.
#include <QLineEdit>
#include <QTest>

#include "ButtonFixture.h"

using namespace buttontest;
using namespace lumo;

namespace {

// Presses keys on a button, a line edit or the form itself and counts the clicks that reach
// OnClick. SetUp shows and activates the form before each test, because focus and key handling
// need an active window. A test then gives out Default, Cancel and focus, sends its keys and
// compares the counters with the expected numbers.
class ButtonInput : public ButtonFixture {
protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        button->move(10, 10);
        button->OnClick = [this](TButtonBase *) { ++clicks; };
        form.show();
        form.activateWindow();
        // A failed wait is fatal here, so gtest skips the test body instead of reporting
        // misleading click counts.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    int clicks = 0;
};

} // namespace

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
    cancel->OnClick = [&](TButtonBase *) { ++cancels; };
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
        // Reset per row, so each row states its own clicks rather than a running sum.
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
    foreign->OnClick = [&](TButtonBase *) { ++foreignClicks; };
    otherForm.show();

    auto *edit = new QLineEdit(&form);
    edit->show();
    button->SetDefault(true);
    button->setEnabled(false);
    // Showing otherForm may have taken the activation, so the form is made active again before the
    // key is sent.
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
    second->OnClick = [&](TButtonBase *) { ++secondClicks; };
    // Default goes to the later button first, so a rule based on the order of these calls would
    // pick second; the expected winner is the button SetUp created.
    second->SetDefault(true);
    button->SetDefault(true);
    form.setFocus();
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(secondClicks, 0);
}
