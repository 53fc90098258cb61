#pragma once
// The main window's buttons as both editions make, place and colour them, over
// the button base both button revisions share; each edition's NewButton makes
// them of its own revision.
//
// Shared: a button row entry (slot, name, design place, corner it keeps its
// distance to, caption, hint, enabled at start) and how it is made and laid out;
// a side panel's "X"; what the shared buttons do; the tab order;
// a colour scheme (face, line, caption, preset colour, underline) and how it is
// applied; the star buttons' scheme built from the face scheme.
// Each edition adds: its rows, its fonts and icons, its schemes' colours and the
// settings its revision needs beyond these.
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <span>

#include "controls/common/Lumo.ButtonBase.h"
#include "platform/Colors.h"
#include "viewer/ViewerWindow.h"

namespace glim {

// The client size every design place is given at.
inline constexpr QSize kDesignClientSize(862, 438);

enum class TAnchor { BottomLeft, BottomRight };

// Where a window keeps one of its buttons.
using TButtonSlot = lumo::TButtonBase *TViewerWindow::*;

// The slot of a button only one edition's window has: a field of its TForm1.
template <class TForm> constexpr TButtonSlot OwnSlot(lumo::TButtonBase *TForm::*field)
{
    return static_cast<TButtonSlot>(field);
}

struct TButtonPlace {
    TButtonSlot Field;
    const char *Name;
    QRect Design; // left, top, width, height at the design client size
    TAnchor Anchor;
    const char16_t *Text;
    const char *Hint;
    bool Enabled;
};

// The buttons both windows have at the same place, with the same caption and
// hint; each edition's rows take these and add its own.
struct TSharedButtons {
    using W = TViewerWindow;
    static constexpr TButtonPlace Gen{&W::BtGen, "BtGen", {20, 390, 205, 40}, TAnchor::BottomLeft,
                                      u"Generate new image", "", true};
    static constexpr TButtonPlace Exit{&W::BtExit, "BtExit", {741, 390, 101, 40}, TAnchor::BottomRight, u"Exit", "",
                                       true};
    static constexpr TButtonPlace History{&W::BtHistory, "BtHistory", {19, 341, 106, 40}, TAnchor::BottomLeft,
                                          u"History", "", true};
    static constexpr TButtonPlace Favorites{&W::BtFavorites, "BtFavorites", {131, 341, 117, 40}, TAnchor::BottomLeft,
                                            u"Favorites", "", true};
    static constexpr TButtonPlace Star{&W::FavBT, "FavBT", {243, 341, 48, 40}, TAnchor::BottomLeft, u"\U0001F31F",
                                       "Add to favorites", true};
    static constexpr TButtonPlace Theme{&W::BtTheme, "BtTheme", {300, 341, 48, 40}, TAnchor::BottomLeft,
                                        u"\u263D\uFE0E", "Toggle dark theme", true};
    static constexpr TButtonPlace Back{&W::Back, "Back", {357, 341, 42, 40}, TAnchor::BottomLeft, u"", "Previous",
                                       false};
    static constexpr TButtonPlace Next{&W::Next, "Next", {395, 341, 42, 40}, TAnchor::BottomLeft, u"", "Next", true};
    static constexpr TButtonPlace Web{&W::BtWeb, "BtWeb", {443, 341, 42, 40}, TAnchor::BottomLeft, u"\U0001F310",
                                      "Open image in browser", false};
    static constexpr TButtonPlace About{&W::BtAbout, "BtAbout", {741, 344, 101, 40}, TAnchor::BottomRight, u"About",
                                        "", true};
    // The upper row from its left end, as far as both windows have it alike.
    static constexpr TButtonPlace UpperRowStart[] = {History, Favorites, Star, Theme, Back, Next};
};

using TButtonRows = std::initializer_list<std::span<const TButtonPlace>>;

// Gives a button a caption face and height; the rest of its font (the caption
// colour every window button keeps) stays as the button made it.
void SetCaptionFace(lumo::TButtonBase &button, const QString &name, int height, bool bold = false);

// What the buttons both windows have do when clicked, and the star's and the
// look button's larger caption (the look button's bold).
void SetUpSharedButtons(TViewerWindow &w);

// Tab goes through the window as it reads: the side panels of the picture area
// from left to right (each its "X" first, then what lies below; leftPanels are
// those left of Favorites), then the upper button row (upperRowExtras come between
// Copy and About) and the lower one, each from left to right. Creation order would
// put the buttons before the panels and the lower row first. Generate keeps the
// focus the window starts with.
void FollowLayoutInTabOrder(TViewerWindow &w, std::initializer_list<QWidget *> leftPanels,
                            std::initializer_list<QWidget *> upperRowExtras);

// Makes the buttons of rows on form, in the rows' order (the stacking order).
void MakeButtons(TViewerWindow &form, TButtonRows rows);

// Keeps each button at its distance from the lower corner it is anchored to.
void PlaceButtons(TViewerWindow &form, TButtonRows rows);

// A side panel's "X": made by the window, named, calling click, docked at the
// panel's top right.
lumo::TButtonBase *MakeCloseButton(TViewerWindow &form, QWidget *panel, const char *name, std::function<void()> click);

struct TStateColors {
    plat::TColor Enter, Leave, Down;
};

struct TColorScheme {
    TStateColors Face;
    plat::TColor Line;
    TStateColors Text;
    plat::TColor PresetColor;
    bool UnderLine, UnderLineRound;
};

// The star and the look button: the face of base with yellow captions.
constexpr TColorScheme StarScheme(const TColorScheme &base)
{
    return {.Face = base.Face,
            .Line = base.Line,
            .Text = {.Enter = 0x00FFFF, .Leave = 0x00FFFF, .Down = 0x4080FF},
            .PresetColor = 0xFF0000,
            .UnderLine = true,
            .UnderLineRound = false};
}

void ApplyColorScheme(lumo::TButtonBase &button, const TColorScheme &scheme);

// Every revision's first icon, 0, is "none".
inline constexpr int kNoIcon = 0;

// One button's design: its scheme, its icon (a value of the revision's icon
// enumeration; kNoIcon leaves the button's own) and whether its preset applies once.
struct TButtonDesign {
    TButtonSlot Button;
    const TColorScheme *Scheme;
    int Icon;
    bool ApplyOnce;
};

// The settings every button of an edition's window has, given its scheme.
using TSharedDesign = std::function<void(lumo::TButtonBase &button, const TColorScheme &scheme)>;

// Applies each design after shared(button, scheme), the settings every button of
// the edition's window has (before the colours, which they may derive from); an
// icon other than none is set last.
void ApplyDesigns(TViewerWindow &form, std::span<const TButtonDesign> designs, const TSharedDesign &shared);

} // namespace glim
