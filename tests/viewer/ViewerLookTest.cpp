// The buttons' colour schemes as the rendered window shows them, in the light and
// the dark look, and with the accent colour the user picked.
#include "lib/Lumo.Components.h"
#include "platform/Colors.h"
#include "platform/Registry.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;

namespace {

QColor Rgb(plat::TColor colour)
{
    const plat::TColor rgb = plat::ColorToRGB(colour);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// A point of the face clear of caption, icon, corners and underline.
QPoint FacePoint(const QWidget *button)
{
    return button->height() >= 32 ? QPoint(button->width() / 2, 4) : QPoint(2, button->height() / 2);
}

class LookTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        ASSERT_TRUE(store.isValid());
        plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, store.filePath("user.db"));
        // Far from any earlier read, so the accent is read afresh.
        now = QDateTime(QDate(2033, 6, 1), QTime(12, 0));
        clock.emplace([this](plat::TEnvironment &process) { process.Now = [this] { return now; }; });
    }

    void TearDown() override
    {
        ViewerTest::TearDown();
        plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, QString());
    }

    // The user picks another accent colour; the buttons' next paint reads it once
    // the accent last read is older than its 30 seconds.
    void ChangeAccent(uint32_t stored)
    {
        plat::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Microsoft\\Windows\\DWM"), true));
        registry.WriteInteger(QStringLiteral("AccentColor"), int32_t(stored));
        now = now.addSecs(31);
    }

    QImage Shot() { return form->grab().toImage(); }

    QColor FaceAtRest(const QImage &shot, const QWidget *button) const
    {
        const QPoint at = button->mapTo(form.get(), FacePoint(button));
        return shot.pixelColor(at);
    }

    QTemporaryDir store;
    QDateTime now;
    std::optional<testsvc::TScopedEnvironment> clock; // the accent's age is read on the process clock
};

// The accent and star buttons take their face from the accent colour (lightness
// pulled into 110..155, then 15 lighter; the underline 40 darker than the face) and
// follow a change of it; Exit and the "X" buttons keep their own colours.
TEST_F(LookTest, ButtonsShowTheirSchemeColoursInBothLooks)
{
    TForm1 &w = Open();
    w.show();
    w.BtHistoryClick(); // the "X" buttons sit in the side panels
    w.BtFavoritesClick();
    w.BtSettingsClick();
    // The focused button lights up; the list takes the focus so every button rests.
    w.itemhistory->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FaceAtRest(Shot(), w.BtGen) == FaceAtRest(Shot(), w.BtClear); }, 3000));
    const QColor red = Rgb(0x0000FF);
    const QColor darkRed = Rgb(0x0000C4);
    const QColor grey = Rgb(plat::clBtnFace);
    const struct {
        const char *name;
        uint32_t stored;
        plat::TColor face, line;
    } accents[] = {
        // $400000 (lightness 21) is lightened to $995959.
        {"dark accent", 0xFF400000u, 0xA86868, 0x804040},
        // $F0F0F0 (lightness 240) is darkened to $9B9B9B.
        {"pale accent", 0xFFF0F0F0u, 0xAAAAAA, 0x828282},
    };
    for (const auto &accent : accents) {
        SCOPED_TRACE(accent.name);
        ChangeAccent(accent.stored);
        const QColor accentFace = Rgb(accent.face), accentLine = Rgb(accent.line);
        for (const bool darkLook : {false, true}) {
            SCOPED_TRACE(darkLook ? "dark" : "light");
            w.ChangeAppTheme(darkLook);
            const QImage shot = Shot();
            const struct {
                lumo::TButtonBase *button;
                QColor face, underline;
            } cases[] = {
                {w.BtGen, accentFace, accentLine},      {w.BtClear, accentFace, accentLine},
                {w.BtSave, accentFace, accentLine},     {w.BtExit, red, darkRed},
                {w.BtHistory, accentFace, accentLine},  {w.BtFavorites, accentFace, accentLine},
                {w.FavBT, accentFace, accentLine},      {w.BtTheme, accentFace, accentLine},
                {w.Next, accentFace, accentLine},       {w.BtSettings, accentFace, accentLine},
                {w.BtAbout, accentFace, accentLine},    {w.CloseHist, grey, grey},
                {w.ClosFav, grey, grey},                {w.CloseSet, grey, grey},
                {w.CButton1, accentFace, accentLine},
            };
            for (const auto &c : cases) {
                SCOPED_TRACE(c.button->objectName().toStdString());
                EXPECT_EQ(FaceAtRest(shot, c.button), c.face);
                // The square underline along the bottom edge; the "X" buttons have none.
                const QPoint bottom = c.button->mapTo(&w, QPoint(c.button->width() / 2, c.button->height() - 1));
                EXPECT_EQ(shot.pixelColor(bottom), c.underline);
            }
            // The "X" keeps its black caption at rest in both looks.
            EXPECT_TRUE(Shows(shot, QRect(w.CloseHist->mapTo(&w, QPoint(0, 0)), w.CloseHist->size()), Qt::black));
            // Exit's caption is white.
            EXPECT_TRUE(Shows(shot, QRect(w.BtExit->mapTo(&w, QPoint(0, 0)), w.BtExit->size()), Qt::white));
        }
    }
    w.ChangeAppTheme(false);
}

