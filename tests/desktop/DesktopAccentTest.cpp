// Accent buttons follow the desktop's accent where the registry store holds none:
// a fake settings portal on a private bus of the test's own answers ReadOne (or only
// Read, as older portals do) and sends the change signal.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <optional>

#include "lib/Lumo.ColorUtils.h"
#include "lib/Lumo.Components.h"
#include "platform/DesktopAccent.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"
#include "tests/button/ButtonFixture.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestTiming.h"

// Lets each test choose what a portal answers, then checks the colours the accent code derives
// from it. The fixture opens two named connections to one private bus: the fake portal answers on
// one and the watch asks on the other, so replies and signals really cross D-Bus. A test sets the
// answer and value, publishes the portal, starts the watch and waits until nothing is pending,
// then compares the reported accent, the accent used for painting and a painted pixel. Store
// location, clock and watch reach beyond the fixture object, so set-up and tear-down must stay
// paired.
struct PortalRgb {
    double r = 0, g = 0, b = 0;
};
Q_DECLARE_METATYPE(PortalRgb)

QDBusArgument &operator<<(QDBusArgument &argument, const PortalRgb &rgb)
{
    // The structure makes the three doubles one D-Bus value of signature (ddd); without it they
    // would be marshalled as three separate values.
    argument.beginStructure();
    argument << rgb.r << rgb.g << rgb.b;
    argument.endStructure();
    return argument;
}

// The type registration in SetUp needs this operator as well as the writing one, and it must read
// the channels in the order they are written.
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalRgb &rgb)
{
    argument.beginStructure();
    argument >> rgb.r >> rgb.g >> rgb.b;
    argument.endStructure();
    return argument;
}

namespace {

using buttontest::At;
using plat::TColor;

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
constexpr TColor kDefaultAccent = 0xD77800;
// Only bounds a wait, which ends as soon as its condition holds. It must stay above the question's
// own time-out, or the test with the silent portal would give up first.
constexpr int kWaitMs = 5000;

// What the fake portal does when asked for the accent.
enum class Answer { ReadOne, ReadOnly, NotFound, Silent };

// As a virtual object it receives the calls for its path in handleMessage. Both fields are read at
// each call, so a test can change them between two watches without registering again.
class FakePortal : public QDBusVirtualObject {
public:
    Answer answer = Answer::ReadOne;
    QVariant value; // what the portal holds for accent-color

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != kInterface)
            return false;
        // value(i) gives an invalid variant for a missing argument, so a call with too few
        // arguments becomes an unknown key and gets the NotFound error.
        const QStringList key = {message.arguments().value(0).toString(), message.arguments().value(1).toString()};
        const bool ours = key == QStringList{"org.freedesktop.appearance", "accent-color"};
        // Returning true claims the message, so Qt sends no error in its place and the caller runs
        // into its time-out.
        if (answer == Answer::Silent)
            return true; // never replies
        // Tested before the key, so an older portal refuses ReadOne whatever is asked; a following
        // Read passes on to the branches below.
        if (message.member() == "ReadOne" && answer == Answer::ReadOnly)
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, "no ReadOne"));
        else if (!ours || answer == Answer::NotFound)
            connection.send(message.createErrorReply("org.freedesktop.portal.Error.NotFound", "not set"));
        else if (message.member() == "ReadOne")
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        else // Read wraps the value in one more variant
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(value))))));
        return true;
    }
};

QVariant Rgb(double r, double g, double b) { return QVariant::fromValue(PortalRgb{r, g, b}); }

