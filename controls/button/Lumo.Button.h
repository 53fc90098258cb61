#pragma once
// CButton: the library's own push button, made of the shared button core
// (controls/common/Lumo.ButtonCore.h). This revision adds: the accent colour, the
// parent colour, a gradient face, a faded caption, sub-text, font auto-size, icon
// layout and caption alignment, a picture or Segoe glyph icon, dialog keys
// (Default/Cancel) and four more presets. Its types and kinds (CurrentRevision
// below) and the base's virtual functions it overrides say where it departs from
// the core.
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "controls/button/Lumo.ButtonOptions.h"
#include "controls/common/Lumo.ButtonCore.h"
#include "lib/Lumo.Components.h"
#include "platform/Alignment.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ModalResult.h"
#include "platform/Picture.h"

namespace lumo {

class CButton;

// Program-wide preset shared by every button that does not opt out.
extern bool GlobalSync;
extern CButtonPreset gspreset;
extern plat::TColor gspresetcolor;

struct CurrentRevision {
    using Icon = CButtonIcon;
    using Preset = CButtonPreset;
    using Presets = CButtonPresets;
    static constexpr Preset kCustom = cbprCustom;
    static constexpr Preset kGlobalApplyColor = cbprGlobalApplyColor;
    static bool GlobalSync() { return lumo::GlobalSync; }
    static Preset GlobalPreset() { return gspreset; }
    static plat::TColor GlobalPresetColor() { return gspresetcolor; }
    // Fifteen kinds; cbprCustom and cbprGlobalApplyColor have no look of their own.
    static std::optional<ButtonLook> LookOf(Preset kind);
};

using CButtonCore = TButtonCore<CurrentRevision>;
using CButtonStateChange = CButtonCore::CButtonStateChange;

class CButton : public CButtonCore {
    Q_OBJECT
public:
    explicit CButton(QWidget *AOwner = nullptr);
    ~CButton() override;

    // Published properties only this revision has.
    plat::TAlignment Allignment() const { return FAlign; }
    void SetAllignment(plat::TAlignment v);
    bool Default() const { return FDefault; }
    void SetDefault(bool v) { FDefault = v; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }
    bool BSegoeMetro() const { return FSegoeMetro; }
    void SetBSegoeMetro(bool v);
    QString BSegoeIcon() const { return FSegoeIcon; }
    void SetBSegoeIcon(const QString &v);
    CPosition BImageLayout() const { return FImageLayout; }
    void SetBImageLayout(CPosition v);
    const plat::TPicture &BPicture() const { return FBitmap; }
    void SetBPicture(const plat::TPicture &v);
    bool ShowCaption() const { return FEnableCaption; }
    void SetShowCaption(bool v);
    CAccentColor UseAccentColor() const { return FAccent; }
    void SetUseAccentColor(CAccentColor v);
    const std::shared_ptr<CButtonGradientSet> &GradientOptions() const { return FGradientSet; }
    void SetGradientOptions(std::shared_ptr<CButtonGradientSet> v);
    const plat::TFont &SubTextFont() const { return FSubTextFont; }
    plat::TFont &SubTextFont() { return FSubTextFont; }
    void SetSubTextFont(const plat::TFont &v);
    const std::shared_ptr<CButtonFontAutoSize> &FontAutoSize() const { return FFontAutoSize; }
    void SetFontAutoSize(std::shared_ptr<CButtonFontAutoSize> v);
    QString SubText() const { return FSubText; }
    void SetSubText(const QString &v);
    bool SubTextEnabled() const { return FEnableSubText; }
    void SetSubTextEnabled(bool v);
    int TextWallSpacing() const { return FTxtWSpace; }
    void SetTextWallSpacing(int v);
    bool FlatComplete() const { return FFlatComplete; }
    void SetFlatComplete(bool v);

    // Inherited properties with the platform's meaning.
    // Color: the colour around the shrunk image; with ParentColor on it is the parent's.
    plat::TColor Color() const;
    void SetColor(plat::TColor v); // also switches ParentColor off; both writers repaint
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool v); // switched off, keeps the colour last taken from the parent

    // Methods.
    void ApplyAccentColor() override;
    plat::TColor FadeBrushColor(CButtonState from, CButtonState to, int progress, bool flat, bool gradient) const;
    plat::TColor FadeTextColor(CButtonState from, CButtonState to, int progress) const;

    // The paint preparation and the whole button rendered at the device pixel ratio
    // given (the button's own without one).
    using CButtonCore::PaintToImage;
    QImage PaintToImage(qreal devicePixelRatio);
    QImage RenderImage() override;
    QImage RenderImage(qreal devicePixelRatio);

protected:
    bool PresetColorsApply() const override { return FAccent == acNone; }
    void ResetForPreset() override;
    void ApplyOwnLookSettings(ButtonLook look, const LookSettings &s) override;
    void SyncOuterColor() override;
    // Enter typed while focused clicks at once.
    int EnterPressedPause() const override { return 0; }
    // A drawn press step: Round(W / 50) (H / 50), at least one pixel.
    int PressStep(int extent) const override;

private:
    friend class CButtonPainter;
    friend class CButtonDialogKeys;

    // A dialog key (Enter/Escape) for this button's window; true when it clicked.
    bool HandleDialogKey(int key, Qt::KeyboardModifiers modifiers);
    // ParentColor's store without the repaint (for the preset, which runs inside a paint).
    void StoreParentColor(bool v);

    plat::TPicture FBitmap;
    bool FFlatComplete = false;
    bool FEnableCaption = false;
    bool FCancel = false;
    bool FDefault = false;
    std::shared_ptr<CButtonGradientSet> FGradientSet;
    std::shared_ptr<CButtonFontAutoSize> FFontAutoSize;
    QString FSubText;
    bool FEnableSubText = false;
    plat::TFont FSubTextFont;
    plat::TAlignment FAlign = plat::taLeftJustify;
    CPosition FImageLayout = cpLeft;
    int FTxtWSpace = 0;
    QString FSegoeIcon;
    bool FSegoeMetro = false;
    CAccentColor FAccent = acNone;
    plat::TColor FColor = plat::clWindow;
    bool FParentColor = true;
};

} // namespace lumo

extern template class lumo::TButtonCore<lumo::CurrentRevision>;
