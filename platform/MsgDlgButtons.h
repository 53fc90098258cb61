#pragma once
// The message-dialog button kinds and the set of them a dialog shows: twelve kinds,
// kept in 16 bits, bit n standing for kind n.
#include <cstdint>
#include <initializer_list>

namespace plat {

enum TMsgDlgBtn : uint8_t {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose
};
constexpr int kMsgDlgBtnCount = 12;

class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> kinds)
    {
        for (TMsgDlgBtn kind : kinds)
            Include(kind);
    }

    constexpr bool Contains(TMsgDlgBtn kind) const { return (bits_ >> kind) & 1u; }
    constexpr void Include(TMsgDlgBtn kind) { bits_ = static_cast<uint16_t>(bits_ | (1u << kind)); }
    constexpr void Exclude(TMsgDlgBtn kind) { bits_ = static_cast<uint16_t>(bits_ & ~(1u << kind)); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr uint16_t Bits() const { return bits_; }
    constexpr bool operator==(const TMsgDlgButtons &) const = default;

private:
    uint16_t bits_ = 0;
};

} // namespace plat
