/*
 * Measures text and builds the labels for dialogs. Character size comes from a canvas, wrapped
 * size from Qt's font metrics, and both labels get their colours through SetPaletteColor.
 */
#include "controls/common/Lumo.DialogText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace lumo {

QPoint GetCharSize(const plat::TCanvas &canvas)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QSize extent = canvas.TextExtent(letters);
    // Integer division drops the fraction: an extent of 367 gives 7.
    return QPoint(extent.width() / 52, extent.height());
}

QPoint FontCharSize(const plat::TFont &font)
{
    // One pixel is enough, since the canvas only measures and nothing is drawn.
    QImage scratch = plat::MakeBitmap(1, 1);
    plat::TCanvas canvas(scratch);
    canvas.Font = font;
    return GetCharSize(canvas);
}

QSize WrappedTextSize(const QString &text, const QFont &font, int maxWidth, WrapWidth wrapped)
{
    const QFontMetricsF metrics(font);
    // The huge height lets the text wrap into as many lines as it needs.
    const QRectF box = metrics.boundingRect(QRectF(0, 0, std::max(1, maxWidth), 1e6),
                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    // A text that fits on one line is as wide in both ways.
    const qreal width = wrapped == WrapWidth::Limit
                            ? metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text).width()
                            : box.width();
    // With maxWidth 200, a text 350 wide on one line returns 200 for Limit; if its longest wrapped
    // line is 183.2, LongestLine returns 184. Rounding up keeps the last pixel from being cut.
    return QSize(std::min(maxWidth, int(std::ceil(width))), int(std::ceil(box.height())));
}

void SetPaletteColor(QWidget *widget, QPalette::ColorRole role, plat::TColor color)
{
    // Works on a copy so the widget's other colour roles survive.
    QPalette palette = widget->palette();
    palette.setColor(role, plat::ToQColor(color));
    widget->setPalette(palette);
}

QLabel *NewPrompt(QWidget *form, const QString &text, const plat::TFont &font)
{
    auto *prompt = new QLabel(text, form);
    prompt->setObjectName(QStringLiteral("Prompt"));
    prompt->setFont(font.ToQFont());
    // A QFont carries no colour, so it goes through the palette.
    SetPaletteColor(prompt, QPalette::WindowText, font.Color);
    prompt->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    prompt->setWordWrap(true);
    // Keeps Qt from reading markup in the message as rich text.
    prompt->setTextFormat(Qt::PlainText);
    return prompt;
}

QLabel *NewFooter(QWidget *form, plat::TColor color, bool visible)
{
    auto *footer = new QLabel(form);
    footer->setObjectName(QStringLiteral("Footer"));
    footer->setAutoFillBackground(true);
    SetPaletteColor(footer, QPalette::Window, color);
    footer->setVisible(visible);
    return footer;
}

} // namespace lumo
