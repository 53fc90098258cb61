#pragma once
// The tables both dialog revisions build from: for each message-dialog button kind
// its caption, button icon and modal result (by bit number), and for each kind of
// message its alert sound and standard icon. Each revision brings its own icon
// enumerations, with the same member names but not the same values (the earlier
// CButtonIcon has no cicSegoeFluent, the earlier LumoIconType no ciconNone), so the
// tables are written once over the enumeration types.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/ModalResult.h"
#include "platform/MsgDlgButtons.h"

namespace lumo {

template <typename Icon>
struct TDialogButtonKind {
    const char *caption;
    Icon icon;
    plat::TModalResult result;
};

template <typename Icon>
inline constexpr std::array<TDialogButtonKind<Icon>, plat::kMsgDlgBtnCount> kDialogButtonKinds = {{
    {"Yes", Icon::cicYes, plat::mrYes},           {"No", Icon::cicNo, plat::mrNo},
    {"Ok", Icon::cicTrueYes, plat::mrOk},         {"Cancel", Icon::cicNoAllow, plat::mrCancel},
    {"Abort", Icon::cicNoAllow, plat::mrAbort},   {"Retry", Icon::cicRetry, plat::mrRetry},
    {"Ignore", Icon::cicNoAllow, plat::mrIgnore}, {"All", Icon::cicTrueYes, plat::mrAll},
    {"No to All", Icon::cicNo, plat::mrNoToAll},  {"Yes to All", Icon::cicYes, plat::mrYesToAll},
    {"Help", Icon::cicQuestion, plat::mrHelp},    {"Close", Icon::cicNo, plat::mrClose},
}};

// The entry of a kind; nullptr for a value outside the twelve kinds.
template <typename Icon>
constexpr const TDialogButtonKind<Icon> *DialogButtonKind(plat::TMsgDlgBtn kind)
{
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= plat::kMsgDlgBtnCount)
        return nullptr;
    return &kDialogButtonKinds<Icon>[static_cast<std::size_t>(index)];
}

enum CMessageType : uint8_t { ctInformation, ctError, ctQuestion, ctSucess, ctWarning, ctStar };

template <typename IconType>
struct TMessageLook {
    uint32_t beep; // MessageBeep value
    IconType icon;
};

template <typename IconType>
constexpr TMessageLook<IconType> MessageLookOf(CMessageType kind)
{
    switch (kind) {
    case ctError:
        return {0x14, IconType::ciconError};
    case ctQuestion:
        return {0x46, IconType::ciconQuestion};
    case ctSucess:
        return {0x32, IconType::ciconCheckmark};
    case ctWarning:
        return {0x32, IconType::ciconWarning};
    case ctStar:
        return {0, IconType::ciconStar};
    case ctInformation:
    default:
        return {0, IconType::ciconInformation};
    }
}

} // namespace lumo
