/*
 * Gives the main window its list box lookups, list file loading, temporary file cleanup, load
 * messages and save dialog filter. The functions keep no state between calls and work only on what
 * the caller passes in. LoadListFile reports through its parameters, replacing both the list's
 * entries and the caller's encoding.
 */
#include "viewer/WindowHelpers.h"

#include <QFile>


namespace glim {

namespace {

// Extensions of the temporary pictures deleted at close, in this order.
const char *const kTemporaryExtensions[] = {"png", "jpg", "jpeg", "gif", "bmp"};

} // namespace

int IndexOfText(const QListWidget *list, const QString &text)
{
    // With duplicates the lowest matching row is returned; an empty list gives -1.
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().compare(text, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

QStringList ListEntries(const QListWidget *list)
{
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries.append(list->item(row)->text());
    return entries;
}

void LoadListFile(const QString &fileName, QListWidget *list, TTextEncoding &encoding)
{
    if (!FileExists(fileName))
        return;
    // Reading comes before clearing, so if it raises, the list and the encoding keep their old
    // values.
    const TTextList read = ReadTextList(fileName);
    list->clear();
    list->addItems(read.Lines);
    encoding = read.Encoding;
}

void DeleteTemporaryPictures(const QString &tempstore)
{
    // With an empty prefix the loop would target files named just "png" or "jpg" in the working
    // directory.
    if (tempstore.isEmpty())
        return;
    for (const char *extension : kTemporaryExtensions)
        QFile::remove(tempstore + QLatin1String(extension)); // failures do not stop the close
}

QString LoadFailureText(TLoadOutcome outcome)
{
    switch (outcome) {
    case TLoadOutcome::Gone:
        return QStringLiteral("File does not exist or is no longer avalabile.");
    case TLoadOutcome::Missing:
        return QStringLiteral("File not avalabile on server.");
    case TLoadOutcome::Invalid:
        return QStringLiteral("Image is of invalid format");
    case TLoadOutcome::Shown:
        break;
    }
    return QString();
}

QString DialogFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    // "PNG|*.png|All (*.*)|*.*" becomes "PNG (*.png);;All (*.*)"; a last part without a partner is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = parts[i + 1];
        const bool named = parts[i].contains(QStringLiteral("(%1)").arg(pattern));
        filters.append(named ? parts[i] : QStringLiteral("%1 (%2)").arg(parts[i], pattern));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace glim
