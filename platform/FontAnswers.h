#pragma once
// Answers about the installed fonts, remembered from one run of the program to
// the next: which fallback family draws a text's characters its own font lacks
// (finding it means Qt matching its whole fallback list, one family at a time,
// slow for an emoji with many fonts installed), the size a
// glyph fits its box at (each size tried is a font loaded), and glyph icons as
// drawn (each a font loaded and, for an emoji, a picture decoded). Remembered
// answers let the first frame skip that work. The file belongs to one set of installed
// fonts, one fontconfig configuration and one set of rendering settings
// (FontSetFingerprint): when any of them changes it starts empty again.
// At most a fixed number of answers are kept; a new one replaces the one asked
// for least recently.
#include <QHash>
#include <QMutex>
#include <QString>

#include <cstdint>
#include <optional>

namespace plat {

class TFontAnswers {
public:
    TFontAnswers();
    // Uninstalls itself (InstallFontAnswers) when it is the installed store.
    ~TFontAnswers();
    TFontAnswers(const TFontAnswers &) = delete;
    TFontAnswers &operator=(const TFontAnswers &) = delete;

    // Captions, symbols and glyph icons: a program's worth with room to spare.
    static constexpr qsizetype kCapacity = 1024;

    // Tells stores apart, also one made where another one was: what was taken
    // from one store belongs to it alone.
    uint64_t Id() const { return id_; }

    // Remembers answers in this file from now on, starting with the answers in it
    // when they were kept under this fingerprint (FontSetFingerprint).
    void UseFile(const QString &path, const QString &fingerprint);
    // The same under the fingerprint of the fonts as they are now.
    void UseFile(const QString &path);
    // Writes the file when answers were added since it was read or written.
    void Save();

    std::optional<QString> Find(const QString &key) const;
    void Remember(const QString &key, const QString &answer);

    // The program's answers: they live in its cache folder under that fingerprint,
    // are saved when it quits, and are installed for the font and glyph helpers.
    void KeepAcrossRuns(const QString &fingerprint);

private:
    void MarkUsed(const QString &key) const;
    void EvictLeastRecentlyUsed();

    const uint64_t id_;
    mutable QMutex lock_;
    QHash<QString, QString> answers_;
    mutable QHash<QString, uint64_t> lastUse_; // answers read from the file: never used in this run
    mutable uint64_t clock_ = 0;
    QString path_;
    QString fingerprint_; // of the fonts this run started with, whose answers it keeps
    bool changed_ = false;
};

// The store the font and glyph helpers ask and tell: the one its owner installed,
// null while none is (then nothing is remembered). The owner keeps it alive while
// anything draws, or installs null before it goes.
void InstallFontAnswers(TFontAnswers *answers);
TFontAnswers *InstalledFontAnswers();

} // namespace plat
