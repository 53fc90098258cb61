#pragma once
// The window's own symbol pictures (500 x 500 with transparency), drawn once.
#include <QImage>

namespace glim {

QImage InfoSymbol();         // blue disc with a white "i"
QImage ErrorSymbol();        // red disc with a white cross
QImage NotAvailableSymbol(); // orange triangle with an exclamation mark
QImage PlaceholderPicture(); // grey picture for the collections' design items
QImage SaveSymbol();         // white diskette, the Save button's picture

} // namespace glim
