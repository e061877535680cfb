#include "frame_window/icon_dll.h"

#include "afx/res/resources.h"
#include "common/error/error_msg_dlg.h"
#include "common/strings/string_table.h"
#include "main/celvane_app.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include "resource_ids.h"
#include <algorithm>
#include <map>

namespace Kestrova {

namespace {

struct BundleState {
    std::map<int, QString> roots; // size -> registered root
    bool failureReported = false;
    // The strips decoded since the event loop last waited, by resource
    // path: a start or an icon-size change loads many strips more than
    // once (the menus and the tool bars at one size, the panes' bars), and
    // each is decoded once. They go when the loop waits, so that strips
    // no bar holds any more are not kept for the run.
    std::map<QString, QImage> decoded;
};

BundleState& bundles()
{
    static BundleState state;
    return state;
}

QString openBundle(int size)
{
    BundleState& state = bundles();
    if (const auto found = state.roots.find(size); found != state.roots.end())
        return found->second;
    const QString root = QStringLiteral("/celvane-icons/%1").arg(size);
    if (AfxRegisterResourceBundle(IconDLL::bundleName(size), root)) {
        state.roots.emplace(size, root);
        return root;
    }
    // One entry a run: a missing bundle is asked for at every rebuild.
    if (!state.failureReported) {
        state.failureReported = true;
        const QString folder = AfxCheckedProgramFolder();
        const QString path = QDir::toNativeSeparators(
            folder.isEmpty() ? IconDLL::bundleName(size) : QDir(folder).filePath(IconDLL::bundleName(size)));
        theErrDlg.Append(IDS_ICON_RESOURCE_UNREADABLE, to_CString1(IDS_ICON_RESOURCE_UNREADABLE, path));
    }
    return QString();
}

} // namespace

IconDLL::IconDLL(int sizeIndex)
{
    sizeIndex = std::clamp(sizeIndex, 0, 4);
    iconSize = iconSizes[sizeIndex];
    imageSize = CSize{iconSize, iconSize};
    const int side = iconSize + buttonMargin(iconSizes[0]);
    buttonSize = CSize{side, side};
    module = openBundle(iconSize);
}

IconDLL::~IconDLL() = default;

QImage IconDLL::LoadBitmap(unsigned id) const
{
    if (module.isEmpty())
        return QImage();
    const QString path = QStringLiteral(":%1/%2.png").arg(module).arg(id);
    // Kept only on the thread of the event loop that lets them go.
    QAbstractEventDispatcher* loop =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()
            ? QAbstractEventDispatcher::instance()
            : nullptr;
    if (!loop)
        return QImage(path);
    std::map<QString, QImage>& decoded = bundles().decoded;
    if (const auto found = decoded.find(path); found != decoded.end())
        return found->second;
    if (decoded.empty())
        QObject::connect(
            loop, &QAbstractEventDispatcher::aboutToBlock, loop, [] { bundles().decoded.clear(); },
            Qt::SingleShotConnection);
    return decoded.emplace(path, QImage(path)).first->second;
}

QString IconDLL::bundleName(int size) { return QStringLiteral("icons/icon%1.rcc").arg(size); }

int IconDLL::buttonMargin(int firstIconSize) { return int(7.0 * firstIconSize / 16.0 + 0.5); }

void IconDLL::resetForTests() { bundles() = BundleState(); }

} // namespace Kestrova
