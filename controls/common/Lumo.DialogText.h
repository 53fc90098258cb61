#pragma once
// The text parts both dialog revisions build alike: the average character size of
// a font, the size of an auto-sized word-wrapped label, the prompt label and the
// footer strip, and the palette colour helper they are coloured with. Each revision
// places them by its own rules: the current CDialogBox in dialog units below its
// title bar, the earlier CMsDialog at fixed sizes beside its icon. They differ in
// one thing only, how wide a prompt stays once its text wraps (WrapWidth).
#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"

class QLabel;
class QWidget;

namespace lumo {

// The extent of "A".."Z" followed by "a".."z" in the canvas font: width div 52, height.
QPoint GetCharSize(const plat::TCanvas &canvas);
// The same, measured on a scratch canvas in the given font.
QPoint FontCharSize(const plat::TFont &font);

// How wide an auto-sized, word-wrapped label stays once its text breaks into lines.
enum class WrapWidth : uint8_t {
    Limit,       // its whole width limit (current revision)
    LongestLine, // its longest line (earlier revision)
};

// The size of an auto-sized, word-wrapped label: as wide as its text on one line
// when that fits into maxWidth; longer text breaks at word boundaries, the width
// follows `wrapped` and the height grows with the lines.
QSize WrappedTextSize(const QString &text, const QFont &font, int maxWidth, WrapWidth wrapped);

void SetPaletteColor(QWidget *widget, QPalette::ColorRole role, plat::TColor color);

// The prompt label "Prompt": plain, word-wrapped text in the font and its colour,
// left-aligned and vertically centred; the caller places and sizes it.
QLabel *NewPrompt(QWidget *form, const QString &text, const plat::TFont &font);
// The footer strip "Footer": an opaque label in the colour; the caller places it.
QLabel *NewFooter(QWidget *form, plat::TColor color, bool visible);

} // namespace lumo
