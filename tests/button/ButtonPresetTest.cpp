// Presets, preset colours, accent colours and the program-wide preset.
#include "ButtonFixture.h"
#include "platform/StyleManager.h"

using namespace buttontest;
using namespace lumo;

namespace {

// Checks what a preset writes into a button by applying one and reading settings, colours and in
// one case pixels back. Apply builds a preset object, sets its kind and colour and hands it to the
// button, which keeps that object and applies it again on later paints until the kind falls back
// to cbprCustom. State outside the button matters as well: GlobalSync, gspreset, gspresetcolor and
// the current style change what a paint produces, so they are set before the paint under test. In
// the default accent mode the accent colour takes the place of the preset's, so tests that expect
// the preset colour select acNone first.
class ButtonPreset : public ButtonFixture {
protected:
    // The default colour only matters to tests that read colours derived from it; the settings
    // tests pass just a kind. Since the button holds on to the object made here, button->Preset()
    // later gives access to this same kind and colour.
    void Apply(CButtonPreset kind, plat::TColor color = 0xFF0000)
    {
        auto preset = std::make_shared<CButtonPresets>(button);
        preset->SetKind(kind);
        preset->SetColor(color);
        button->ApplyPreset(preset);
    }
};

// One row of expected results. Several fields serve twice: their opposite is written to the button
// before the preset is applied, so a kind that forgot to write the setting would fail instead of
// passing on a lucky default.
struct KindCase {
    CButtonPreset kind;
    bool subText, parentColor;
    CButtonAnimateEngine engine;
    // The two exclude each other in the table: the three kinds with a form-synced pen have no
    // alternative pen colours, and the kinds with alternative colours do not sync the pen.
    bool formSynced, altColors;
    int roundAmount;
    const char *fontName; // nullptr: the kind keeps the font
    // Size and bold are read only when fontName is set; the 0 and false in the two rows with
    // nullptr are never compared.
    int fontSize;
    bool bold;
    int penWidth;
    bool flat, underline, press, roundTransparent, fade;
    // The Metro rows expect 7, the same speed the test puts in beforehand; the other rows expect
    // the preset to have replaced it with 10.
    int faSpeed;
};

} // namespace