class DesktopAccent : public buttontest::ButtonFixture {
protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        qDBusRegisterMetaType<PortalRgb>();
        ASSERT_TRUE(store_.isValid());
        plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, store_.filePath("user.db"));
        // A day past the previous test, so the accent cache reads afresh.
        static int day = 0;
        // The first test in a process runs at noon on 2 January 2031, the second on 3 January.
        now_ = QDateTime(QDate(2031, 1, 1), QTime(12, 0)).addDays(++day);
        // The hook reads now_ at each call, so a test moves the time by assigning to it.
        clock_.emplace([this](plat::TEnvironment &process) { process.Now = [this] { return now_; }; });
        ASSERT_TRUE(bus_.Error().isEmpty()) << bus_.Error().toStdString();
        ASSERT_TRUE(portalBus_.isConnected()) << portalBus_.lastError().message().toStdString();
        ASSERT_TRUE(programBus_.isConnected()) << programBus_.lastError().message().toStdString();
        // Face() compares exact colours; a running fade could yield one in between.
        button->Animations()->SetFadeAnimation(false);
    }

    void TearDown() override
    {
        // The watch uses the program connection, so it ends before that connection is closed.
        plat::StopWatchingDesktopAccent();
        portalBus_.unregisterObject(kPath);
        portalBus_.unregisterService("org.freedesktop.portal.Desktop");
        // Qt keeps connections by name: left in place, this one would be handed to the next test,
        // still tied to the old bus.
        QDBusConnection::disconnectFromBus("program");
        QDBusConnection::disconnectFromBus("portal");
        plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, QString());
        ButtonFixture::TearDown();
    }

    void PublishPortal()
    {
        // The object comes before the name, because calls can arrive as soon as the name has an
        // owner.
        ASSERT_TRUE(portalBus_.registerVirtualObject(kPath, &portal_));
        ASSERT_TRUE(portalBus_.registerService("org.freedesktop.portal.Desktop"));
    }

    // Starts the watch and waits for the portal's answer (or its failure).
    void WatchAndWait()
    {
        plat::WatchDesktopAccent(programBus_);
        // The wait runs the event loop, which the fake portal in this same thread needs in order
        // to answer.
        EXPECT_TRUE(QTest::qWaitFor([] { return !plat::DesktopAccentPending(); }, kWaitMs));
    }

    // Leaves portal_.value alone, so after a change only the signal carries the new colour.
    void SendChange(const QString &ns, const QString &key, const QVariant &value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, "SettingChanged");
        signal << ns << key << QVariant::fromValue(QDBusVariant(value));
        ASSERT_TRUE(portalBus_.send(signal));
    }

    // The face of an accent button in its leave state: the adjusted accent + 15.
    TColor Face() { return At(button->PaintToImage(), 55, 4); }

    testsvc::PrivateBus bus_; // only the fake portal (or nothing) answers on it
    // Declared after bus_, whose address both connections need when they are built.
    QDBusConnection programBus_ = QDBusConnection::connectToBus(bus_.Address(), "program");
    QDBusConnection portalBus_ = QDBusConnection::connectToBus(bus_.Address(), "portal");
    FakePortal portal_;
    QTemporaryDir store_;
    QDateTime now_;
    std::optional<testsvc::TScopedEnvironment> clock_;
};

TEST_F(DesktopAccent, PortalValueIsTakenWhereTheStoreHoldsNone)
{
    // Comparisons with NaN are false, so a check for "below 0 or above 1" alone would let it
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Channels scale by 255 and round: 0.2 gives 51, 0.5 gives 127.5 and so 128, 0.7 gives 178.5
    // and so 179. One bad channel voids the whole colour; it is not clamped.
    const struct {
        const char *label;
        Answer answer;
        QVariant value;
        std::optional<TColor> accent;
    } cases[] = {
        {"ReadOne", Answer::ReadOne, Rgb(0.2, 0.5, 0.7), plat::RGB(51, 128, 179)},
        {"older portal: Read only", Answer::ReadOnly, Rgb(1.0, 0.0, 0.5), plat::RGB(255, 0, 128)},
        {"bounds are in range", Answer::ReadOne, Rgb(0.0, 1.0, 0.0), plat::RGB(0, 255, 0)},
        {"above 1 means unset", Answer::ReadOne, Rgb(1.2, 0.5, 0.5), std::nullopt},
        {"below 0 means unset", Answer::ReadOne, Rgb(0.5, -0.1, 0.5), std::nullopt},
        {"NaN means unset", Answer::ReadOne, Rgb(0.5, 0.5, nan), std::nullopt},
        {"another shape", Answer::ReadOne, QVariant(QStringLiteral("#3366cc")), std::nullopt},
        {"not published", Answer::NotFound, Rgb(0.2, 0.5, 0.7), std::nullopt},
    };
    PublishPortal();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        portal_.answer = c.answer;
        portal_.value = c.value;
        // Each round starts the watch again over the previous result, so an unset case must also
        // clear the colour before it. The clock stands still meanwhile, so the cached accent has
        // to give way to the new answer.
        WatchAndWait();
        EXPECT_EQ(plat::DesktopAccent(), c.accent);
        EXPECT_EQ(lumo::GetAccentColorForPaint(lumo::acAccent), c.accent.value_or(kDefaultAccent));
        EXPECT_EQ(Face(), lumo::ColorShift(lumo::GetAccentColorForPaint(lumo::acAccentAdjust), 15));
    }
}

