// The About window's Close button, in both editions: clicked with the pointer
// over it, the window comes back with Close in its normal colour, not lit up as
// hovered under a pointer that is now elsewhere.
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

#include "app/about/About_u.h"
#include "early/about/About_u.h"

namespace {

plat::TColor At(const QImage &image, int x, int y) { return plat::FromQColor(image.pixelColor(x, y)); }

template <class About>
class AboutCloseHover : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.setGeometry(100, 80, 857, 600);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    QWidget main;
    About about;
};

struct EditionName {
    template <class About>
    static std::string GetName(int)
    {
        return std::is_same_v<About, current::TAboutF> ? "Current" : "Earlier";
    }
};

using Editions = ::testing::Types<current::TAboutF, early::TAboutF>;
TYPED_TEST_SUITE(AboutCloseHover, Editions, EditionName);

TYPED_TEST(AboutCloseHover, ShownAgainCloseIsNotDrawnHovered)
{
    auto &about = this->about;
    auto *close = about.BtExit;
    about.ShowOver(&this->main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QPoint middle = close->rect().center();
    const QPoint pointer = close->mapToGlobal(middle);
    QEnterEvent enter(middle, close->mapTo(&about, middle), pointer); // the pointer onto Close
    QApplication::sendEvent(close, &enter);
    ASSERT_EQ(close->State(), lumo::mbsEnter);
    QTest::mouseClick(close, Qt::LeftButton, {}, middle);
    ASSERT_FALSE(about.isVisible());

    // The main window moved meanwhile: About comes back elsewhere, away from the pointer.
    this->main.move(400, 300);
    about.ShowOver(&this->main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QRect closeOnScreen(close->mapToGlobal(QPoint(0, 0)), close->size());
    ASSERT_FALSE(closeOnScreen.contains(pointer));
    ASSERT_FALSE(closeOnScreen.contains(QCursor::pos()));
    EXPECT_EQ(close->State(), lumo::mbsLeave);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !close->FadeTimerActive(); }, 5000));
    const QImage shown = close->grab().toImage();
    EXPECT_EQ(At(shown, 3, 3), plat::clRed) << "drawn in the hover colour";
    EXPECT_NE(At(shown, 3, 3), close->Colors()->Enter());
}

} // namespace
