/*
 * Asks for one line of text in a modal dialog and returns either the typed text or the starting
 * value. Execute calls BuildInput, which runs the inherited build first because the edit is placed
 * and sized from the prompt and the form. The form then grows to fit the edit and gets its
 * buttons. Password masking and digit filtering are attached to the edit while it is created,
 * before the user can type.
 */
#include <QProxyStyle>
#include <QRegularExpressionValidator>

#include "controls/dialogs/Lumo.Dialogs.h"
#include "lib/Lumo.ColorUtils.h"

namespace lumo {

namespace {

// Shows a chosen character in place of each typed one.
class PasswordCharStyle : public QProxyStyle {
public:
    explicit PasswordCharStyle(QChar mask) : mask_(mask) {}
    // Answers only the mask character; the other hints go on to the proxied style, so the edit
    // otherwise looks unchanged.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return mask_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar mask_;
};

} // namespace

CInputBox::CInputBox() = default;

QString CInputBox::Execute()
{
    QLineEdit *edit = BuildInput();
    QString entered;
    // The text is taken when the modal run ends, before the window is released.
    QObject::connect(Form, &QDialog::finished, edit, [&entered, edit] { entered = edit->text(); });
    const int result = ModalExecution();
    // Any result other than mrOk counts as cancel, and the typed text is then dropped in favour of
    // FValue.
    DialogResult = result == plat::mrOk ? cidrOk : cidrCancel;
    return DialogResult == cidrOk ? entered : FValue;
}

QLineEdit *CInputBox::BuildInput()
{
    ExecuteInherited();
    QLineEdit *edit = CreateEdit();
    ResizeForm(-1, Form->ClientHeight() + edit->height() + 2 * FButtonOffset);
    if (FCanCancel)
        CreateButtons({plat::mbOK, plat::mbCancel});
    else
        CreateButtons({plat::mbOK});
    if (CButton *ok = FindButton(plat::mrOk))
        ok->SetDefault(true);
    if (FCanCancel)
        if (CButton *cancel = FindButton(plat::mrCancel))
            cancel->SetCancel(true);
    // CreateEdit gave the edit only its hinted width. With a client width of 400 and a prompt
    // starting at 20, it becomes 360, leaving 20 on both sides.
    edit->resize(Form->ClientWidth() - 2 * PromptRect().left(), edit->height());
    edit->setFocus();
    return edit;
}

QLineEdit *CInputBox::CreateEdit()
{
    auto *edit = new QLineEdit(FValue, Form);
    edit->setObjectName(QStringLiteral("Edit"));
    plat::TFont font = TextFont();
    font.SetSize(font.Size() + 2);
    edit->setFont(font.ToQFont());
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, plat::ToQColor(ColorShift(Form->Color(), -10)));
    palette.setColor(QPalette::Text, plat::ToQColor(TextFont().Color));
    edit->setPalette(palette);
    if (!FPasswordChar.isNull()) {
        auto *style = new PasswordCharStyle(FPasswordChar);
        // QWidget::setStyle takes no ownership, so the edit is made the parent and deletes the
        // style with itself.
        style->setParent(edit);
        edit->setStyle(style);
        edit->setEchoMode(QLineEdit::Password);
    }
    // The pattern also matches empty text, so the field can be cleared; a sign or decimal point is
    // refused.
    if (FNumbersOnly)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    const QRect prompt = PromptRect();
    const int height = edit->sizeHint().height();
    // QRect::bottom() is top + height - 1, hence the + 1: a prompt at 50 and 20 high has bottom
    // 69, so the gap starts at 70.
    edit->setGeometry(prompt.left(), prompt.bottom() + 1 + FButtonOffset, edit->sizeHint().width(), height);
    Form->Anchor(edit, Qt::LeftEdge | Qt::TopEdge);
    return edit;
}

} // namespace lumo
