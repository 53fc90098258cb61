#include "early/controls/dialogs/Lumo.MsDialog.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <cmath>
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

struct ButtonKind {
    const char *caption;
    CButtonIcon icon;
    plat::TModalResult result;
};

// Caption, icon and result of each button kind, by bit number.
constexpr ButtonKind kKinds[plat::kMsgDlgBtnCount] = {
    {"Yes", cicYes, plat::mrYes},          {"No", cicNo, plat::mrNo},
    {"Ok", cicTrueYes, plat::mrOk},        {"Cancel", cicNoAllow, plat::mrCancel},
    {"Abort", cicNoAllow, plat::mrAbort},  {"Retry", cicRetry, plat::mrRetry},
    {"Ignore", cicNoAllow, plat::mrIgnore}, {"All", cicTrueYes, plat::mrAll},
    {"No to All", cicNo, plat::mrNoToAll}, {"Yes to All", cicYes, plat::mrYesToAll},
    {"Help", cicQuestion, plat::mrHelp},   {"Close", cicNo, plat::mrClose},
};

struct MessageLook {
    uint32_t beep; // MessageBeep value
    LumoIconType icon;
};

MessageLook LookOf(CMessageType kind)
{
    switch (kind) {
    case ctError: return {0x14, ciconError};
    case ctQuestion: return {0x46, ciconQuestion};
    case ctSucess: return {0x32, ciconCheckmark};
    case ctWarning: return {0x32, ciconWarning};
    case ctStar: return {0, ciconStar};
    default: return {0, ciconInformation};
    }
}

// An auto-sized, word-wrapped label: as wide as its text on one line but no wider
// than maxWidth; longer text breaks at word boundaries.
QSize WrappedTextSize(const QString &text, const QFont &font, int maxWidth)
{
    const QFontMetricsF metrics(font);
    const QRectF box = metrics.boundingRect(QRectF(0, 0, std::max(1, maxWidth), 1e6),
                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return QSize(std::min(maxWidth, int(std::ceil(box.width()))), int(std::ceil(box.height())));
}

void Colour(QWidget *widget, QPalette::ColorRole role, plat::TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, plat::ToQColor(color));
    widget->setPalette(palette);
}

QLabel *MakePrompt(CMsDialogForm *form, const QString &text, plat::TColor color, QPoint units)
{
    auto *prompt = new QLabel(text, form);
    prompt->setObjectName(QStringLiteral("Prompt"));
    plat::TFont font = plat::TFont::Named(QStringLiteral("Segoe UI"), plat::FontSizeToHeight(10));
    prompt->setFont(font.ToQFont());
    Colour(prompt, QPalette::WindowText, color);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    const int maxWidth = std::max(0, form->OuterWidth() - 80);
    prompt->setMaximumWidth(maxWidth);
    const QSize size = WrappedTextSize(text, prompt->font(), maxWidth);
    prompt->setGeometry(plat::MulDiv(8, units.x(), 4) + 50, plat::MulDiv(8, units.y(), 8), size.width(), size.height());
    return prompt;
}

QLabel *MakeFooter(CMsDialogForm *form, plat::TColor color, int buttonTop, bool visible)
{
    auto *footer = new QLabel(form);
    footer->setObjectName(QStringLiteral("Footer"));
    footer->setAutoFillBackground(true);
    Colour(footer, QPalette::Window, color);
    const int height = form->OuterHeight() - buttonTop;
    footer->setGeometry(0, buttonTop - 5, form->OuterWidth(), height);
    footer->setMaximumHeight(height);
    footer->setVisible(visible);
    return footer;
}

struct ButtonLook {
    CButtonPreset preset;
    plat::TColor color;
    bool globalSync;
    bool footer;
    plat::TColor penColor;
};

