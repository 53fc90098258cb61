#pragma once
// Answers about the installed fonts, remembered from one run of the program to
// the next: which fallback family draws a text's characters its own font lacks
// (finding it means Qt matching its whole fallback list, one family at a time:
// tens of milliseconds for an emoji with many fonts installed), the size a
// glyph fits its box at (each size tried is a font loaded), and glyph icons as
// drawn (each a font loaded and, for an emoji, a picture decoded). Remembered
// answers let the first frame skip that work. The file belongs to one set of installed
// fonts and one Qt version: when either changes it starts empty again.
#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

namespace plat {

class TFontAnswers {
public:
    // Remembers answers in this file from now on, starting with the answers in it.
    void UseFile(const QString &path);
    // Writes the file when answers were added since it was read or written.
    void Save();

    std::optional<QString> Find(const QString &key) const;
    void Remember(const QString &key, const QString &answer);

    // The answers of this process.
    static TFontAnswers &Shared();
    // The program's answers live in its cache folder and are saved when it quits.
    static void KeepAcrossRuns();

private:
    static QString FontSetFingerprint();

    mutable QMutex lock_;
    QHash<QString, QString> answers_;
    QString path_;
    bool changed_ = false;
};

} // namespace plat
