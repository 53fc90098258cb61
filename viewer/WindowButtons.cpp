/*
 * Builds, lays out, wires and colours the main window's buttons from tables that name each button
 * by a pointer to its field in TViewerWindow. MakeButtons fills the fields its rows name, so it
 * must run before the functions that read them, such as PlaceButtons and ApplyDesigns. Placement
 * depends on the window's current size, while designs and click handlers do not. Clicks reach
 * handlers that return a task through Act and plain ones through ActNow; Exit calls its handler
 * directly.
 */
#include "viewer/WindowButtons.h"

#include <vector>

#include "platform/Fonts.h"

namespace glim {

void SetCaptionFace(lumo::TButtonBase &button, const QString &name, int height, bool bold)
{
    plat::TFont font = button.Font();
    font.Name = name;
    font.Height = height;
    font.Bold = bold;
    button.SetFont(font);
}

void SetUpSharedButtons(TViewerWindow &w)
{
    // Both buttons must exist by now; the comparison makes only BtTheme bold.
    for (auto *star : {w.FavBT, w.BtTheme})
        SetCaptionFace(*star, QStringLiteral("Segoe UI Semibold"), -21, star == w.BtTheme);
    // The stored closure holds the window by reference and the member pointer by value, so it
    // stays valid after this function returns but needs the window to outlive the last click.
    const auto act = [&w](lumo::TButtonBase *button, plat::TTask (TViewerWindow::*handler)()) {
        button->OnClick = [&w, handler](lumo::TButtonBase *) { w.Act([&w, handler] { return (w.*handler)(); }); };
    };
    const auto actNow = [&w](lumo::TButtonBase *button, void (TViewerWindow::*handler)()) {
        button->OnClick = [&w, handler](lumo::TButtonBase *) { w.ActNow([&w, handler] { (w.*handler)(); }); };
    };
    act(w.BtGen, &TViewerWindow::GenerateNew);
    actNow(w.BtClear, &TViewerWindow::BtClearClick);
    act(w.BtSave, &TViewerWindow::BtSaveClick);
    act(w.BtReload, &TViewerWindow::BtReloadClick);
    actNow(w.BtHistory, &TViewerWindow::BtHistoryClick);
    actNow(w.BtFavorites, &TViewerWindow::BtFavoritesClick);
    actNow(w.FavBT, &TViewerWindow::FavBTClick);
    actNow(w.BtTheme, &TViewerWindow::BtThemeClick);
    act(w.Back, &TViewerWindow::BackClick);
    act(w.Next, &TViewerWindow::NextClick);
    act(w.BtWeb, &TViewerWindow::BtWebClick);
    actNow(w.BtCopy, &TViewerWindow::BtCopyClick);
    actNow(w.BtAbout, &TViewerWindow::BtAboutClick);
    // Exit is the one input a busy window takes: its close cancels the action.
    w.BtExit->OnClick = [&w](lumo::TButtonBase *) { w.BtExitClick(); };
    w.BusyState().AdmitWhileBusy(w.BtExit);
}

void FollowLayoutInTabOrder(TViewerWindow &w, std::initializer_list<QWidget *> leftPanels,
                            std::initializer_list<QWidget *> upperRowExtras)
{
    std::vector<QWidget *> order(leftPanels);
    order.insert(order.end(), {w.ClosFav, w.favlist, w.CloseHist, w.itemhistory, w.BtHistory, w.BtFavorites, w.FavBT,
                               w.BtTheme, w.Back, w.Next, w.BtWeb, w.BtCopy});
    order.insert(order.end(), upperRowExtras);
    order.insert(order.end(), {w.BtAbout, w.BtGen, w.BtClear, w.BtSave, w.BtReload, w.BtExit});
    // Qt puts the second widget right after the first, so the pairs must be linked front to back.
    // With both parameter lists empty, the 18 fixed widgets take 17 calls.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    w.BtGen->setFocus(Qt::OtherFocusReason);
}

void MakeButtons(TViewerWindow &form, TButtonRows rows)
{
    for (const auto &row : rows)
        for (const TButtonPlace &place : row) {
            lumo::TButtonBase *button = form.MakeButton(&form, QString::fromUtf16(place.Text));
            button->setObjectName(QString::fromLatin1(place.Name));
            button->setToolTip(QString::fromUtf8(place.Hint));
            button->SetEnabled(place.Enabled);
            // Later passes find the button through this same field.
            form.*place.Field = button;
        }
}

void PlaceButtons(TViewerWindow &form, TButtonRows rows)
{
    // The shifts are negative when the window is smaller than the design size. At 1000 by 600 they
    // are 162 down and 138 right, so Exit moves from (741, 390) to (879, 552) and stays 20 pixels
    // from the right edge. Starting from the design place each time keeps repeated resizing from
    // adding up errors.
    const int bottomShift = form.height() - kDesignClientSize.height();
    const int rightShift = form.width() - kDesignClientSize.width();
    for (const auto &row : rows)
        for (const TButtonPlace &place : row) {
            const int left = place.Design.left() + (place.Anchor == TAnchor::BottomRight ? rightShift : 0);
            (form.*place.Field)
                ->setGeometry(left, place.Design.top() + bottomShift, place.Design.width(), place.Design.height());
        }
}

lumo::TButtonBase *MakeCloseButton(TViewerWindow &form, QWidget *panel, const char *name, std::function<void()> click)
{
    lumo::TButtonBase *button = form.MakeButton(panel, QStringLiteral("X"));
    button->setObjectName(QString::fromLatin1(name));
    // The handler owns click from here on and reuses it for each press.
    button->OnClick = [&form, click = std::move(click)](lumo::TButtonBase *) { form.ActNow(click); };
    DockCloseButton(panel, button);
    return button;
}

void ApplyColorScheme(lumo::TButtonBase &button, const TColorScheme &scheme)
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
    button.PresetSettings().SetColor(scheme.PresetColor);
    button.UnderLine()->SetEnable(scheme.UnderLine);
    button.UnderLine()->SetUnderLineRound(scheme.UnderLineRound);
}

void ApplyDesigns(TViewerWindow &form, std::span<const TButtonDesign> designs, const TSharedDesign &shared)
{
    for (const TButtonDesign &design : designs) {
        lumo::TButtonBase &button = *(form.*design.Button);
        // Runs first so that the scheme's colours and ApplyOnce replace whatever it set for the
        // same properties. Each entry needs a button already made and a non-null scheme.
        shared(button, *design.Scheme);
        ApplyColorScheme(button, *design.Scheme);
        button.PresetSettings().SetApplyOnce(design.ApplyOnce);
        if (design.Icon != kNoIcon)
            button.SetIconIndex(design.Icon);
    }
}

} // namespace glim