// Runs one row per kind on a fresh button. Settings the kind should write start at a different
// value where possible, and settings it must leave alone start at a recognisable one.
TEST_F(ButtonPreset, EachKindWritesItsSettings)
{
    const KindCase cases[] = {
        {cbprFluent, false, true, cbneAtDraw, true, false, 10, "Segoe UI Semibold", 12, false, 0, false, true, false, true, true, 10},
        {cbprFluentFlat, false, true, cbneAtDraw, true, false, 10, "Segoe UI Semibold", 12, false, 0, true, true, false, true, true, 10},
        {cbprFluentRound, false, true, cbneAtDraw, true, false, 25, "Segoe UI Semibold", 12, false, 0, false, true, false, true, true, 10},
        {cbprMetro, false, false, cbneAtDraw, false, false, 0, "Segoe UI Semibold", 12, false, 2, false, false, false, false, false, 7},
        {cbprMetroLink, true, false, cbneAtDraw, false, false, 0, "Segoe UI Semibold", 12, true, 2, false, false, false, false, false, 7},
        {cbprMetroSimple, false, false, cbneAtDraw, false, false, 0, "Segoe UI Semibold", 12, false, 0, false, false, false, false, false, 7},
        {cbprMetroFade, false, false, cbneAtDraw, false, false, 0, "Segoe UI Semibold", 12, false, 2, false, false, false, false, true, 7},
        {cbprFluentGray, false, false, cbneComponent, false, true, 0, "Segoe UI", 10, false, 3, false, false, true, false, true, 10},
        {cbprClassic, false, false, cbneAtDraw, false, false, 0, "Tahoma", 8, false, 1, false, false, false, false, true, 10},
        {cbprNewClassic, false, false, cbneAtDraw, false, false, 0, "Tahoma", 8, false, 1, false, false, false, false, true, 10},
        {cbprWin32, false, false, cbneAtDraw, false, true, 0, "Tahoma", 8, false, 1, false, false, false, false, true, 10},
        {cbprAeroLink, true, false, cbneAtDraw, false, true, 0, nullptr, 0, false, 1, false, false, false, false, true, 10},
        {cbprLink, true, false, cbneAtDraw, false, true, 0, nullptr, 0, false, 3, false, false, false, false, true, 10},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(int(c.kind));
        // A row must not inherit what the previous kind wrote, so the fixture is rebuilt here. The
        // framework's own SetUp before the test and TearDown after it still pair up with these two
        // calls. After SetUp the old button must not be used any more.
        TearDown();
        SetUp();
        // Courier at size 20 appears in no row, so finding it afterwards proves the kind kept the
        // font, and finding anything else proves it wrote one.
        plat::TFont font;
        font.Name = QStringLiteral("Courier");
        font.SetSize(20);
        button->SetFont(font);
        button->SetText(QStringLiteral("keep"));
        button->SetModalResult(plat::mrYes);
        button->SetDefault(true);
        // Both flags start at the reverse of what the checks below expect for all kinds, caption
        // shown and flat-complete off.
        button->SetShowCaption(false);
        button->SetFlatComplete(true);
        button->SetSubTextEnabled(!c.subText);
        button->Animations()->SetFASpeed(7);
        button->Animations()->SetFadeAnimation(!c.fade);
        button->Animations()->SetPressAnimation(!c.press);
        button->UnderLine()->SetUnderLineRound(false);
        // Neither 9 nor the square form set above is what a Fluent kind writes, so the later
        // checks can tell a written thickness (6) from an untouched one (9).
        button->UnderLine()->SetUnderLineThicknes(9);
        button->UnderLine()->SetEnable(!c.underline);

        Apply(c.kind);

        EXPECT_EQ(button->SubTextEnabled(), c.subText);
        EXPECT_EQ(button->ParentColor(), c.parentColor);
        EXPECT_EQ(button->Animations()->PAAnimateEngine(), c.engine);
        EXPECT_EQ(button->Pen()->FormSyncedColor(), c.formSynced);
        EXPECT_EQ(button->Pen()->EnableAlternativeColors(), c.altColors);
        EXPECT_EQ(button->RoundAmount(), c.roundAmount);
        // A nullptr name marks a kind without a font of its own, such as cbprLink; the font set
        // before the preset must then survive.
        if (c.fontName != nullptr) {
            EXPECT_EQ(button->Font().Name, QString::fromLatin1(c.fontName));
            EXPECT_EQ(button->Font().Size(), c.fontSize);
            EXPECT_EQ(button->Font().Bold, c.bold);
        } else {
            EXPECT_EQ(button->Font().Name, QStringLiteral("Courier"));
            EXPECT_EQ(button->Font().Size(), 20);
        }
        EXPECT_EQ(button->Pen()->Width(), c.penWidth);
        EXPECT_EQ(button->FlatButton(), c.flat);
        EXPECT_EQ(button->UnderLine()->Enable(), c.underline);
        // Only the Fluent kinds set the round form and thickness.
        EXPECT_EQ(button->UnderLine()->UnderLineRound(), c.underline);
        EXPECT_EQ(button->UnderLine()->UnderLineThicknes(), c.underline ? 6 : 9);
        EXPECT_EQ(button->Animations()->PressAnimation(), c.press);
        EXPECT_EQ(button->RoundTransparent(), c.roundTransparent);
        EXPECT_EQ(button->Animations()->FadeAnimation(), c.fade);
        EXPECT_EQ(button->Animations()->FASpeed(), c.faSpeed);
        // Every kind: caption shown, flat-complete off; never the caption text or results.
        EXPECT_TRUE(button->ShowCaption());
        EXPECT_FALSE(button->FlatComplete());
        EXPECT_EQ(button->Text(), QStringLiteral("keep"));
        EXPECT_EQ(button->ModalResult(), plat::mrYes);
        EXPECT_TRUE(button->Default());
        EXPECT_TRUE(button->Enabled());
    }
}

// Covers what only this kind's row in the settings table turns on, the press animation with the
// component engine, along with its grey palette. The test keeps the default accent mode, so these
// colours also show that the kind's own values win over the accent colour.
TEST_F(ButtonPreset, FluentGrayPressSettingsAndColours)
{
    Apply(cbprFluentGray);
    EXPECT_EQ(button->Animations()->PAShrinkAmount(), 2);
    EXPECT_EQ(button->Animations()->PADelay(), 2);
    EXPECT_EQ(button->Colors()->Enter(), 0x4E4E4E);
    EXPECT_EQ(button->Colors()->Leave(), 0x4E4E4E);
    EXPECT_EQ(button->Colors()->Down(), 0x878787);
    EXPECT_EQ(button->TextColors()->Down(), 0xFFFFFF);
    EXPECT_EQ(button->Pen()->Color(), 0x4E4E4E);
    EXPECT_EQ(button->Pen()->AltHoverColor(), 0x878787);
    EXPECT_EQ(button->Pen()->AltPressColor(), 0x878787);
}

