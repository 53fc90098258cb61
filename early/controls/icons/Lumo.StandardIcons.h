#pragma once
// CStandardIcon, earlier revision: one of six message icons drawn with vector
// shapes at any size, over whatever lies behind it (it fills no background). The
// control and the shapes are shared (controls/common); this revision's own are its
// enumeration, its outline (the discs and the triangle 2 pixels wide, a larger
// "!"), a picture at one device pixel per pixel and a press that its parent sees too.
#include <cstdint>

#include "controls/common/Lumo.StandardIconCore.h"

namespace early {

enum LumoIconType : uint8_t { ciconCheckmark, ciconError, ciconQuestion, ciconInformation, ciconWarning, ciconStar };

class CStandardIcon : public lumo::TStandardIconCore {
    Q_OBJECT
public:
    explicit CStandardIcon(QWidget *AOwner = nullptr);

    LumoIconType SelectedIcon() const { return static_cast<LumoIconType>(Shape()); }
    void SetIcon(LumoIconType value) { SetShape(static_cast<lumo::IconShape>(value)); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace early
