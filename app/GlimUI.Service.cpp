// The image service client of the main window: random codes and the page fetch.
#include "app/GlimUI.h"
#include "app/ImageService.h"
#include "platform/ModalResult.h"

namespace {

constexpr int kAttemptsPerSeries = 5;

} // namespace

QString TForm1::RandomID()
{
    QString code;
    do
        code = DrawCode ? DrawCode() : glim::DrawRandomCode();
    while (SkipSeen->isChecked() && IndexOfText(itemhistory, code) != -1);
    return code;
}

void TForm1::GetImageDat(const QString &premadeID, int Attempt, QString &Result)
{
    const QString code = premadeID == glim::kNoCode ? RandomID() : premadeID;
    currentid = code;
    if (!FHTTP)
        plat::Abort(); // the window has closed
    QString page;
    try {
        page = FHTTP->Get(ServiceBase() + code);
    } catch (const plat::EHttpError &) {
        if (Attempt < kAttemptsPerSeries) {
            GetImageDat(premadeID, Attempt + 1, Result);
            return;
        }
        if (AskAfterFailedFetches() == plat::mrRetry) {
            GetImageDat(premadeID, 1, Result);
            return;
        }
        plat::Abort();
    }
    glim::Parse(page, glim::kPictureStartMarker, glim::kPictureEndMarker, Result);
}
