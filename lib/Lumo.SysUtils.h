#pragma once
// Facts about the machine and the user for the library and the viewer: system
// version, account name, the per-user data folders, window centring and idle time.
#include <QString>
#include <cstdint>

class QWidget;

namespace plat {
struct TEnvironment;
}

namespace lumo {

// Major + minor / 10 of the operating-system version (the platform reports 10.0).
float GetWinVersion();

// The account name of the effective user; raises plat::EOSError when it cannot be read.
QString GetUserNm();

// The three per-user data roots: XDG data, config and state homes.
enum CAddDataType { adtLocal, adtRoaming, adtLocalLow };

// "<root>/[LumoraSoftware/]<appname>/", created with its parents when create is
// true (plat::EInOutError when that is impossible). The root is the XDG folder for
// foldertype, never a profile path put together from the user name.
QString GetPathInAppData(const QString &appname, bool lumosoft, bool create, CAddDataType foldertype);

// The XDG folder of a data type, with a trailing slash; the home folder for an
// unknown type.
QString DataRootOf(CAddDataType foldertype);

// "<root>[LumoraSoftware/]<appname>/" below a root that ends in a slash; each level
// is created when create is true (plat::EInOutError when that is impossible).
QString AppFolderBelow(const QString &root, const QString &appname, bool lumosoft, bool create);

// Places form so that its centre lies on primaryform's centre (halves truncated),
// overriding the window manager's own placement; shows it when alsoopen is true.
// Positions are those of the outer frames (QWidget::pos/move), sizes are the frame
// sizes, so the frames are what gets centred. Nothing keeps the window on screen.
void CenterFormInForm(QWidget *form, QWidget *primaryform, bool alsoopen);

// Whole seconds since the last keyboard or mouse input by the clocks of the
// environment, wrap-safe in 32 bits.
uint32_t SecondsSinceInput(const plat::TEnvironment &environment);

} // namespace lumo