// These kinds bring fixed colours that hold even in the default accent mode. The 0 for hover and
// press in the two classic rows goes with their alternative pen colours being off in the settings
// table.
TEST_F(ButtonPreset, KindColourTables)
{
    const struct {
        CButtonPreset kind;
        plat::TColor enter, leave, down, textEnter, textLeave, textDown, pen, hover, press;
    } cases[] = {
        {cbprClassic, 0xFFFFFF, plat::clBtnFace, plat::clBtnShadow, plat::clWindowText, plat::clWindowText, plat::clWindowText, 0x808080, 0, 0},
        {cbprNewClassic, 0xFFFFFF, plat::clBtnFace, plat::clBtnShadow, plat::clWindowText, plat::clWindowText, plat::clWindowText, 0xFF0000, 0, 0},
        {cbprWin32, 0xFBF1E5, 0xE1E1E1, 0xF7E4CC, plat::clWindowText, plat::clWindowText, plat::clWindowText, 0xADADAD, 0xD77800, 0x995400},
        {cbprAeroLink, 0xF0F0F0, 0xF0F0F0, 0xD8D8D8, 0xE54A07, 0xDA8B27, 0x732006, 0xE1E1E1, 0xD8D8D8, 0xC0C0C0},
        {cbprLink, 0xFBF1E5, 0xE1E1E1, 0xF7E4CC, 0xDA8B27, 0xDA8B27, 0xDA8B27, 0xE1E1E1, 0xEAD2B4, 0xF7E4CC},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Starts again from default colours, so a colour that one kind fails to write cannot be
        // supplied by the row before it.
        TearDown();
        SetUp();
        Apply(c.kind);
        EXPECT_EQ(button->Colors()->Enter(), c.enter);
        EXPECT_EQ(button->Colors()->Leave(), c.leave);
        EXPECT_EQ(button->Colors()->Down(), c.down);
        EXPECT_EQ(button->TextColors()->Enter(), c.textEnter);
        EXPECT_EQ(button->TextColors()->Leave(), c.textLeave);
        EXPECT_EQ(button->TextColors()->Down(), c.textDown);
        EXPECT_EQ(button->Pen()->Color(), c.pen);
        EXPECT_EQ(button->Pen()->AltHoverColor(), c.hover);
        EXPECT_EQ(button->Pen()->AltPressColor(), c.press);
    }
}

TEST_F(ButtonPreset, LinkKindsSetTheArrowIcon)
{
    Apply(cbprAeroLink);
    EXPECT_EQ(button->ButtonIcon(), cicArrow);
    EXPECT_EQ(button->SubTextFont().Size(), 8);
    // Without a new button the arrow left by cbprAeroLink would satisfy the icon check for
    // cbprLink as well.
    TearDown();
    SetUp();
    Apply(cbprLink);
    EXPECT_EQ(button->ButtonIcon(), cicArrow);
    EXPECT_EQ(button->SubTextFont().Size(), 10);
}

// White is a special case: the hover face gets darker, since white cannot get lighter. Each
// channel drops by 25, 0xFF to 0xE6. Text and pen turn black to stay visible, and the pressed
// state swaps face and text.
TEST_F(ButtonPreset, MetroWithWhitePresetColour)
{
    button->SetUseAccentColor(acNone);
    button->Animations()->SetFadeAnimation(false);
    Apply(cbprMetro, 0xFFFFFF);
    EXPECT_EQ(button->Colors()->Leave(), 0xFFFFFF);
    EXPECT_EQ(button->Colors()->Enter(), 0xE6E6E6);
    EXPECT_EQ(button->Colors()->Down(), 0x000000);
    EXPECT_EQ(button->Colors()->BLine(), 0xFFFFFF);
    EXPECT_EQ(button->TextColors()->Leave(), 0x000000);
    EXPECT_EQ(button->TextColors()->Enter(), 0x000000);
    EXPECT_EQ(button->TextColors()->Down(), 0xFFFFFF);
    EXPECT_EQ(button->Pen()->Color(), 0x000000);
    EXPECT_EQ(button->Pen()->Width(), 2);

    // Painted: a black 2-pixel frame around a white face, black face when pressed.
    QImage image = button->PaintToImage();
    // The left frame covers columns 0 and 1, so x = 1 is its last pixel and x = 2 the first of the
    // face. Metro has a round amount of 0, so no corner curve reaches the point at y = 4.
    EXPECT_EQ(At(image, 1, 20), 0x000000);
    EXPECT_EQ(At(image, 2, 4), 0xFFFFFF);
    button->SetState(mbsDown);
    image = button->PaintToImage();
    EXPECT_EQ(At(image, 55, 4), 0x000000);
}