CButton *MakeButton(CMsDialogForm *form, const ButtonKind &kind, int k, int top, const ButtonLook &look)
{
    auto *button = new CButton(form);
    button->SetModalResult(kind.result);
    button->SetText(QString::fromLatin1(kind.caption));
    button->SetButtonIcon(kind.icon);
    button->Preset()->SetIgnoreGlobalSync(!look.globalSync);
    button->Font().SetSize(11);
    button->setGeometry(form->OuterWidth() - 95 * k - 15, top, kButtonWidth, kButtonHeight);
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

CMsDialogForm::CMsDialogForm() : QDialog(nullptr, Qt::Dialog)
{
    setAutoFillBackground(true);
    setAttribute(Qt::WA_QuitOnClose, false); // a dialog never ends the program
}

void CMsDialogForm::SetColor(plat::TColor color)
{
    FColor = color;
    Colour(this, QPalette::Window, color);
}

void CMsDialogForm::reject() { done(plat::mrCancel); }

QPoint GetCharSize(const plat::TCanvas &canvas)
{
    QString letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c)
        letters += QLatin1Char(c);
    const QSize extent = canvas.TextExtent(letters);
    return QPoint(extent.width() / 52, extent.height());
}

namespace {

int ButtonCount(plat::TMsgDlgButtons buttons)
{
    int n = 0;
    for (int bit = 0; bit < plat::kMsgDlgBtnCount; ++bit)
        n += buttons.Contains(plat::TMsgDlgBtn(bit));
    return n;
}

// The window in its colour and font, 65 average characters wide (100 per button
// from four buttons on); answers the average character size.
QPoint ShapeForm(CMsDialogForm *form, const QString &caption, const plat::TFont &font, int buttons)
{
    form->setMinimumHeight(kMinOuterHeight);
    form->setFont(font.ToQFont());
    QPoint units;
    {
        QImage scratch = plat::MakeBitmap(1, 1);
        plat::TCanvas canvas(scratch);
        canvas.Font = font;
        units = GetCharSize(canvas);
    }
    form->setWindowTitle(caption);
    form->resize(plat::MulDiv(260, units.x(), 4), form->height());
    if (buttons > 3)
        form->SetOuterWidth(100 * buttons);
    return units;
}

// Centred on the screen, above the window that was active when it was asked for.
void PlaceForm(CMsDialogForm *form)
{
    form->setFixedSize(form->size()); // a dialog window is not resizable
    if (QWidget *active = QApplication::activeWindow()) {
        form->winId();
        if (form->windowHandle() != nullptr)
            form->windowHandle()->setTransientParent(active->window()->windowHandle());
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        form->move(area.left() + (area.width() - form->OuterWidth()) / 2,
                   area.top() + (area.height() - form->OuterHeight()) / 2);
    }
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
    const QPoint units = ShapeForm(form.get(), ACaption, windowFont, ButtonCount(Buttons));

    const QLabel *prompt = MakePrompt(form.get(), AText, windowFont.Color, units);
    auto *icon = new CStandardIcon(form.get());
    icon->setGeometry(10, 10, 40, icon->height());
    const MessageLook look = LookOf(Kind);
    plat::MessageBeep(look.beep);
    icon->SetIcon(look.icon);

    form->resize(form->width(), std::max(prompt->height() + kButtonHeight + 35, form->minimumHeight()));
    const int buttonTop = form->height() - kButtonHeight - 5;
    const plat::TColor footerColor = ColorTools::ChangeColorSat(formcolor, -20);
    MakeFooter(form.get(), footerColor, buttonTop, bottomcolor);
    // On the footer the pens take its colour; otherwise the window's.
    const ButtonLook buttons{.preset = btPreset,
                             .color = btColor,
                             .globalSync = globalsynctoggle,
                             .footer = bottomcolor,
                             .penColor = bottomcolor ? footerColor : formcolor};
    int k = 0;
    for (int bit = 0; bit < plat::kMsgDlgBtnCount; ++bit)
        if (Buttons.Contains(plat::TMsgDlgBtn(bit)))
            MakeButton(form.get(), kKinds[bit], ++k, buttonTop, buttons);

    PlaceForm(form.get());
    return form->exec();
}

} // namespace early
