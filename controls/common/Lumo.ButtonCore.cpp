// The parts of the button core that do not depend on the revision.
#include "controls/common/Lumo.ButtonCore.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace lumo {

namespace {

// Round(A * 2.55) worked out exactly (A * 255 / 100, halves to even), so the
// weight does not depend on how 2.55 is held in binary.
int BlendWeight(uint8_t A)
{
    const int num = A * 255;
    int q = num / 100;
    const int r = num % 100;
    if (r > 50 || (r == 50 && (q % 2) != 0))
        ++q;
    return q & 0xFF;
}

} // namespace

plat::TColor Blend(plat::TColor Color1, plat::TColor Color2, uint8_t A)
{
    const int v = BlendWeight(A);
    const plat::TColor c1 = plat::ColorToRGB(Color1), c2 = plat::ColorToRGB(Color2);
    auto channel = [v](int a, int b) {
        const int delta = a - b;
        // floor((a - b) * v / 256): an arithmetic shift floors negative values too
        return (b + ((delta * v) >> 8)) & 0xFF;
    };
    return plat::RGB(channel(plat::GetRValue(c1), plat::GetRValue(c2)),
                     channel(plat::GetGValue(c1), plat::GetGValue(c2)),
                     channel(plat::GetBValue(c1), plat::GetBValue(c2)));
}

namespace buttoncore {

uint8_t FadeWeight(int speed, int progress) { return static_cast<uint8_t>(((100 / speed) * progress) & 0xFF); }

int FlatShift(CButtonState state)
{
    switch (state) {
    case mbsEnter: return -5;
    case mbsDown: return -15;
    default: return -3;
    }
}

// The character a key press types, as the button's key handlers take it: Return
// and Enter are a carriage return (a line feed with Ctrl), and with Alt held a key
// is a menu or system key and types nothing.
QChar TypedCharacter(const QKeyEvent *event)
{
    if (event->modifiers() & Qt::AltModifier)
        return {};
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return (event->modifiers() & Qt::ControlModifier) ? QChar(10) : QChar(13);
    return event->text().isEmpty() ? QChar() : event->text().front();
}

// The control stays its window's focused control, so it neither exits nor re-enters.
bool WindowLevelFocusChange(const QFocusEvent *event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

plat::TColor FormColor(const QWidget *form)
{
    const QVariant color = form->property("Color");
    if (color.isValid() && color.canConvert<int>())
        return color.toInt();
    return plat::FromQColor(form->palette().color(form->backgroundRole()));
}

} // namespace buttoncore

} // namespace lumo
