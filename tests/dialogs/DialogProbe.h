#pragma once
// Opens the build steps of the dialogs to the tests: the window is built but not run.
#include "controls/dialogs/Lumo.Dialogs.h"

namespace dialogs_test {

template <class Dialog>
class Probe : public Dialog {
public:
    using Dialog::CreateButtons;
    using Dialog::FButtonHeight;
    using Dialog::FButtonOffset;
    using Dialog::FindButton;
    using Dialog::FTitlebarHeight;
    using Dialog::GetButtonHeight;
    using Dialog::GetButtonWidth;
    using Dialog::GetCharSize;
    using Dialog::GetTextWidth;
    using Dialog::ResizeForm;
};

struct MessageProbe : Probe<lumo::CDialog> {
    using CDialog::BuildMessage;
};

struct InputProbe : Probe<lumo::CInputBox> {
    using CInputBox::BuildInput;
};

// Text of the given length made of words.
inline QString Words(int length)
{
    QString text;
    while (text.size() < length)
        text += text.size() % 6 == 5 ? QChar(' ') : QChar(char16_t(u'a' + text.size() % 26));
    return text;
}

} // namespace dialogs_test
