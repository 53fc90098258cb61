#pragma once
// Horizontal placement of a control's text, in the order the library stores it.
#include <cstdint>

namespace plat {

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

} // namespace plat
