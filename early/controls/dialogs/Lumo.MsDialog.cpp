#include "early/controls/dialogs/Lumo.MsDialog.h"

#include <QLabel>
#include <QWindow>
#include <memory>

#include "early/controls/button/Lumo.Button.h"
#include "early/controls/icons/Lumo.StandardIcons.h"
#include "early/lib/ColorUtils.h"
#include "platform/Delphi.h"
#include "platform/ModalResult.h"
#include "platform/StyleManager.h"
#include "platform/SystemInfo.h"

namespace early {

namespace {

constexpr int kMinOuterHeight = 135;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 30;

using ButtonKind = lumo::TDialogButtonKind<CButtonIcon>;
constexpr const auto &kKinds = lumo::kDialogButtonKinds<CButtonIcon>;

// The prompt at its place; its size follows the window's width (LayOut).
QLabel *MakePrompt(CMsDialogForm *form, const QString &text, plat::TColor color, QPoint units)
{
    plat::TFont font = plat::TFont::Named(QStringLiteral("Segoe UI"), plat::FontSizeToHeight(10));
    font.Color = color;
    QLabel *prompt = lumo::NewPrompt(form, text, font);
    prompt->move(plat::MulDiv(8, units.x(), 4) + 50, plat::MulDiv(8, units.y(), 8));
    return prompt;
}

struct ButtonLook {
    CButtonPreset preset;
    plat::TColor color;
    bool globalSync;
    bool footer;
    plat::TColor penColor;
};

// A button of the row; its place follows the window's size (LayOut).
CButton *MakeButton(CMsDialogForm *form, const ButtonKind &kind, const ButtonLook &look)
{
    auto *button = new CButton(form);
    button->SetModalResult(kind.result);
    button->SetText(QString::fromLatin1(kind.caption));
    button->SetButtonIcon(kind.icon);
    button->Preset()->SetIgnoreGlobalSync(!look.globalSync);
    button->Font().SetSize(11);
    button->resize(kButtonWidth, kButtonHeight);
    button->Preset()->SetColor(look.color);
    const bool fluent = look.preset == cbprFluent || look.preset == cbprFluentRound;
    button->Preset()->SetKind(fluent ? cbprCustom : look.preset);
    if (look.footer)
        button->Pen()->SetFormSyncedColor(false);
    button->Pen()->SetColor(look.penColor);
    button->Invalidate();
    return button;
}

} // namespace

CMsDialogForm::CMsDialogForm()
{
    winId(); // the native window now: where the platform knows the frame already, the sizes count it
    windowHandle()->installEventFilter(this);
}

QSize CMsDialogForm::FrameExtra() const
{
    const QWindow *window = windowHandle();
    if (window == nullptr)
        return QSize(0, 0);
    const QMargins frame = window->frameMargins();
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

void CMsDialogForm::Arrange(Layout layout)
{
    FLayout = std::move(layout);
    LayOut();
    CenterOnScreen();
}

// The outer width, the prompt wrapped to it, the client height from the prompt
// (the outer height at least 135), the footer along the bottom and the buttons
// from the right edge of the outer width.
void CMsDialogForm::LayOut()
{
    const QSize frame = FrameExtra();
    FLaidOutFrame = frame;
    const int clientWidth = FLayout.outerWidth > 0 ? FLayout.outerWidth - frame.width() : FLayout.clientWidth;
    const int outerWidth = clientWidth + frame.width();
    int promptHeight = 0;
    if (QLabel *prompt = FLayout.prompt) {
        const int maxWidth = std::max(0, outerWidth - 80);
        prompt->setMaximumWidth(maxWidth);
        prompt->resize(lumo::WrappedTextSize(prompt->text(), prompt->font(), maxWidth, lumo::WrapWidth::LongestLine));
        promptHeight = prompt->height();
    }
    const int clientHeight = std::max(promptHeight + kButtonHeight + 35, kMinOuterHeight - frame.height());
    setFixedSize(clientWidth, clientHeight); // a dialog window is not resizable
    const int buttonTop = clientHeight - kButtonHeight - 5;
    if (QLabel *footer = FLayout.footer) {
        const int footerHeight = clientHeight + frame.height() - buttonTop;
        footer->setMaximumHeight(footerHeight); // first: a larger frame raises it
        footer->setGeometry(0, buttonTop - 5, outerWidth, footerHeight);
    }
    int k = 0;
    for (QWidget *button : FLayout.buttons)
        button->move(outerWidth - 95 * ++k - 15, buttonTop);
}

void CMsDialogForm::FollowFrame()
{
    if (!FLaidOutFrame || FrameExtra() == *FLaidOutFrame)
        return;
    LayOut();
    CenterOnScreen();
}

// The native window hears of its frame with a move, resize or expose, which the
// widget does not always see (its own place may stay the same).
bool CMsDialogForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Expose))
        FollowFrame();
    return QDialog::eventFilter(watched, event);
}

namespace {

int ButtonCount(plat::TMsgDlgButtons buttons)
{
    int n = 0;
    for (int bit = 0; bit < plat::kMsgDlgBtnCount; ++bit)
        n += buttons.Contains(plat::TMsgDlgBtn(bit));
    return n;
}

} // namespace

int CMsDialog(const QString &ACaption, const QString &AText, CMessageType Kind, plat::TMsgDlgButtons Buttons,
              CButtonPreset btPreset, plat::TColor formcolor, bool bottomcolor, plat::TColor btColor,
              bool globalsynctoggle)
{
    if (formcolor == plat::clWindow)
        formcolor = plat::TStyleManager::StyleColor(plat::clBtnFace);
    const auto form = std::make_unique<CMsDialogForm>(); // released in every case
    plat::TFont windowFont;
    windowFont.Color = ColorTools::CalculateLight(*ColorTools::GetRGB(formcolor), 100) < 50 ? plat::clWhite
                                                                                              : plat::clBlack;
    form->SetColor(formcolor);
    form->setFont(windowFont.ToQFont());
    form->setWindowTitle(ACaption);
    const QPoint units = lumo::FontCharSize(windowFont);
    const int buttonCount = ButtonCount(Buttons);
    // 65 average characters wide; from four buttons on, 100 pixels per button outside.
    CMsDialogForm::Layout layout;
    layout.clientWidth = plat::MulDiv(260, units.x(), 4);
    layout.outerWidth = buttonCount > 3 ? 100 * buttonCount : 0;

    layout.prompt = MakePrompt(form.get(), AText, windowFont.Color, units);
    auto *icon = new CStandardIcon(form.get());
    icon->setGeometry(10, 10, 40, icon->height());
    const lumo::TMessageLook<LumoIconType> look = lumo::MessageLookOf<LumoIconType>(Kind);
    plat::MessageBeep(look.beep);
    icon->SetIcon(look.icon);

    const plat::TColor footerColor = ColorTools::ChangeColorSat(formcolor, -20);
    layout.footer = lumo::NewFooter(form.get(), footerColor, bottomcolor);
    // On the footer the pens take its colour; otherwise the window's.
    const ButtonLook buttons{.preset = btPreset,
                             .color = btColor,
                             .globalSync = globalsynctoggle,
                             .footer = bottomcolor,
                             .penColor = bottomcolor ? footerColor : formcolor};
    for (int bit = 0; bit < plat::kMsgDlgBtnCount; ++bit)
        if (Buttons.Contains(plat::TMsgDlgBtn(bit)))
            layout.buttons.push_back(MakeButton(form.get(), kKinds[size_t(bit)], buttons));

    form->Arrange(std::move(layout));
    form->StayAboveActiveWindow();
    return form->exec();
}

} // namespace early