TEST_F(LookTest, SchemesSetTheButtonsUnderlineAndAccentMode)
{
    TForm1 &w = Open();
    const struct {
        lumo::CButton *button;
        lumo::CAccentColor accent;
        bool underline, round;
        plat::TColor textDown;
        bool applyOnce;
    } cases[] = {
        {Current(w.BtGen), lumo::acAccentAdjust, true, false, 0xFFFFFF, false},
        {Current(w.BtClear), lumo::acAccentAdjust, true, false, 0xFFFFFF, true},
        {Current(w.BtExit), lumo::acNone, true, false, 0xFAFAFA, true},
        {Current(w.FavBT), lumo::acAccentAdjust, true, false, 0x4080FF, true},
        {Current(w.CloseSet), lumo::acNone, false, true, 0xFFFFFF, false},
        {Current(w.Back), lumo::acAccentAdjust, true, false, 0xFFFFFF, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(c.button->UseAccentColor(), c.accent);
        EXPECT_EQ(c.button->UnderLine()->Enable(), c.underline);
        EXPECT_EQ(c.button->UnderLine()->UnderLineRound(), c.round);
        EXPECT_EQ(c.button->TextColors()->Down(), c.textDown);
        EXPECT_EQ(c.button->Preset()->ApplyOnce(), c.applyOnce);
        EXPECT_FALSE(c.button->RoundTransparent());
        EXPECT_TRUE(c.button->Pen()->FormSyncedColor());
        EXPECT_EQ(c.button->Animations()->PAShrinkAmount(), 3);
    }
    EXPECT_EQ(Current(w.BtGen)->ButtonIcon(), lumo::cicRetry);
    EXPECT_EQ(Current(w.BtExit)->ButtonIcon(), lumo::cicNo);
    EXPECT_EQ(Current(w.CButton1)->ButtonIcon(), lumo::cicArrow);
    EXPECT_FALSE(Current(w.BtSave)->BPicture().Empty());
    EXPECT_EQ(Current(w.BtSave)->BPicture().Width(), 500);
}

// The Save button draws its picture: white diskette pixels on the accent face.
TEST_F(LookTest, SaveButtonShowsItsPicture)
{
    TForm1 &w = Open();
    w.show();
    const auto whitePixels = [&] {
        const QImage face = w.BtSave->grab().toImage();
        int white = 0;
        for (int y = 8; y < 32; ++y)
            for (int x = 4; x < 40; ++x)
                white += face.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        return white;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return whitePixels() > 20; }, 2000))
        << "the symbol is drawn left of the caption (" << whitePixels() << " white pixels)";
}

} // namespace
