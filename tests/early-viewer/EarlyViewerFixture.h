#pragma once
// The real earlier window against the loopback HTTPS service.
#include "early/app/GlimUI.h"
#include "early/controls/button/Lumo.Button.h"
#include "tests/support/WindowTest.h"

class EarlyViewerTest : public WindowTest<early::TForm1, early::CButton> {
protected:
    // Every page fetch fails as when the service cannot be reached.
    void TakeServiceDown()
    {
        service->SetPageFallback([](const QString &) { return testsvc::Reply(500, "down"); });
    }

    bool PictureShown() const { return form->ImgColect.Count() > 1; }
};
