#pragma once
// CStandardIcon, earlier revision: one of six message icons drawn with vector
// shapes at any size, over whatever lies behind it (it fills no background). The
// discs and the triangle are outlined 2 pixels wide; the check mark and the cross
// take PenWidth percent of the width.
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "platform/Canvas.h"

namespace early {

enum LumoIconType : uint8_t { ciconCheckmark, ciconError, ciconQuestion, ciconInformation, ciconWarning, ciconStar };

class CStandardIcon : public QWidget {
    Q_OBJECT
public:
    explicit CStandardIcon(QWidget *AOwner = nullptr);

    QString Author() const { return FAuthor; }
    QString Site() const { return FSite; }
    QString Version() const { return FVersion; }

    LumoIconType SelectedIcon() const { return FIcon; }
    void SetIcon(LumoIconType value);
    bool Proportional() const { return FProport; }
    void SetProport(bool value);
    int PenWidth() const { return FWidth; }
    void SetWid(int value);

    // Paints at once (over the current picture).
    void Invalidate();
    void Paint();
    // The control's picture as last painted (transparent where nothing is drawn).
    const QImage &Surface() const { return FSurface; }

Q_SIGNALS:
    void OnClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void RepaintFully();
    void PaintSurface();
    void DrawIcon(plat::TCanvas &canvas, int W, int H) const;

    QString FAuthor;
    QString FSite;
    QString FVersion;
    LumoIconType FIcon = ciconCheckmark;
    bool FProport = true;
    int FWidth = 10;
    QImage FSurface;
    bool FPaintDue = true;
    bool FPressed = false;
};

} // namespace early