TEST_F(DesktopAccent, AnAccentInTheStoreWins)
{
    portal_.value = Rgb(0.2, 0.5, 0.7);
    PublishPortal();
    plat::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Microsoft\\Windows\\DWM"), true));
    // The value does not fit a signed 32-bit integer; the cast keeps its bits, giving -7311264.
    // The expected colour is the same bits without the top byte.
    registry.WriteInteger(QStringLiteral("AccentColor"), int32_t(0xFF907060u));
    WatchAndWait();
    // Shows that the portal's colour did arrive; otherwise the store would win against nothing.
    ASSERT_EQ(plat::DesktopAccent(), plat::RGB(51, 128, 179));
    EXPECT_EQ(lumo::GetAccentColorForPaint(lumo::acAccent), TColor(0x907060));
    EXPECT_EQ(Face(), lumo::ColorShift(0x907060, 15));
}

TEST_F(DesktopAccent, ChangeSignalRecoloursAtTheNextPaint)
{
    portal_.value = Rgb(0.2, 0.5, 0.7);
    PublishPortal();
    WatchAndWait();
    const TColor first = plat::RGB(51, 128, 179);
    // This paint reads the first accent before any signal, so the later paints must replace a
    // colour already in use.
    ASSERT_EQ(Face(), lumo::ColorShift(first, 15));

    const struct {
        const char *label;
        QVariant value;
        TColor accent; // what the next paint derives from
    } changes[] = {
        {"new accent", Rgb(0.6, 0.4, 0.4), plat::RGB(153, 102, 102)},
        {"out of range: back to the default", Rgb(2.0, 0.0, 0.0), kDefaultAccent},
        {"published again", Rgb(0.2, 0.5, 0.7), first},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.label);
        const unsigned before = plat::DesktopAccentGeneration();
        SendChange("org.freedesktop.appearance", "accent-color", c.value);
        // An out-of-range colour must move the generation too, or the second change would wait in
        // vain.
        EXPECT_TRUE(QTest::qWaitFor([before] { return plat::DesktopAccentGeneration() != before; }, kWaitMs));
        // Within the 30-second cache interval: the change alone makes the paint read again.
        now_ = now_.addSecs(1);
        EXPECT_EQ(Face(), lumo::ColorShift(c.accent, 15));
    }
}

TEST_F(DesktopAccent, OtherSettingsChangeNothing)
{
    portal_.value = Rgb(0.2, 0.5, 0.7);
    PublishPortal();
    WatchAndWait();
    const unsigned before = plat::DesktopAccentGeneration();
    // Right namespace with the wrong key; the next signal has the right key in the wrong
    // namespace, so both parts must be matched.
    SendChange("org.freedesktop.appearance", "color-scheme", QVariant(1u));
    SendChange("org.gnome.desktop.interface", "accent-color", QVariant(QStringLiteral("red")));
    // Signals from one sender arrive in order: once this one is taken, the two before
    // it were handled, and they changed nothing.
    SendChange("org.freedesktop.appearance", "accent-color", Rgb(0.6, 0.4, 0.4));
    EXPECT_TRUE(QTest::qWaitFor([] { return plat::DesktopAccent() == plat::RGB(153, 102, 102); }, kWaitMs));
    // Exactly one step, for the third signal; a count for either of the others would make it more.
    EXPECT_EQ(plat::DesktopAccentGeneration(), before + 1);
}

TEST_F(DesktopAccent, WithoutPortalOrBusTheDefaultHolds)
{
    WatchAndWait(); // nobody owns the portal's name on this bus
    EXPECT_EQ(plat::DesktopAccent(), std::nullopt);
    EXPECT_EQ(Face(), lumo::ColorShift(kDefaultAccent, 15));

    const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none");
    ASSERT_FALSE(none.isConnected());
    // No wait follows: without a connection the watch must be settled when the call returns.
    plat::WatchDesktopAccent(none);
    EXPECT_FALSE(plat::DesktopAccentPending());
    EXPECT_EQ(plat::DesktopAccent(), std::nullopt);
    EXPECT_EQ(lumo::GetAccentColorForPaint(lumo::acAccent), kDefaultAccent);
    QDBusConnection::disconnectFromBus("none");
}

TEST_F(DesktopAccent, ASilentPortalNeitherHoldsUpPaintingNorKeepsTheWatchWaiting)
{
    portal_.answer = Answer::Silent;
    PublishPortal();
    QElapsedTimer elapsed;
    elapsed.start();
    plat::WatchDesktopAccent(programBus_);
    // Still pending right after the call, which shows that the watch asks without blocking.
    EXPECT_TRUE(plat::DesktopAccentPending());
    EXPECT_EQ(Face(), lumo::ColorShift(kDefaultAccent, 15)); // painted while the question is open
    EXPECT_TRUE(QTest::qWaitFor([] { return !plat::DesktopAccentPending(); }, kWaitMs));
    EXPECT_LT(elapsed.elapsed(), testsvc::WallClockBound(4000)); // the question's own time-out is 2 s
    EXPECT_EQ(plat::DesktopAccent(), std::nullopt);
}

} // namespace
