#pragma once
// The main window's buttons as both editions make, place and colour them. Each
// edition's buttons come from its own button library; both libraries have the
// same properties, so the steps are written once here, over the button type.
//
// Shared: a button row entry (field, name, design place, corner it keeps its
// distance to, caption, hint, enabled at start) and how it is made and laid out;
// a side panel's "X"; what the shared buttons do; the tab order;
// a colour scheme (face, line, caption, preset colour, underline) and how it is
// applied; the star buttons' scheme built from the face scheme.
// Each edition adds: its rows, its fonts and icons, its schemes' colours and the
// settings its library needs beyond these.
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <span>
#include <vector>

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "viewer/ViewerWindow.h"

namespace glim {

// The client size every design place is given at.
inline constexpr QSize kDesignClientSize(862, 438);

enum class TAnchor { BottomLeft, BottomRight };

template <class TForm, class TButton> struct TButtonPlace {
    TButton *TForm::*Field;
    const char *Name;
    QRect Design; // left, top, width, height at the design client size
    TAnchor Anchor;
    const char16_t *Text;
    const char *Hint;
    bool Enabled;
};

// The buttons both windows have at the same place, with the same caption and
// hint; each edition's rows take these and add its own.
template <class TForm, class TButton> struct TSharedButtons {
    using Place = TButtonPlace<TForm, TButton>;
    static constexpr Place Gen{&TForm::BtGen, "BtGen", {20, 390, 205, 40}, TAnchor::BottomLeft,
                               u"Generate new image", "", true};
    static constexpr Place Exit{&TForm::BtExit, "BtExit", {741, 390, 101, 40}, TAnchor::BottomRight, u"Exit", "", true};
    static constexpr Place History{&TForm::BtHistory, "BtHistory", {19, 341, 106, 40}, TAnchor::BottomLeft,
                                   u"History", "", true};
    static constexpr Place Favorites{&TForm::BtFavorites, "BtFavorites", {131, 341, 117, 40}, TAnchor::BottomLeft,
                                     u"Favorites", "", true};
    static constexpr Place Star{&TForm::FavBT, "FavBT", {243, 341, 48, 40}, TAnchor::BottomLeft, u"\U0001F31F",
                                "Add to favorites", true};
    static constexpr Place Theme{&TForm::BtTheme, "BtTheme", {300, 341, 48, 40}, TAnchor::BottomLeft,
                                 u"\u263D\uFE0E", "Toggle dark theme", true};
    static constexpr Place Back{&TForm::Back, "Back", {357, 341, 42, 40}, TAnchor::BottomLeft, u"", "Previous", false};
    static constexpr Place Next{&TForm::Next, "Next", {395, 341, 42, 40}, TAnchor::BottomLeft, u"", "Next", true};
    static constexpr Place Web{&TForm::BtWeb, "BtWeb", {443, 341, 42, 40}, TAnchor::BottomLeft, u"\U0001F310",
                               "Open image in browser", false};
    static constexpr Place About{&TForm::BtAbout, "BtAbout", {741, 344, 101, 40}, TAnchor::BottomRight, u"About", "",
                                 true};
    // The upper row from its left end, as far as both windows have it alike.
    static constexpr Place UpperRowStart[] = {History, Favorites, Star, Theme, Back, Next};
};

// Gives a button a caption face and height; the rest of its font (the caption
// colour every window button keeps) stays as the button made it.
template <class TButton> void SetCaptionFace(TButton &button, const QString &name, int height, bool bold = false)
{
    plat::TFont font = button.Font();
    font.Name = name;
    font.Height = height;
    font.Bold = bold;
    button.SetFont(font);
}

// A button of the window: its caption in "Segoe UI Semibold" at height -16.
template <class TButton> TButton *MakeCaptionButton(QWidget *parent, const QString &text)
{
    auto *button = new TButton(parent);
    button->SetText(text);
    SetCaptionFace(*button, QStringLiteral("Segoe UI Semibold"), -16);
    return button;
}

// What the buttons both windows have do when clicked, and the star's and the
// look button's larger caption (the look button's bold).
template <class TForm> void SetUpSharedButtons(TForm &w)
{
    for (auto *star : {w.FavBT, w.BtTheme})
        SetCaptionFace(*star, QStringLiteral("Segoe UI Semibold"), -21, star == w.BtTheme);
    w.BtGen->OnClick = [&w](auto *) { w.GenerateNew(); };
    w.BtClear->OnClick = [&w](auto *) { w.BtClearClick(); };
    w.BtSave->OnClick = [&w](auto *) { w.BtSaveClick(); };
    w.BtReload->OnClick = [&w](auto *) { w.BtReloadClick(); };
    w.BtExit->OnClick = [&w](auto *) { w.BtExitClick(); };
    w.BtHistory->OnClick = [&w](auto *) { w.BtHistoryClick(); };
    w.BtFavorites->OnClick = [&w](auto *) { w.BtFavoritesClick(); };
    w.FavBT->OnClick = [&w](auto *) { w.FavBTClick(); };
    w.BtTheme->OnClick = [&w](auto *) { w.BtThemeClick(); };
    w.Back->OnClick = [&w](auto *) { w.BackClick(); };
    w.Next->OnClick = [&w](auto *) { w.NextClick(); };
    w.BtWeb->OnClick = [&w](auto *) { w.BtWebClick(); };
    w.BtCopy->OnClick = [&w](auto *) { w.BtCopyClick(); };
    w.BtAbout->OnClick = [&w](auto *) { w.BtAboutClick(); };
}

// Tab goes through the window as it reads: the side panels of the picture area
// from left to right (each its "X" first, then what lies below; leftPanels are
// those left of Favorites), then the upper button row (upperRowExtras come between
// Copy and About) and the lower one, each from left to right. Creation order would
// put the buttons before the panels and the lower row first. Generate keeps the
// focus the window starts with.
template <class TForm>
void FollowLayoutInTabOrder(TForm &w, std::initializer_list<QWidget *> leftPanels,
                            std::initializer_list<QWidget *> upperRowExtras)
{
    std::vector<QWidget *> order(leftPanels);
    order.insert(order.end(), {w.ClosFav, w.favlist, w.CloseHist, w.itemhistory, w.BtHistory, w.BtFavorites, w.FavBT,
                               w.BtTheme, w.Back, w.Next, w.BtWeb, w.BtCopy});
    order.insert(order.end(), upperRowExtras);
    order.insert(order.end(), {w.BtAbout, w.BtGen, w.BtClear, w.BtSave, w.BtReload, w.BtExit});
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    w.BtGen->setFocus(Qt::OtherFocusReason);
}

template <class TForm, class TButton> using TButtonRows = std::initializer_list<std::span<const TButtonPlace<TForm, TButton>>>;

// Makes the buttons of rows on form, in the rows' order (the stacking order);
// make(parent, caption) is the edition's way to make a button.
template <class TForm, class TButton, class TMake>
void MakeButtons(TForm &form, TMake make, TButtonRows<TForm, TButton> rows)
{
    for (const auto &row : rows)
        for (const TButtonPlace<TForm, TButton> &place : row) {
            TButton *button = make(&form, QString::fromUtf16(place.Text));
            button->setObjectName(QString::fromLatin1(place.Name));
            button->setToolTip(QString::fromUtf8(place.Hint));
            button->SetEnabled(place.Enabled);
            form.*place.Field = button;
        }
}

// Keeps each button at its distance from the lower corner it is anchored to.
template <class TForm, class TButton> void PlaceButtons(TForm &form, TButtonRows<TForm, TButton> rows)
{
    const int bottomShift = form.height() - kDesignClientSize.height();
    const int rightShift = form.width() - kDesignClientSize.width();
    for (const auto &row : rows)
        for (const TButtonPlace<TForm, TButton> &place : row) {
            const int left = place.Design.left() + (place.Anchor == TAnchor::BottomRight ? rightShift : 0);
            (form.*place.Field)->setGeometry(left, place.Design.top() + bottomShift, place.Design.width(),
                                            place.Design.height());
        }
}

// A side panel's "X": made by make(panel, "X"), named, calling form's click,
// docked at the panel's top right.
template <class TForm, class TClick, class TMake>
auto MakeCloseButton(TForm &form, QWidget *panel, const char *name, TClick click, TMake make)
{
    auto *button = make(panel, QStringLiteral("X"));
    button->setObjectName(QString::fromLatin1(name));
    button->OnClick = [&form, click](auto *) { (form.*click)(); };
    DockCloseButton(panel, button);
    return button;
}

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

template <class TButton> void ApplyColorScheme(TButton &button, const TColorScheme &scheme)
{
    auto &face = *button.Colors();
    face.SetEnter(scheme.Face.Enter);
    face.SetLeave(scheme.Face.Leave);
    face.SetDown(scheme.Face.Down);
    face.SetBLine(scheme.Line);
    auto &text = *button.TextColors();
    text.SetEnter(scheme.Text.Enter);
    text.SetLeave(scheme.Text.Leave);
    text.SetDown(scheme.Text.Down);
    button.Preset()->SetColor(scheme.PresetColor);
    button.UnderLine()->SetEnable(scheme.UnderLine);
    button.UnderLine()->SetUnderLineRound(scheme.UnderLineRound);
}

// One button's design: its scheme, its icon (none: the library's "none") and
// whether its preset applies once.
template <class TForm, class TButton, class TIcon> struct TButtonDesign {
    TButton *TForm::*Button;
    const TColorScheme *Scheme;
    TIcon Icon;
    bool ApplyOnce;
};

// Applies each design after shared(button, scheme), the settings every button of
// the edition's window has (before the colours, which they may derive from); an
// icon other than none is set last.
template <class TForm, class TButton, class TIcon, size_t N, class TShared>
void ApplyDesigns(TForm &form, const TButtonDesign<TForm, TButton, TIcon> (&designs)[N], TIcon none, TShared shared)
{
    for (const TButtonDesign<TForm, TButton, TIcon> &design : designs) {
        TButton &button = *(form.*design.Button);
        shared(button, *design.Scheme);
        ApplyColorScheme(button, *design.Scheme);
        button.Preset()->SetApplyOnce(design.ApplyOnce);
        if (design.Icon != none)
            button.SetButtonIcon(design.Icon);
    }
}

} // namespace glim
