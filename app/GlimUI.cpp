#include "app/GlimUI.h"

#include <QCloseEvent>
#include <QUrl>

#include "app/SavePicture.h"
#include "viewer/Symbols.h"
#include "viewer/WindowHelpers.h"
#include "app/about/About_u.h"
#include "controls/button/Lumo.Button.h"
#include "lib/Lumo.SysUtils.h"
#include "platform/BlockingCall.h"
#include "platform/StyleManager.h"

TForm1 *Form1 = nullptr;
bool slideshow = false;
int32_t movecount = 0;
std::array<QString, 7> multiids;

namespace {

// Five page fetches before the question; Retry starts five more, declining ends the
// action. Its window has "Segoe UI", the history list "Mul" with 18-pixel entries,
// the notification strip at 305.
constexpr glim::TEdition kEdition{.FetchAttempts = 5,
                                  .RetryStartsNewSeries = true,
                                  .DeclineEndsAction = true,
                                  .WindowFont = "Segoe UI",
                                  .HistoryList = {.Font = "Mul", .ItemHeight = 18},
                                  .NotifDesignLeft = 305};

} // namespace

TForm1::TForm1(const TViewerSettings &settings, glim::TWindowEnvironment environment, QWidget *parent)
    : TViewerWindow(kEdition, settings, std::move(environment), parent),
      savePicture_(glim::TakeSavePicture())
{
    MultiCollect.Add(QStringLiteral("File Question"), glim::PlaceholderPicture());
    CreateControls();
    Handle([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    SetPointerHidden(false); // a show running at the close hid it
}

lumo::TButtonBase *TForm1::NewButton(QWidget *parent) const
{
    return new lumo::CButton(parent);
}

lumo::CButton &TForm1::Revised(lumo::TButtonBase *button)
{
    return dynamic_cast<lumo::CButton &>(*button);
}

QString TForm1::DataFolder() const
{
    return lumo::GetPathInAppData(QStringLiteral("GlimmoraUI"), true, true, lumo::adtLocal);
}

std::vector<glim::TOptionMarker> TForm1::OptionMarkers() const
{
    return {{"gennewonerror.dat", GenNewOnError}, {"skipseen.dat", SkipSeen}, {"multiview.dat", MultiView}};
}

bool TForm1::SkipsSeenCodes() const
{
    return SkipSeen->isChecked();
}

bool TForm1::GeneratesAfterFailedLoad() const
{
    return GenNewOnError->isChecked();
}

void TForm1::BtSettingsClick()
{
    Settings->setVisible(Settings->isHidden());
}

void TForm1::CloseSetClick()
{
    Settings->hide();
}

void TForm1::BtAboutClick()
{
    if (AboutF != nullptr)
        AboutF->ShowOver(this);
}

// Runs a hundred times a second, so it only asks and moves what may have changed.
void TForm1::Timer1Timer()
{
    // Resetting a count of zero changes nothing: the idle time (a round trip to
    // the X server) is asked only while there are movements to forget.
    if (movecount != 0 && lumo::SecondsSinceInput(Environment()) > 5)
        movecount = 0;
    const QPoint infoAt = slideshow ? QPoint(-InfoPn->width(), InfoPn->y())
                                    : QPoint(iholdaa->width() / 2 - InfoPn->width() / 2,
                                             iholdaa->height() / 2 - InfoPn->height() / 2);
    if (InfoPn->pos() != infoAt)
        InfoPn->move(infoAt);
    if (!MultiViewList->isHidden()) {
        // Three columns, two rows.
        const int cellWidth = MultiViewList->width() / 3;
        const int cellHeight = MultiViewList->height() / 2;
        for (int cell = 1; cell <= 6; ++cell) {
            const QRect place((cell - 1) % 3 * cellWidth, (cell - 1) / 3 * cellHeight, cellWidth, cellHeight);
            glim::TPictureView *view = MultV[static_cast<size_t>(cell)];
            if (view->geometry() != place)
                view->setGeometry(place);
        }
    }
}
