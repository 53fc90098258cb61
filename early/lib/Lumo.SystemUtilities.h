#pragma once
// CSystem: facts about the system and the user (administrator rights, folder
// sizes), file-type registration, superscript and subscript text, star drawing,
// and the earlier forms of the data-folder, user-name and window-centring helpers.
#include <QObject>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>

#include "lib/Lumo.Pentacle.h"
#include "lib/Lumo.SysUtils.h"
#include "platform/Canvas.h"

class QWidget;

namespace early {

using lumo::CAddDataType;
using lumo::adtLocal;
using lumo::adtLocalLow;
using lumo::adtRoaming;

using lumo::TPent;

// Superscript and subscript forms of 0-9, + - = ( ) /, a-z and A-Z, in that order.
extern const std::array<QString, 68> superspr;
extern const std::array<QString, 68> subspr;

class CSystem : public QObject {
public:
    explicit CSystem(QObject *AOwner = nullptr);

    QString Author() const { return FAuthor; }
    QString Site() const { return FSite; }
    QString Version() const { return FVersion; }

    // True when this process may create keys in the machine-wide registry.
    static bool IsAdministrator();
    // True under the "Mountain_Mist" style only.
    static bool IsInIDE();

    // Bytes of all files below path, links to folders followed (a folder already on
    // the current path is not entered again); saturates at 2147483647.
    static int32_t GetTreeSize(const QString &path);
    // The same total in 64 bits.
    static int64_t GetTreeSize64(const QString &path);
    // "<n> B", "<n> KB", "<n> MB" or "<n.n> GB" (the user's decimal separator); "NaN"
    // when path is not a folder.
    static QString GetTreeSizeInString(const QString &path);

    static void RegisterFileType(const QString &FileExt, const QString &FileTypeDescription,
                                 const QString &ICONResourceFileFullPath, const QString &ApplicationFullPath,
                                 bool OnlyForCurrentUser);
    static void UnregisterFileType(const QString &FileExt, bool OnlyForCurrentUser);
    static bool FileTypeExists(const QString &FileExt, bool OnlyForCurrentUser);

    static QString SuperStr(const QString &nr);
    static QString SubStr(const QString &nr);

    static TPent MakePent(int X, int Y, int L);
    static void DrawPentacle(plat::TCanvas &canvas, const TPent &P);
    static void MakeStar(plat::TCanvas &canvas, int cX, int cY, int size, plat::TColor Colour, int bordersize,
                         plat::TColor bordercolor);

    // "<data root>/[LumoraSoftware/]<appname>/" in the XDG folders, created when asked.
    static QString GetPathInAppData(const QString &appname, bool lumosoft, bool create, CAddDataType foldertype);
    static QString GetUserNm();
    static void CenterFormInForm(QWidget *form, QWidget *primaryform, bool alsoopen);

private:
    QString FAuthor, FSite, FVersion;
};

} // namespace early
