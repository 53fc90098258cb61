// Running the dialogs modally and ending them each possible way.
#include <gtest/gtest.h>

#include <QPointer>
#include <QStyle>
#include <QTest>

#include "controls/dialogs/Lumo.Dialogs.h"
#include "tests/dialogs/DialogProbe.h"
#include "lib/Lumo.ColorUtils.h"
#include "platform/StyleManager.h"
#include "tests/support/ModalAnswerer.h"

using namespace lumo;
using namespace plat;

namespace {

// Looks a button up by the result it gives, not by its caption, through all levels below the
// window. The first match wins, and null means that the dialog has no such button, which callers
// must check.
CButton *ButtonOf(QWidget *modal, TModalResult result)
{
    for (CButton *b : modal->findChildren<CButton *>())
        if (b->ModalResult() == result)
            return b;
    return nullptr;
}

// Every answer ends the modal run, also when what it looks for is missing, so a
// failing check never leaves a test waiting for a window nobody closes.
void Abandon(QWidget *modal, const char *why)
{
    // ADD_FAILURE records the failure without leaving the function, so the close below still runs
    // and the modal call returns.
    ADD_FAILURE() << why;
    modal->close();
}

// The answer runs later, inside the modal loop, when this function has long returned; the result
// is therefore captured by value.
ModalAnswerer::Answer ClickButton(TModalResult result)
{
    return [result](QWidget *modal) {
        CButton *button = ButtonOf(modal, result);
        if (button == nullptr)
            return Abandon(modal, "no button with that modal result");
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    };
}

// The key goes to the control that has the focus, as a typed key would, and to the window itself
// when no control has it.
ModalAnswerer::Answer PressKey(Qt::Key key)
{
    return [key](QWidget *modal) { QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, key); };
}

ModalAnswerer::Answer ClickTitleBarClose()
{
    return [](QWidget *modal) {
        // A window built without its own title bar has no such button; the answer then abandons
        // the run instead of clicking on null.
        auto *close = modal->findChild<TTitleBarCloseButton *>();
        if (close == nullptr)
            return Abandon(modal, "no title-bar close button");
        QTest::mouseClick(close, Qt::LeftButton);
    };
}

ModalAnswerer::Answer WindowManagerClose()
{
    // close() sends the window a close event, as a request from the window manager does, without
    // touching any button.
    return [](QWidget *modal) { modal->close(); };
}

// Escape acts only through a Cancel button: without one the window stays open,
// and closing it still gives mrCancel.
ModalAnswerer::Answer EscapeIgnoredThenClose()
{
    return [](QWidget *modal) {
        // PressKey only builds the answer; the second pair of parentheses runs it at once on this
        // window. The check has to come before close(), since afterwards the window is gone from
        // the screen in either case.
        PressKey(Qt::Key_Escape)(modal);
        EXPECT_TRUE(modal->isVisible()) << "Escape without a Cancel button ends nothing";
        modal->close();
    };
}

// Holds the other arguments fixed, so the cases below differ in their buttons and in how they are
// answered. It blocks until an answer ends the window.
int Message(TMsgDlgButtons buttons)
{
    return MessageDialog(QStringLiteral("Caption"), QStringLiteral("A message for the test"), ctQuestion, buttons,
                         clWindow, true, -1, false);
}

} // namespace

// The name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores. answer is a function that makes the answer, called when the test runs and not when
// the table is built.
struct CloseCase {
    const char *name;
    TMsgDlgButtons buttons;
    std::function<ModalAnswerer::Answer()> answer;
    int expected;
};
void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class MessageEnding : public ::testing::TestWithParam<CloseCase> {};

TEST_P(MessageEnding, ResultOfEachWayOfClosing)
{
    ModalAnswerer answerer;
    // The answer has to be queued before the dialog opens, because Message does not return until
    // something closes the window.
    answerer.Then(GetParam().answer());
    EXPECT_EQ(Message(GetParam().buttons), GetParam().expected);
    // Guards against a result that came back without exactly one window having been answered.
    EXPECT_EQ(answerer.Seen(), 1);
}

