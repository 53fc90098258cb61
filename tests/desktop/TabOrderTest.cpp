// Tab moves through both windows as they read: the side panels left to right, then
// the upper button row and the lower one, each left to right; the window starts on
// Generate. Checked on the focus chain itself and by pressing Tab.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/early-viewer/EarlyViewerFixture.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;

namespace {

// Every widget that Tab can reach, in the order of the window's focus chain. The
// chain is a ring (Tab goes on from the last to the first); it is read from first.
QList<QWidget *> TabChain(QWidget &window, QWidget *first)
{
    QList<QWidget *> chain;
    for (QWidget *w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain.append(w);
    const qsizetype at = std::max<qsizetype>(chain.indexOf(first), 0);
    return chain.mid(at) + chain.mid(0, at);
}

// Names for failure messages: the object name, else the class and the parent's name.
std::string Names(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *w : widgets)
        names.append(!w->objectName().isEmpty() ? w->objectName()
                                                : QString::fromLatin1(w->metaObject()->className()) + " in " +
                                                      w->parentWidget()->objectName());
    return names.join(", ").toStdString();
}

// The buttons placed on the window itself come in reading order: a button in the
// same row lies to the right of the one before it, otherwise in a lower row.
void ExpectReadingOrder(QWidget &window, const QList<QWidget *> &chain)
{
    QList<QWidget *> onWindow;
    for (QWidget *w : chain)
        if (w->parentWidget() == &window)
            onWindow.append(w);
    ASSERT_GE(onWindow.size(), 2);
    for (qsizetype i = 1; i < onWindow.size(); ++i) {
        const QRect a = onWindow[i - 1]->geometry(), b = onWindow[i]->geometry();
        SCOPED_TRACE((onWindow[i - 1]->objectName() + " -> " + onWindow[i]->objectName()).toStdString());
        const bool sameRow = std::abs(a.center().y() - b.center().y()) < a.height() / 2;
        if (sameRow)
            EXPECT_GT(b.left(), a.left());
        else
            EXPECT_GT(b.center().y(), a.center().y());
    }
}

// Shows the window, and presses Tab from Generate until the focus comes back to it:
// only the shown and enabled controls are visited, in chain order.
QList<QWidget *> TabRound(QWidget &window, QWidget *start)
{
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), start);
    QList<QWidget *> visited{start};
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == start)
            break;
        visited.append(QApplication::focusWidget());
    }
    return visited;
}

QList<QWidget *> ReachableFrom(const QList<QWidget *> &chain, QWidget *start)
{
    QList<QWidget *> shown;
    for (QWidget *w : chain)
        if (w->isVisible() && w->isEnabled())
            shown.append(w);
    // A round of Tab starts where the focus is.
    const qsizetype at = shown.indexOf(start);
    return shown.mid(at) + shown.mid(0, at);
}

// The focus chain is expected, its buttons come in reading order, the window
// starts on start, and pressing Tab round the shown window visits the shown controls.
void ExpectTabOrder(QWidget &window, const QList<QWidget *> &expected, QWidget *start)
{
    const QList<QWidget *> chain = TabChain(window, expected.first());
    EXPECT_EQ(chain, expected) << Names(chain);
    ExpectReadingOrder(window, chain);
    EXPECT_EQ(window.focusWidget(), start);
    const QList<QWidget *> round = TabRound(window, start);
    EXPECT_EQ(round, ReachableFrom(chain, start)) << Names(round);
}

using MainWindowTabOrder = ViewerTest;

TEST_F(MainWindowTabOrder, FollowsTheLayout)
{
    TForm1 &w = Open();
    const QList<QWidget *> expected = {
        w.CloseSet, w.GenNewOnError, w.SkipSeen, w.MultiView, w.CButton1, w.ClosFav, w.favlist, w.CloseHist,
        w.itemhistory, w.BtHistory, w.BtFavorites, w.FavBT, w.BtTheme, w.Back, w.Next, w.BtWeb, w.BtCopy,
        w.BtSettings, w.BtAbout, w.BtGen, w.BtClear, w.BtSave, w.BtReload, w.BtExit,
    };
    ExpectTabOrder(w, expected, w.BtGen);
}

using EarlyWindowTabOrder = EarlyViewerTest;

TEST_F(EarlyWindowTabOrder, FollowsTheLayout)
{
    early::TForm1 &w = Open();
    const QList<QWidget *> expected = {
        w.ClosFav, w.favlist, w.CloseHist, w.itemhistory, w.BtHistory, w.BtFavorites, w.FavBT, w.BtTheme, w.Back,
        w.Next, w.BtWeb, w.BtCopy, w.BtAbout, w.BtGen, w.BtClear, w.BtSave, w.BtReload, w.BtExit,
    };
    ExpectTabOrder(w, expected, w.BtGen);
}

} // namespace
