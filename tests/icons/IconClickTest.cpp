// Clicks of the icon control, on the current and on the earlier revision (the
// press and release handling is shared in controls/common): a left press and
// release inside clicks, a double click clicks once.
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

#include "controls/icons/Lumo.StandardIcons.h"
#include "early/controls/icons/Lumo.StandardIcons.h"

namespace {

// Runs the same tests on both revisions; a type used here needs a constructor taking a parent and
// the shared OnClick signal.
template <class Icon>
class IconClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 200);
        icon = new Icon(&window);
        icon->setGeometry(20, 20, 60, 60);
        // The signal belongs to the common base class, so one connection serves both revisions.
        QObject::connect(icon, &lumo::TStandardIconCore::OnClick, [this] { ++clicks; });
        window.show();
        // The case that goes through the window system needs a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Owns the icon as its child and deletes it.
    QWidget window;
    Icon *icon = nullptr;
    int clicks = 0;
};

// Gives the two test suites readable names in place of numbers.
struct RevisionName {
    template <class Icon>
    static std::string GetName(int)
    {
        return std::is_same_v<Icon, lumo::CStandardIcon> ? "Current" : "Earlier";
    }
};

using Revisions = ::testing::Types<lumo::CStandardIcon, early::CStandardIcon>;
TYPED_TEST_SUITE(IconClicks, Revisions, RevisionName);

TYPED_TEST(IconClicks, ALeftPressAndReleaseInsideClicksOnce)
{
    auto *icon = this->icon;
    const QPoint at(30, 30);
    const struct {
        const char *name;
        std::function<void()> input;
        int clicks;
    } cases[] = {
        {"click", [&] { QTest::mouseClick(icon, Qt::LeftButton, {}, at); }, 1},
        {"release outside",
         [&] {
             // The icon is 60 wide, so the release at x = 100 falls outside it.
             QTest::mousePress(icon, Qt::LeftButton, {}, at);
             QTest::mouseRelease(icon, Qt::LeftButton, {}, QPoint(100, 30));
         },
         0},
        {"right click", [&] { QTest::mouseClick(icon, Qt::RightButton, {}, at); }, 0},
        {"double click through the window system",
         [&] { QTest::mouseDClick(this->window.windowHandle(), Qt::LeftButton, {}, icon->mapTo(&this->window, at)); },
         1},
        {"double click as the control receives it", // press, release, double-click press, release
         [&] {
             // The first pair already gives the one click expected; the second press and release
             // must add none.
             QTest::mouseClick(icon, Qt::LeftButton, {}, at);
             QTest::mouseDClick(icon, Qt::LeftButton, {}, at);
             QTest::mouseRelease(icon, Qt::LeftButton, {}, at);
         },
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        this->clicks = 0;
        c.input();
        EXPECT_EQ(this->clicks, c.clicks);
        // Shows that no press or double-click state is left over: after a double click the total
        // must go from 1 to 2.
        QTest::mouseClick(icon, Qt::LeftButton, {}, at);
        EXPECT_EQ(this->clicks, c.clicks + 1) << "the next click counts";
    }
}

} // namespace
