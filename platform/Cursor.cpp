/*
 * Keeps one blank override cursor on Qt's stack while the count is negative.
 */
#include "platform/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace plat {

namespace {

int displayCount = 0;

} // namespace

int ShowCursor(bool show)
{
    const bool wasHidden = displayCount < 0;
    displayCount += show ? 1 : -1;
    const bool hidden = displayCount < 0;
    // Only crossing zero acts: from 0, two hides push once, the second show pops.
    if (hidden && !wasHidden)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else if (!hidden && wasHidden)
        QGuiApplication::restoreOverrideCursor();
    return displayCount;
}

bool CursorHidden()
{
    return displayCount < 0;
}

} // namespace plat
