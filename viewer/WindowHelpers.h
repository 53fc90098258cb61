#pragma once
// Pieces both editions' main windows use unchanged: the list boxes' exact-match
// search and entries, reading a list file into a list box, the temporary pictures
// deleted at close, the load outcomes' texts and the save dialog's filter.
#include <QListWidget>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/HttpClient.h"
#include "viewer/ImageLoader.h"
#include "viewer/ListStorage.h"

namespace glim {

// Position of text in a list box, letter case ignored; -1 when absent.
int IndexOfText(const QListWidget *list, const QString &text);
QStringList ListEntries(const QListWidget *list);
// Replaces the entries by the file's lines when the file exists; raises
// EInOutError when it cannot be read.
void LoadListFile(const QString &fileName, QListWidget *list, TTextEncoding &encoding);
// Deletes tempstore + each picture extension; failures are ignored.
void DeleteTemporaryPictures(const QString &tempstore);
// The information panel's text for a failed load (empty for Shown).
QString LoadFailureText(TLoadOutcome outcome);
// "description|pattern|..." as Qt's file dialog takes it: "description (pattern);;...".
QString DialogFilter(const QString &pairs);

} // namespace glim
