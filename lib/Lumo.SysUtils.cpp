#include "lib/Lumo.SysUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"

namespace lumo {

namespace {
QString WithSlash(const QString &folder) { return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'); }

// Creates the folder unless it is already there (links followed).
void EnsureFolder(const QString &path)
{
    if (!QFileInfo(path).isDir())
        plat::ForceDirectories(path);
}
} // namespace

float GetWinVersion()
{
    const plat::OSVersion version = plat::GetOSVersion();
    const long double value = version.Major + static_cast<long double>(version.Minor) / 10;
    return static_cast<float>(value);
}

QString GetUserNm() { return plat::GetUserName(); }

QString DataRootOf(CAddDataType foldertype)
{
    switch (foldertype) {
    case adtLocal:
        return WithSlash(plat::XdgDataHome());
    case adtRoaming:
        return WithSlash(plat::XdgConfigHome());
    case adtLocalLow:
        return WithSlash(plat::XdgStateHome());
    }
    // An unknown kind adds no data root: the user's home itself.
    return WithSlash(QDir::homePath());
}

QString AppFolderBelow(const QString &root, const QString &appname, bool lumosoft, bool create)
{
    QString path = root;
    if (lumosoft) {
        path += QStringLiteral("LumoraSoftware/");
        if (create)
            EnsureFolder(path);
    }
    path += appname + QLatin1Char('/');
    if (create)
        EnsureFolder(path);
    return path;
}

QString GetPathInAppData(const QString &appname, bool lumosoft, bool create, CAddDataType foldertype)
{
    // Old systems had a single per-user application data folder; the data home
    // stands in for it. A NaN version compares false and lands here too.
    const bool singleRoot = !(GetWinVersion() >= 6.0f);
    const QString root = singleRoot ? WithSlash(plat::XdgDataHome()) : DataRootOf(foldertype);
    return AppFolderBelow(root, appname, lumosoft, create);
}

void CenterFormInForm(QWidget *form, QWidget *primaryform, bool alsoopen)
{
    const QRect primary = primaryform->frameGeometry();
    const QRect own = form->frameGeometry();
    // move() marks the position as chosen by the program (Qt::WA_Moved), so the
    // window manager no longer places the window by itself.
    form->move(primary.left() + primary.width() / 2 - own.width() / 2,
               primary.top() + primary.height() / 2 - own.height() / 2);
    if (alsoopen)
        form->show();
}

uint32_t SecondsSinceInput(const plat::TEnvironment &environment)
{
    const uint32_t elapsed = environment.TickCount() - environment.LastInputTick();
    return elapsed / 1000u;
}

} // namespace lumo