// Closing without a button gives mrCancel even where the set has no Cancel button, as with Yes and
// No. Among Retry and Cancel the Cancel button answers Enter as well as Escape, and with OK and
// All, Enter takes OK.
INSTANTIATE_TEST_SUITE_P(
    Ways, MessageEnding,
    ::testing::Values(
        CloseCase{"RetryButton", {mbOK, mbRetry}, [] { return ClickButton(mrRetry); }, mrRetry},
        CloseCase{"OkButton", {mbOK, mbRetry}, [] { return ClickButton(mrOk); }, mrOk},
        CloseCase{"EnterAnswersDefaultOk", {mbOK, mbRetry}, [] { return PressKey(Qt::Key_Return); }, mrOk},
        CloseCase{"EnterAnswersFirstOfTwoDefaults", {mbOK, mbAll}, [] { return PressKey(Qt::Key_Return); }, mrOk},
        CloseCase{"EscapeWithoutCancelButtonDoesNothingThenClose", {mbOK, mbRetry},
                  [] { return EscapeIgnoredThenClose(); }, mrCancel},
        CloseCase{"EscapePressesCancel", {mbRetry, mbCancel}, [] { return PressKey(Qt::Key_Escape); }, mrCancel},
        CloseCase{"EnterOnCancelDefault", {mbRetry, mbCancel}, [] { return PressKey(Qt::Key_Return); }, mrCancel},
        CloseCase{"TitleBarClose", {mbOK}, [] { return ClickTitleBarClose(); }, mrCancel},
        CloseCase{"WindowManagerClose", {mbYes, mbNo}, [] { return WindowManagerClose(); }, mrCancel},
        CloseCase{"EmptySetOnlyCloses", {}, [] { return WindowManagerClose(); }, mrCancel},
        CloseCase{"EmptySetEnterDoesNothingThenClose", {},
                  [] {
                      return [](QWidget *modal) {
                          // Sent straight to the window: the set is empty, so there is no button
                          // for Enter to press, and the window has to survive the key.
                          QTest::keyClick(modal, Qt::Key_Return);
                          EXPECT_TRUE(modal->isVisible());
                          modal->close();
                      };
                  },
                  mrCancel}),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

TEST(ModalExecution, WindowAndControlsAreReleasedAfterTheRun)
{
    CDialog dialog;
    dialog.SetText(QStringLiteral("Released"));
    // A QPointer turns null when its object is destroyed, so these show that the widgets were
    // really deleted. The dialog's own pointers being null would not prove that.
    QPointer<QWidget> form, prompt;
    ModalAnswerer answerer;
    answerer.Then([&](QWidget *modal) {
        // Both pointers are taken before the click, since the click ends the run and the widgets
        // go with it.
        form = modal;
        prompt = modal->findChild<QLabel *>(QStringLiteral("Prompt"));
        ClickButton(mrOk)(modal);
    });
    EXPECT_EQ(dialog.Execute(), mrOk);
    EXPECT_EQ(dialog.Form, nullptr);
    EXPECT_EQ(dialog.Prompt, nullptr);
    EXPECT_EQ(dialog.Footer, nullptr);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(prompt.isNull());
    // The dialog object can run again.
    answerer.Then(WindowManagerClose());
    // The second run is closed another way and must give its own result, not the mrOk left from
    // the first.
    EXPECT_EQ(dialog.Execute(), mrCancel);
}

TEST(ModalExecution, TheWindowShowsTitleCaptionAndSquaredIcon)
{
    ModalAnswerer answerer;
    QString caption;
    QSize iconSize;
    answerer.Then([&](QWidget *modal) {
        // Handles the events still pending, so that the caption and the icon size are read from a
        // settled window.
        QApplication::processEvents();
        // Copied out while the window exists; after the modal call returns there is no widget left
        // to ask.
        caption = modal->findChild<TTitleBarPanel *>()->Caption()->text();
        iconSize = modal->findChild<CStandardIcon *>()->size();
        modal->close();
    });
    MessageDialog(QStringLiteral("A issue occured"), QStringLiteral("Text"), ctError, {mbOK}, clWindow, true, -1,
                  false);
    EXPECT_EQ(caption, QStringLiteral("A issue occured"));
    // 40 is the default ImageHeight of CDialog, and the icon takes it for its width too.
    EXPECT_EQ(iconSize, QSize(40, 40));
}

TEST(MessageDialogRoutine, WindowColourAndContrastText)
{
    ModalAnswerer answerer;
    TColor formColor = 0, textColor = 0, buttonLeave = 0;
    answerer.Then([&](QWidget *modal) {
        // The cast is unchecked and relies on the modal window being the CDialogForm that the
        // dialog built.
        formColor = static_cast<CDialogForm *>(modal)->Color();
        textColor = FromQColor(modal->findChild<QLabel *>(QStringLiteral("Prompt"))->palette().color(QPalette::WindowText));
        buttonLeave = ButtonOf(modal, mrOk)->Colors()->Leave();
        modal->close();
    });
    MessageDialog(QStringLiteral("Dark"), QStringLiteral("On a dark window"), ctInformation, {mbOK}, 0x202020, true,
                  0x3050A0, false);
    EXPECT_EQ(formColor, 0x202020);
    // No text colour is passed in: white is chosen because the window colour 0x202020 is dark.
    EXPECT_EQ(textColor, clWhite);
    // A button colour other than -1 reaches the buttons as their Leave colour.
    EXPECT_EQ(buttonLeave, 0x3050A0);
}

// clWindow: the text colour is chosen against the system window colour (white, so
// black), then the window takes the style's button face and the text is corrected
// against that: kept on the light face, lightened by 150 on the dark one.
TEST(MessageDialogRoutine, WindowColourClWindowFollowsTheStyle)
{
    struct Case {
        QString style;
        TColor text;
    };
    // 0x969696 is grey 150, which is black (0) raised by the correction's 150.
    for (const Case &c : {Case{TStyleManager::kWindows, clBlack}, Case{TStyleManager::kWindows10Dark, 0x969696}}) {
        SCOPED_TRACE(c.style.toStdString());
        // The style must be in place before the dialog is built, since the build looks up the
        // button face.
        ASSERT_TRUE(TStyleManager::TrySetStyle(c.style));
        // Checks the premise of the case first: the face is within 75 of black exactly where the
        // expected text is not black. A changed style palette then fails here and not as a
        // puzzling text colour.
        const TColor face = TStyleManager::StyleColor(clBtnFace);
        // Black text is too close to a dark face and far enough from a light one.
        ASSERT_EQ(ColorLuminance(face, 255) <= 75, c.text != clBlack);
        ModalAnswerer answerer;
        TColor formColor = 0, textColor = 0;
        answerer.Then([&](QWidget *modal) {
            formColor = static_cast<CDialogForm *>(modal)->Color();
            textColor =
                FromQColor(modal->findChild<QLabel *>(QStringLiteral("Prompt"))->palette().color(QPalette::WindowText));
            modal->close();
        });
        MessageDialog(QStringLiteral("Style"), QStringLiteral("Text on the window colour"), ctInformation, {mbOK},
                      clWindow, true, -1, false);
        EXPECT_EQ(formColor, face);
        EXPECT_EQ(textColor, c.text);
    }
    // The style applies to the whole process, so the light one is set again for the tests that
    // follow.
    TStyleManager::TrySetStyle(TStyleManager::kWindows);
}

// GoogleTest makes a new fixture for each test, so value starts at "5" each time. Within one test
// it carries over from one Ask to the next, and InputDialog changes it in place.
class InputRoutine : public ::testing::Test {
protected:
    bool Ask(bool canCancel, bool numbersOnly = false, QChar password = QChar())
    {
        return InputDialog(QStringLiteral("Slideshow"), QStringLiteral("Seconds between pictures"), value, canCancel,
                           numbersOnly, password, clWindow, true, -1, false);
    }
    static QLineEdit *EditOf(QWidget *modal) { return modal->findChild<QLineEdit *>(QStringLiteral("Edit")); }
    ModalAnswerer answerer;
    QString value = QStringLiteral("5");
};

TEST_F(InputRoutine, TypedTextConfirmedWithEnter)
{
    answerer.Then([](QWidget *modal) {
        QLineEdit *edit = EditOf(modal);
        EXPECT_EQ(modal->focusWidget(), edit); // the edit box is the window's active control
        // Selecting first makes the typed 12 replace the 5 instead of joining it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("12"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(Ask(true));
    EXPECT_EQ(value, QStringLiteral("12"));
}

TEST_F(InputRoutine, ConfirmedEmptyGivesTheEmptyString)
{
    answerer.Then([](QWidget *modal) {
        EditOf(modal)->clear();
        ClickButton(mrOk)(modal);
    });
    EXPECT_TRUE(Ask(true));
    // An empty text that was confirmed counts as an answer and replaces the 5. In Qt a null and an
    // empty QString compare equal, so this accepts either.
    EXPECT_EQ(value, QString());
}

TEST_F(InputRoutine, CancelEscapeAndCloseLeaveTheValue)
{
    for (auto answer : {ClickButton(mrCancel), PressKey(Qt::Key_Escape), ClickTitleBarClose()}) {
        answerer.Then([answer](QWidget *modal) {
            // The edit is changed before each cancel; otherwise an answer that wrongly returned
            // the text would still show 5 and go unnoticed.
            EditOf(modal)->setText(QStringLiteral("99"));
            answer(modal);
        });
        EXPECT_FALSE(Ask(true));
        EXPECT_EQ(value, QStringLiteral("5"));
    }
    // Three windows were answered, one for each way of cancelling.
    EXPECT_EQ(answerer.Seen(), 3);
}

TEST_F(InputRoutine, WithoutCancelOnlyOkAndClosingStillCancels)
{
    // -1 cannot be a real count, so it would show that the answer did not run.
    int buttons = -1;
    answerer.Then([&](QWidget *modal) {
        buttons = int(modal->findChildren<CButton *>().size());
        EditOf(modal)->setText(QStringLiteral("7"));
        modal->close();
    });
    EXPECT_FALSE(Ask(false));
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(value, QStringLiteral("5"));

    // The second run tries Escape, which finds no Cancel button to press; the window stays until
    // it is closed, and the 8 is dropped like the 7 before.
    answerer.Then([](QWidget *modal) {
        EditOf(modal)->setText(QStringLiteral("8"));
        EscapeIgnoredThenClose()(modal);
    });
    EXPECT_FALSE(Ask(false));
    EXPECT_EQ(value, QStringLiteral("5"));
}

TEST_F(InputRoutine, NumbersOnlyTakesDigitsOnly)
{
    answerer.Then([](QWidget *modal) {
        QLineEdit *edit = EditOf(modal);
        edit->clear();
        // The letters and the space are refused one key at a time, so the digits around them stay:
        // "a1b2 3" leaves "123".
        QTest::keyClicks(edit, QStringLiteral("a1b2 3"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(Ask(true, true));
    EXPECT_EQ(value, QStringLiteral("123"));
}

TEST_F(InputRoutine, PasswordCharacterHidesTheText)
{
    QLineEdit::EchoMode mode = QLineEdit::Normal;
    int mask = 0;
    answerer.Then([&](QWidget *modal) {
        QLineEdit *edit = EditOf(modal);
        mode = edit->echoMode();
        // The mask character comes from the widget's style, so it is asked for with the edit
        // itself as the widget; a hint asked without it could miss a character set for this edit
        // alone.
        mask = edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit);
        ClickButton(mrOk)(modal);
    });
    EXPECT_TRUE(Ask(true, false, QChar('*')));
    EXPECT_EQ(mode, QLineEdit::Password);
    EXPECT_EQ(mask, int('*'));
    // The mask changes what is shown, while the returned text stays the real one.
    EXPECT_EQ(value, QStringLiteral("5"));
}

TEST(InputBoxObject, DialogResultAndReturnedText)
{
    CInputBox box;
    box.SetValue(QStringLiteral("start"));
    ModalAnswerer answerer;
    answerer.Then([](QWidget *modal) {
        modal->findChild<QLineEdit *>()->setText(QStringLiteral("typed"));
        ClickButton(mrOk)(modal);
    });
    EXPECT_EQ(box.Execute(), QStringLiteral("typed"));
    EXPECT_EQ(box.DialogResult, cidrOk);
    answerer.Then(PressKey(Qt::Key_Escape));
    // After a cancel Execute returns the value set at the start, so the text typed in the first
    // run was not kept as the new value.
    EXPECT_EQ(box.Execute(), QStringLiteral("start"));
    EXPECT_EQ(box.DialogResult, cidrCancel);
}