// The pressed face has to differ from the pen: a white pen gives a white face with black text,
// another pen a black face with white text. The same preset object is applied twice, changed in
// between.
TEST_F(ButtonPreset, MetroDownColoursDependOnAWhitePen)
{
    button->SetUseAccentColor(acNone);
    auto preset = std::make_shared<CButtonPresets>(button);
    preset->SetKind(cbprMetro);
    preset->SetColor(0x0000FF);
    preset->SetPenColorAuto(true); // pen becomes white for a non-white preset colour
    button->ApplyPreset(preset);
    EXPECT_EQ(button->Colors()->Down(), 0xFFFFFF);
    EXPECT_EQ(button->TextColors()->Down(), 0x000000);
    // Automatic pen colour goes off before the pen is set by hand; left on, applying the preset
    // would turn the pen white again for this colour and the second half would repeat the first.
    preset->SetPenColorAuto(false);
    button->Pen()->SetColor(0x123456);
    button->ApplyPreset(preset);
    EXPECT_EQ(button->Colors()->Down(), 0x000000);
    EXPECT_EQ(button->TextColors()->Down(), 0xFFFFFF);
}

// Derives the state colours from one preset colour, moving each channel by 40 and stopping at the
// ends of the range. From 0x0000FF, hover raises the zero channels to 0x28 and leaves 0xFF as it
// is, giving 0x2828FF; pressed lowers 0xFF to 0xD7 and leaves the zeros, giving 0x0000D7.
TEST_F(ButtonPreset, PresetColourGivesStateColours)
{
    button->SetUseAccentColor(acNone);
    // Must come before Apply: the pressed text colour is worked out from the leave colour found at
    // that moment, before the preset replaces it with white.
    button->TextColors()->SetLeave(0x102030);
    Apply(cbprFluent, 0x0000FF);
    EXPECT_EQ(button->Colors()->Leave(), 0x0000FF);
    EXPECT_EQ(button->Colors()->Enter(), 0x2828FF);
    EXPECT_EQ(button->Colors()->Down(), 0x0000D7);
    EXPECT_EQ(button->Colors()->BLine(), 0x0000D7);
    EXPECT_EQ(button->TextColors()->Enter(), 0xFFFFFF);
    EXPECT_EQ(button->TextColors()->Leave(), 0xFFFFFF);
    EXPECT_EQ(button->TextColors()->Down(), ColorShift(0x102030, -5)); // the old leave colour, darkened
    EXPECT_EQ(button->Pen()->Color(), 0xFFFFFF);
}

// Counterpart of the test above without acNone: the face no longer takes the preset colour, while
// the text still turns white.
TEST_F(ButtonPreset, AccentModeIgnoresThePresetColour)
{
    Apply(cbprFluent, 0x0000FF);
    EXPECT_NE(button->Colors()->Leave(), 0x0000FF);
    EXPECT_EQ(button->TextColors()->Leave(), 0xFFFFFF);
}

// The kind is never set here and stays cbprCustom. The button takes over the object itself, yet
// not even the caption is switched on, which the other kinds do.
TEST_F(ButtonPreset, CustomKindChangesNothing)
{
    button->SetRoundAmount(33);
    button->SetShowCaption(false);
    auto preset = std::make_shared<CButtonPresets>(button);
    button->ApplyPreset(preset);
    EXPECT_EQ(button->Preset(), preset);
    EXPECT_EQ(button->RoundAmount(), 33);
    EXPECT_FALSE(button->ShowCaption());
}

TEST_F(ButtonPreset, GlobalPresetExceptTakesOnlyTheGlobalColour)
{
    button->SetUseAccentColor(acNone);
    // The exception has to be in place before the preset arrives. Metro would otherwise set the
    // round amount to 0 and the 33 would be lost.
    button->Pen()->SetGlobalPresetExcept(true);
    button->SetRoundAmount(33);
    Apply(cbprMetro, 0x0000FF);
    EXPECT_EQ(button->RoundAmount(), 33);
    EXPECT_NE(button->Colors()->Leave(), 0x0000FF);

    // cbprGlobalApplyColor gets past the exception, but with the program-wide colour: the 0x0000FF
    // handed to Apply is overwritten in the preset object too.
    gspresetcolor = 0x00FF00;
    Apply(cbprGlobalApplyColor, 0x0000FF);
    EXPECT_EQ(button->Preset()->Color(), 0x00FF00);
    EXPECT_EQ(button->Colors()->Leave(), 0x00FF00);
    EXPECT_EQ(button->RoundAmount(), 33); // no settings beyond the colours and the common ones
    EXPECT_TRUE(button->ShowCaption());
}

