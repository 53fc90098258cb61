#include "early/app/GlimUI.h"

#include "early/about/About_u.h"
#include "early/controls/button/Lumo.Button.h"
#include "early/lib/Lumo.SystemUtilities.h"
#include "platform/BlockingCall.h"
#include "platform/StyleManager.h"
#include "viewer/Symbols.h"
#include "viewer/WindowHelpers.h"

namespace early {

TForm1 *Form1 = nullptr;
TAboutF *AboutF = nullptr;

namespace {

// Two page fetches before the question; Retry fetches once more, OK lets the
// action go on with an empty address. Its window has "Tahoma", the history list
// as the favorites list, the notification strip at 525.
constexpr glim::TEdition kEdition{.FetchAttempts = 2,
                                  .RetryStartsNewSeries = false,
                                  .DeclineEndsAction = false,
                                  .WindowFont = "Tahoma",
                                  .HistoryList = {.Font = "Tahoma", .ItemHeight = 19},
                                  .NotifDesignLeft = 525};

} // namespace

TForm1::TForm1(const TViewerSettings &settings, glim::TWindowEnvironment environment, QWidget *parent)
    : TViewerWindow(kEdition, settings, std::move(environment), parent)
{
    CreateControls();
    Handle([this] { FormCreate(); });
}

lumo::TButtonBase *TForm1::NewButton(QWidget *parent) const
{
    return new CButton(parent);
}

CButton &TForm1::Revised(lumo::TButtonBase *button)
{
    return dynamic_cast<CButton &>(*button);
}

QString TForm1::DataFolder() const
{
    return CSystem::GetPathInAppData(QStringLiteral("GlimmoraUI"), true, true, adtLocal);
}

void TForm1::BtAboutClick()
{
    if (AboutF != nullptr)
        AboutF->ShowOver(this);
}

// Keeps the information panel centred in the picture area.
void TForm1::Timer1Timer()
{
    InfoPn->move(iholdaa->width() / 2 - InfoPn->width() / 2, iholdaa->height() / 2 - InfoPn->height() / 2);
}

} // namespace early
