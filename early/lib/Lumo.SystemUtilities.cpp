/*
 * Gathers system and user helpers, some worked out here and some handed on to the shared lumo
 * routines. Registering a file type writes the registry keys first and, when these succeed, the
 * desktop's own files; unregistering goes through both sides. In these calls the current-user flag
 * picks the registry root and the data folder together, so a type has to be removed with the flag
 * it was registered with. Text conversion looks characters up in one input string and takes the
 * replacement from the same position in a table.
 */
#include "early/lib/Lumo.SystemUtilities.h"

#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <limits>

#include "early/lib/DesktopFileTypes.h"
#include "early/lib/FolderSize.h"
#include "early/lib/Lumo.WinRegister.h"
#include "platform/Delphi.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"
#include "platform/StyleManager.h"

namespace early {

namespace {

QString U(char32_t cp) { return QString::fromUcs4(&cp, 1); }

// Positions here are indexes into superspr and subspr: digits from 0, signs from 10, small letters
// from 16, capitals from 42. The string and both tables have to change in step.
const QString kInputs = QStringLiteral("0123456789+-=()/abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kHairSpace = U(0x200A);

// Characters that are neither in kInputs nor a space are left out: SuperStr("x 2!") gives the
// raised x, a hair space and the raised 2, without the "!".
QString Convert(const QString &nr, const std::array<QString, 68> &table)
{
    QString result;
    for (QChar c : nr) {
        if (c == QLatin1Char(' ')) {
            result += kHairSpace;
            continue;
        }
        const qsizetype at = kInputs.indexOf(c);
        if (at >= 0)
            result += table[size_t(at)];
    }
    return result;
}

plat::HKEY RootFor(bool currentUser) { return currentUser ? plat::HKEY_CURRENT_USER : plat::HKEY_LOCAL_MACHINE; }

QString ClassesKey(const QString &name) { return QStringLiteral("\\Software\\Classes\\") + name; }

// Opens (creating) a key and sets its default value; false when the key cannot be opened.
bool SetDefaultValue(plat::TRegistry &reg, const QString &key, const QString &value)
{
    // Closes what the previous call left open, as RegisterFileType passes the same object for four
    // keys.
    reg.CloseKey();
    if (!reg.OpenKey(key, true))
        return false;
    reg.WriteString(QString(), value);
    return true;
}

} // namespace

// clang-format off
const std::array<QString, 68> superspr = {
    U(0x2070), U(0x00B9), U(0x00B2), U(0x00B3), U(0x2074), U(0x2075), U(0x2076), U(0x2077), U(0x2078), U(0x2079),
    U(0x207A), U(0x207B), U(0x207C), U(0x207D), U(0x207E), U(0x2044),
    U(0x1D43), U(0x1D47), U(0x1D9C), U(0x1D48), U(0x1D49), U(0x1DA0), U(0x1D4D), U(0x02B0), U(0x2071), U(0x02B2),
    U(0x1D4F), U(0x02E1), U(0x1D50), U(0x207F), U(0x1D52), U(0x1D56), U('q'),    U(0x02B3), U(0x02E2), U(0x1D57),
    U(0x1D58), U(0x1D5B), U(0x02B7), U(0x02E3), U(0x02B8), U(0x1DBB),
    U(0x1D2C), U(0x1D2E), U('C'),    U(0x1D30), U(0x1D31), U('F'),    U(0x1D33), U(0x1D34), U(0x1D35), U(0x1D36),
    U(0x1D37), U(0x1D38), U(0x1D39), U(0x1D3A), U(0x1D3C), U(0x1D3E), U('Q'),    U(0x1D3F), U('S'),    U(0x1D40),
    U(0x1D41), U(0x2C7D), U(0x1D42), U('X'),    U('Y'),    U('Z'),
};
// A character for which the table has no lowered form stands as itself, so "H2O" comes out as H,
// U+2082, O.
const std::array<QString, 68> subspr = {
    U(0x2080), U(0x2081), U(0x2082), U(0x2083), U(0x2084), U(0x2085), U(0x2086), U(0x2087), U(0x2088), U(0x2089),
    U('+'),    U('-'),    U('='),    U('('),    U(')'),    U(0x2044),
    U(0x2090), U('b'),    U('c'),    U('d'),    U(0x2091), U('f'),    U('g'),    U(0x2095), U(0x1D62), U('j'),
    U(0x2096), U(0x2097), U(0x2098), U(0x2099), U(0x2092), U(0x209A), U('q'),    U(0x1D63), U(0x209B), U(0x209C),
    U(0x1D64), U(0x1D65), U('w'),    U(0x2093), U('y'),    U('z'),
    U('A'), U('B'), U('C'), U('D'), U('E'), U('F'), U('G'), U('H'), U('I'), U('J'), U('K'), U('L'), U('M'),
    U('N'), U('O'), U('P'), U('Q'), U('R'), U('S'), U('T'), U('U'), U('V'), U('W'), U('X'), U('Y'), U('Z'),
};
// clang-format on

CSystem::CSystem(QObject *AOwner) : QObject(AOwner)
{
    FAuthor = QStringLiteral("Lumora Software");
    FSite = QStringLiteral("https://lumorasoftware.example/");
    FVersion = QStringLiteral("1.1");
}

// Probes with a fresh key that did not exist before, so no existing key is touched.
bool CSystem::IsAdministrator()
{
    QString probe;
    // bounded leaves out its upper limit, so the number runs from 1000 to 9998.
    do
        probe = QStringLiteral("Software\\") + QString::number(QRandomGenerator::global()->bounded(1000, 9999));
    while (WinReg::KeyExists(probe, plat::HKEY_LOCAL_MACHINE, false));
    const bool created = WinReg::CreateKey(probe, plat::HKEY_LOCAL_MACHINE, false);
    // The probe is deleted whatever the outcome; the answer is already held in created.
    WinReg::DeleteKey(probe, plat::HKEY_LOCAL_MACHINE, false);
    return created;
}

bool CSystem::IsInIDE() { return plat::TStyleManager::ActiveStyleName() == QLatin1String("Mountain_Mist"); }

int64_t CSystem::GetTreeSize64(const QString &path) { return FolderTreeSize(path); }

int32_t CSystem::GetTreeSize(const QString &path)
{
    // Limited before the cast, since a total of 3221225472 would turn into -1073741824.
    return int32_t(std::min<int64_t>(GetTreeSize64(path), std::numeric_limits<int32_t>::max()));
}

QString CSystem::GetTreeSizeInString(const QString &path)
{
    // Tested first because FolderTreeSize gives 0 for a path it cannot open, which would read as
    // an empty folder.
    if (!QFileInfo(path).isDir())
        return QStringLiteral("NaN");
    const int64_t S = GetTreeSize64(path);
    if (S < 1024)
        return QString::number(S) + QStringLiteral(" B");
    // Integer division drops the remainder: 1536 bytes show as "1 KB" and 1048575 as "1023 KB".
    if (S < 1048576)
        return QString::number(S / 1024) + QStringLiteral(" KB");
    if (S < 1073741824)
        return QString::number(S / 1048576) + QStringLiteral(" MB");
    // Cut, not rounded, to one decimal: 2147483647 bytes make just under 20 tenths, cut to 19, so
    // "1.9 GB". An even 2147483648 shows as "2 GB", because the 'g' format writes no trailing
    // zero.
    const double gb = double(plat::Trunc(double(S) / 1073741824.0 * 10)) / 10;
    QString text = QString::number(gb, 'g', 15);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text + QStringLiteral(" GB");
}

// Registry keys as on Windows; then, in place of the shell's notification, the
// desktop's own registration (only after every key was written).
void CSystem::RegisterFileType(const QString &FileExt, const QString &FileTypeDescription,
                               const QString &ICONResourceFileFullPath, const QString &ApplicationFullPath,
                               bool OnlyForCurrentUser)
{
    plat::TRegistry reg(plat::KEY_ALL_ACCESS);
    reg.SetRootKey(RootFor(OnlyForCurrentUser));
    const QString typeKey = ClassesKey(FileExt + QStringLiteral("File"));
    // The chain stops at the first key that cannot be opened. For "txt" the .txt key names
    // txtFile, and the txtFile key carries the description, the icon and the open command, in
    // which "%1" stands for the file.
    const bool written =
        SetDefaultValue(reg, ClassesKey(QLatin1Char('.') + FileExt), FileExt + QStringLiteral("File")) &&
        SetDefaultValue(reg, typeKey, FileTypeDescription) &&
        SetDefaultValue(reg, typeKey + QStringLiteral("\\DefaultIcon"), ICONResourceFileFullPath) &&
        SetDefaultValue(reg, typeKey + QStringLiteral("\\shell\\open\\command"),
                        ApplicationFullPath + QStringLiteral(" \"%1\""));
    if (!written)
        return;
    RegisterDesktopFileType({.Extension = FileExt,
                             .Description = FileTypeDescription,
                             .IconPath = ICONResourceFileFullPath,
                             .ApplicationPath = ApplicationFullPath},
                            DesktopDataFolder(OnlyForCurrentUser));
}

void CSystem::UnregisterFileType(const QString &FileExt, bool OnlyForCurrentUser)
{
    plat::TRegistry reg(plat::KEY_ALL_ACCESS);
    reg.SetRootKey(RootFor(OnlyForCurrentUser));
    // Each key is tried by itself, so a registry error on the extension's key does not keep the
    // type's key from being deleted.
    for (const QString &key : {ClassesKey(QLatin1Char('.') + FileExt), ClassesKey(FileExt + QStringLiteral("File"))}) {
        try {
            reg.DeleteKey(key);
        } catch (const plat::ERegistryException &) {
            // passed over: a key that cannot be deleted stays
        }
    }
    // Runs also when a registry key stayed behind.
    UnregisterDesktopFileType(FileExt, DesktopDataFolder(OnlyForCurrentUser));
}

bool CSystem::FileTypeExists(const QString &FileExt, bool OnlyForCurrentUser)
{
    // Both keys must be there; a type of which just the desktop files remain counts as absent.
    const plat::HKEY root = RootFor(OnlyForCurrentUser);
    return WinReg::KeyExists(ClassesKey(QLatin1Char('.') + FileExt), root, false) &&
           WinReg::KeyExists(ClassesKey(FileExt + QStringLiteral("File")), root, false);
}

QString CSystem::SuperStr(const QString &nr) { return Convert(nr, superspr); }

QString CSystem::SubStr(const QString &nr) { return Convert(nr, subspr); }

// From here on each method hands its arguments to the shared lumo routine that does the work.
TPent CSystem::MakePent(int X, int Y, int L) { return lumo::MakePent(X, Y, L); }

void CSystem::DrawPentacle(plat::TCanvas &canvas, const TPent &P) { lumo::DrawPentacle(canvas, P); }

void CSystem::MakeStar(plat::TCanvas &canvas, int cX, int cY, int size, plat::TColor Colour, int bordersize,
                       plat::TColor bordercolor)
{
    lumo::MakeStar(canvas, cX, cY, size, Colour, bordersize, bordercolor);
}

// No system-version branch here: the data root is always the XDG folder of the kind.
QString CSystem::GetPathInAppData(const QString &appname, bool lumosoft, bool create, CAddDataType foldertype)
{
    return lumo::AppFolderBelow(lumo::DataRootOf(foldertype), appname, lumosoft, create);
}

QString CSystem::GetUserNm() { return lumo::GetUserNm(); }

void CSystem::CenterFormInForm(QWidget *form, QWidget *primaryform, bool alsoopen)
{
    lumo::CenterFormInForm(form, primaryform, alsoopen);
}

} // namespace early
