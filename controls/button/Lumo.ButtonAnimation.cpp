// Fade and press animations of CButton.
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <thread>

#include "controls/button/Lumo.Button.h"
#include "lib/Lumo.ColorUtils.h"
#include "platform/Delphi.h"

namespace lumo {

namespace {

std::function<bool()> &ActiveSource()
{
    static std::function<bool()> source;
    return source;
}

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

void CButton::SetApplicationActiveSource(std::function<bool()> source) { ActiveSource() = std::move(source); }

bool CButton::IsApplicationActive() const
{
    if (ActiveSource())
        return ActiveSource()();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void CButton::StTimer()
{
    QWidget *parent = parentWidget();
    if (parent == nullptr || parent->isHidden() || isHidden() || !IsApplicationActive() ||
        !FAnimations->FadeAnimation())
        return;
    FAnimations->SetTimeProg(0);
    if (!FadeAnim.isActive()) // switching on a running timer keeps its period
        FadeAnim.start();
}

void CButton::FTimerAct()
{
    if (FAnimations->TimeProg() < FAnimations->FASpeed()) {
        FAnimations->SetTimeProg(FAnimations->TimeProg() + 1);
        Paint();
    } else {
        FadeAnim.stop();
    }
}

namespace {

// Fade weight: (100 div FASpeed) * progress in its low 8 bits.
uint8_t FadeWeight(int speed, int progress) { return static_cast<uint8_t>(((100 / speed) * progress) & 0xFF); }

int FlatShift(CButtonState state)
{
    switch (state) {
    case mbsEnter: return -5;
    case mbsDown: return -15;
    default: return -3;
    }
}

} // namespace

plat::TColor CButton::FadeBrushColor(CButtonState from, CButtonState to, int progress, bool flat, bool gradient) const
{
    auto colorOf = [&](CButtonState state) -> plat::TColor {
        if (gradient)
            return FGradientSet->ForState(state);
        if (flat)
            return ColorShift(FPen->Color(), FFlatComplete ? 0 : FlatShift(state));
        return FColors->ForState(state);
    };
    // A speed below 1 has no steps to fade over: the new colours at once.
    if (!FAnimations->FadeAnimation() || FAnimations->FASpeed() < 1)
        return colorOf(to);
    return Blend(colorOf(to), colorOf(from), FadeWeight(FAnimations->FASpeed(), progress));
}

plat::TColor CButton::FadeTextColor(CButtonState from, CButtonState to, int progress) const
{
    if (!FAnimations->FadeAnimation() || FAnimations->FASpeed() < 1)
        return FTextColors->ForState(to);
    return Blend(FTextColors->ForState(to), FTextColors->ForState(from), FadeWeight(FAnimations->FASpeed(), progress));
}

void CButton::PressDelay() const
{
    // The user-interface thread sleeps: no timer handler, paint of another control or
    // input runs inside a press. The steps themselves repaint at once (Paint).
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, FAnimations->PADelay())));
}

void CButton::Animation(bool undo)
{
    if (!FAnimations->PressAnimation())
        return;
    FPressing = true;
    if (FAnimations->PAAnimateEngine() == cbneAtDraw)
        AnimateAtDraw(undo);
    else
        AnimateComponent(undo);
    FPressing = false;
}

void CButton::AnimateAtDraw(bool undo)
{
    for (int step = 0; step < FAnimations->PAShrinkAmount(); ++step) {
        PressDelay();
        const int dx = std::max<int>(1, int(plat::Round(width() / 50.0)));
        const int dy = std::max<int>(1, int(plat::Round(height() / 50.0)));
        FShX += undo ? -dx : dx;
        FShY += undo ? -dy : dy;
        FTimerAct();
        Paint();
    }
}

void CButton::AnimateComponent(bool undo)
{
    if (undo) {
        w = -w;
        h = -h;
        fs = -fs;
    } else {
        w = std::max(1, int(plat::Trunc(width() / 40.0)));
        h = std::max(1, int(plat::Trunc(height() / 40.0)));
        fs = std::max(1, int(plat::Trunc(FFont.Size() / 40.0)));
    }
    for (int step = 0; step < FAnimations->PAShrinkAmount(); ++step) {
        PressDelay();
        FFont.SetSize(FFont.Size() - fs);
        const QRect g = geometry();
        setGeometry(g.x() + int(plat::Round(w / 2.0)), g.y() + int(plat::Round(h / 2.0)), g.width() - w,
                    g.height() - h);
        Paint();
    }
}

} // namespace lumo
