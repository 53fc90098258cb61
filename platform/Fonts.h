#pragma once
// Fonts by their Windows names. A substitution table maps the names the library
// uses to installed families, and the Windows icon fonts' private-use glyphs to
// the installed icon font. Sizes are points at 96 DPI; heights are pixels, so a
// layout comes out the same on every screen.
#include <QFont>
#include <QString>

#include "platform/Colors.h"

namespace plat {

class TFontAnswers;

// Height (negative = character height in pixels) from points and back, at 96 DPI.
int FontSizeToHeight(int size);
int FontHeightToSize(int height);

// Installed family standing in for a Windows font name (unknown names pass through).
QString SubstituteFontFamily(const QString &windowsName);

// True for the Windows icon fonts ("Segoe Fluent Icons", "Segoe MDL2 Assets").
bool IsIconFontName(const QString &windowsName);

// Whether a font of that Windows name can be drawn here (installed or substituted).
bool IsFontAvailable(const QString &windowsName);

// Text for the installed icon font: each known icon-font code point replaced by its
// counterpart; other characters unchanged.
QString MapIconGlyphs(const QString &text);

// Starts reading the font configuration (fontconfig's set-up), and then the
// digest of the font files for the answers' fingerprint (FontFilesDigest), on a
// thread of its own, so that it runs while the application object connects to the
// display. Call it first thing in main; SetUpFontsAtStart takes up its result.
void BeginFontSetUp();

// What the program does about fonts at start, before any text is measured: its
// answers, kept from one run to the next (TFontAnswers::KeepAcrossRuns; the
// program keeps them alive until it ends), and the icon font's plain file
// (PreferPlainIconFontFile).
void SetUpFontsAtStart(TFontAnswers &answers);

// The installed icon font comes as TrueType, WOFF and WOFF2 files, and Qt takes
// whichever fontconfig lists last; FreeType unpacks a WOFF2 file (Brotli) each time
// it opens it. Names the plain file to Qt as the one to use (after Qt has filled
// its font database, which it does here when it has not yet). Call it once at
// start, before any text is measured: it empties Qt's cache of loaded fonts.
void PreferPlainIconFontFile();

// The name of the platform's default font (what a freshly made TFont carries).
QString DefaultFontName();

struct TFont {
    QString Name = DefaultFontName();
    int Height = -12; // pixels; negative: character height without internal leading
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    // A font of that Windows name and height (pixels, negative: character height).
    static TFont Named(const QString &name, int height, bool bold = false)
    {
        TFont font;
        font.Name = name;
        font.Height = height;
        font.Bold = bold;
        return font;
    }

    int Size() const { return FontHeightToSize(Height); }
    void SetSize(int points) { Height = FontSizeToHeight(points); }

    // The Qt font for drawing: substituted family, pixel size, weight.
    QFont ToQFont() const;
    // The same font for drawing this text (as DrawText gives it): when the characters
    // the family lacks all come from one fallback family, that family is named next,
    // so each new size finds it at once. Qt would pick the same family, but by
    // matching its fallback list one family at a time for every new size, which
    // is slow with many fonts installed.
    QFont ToQFont(const QString &text) const;
    // Text as it must be drawn in this font (icon-font glyphs mapped).
    QString DrawText(const QString &text) const;
    // Everything but size and colour, for keys of measurements kept per face.
    QString FaceKey() const;

    bool operator==(const TFont &) const = default;
};

} // namespace plat
