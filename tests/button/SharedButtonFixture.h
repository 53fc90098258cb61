#pragma once
// The fixture of the typed tests that run what both button revisions share (the
// core in controls/common) on the current and on the earlier CButton: a button of
// the revision on a form of known colour, with the "application active" answer
// under the test's control.
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

#include "ButtonFixture.h"
#include "early/controls/button/Lumo.Button.h"

namespace buttontest {

template <class Button>
class RevisionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(400, 300);
        form.setProperty("Color", kFormColor);
        button = new Button(&form);
    }

    // Plain colours of our own, no accent, no fade: each pixel has one meaning.
    void UsePlainColors(plat::TColor leave = 0x402010)
    {
        if constexpr (requires(Button &b) { b.SetUseAccentColor(lumo::acNone); })
            button->SetUseAccentColor(lumo::acNone);
        button->Colors()->SetLeave(leave);
        button->Colors()->SetEnter(0x604030);
        button->Colors()->SetDown(0x100804);
        button->Colors()->SetBLine(0x0000FF);
        button->Animations()->SetFadeAnimation(false);
    }

    bool appActive = true;
    const testsvc::TScopedApplicationActive activeAnswer{appActive};
    QWidget form;
    Button *button = nullptr;
};

struct RevisionName {
    template <class Button>
    static std::string GetName(int)
    {
        return std::is_same_v<Button, lumo::CButton> ? "Current" : "Earlier";
    }
};

using Revisions = ::testing::Types<lumo::CButton, early::CButton>;

} // namespace buttontest
