/*
 * Holds the active style's name in one process-wide object and maps system colours to that style's
 * colours. A switch runs from TrySetStyle to Apply, which stores the name, restyles the
 * application if there is one and emits StyleChanged last, so listeners already find the new name
 * and palette in place. StyleColor and PaletteFor read the same dark table, which keeps
 * self-painted parts and plain Qt widgets in matching colours.
 */
#include "platform/StyleManager.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>
#include <array>

namespace plat {

namespace {
// Colours of the dark style by system colour index (0x00BBGGRR); -1: the OS value.
constexpr std::array<TColor, 31> kDarkColors = {
    0x3B3B3B, 0x000000, 0x2B2B2B, 0x2B2B2B, 0x2B2B2B, // 0..4
    0x191919, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, // 5..9  window 19, menu/window/caption text white
    0x3B3B3B, 0x2B2B2B, 0x202020, 0xD77800, 0xFFFFFF, // 10..14
    0x2B2B2B, 0x474747, 0x9D9D9D, 0xFFFFFF, 0xBFBFBF, // 15..19 btn face 2B, shadow, grey text, btn text
    0x474747, 0x000000, 0x3B3B3B, 0xFFFFFF, 0x2B2B2B, // 20..24
    0x000000, 0xFFA040, 0x2B2B2B, 0x2B2B2B, 0xD77800, // 25..29
    0x2B2B2B,                                          // 30
};

QPalette PaletteFor(bool dark)
{
    // The low byte of a system colour is its table index. Unlike StyleColor, this lookup has no
    // range check, so under the dark style pass only system colours with index 0 to 30.
    auto colour = [dark](TColor sys) {
        return ToQColor(dark ? kDarkColors[static_cast<size_t>(sys & 0xFF)] : ColorToRGB(sys));
    };
    QPalette p;
    p.setColor(QPalette::Window, colour(clBtnFace));
    p.setColor(QPalette::WindowText, colour(clWindowText));
    p.setColor(QPalette::Base, colour(clWindow));
    p.setColor(QPalette::AlternateBase, colour(clBtnFace));
    p.setColor(QPalette::Text, colour(clWindowText));
    p.setColor(QPalette::Button, colour(clBtnFace));
    p.setColor(QPalette::ButtonText, colour(clBtnText));
    p.setColor(QPalette::Highlight, colour(clHighlight));
    p.setColor(QPalette::HighlightedText, colour(clHighlightText));
    p.setColor(QPalette::ToolTipBase, colour(clInfoBk));
    p.setColor(QPalette::ToolTipText, colour(clInfoText));
    p.setColor(QPalette::PlaceholderText, colour(clGrayText));
    // These must follow the calls without a group: those set a role for all groups, Disabled
    // included, and would overwrite the grey.
    p.setColor(QPalette::Disabled, QPalette::Text, colour(clGrayText));
    p.setColor(QPalette::Disabled, QPalette::WindowText, colour(clGrayText));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, colour(clGrayText));
    p.setColor(QPalette::Light, colour(clBtnHighlight));
    p.setColor(QPalette::Mid, colour(clBtnShadow));
    p.setColor(QPalette::Dark, colour(cl3DDkShadow));
    return p;
}
} // namespace

TStyleManager &TStyleManager::Instance()
{
    static TStyleManager manager;
    return manager;
}

QString TStyleManager::ActiveStyleName() { return Instance().active_; }

QStringList TStyleManager::StyleNames() { return {kWindows, kWindows10Dark}; }

bool TStyleManager::TrySetStyle(const QString &name)
{
    if (!StyleNames().contains(name))
        return false;
    // Choosing the style that is already active is not skipped: the palette is set and
    // StyleChanged emitted again.
    Instance().Apply(name);
    return true;
}

void TStyleManager::Apply(const QString &name)
{
    active_ = name;
    // With no application object, or only a QCoreApplication, the cast gives null; the name is
    // still stored and the signal still sent.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(PaletteFor(name == kWindows10Dark));
        for (QWidget *w : QApplication::allWidgets())
            w->update();
    }
    Q_EMIT StyleChanged(name);
}

TColor TStyleManager::StyleColor(TColor color)
{
    // Under "Windows" a system colour comes back still symbolic, not as RGB; callers that need RGB
    // use StyleColorRGB.
    if (!IsSystemColor(color) || ActiveStyleName() != kWindows10Dark)
        return color;
    const auto index = static_cast<size_t>(color & 0xFF);
    // Indices 0 to 30 come from the table; 31 and above fall back to ColorToRGB.
    return index < kDarkColors.size() ? kDarkColors[index] : ColorToRGB(color);
}

TColor TStyleManager::StyleColorRGB(TColor color) { return ColorToRGB(StyleColor(color)); }

} // namespace plat
