#pragma once
// The window's own symbol pictures, square with transparency. They are designed
// on a 500 x 500 grid and drawn at any side, so a symbol shown small is drawn small.
#include <QImage>

namespace glim {

constexpr int kSymbolSide = 500;

QImage InfoSymbol(int side = kSymbolSide);         // blue disc with a white "i"
QImage ErrorSymbol(int side = kSymbolSide);        // red disc with a white cross
QImage NotAvailableSymbol(int side = kSymbolSide); // orange triangle with an exclamation mark
QImage SaveSymbol(int side = kSymbolSide);         // white diskette, the Save button's picture

// Grey picture for the collections' design items, which are never shown: small,
// as it costs start-up its drawing.
QImage PlaceholderPicture();

} // namespace glim