// A kind other than cbprCustom stays in force, so a setting changed by hand is undone at the next
// paint. With apply-once, one paint applies the kind and then drops it to cbprCustom, after which
// the 12 survives.
TEST_F(ButtonPreset, PresetKeepsOverridingUntilApplyOnce)
{
    Apply(cbprMetro);
    button->SetRoundAmount(12);
    EXPECT_EQ(button->RoundAmount(), 0); // the writer's own paint applies the preset again

    button->Preset()->SetApplyOnce(true);
    button->PaintToImage();
    EXPECT_EQ(button->Preset()->Kind(), cbprCustom);
    button->SetRoundAmount(12);
    button->PaintToImage();
    EXPECT_EQ(button->RoundAmount(), 12);
}

// Apply-once and global sync work against each other: after a paint the kind is back at
// cbprCustom, but the next paint first takes gspreset again, so the round amount of 12 returns to
// Metro's 0.
TEST_F(ButtonPreset, GlobalSyncRestylesEveryPaintUnlessIgnored)
{
    GlobalSync = true;
    gspreset = cbprMetroSimple;
    gspresetcolor = 0x0000FF;
    button->Preset()->SetApplyOnce(true);
    button->PaintToImage();
    EXPECT_EQ(button->Preset()->Kind(), cbprCustom); // applied once ...
    button->SetRoundAmount(12);
    button->PaintToImage();
    EXPECT_EQ(button->RoundAmount(), 0); // ... but the sync puts the kind back
    EXPECT_EQ(button->Preset()->Color(), 0x0000FF);

    // A second button on the same form shows that ignoring the sync is a choice of the single
    // button: it keeps its default round amount of 10 while GlobalSync is still on.
    auto other = new CButton(&form);
    other->Preset()->SetIgnoreGlobalSync(true);
    other->PaintToImage();
    EXPECT_EQ(other->Preset()->Kind(), cbprCustom);
    EXPECT_EQ(other->RoundAmount(), 10);
    GlobalSync = false;
    EXPECT_FALSE(button->CheckForGlobalSync());
}

TEST_F(ButtonPreset, FluentFollowsTheFormOrTheStyle)
{
    Apply(cbprFluent);
    button->PaintToImage();
    EXPECT_EQ(button->Pen()->Color(), kFormColor);
    // Stops the test if the dark style cannot be set, as the next check would then compare against
    // the wrong style. The expected colour below is looked up while the dark style is active.
    ASSERT_TRUE(plat::TStyleManager::TrySetStyle(plat::TStyleManager::kWindows10Dark));
    button->PaintToImage();
    EXPECT_EQ(button->Pen()->Color(), plat::TStyleManager::StyleColor(plat::clBtnFace));
    // The style belongs to the whole program, so it is put back for later tests. The check above
    // is an EXPECT, which lets the test reach this line even when it fails.
    plat::TStyleManager::TrySetStyle(plat::TStyleManager::kWindows);
}

// Here the sync is reached through Invalidate, without a direct PaintToImage. The ignore flag is
// tried first, because once the kind has become cbprClassic the untouched cbprCustom could no
// longer be seen.
TEST_F(ButtonPreset, InvalidateSyncsUnlessIgnored)
{
    GlobalSync = true;
    gspreset = cbprClassic;
    button->Preset()->SetIgnoreGlobalSync(true);
    button->Invalidate();
    EXPECT_EQ(button->Preset()->Kind(), cbprCustom);
    button->Preset()->SetIgnoreGlobalSync(false);
    button->Invalidate();
    EXPECT_EQ(button->Preset()->Kind(), cbprClassic);
    EXPECT_EQ(button->Font().Name, QStringLiteral("Tahoma")); // its paint applied the kind
}

TEST_F(ButtonPreset, AccentColourOverwritesColoursBeforeTheKindsOwn)
{
    Apply(cbprWin32); // with the default accent mode the kind's own colours still win
    button->PaintToImage();
    EXPECT_EQ(button->Colors()->Leave(), 0xE1E1E1);
    // cbprWin32 has no bottom-line colour among its own, so this one still shows the accent colour
    // written earlier in the same pass: shifted up by 15 for the face, then down by 40 for the
    // line.
    EXPECT_EQ(button->Colors()->BLine(), ColorShift(ColorShift(GetAccentColor(acAccentAdjust), 15), -40));
}
