// The application's services around the cut panel's cut, and the upgrade
// of cut folders of the older layouts before a folder is used as a cut.
#include "main/celvane_app.h"

#include "common/cut/cut_path.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/strings/string_table.h"
#include "common/strings/text.h"
#include "common/wic/wic.h"
#include "document_view/tolmidocument.h"
#include "frame_window/mainframe.h"
#include "lib/image/view_bitmap.h"
#include "pane/dockable/cut/cutpanel.h"
#include "time_sheet/time_sheet_document.h"

#include "afx/doc/doc_manager.h"
#include "afx/doc/doc_template.h"
#include "common/product/messages.h"
#include "resource_ids.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\main\\celvane_cut";
constexpr WPARAM progressKind = 5;
constexpr LPARAM progressEnd = -1;

MainFrame* frameWithWindow()
{
    MainFrame* frame = GetMainFrame();
    return frame && frame->GetSafeHwnd() != nullHwnd ? frame : nullptr;
}

// The version-3 layout's obsolete folders inside "_Cell": their cel folders'
// files go to the trash, then the folders go. Only the cut's own folders
// are entered: a link in the place of one is left where it is, and so is a
// linked cel folder inside one (not listed) with the folders above it; every
// link left at any depth is named under the upgrade's title, and every trash
// and removal is bound to the cut, so nothing outside it is touched.
void removeOld3Folders(const fos::wpath_class& cut, CWnd* owner)
{
    const File::Bound bound = CutPath::boundOf(cut);
    QString left;
    const QString linkReason = QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ELOOP)) + u'\n';
    const auto isLink = [](const fos::wpath_class& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    };
    const fos::wpath_class cell = cut / fos::wpath_class("_Cell");
    for (const char* name : {"_Composite", "_Line", "_Paint"}) {
        const fos::wpath_class folder = cell / fos::wpath_class(name);
        if (isLink(folder)) {
            left += folder.toQString() + linkReason;
            continue;
        }
        if (!fos::is_directory(folder))
            continue;
        File::PathSet subFolders;
        File::findFolder(subFolders, folder / fos::wpath_class("*.*"));
        for (const fos::wpath_class& sub : subFolders) {
            File::PathSet files;
            File::findFile(files, sub / fos::wpath_class("*.*"));
            for (const fos::wpath_class& file : files)
                File::goTrash(file, bound, owner);
            File::removeFolder(sub, bound);
        }
        File::removeFolder(folder, bound);
        // What stays of the folder, walked without following a link: the
        // links in it, named in path order.
        std::error_code error;
        std::set<fos::wpath_class> links;
        for (auto it = std::filesystem::recursive_directory_iterator(folder.path(), error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_symlink(error))
                links.insert(fos::wpath_class(it->path()));
        for (const fos::wpath_class& link : links)
            left += link.toQString() + linkReason;
    }
    theErrDlg.Append(IDS_CUT_UPGRADE_TITLE, left.trimmed());
}

} // namespace

CutPanel* CCelvaneApp::cutPanel() const
{
    MainFrame* frame = frameWithWindow();
    CutPanel* pane = frame ? frame->GetCutPanel() : nullptr;
    return pane && pane->GetSafeHwnd() != nullHwnd ? pane : nullptr;
}

const fos::wpath_class& CCelvaneApp::GetCurrentCutDir() const
{
    currentCutDir_.clear();
    if (CutPanel* pane = cutPanel()) {
        currentCutDir_ = pane->GetCutPath();
        return currentCutDir_;
    }
    // A frame without its cut pane: the cut last shown, else the active
    // document's.
    currentCutDir_ = shownCutDir_;
    if (currentCutDir_.empty())
        if (MainFrame* frame = frameWithWindow())
            if (CMDIChildWndEx* child = frame->MDIGetActive())
                if (auto* document = dynamic_cast<TolmiDocument*>(child->GetActiveDocument()))
                    currentCutDir_ = document->GetCutPath().dir();
    return currentCutDir_;
}

void CCelvaneApp::ShowCutInCutPanel(const fos::wpath_class& folder)
{
    shownCutDir_ = folder;
    if (CutPanel* pane = cutPanel())
        folder.empty() ? pane->CloseCut() : pane->OpenCut(folder);
}

void CCelvaneApp::MarkFileInCutPanel(TolmiDocument* document)
{
    if (busy != 0 || !document)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (document->GetImageState() > 2)
            return;
        // The pane opens the cut the document was opened from: its hold,
        // not the name opened once more.
        const CutPath::TakenHold taken(document->GetCutPath().bound());
        if (CutPanel* pane = cutPanel())
            pane->SelectFile(document->GetFilePath());
    });
}

void CCelvaneApp::SaveCutBuildOptions()
{
    if (MainFrame* frame = frameWithWindow())
        frame->SaveCutBuildOptions();
}

void CCelvaneApp::NotifyCutFilesChanged(bool cutPaneCurrent)
{
    if (MainFrame* frame = frameWithWindow())
        frame->RefreshCutPanels(!cutPaneCurrent);
    // Open sheets show the cut's cels again, as they are now on disk.
    if (!m_pDocManager)
        return;
    for (CDocTemplate* docTemplate : std::vector<CDocTemplate*>(m_pDocManager->templates()))
        for (CDocument* document : docTemplate->documents())
            if (auto* sheet = dynamic_cast<TimeSheetDocument*>(document))
                sheet->RefreshImages();
}

bool CCelvaneApp::UpgradeOldCut(const fos::wpath_class& folder, std::vector<fos::wpath_class>& files)
{
    MainFrame* frame = frameWithWindow();
    if (!frame)
        return false;
    if (!fos::is_directory(folder) || CutPath::isCutRoot(folder))
        return true;
    bool answer = false;
    QString errorText;
    const bool ran = RunInErrorLadder(errorText, {sourceName, __LINE__, {}, {}}, [&] {
        if (CutPath::isOld3CutRoot(folder)) {
            removeOld3Folders(folder, frame);
            answer = true;
            return;
        }
        static const fos::wpath_string oldExtensions[] = {u".tln", u".cvp", u".cvc", u".cvm"};
        for (const fos::wpath_class& file : files) {
            const fos::wpath_string extension = file.extension();
            if (extension.empty())
                return; // false
            const QString lower = String::lower(extension);
            if (std::none_of(std::begin(oldExtensions), std::end(oldExtensions),
                             [&](const fos::wpath_string& old) { return old.str() == lower; })) {
                answer = true;
                return;
            }
        }
        auto pattern = [&](const QString& name) { return folder / fos::wpath_class(name); };
        const bool hasLine = File::existsFile(pattern(QStringLiteral("*.tln")));
        const bool hasPaint = File::existsFile(pattern(QStringLiteral("*.cvp")));
        const bool hasCel = File::existsFile(pattern(QStringLiteral("*.cvc")));
        const bool hasMask = File::existsFile(pattern(QStringLiteral("*.cvm")));
        if (!hasLine && !hasPaint && !hasCel && !hasMask) {
            answer = true;
            return;
        }
        if (ShowMessageBox(folder.toQString() + QStringLiteral("\n\n") + LoadStringToWstr(IDS_CUT_UPGRADE_QUESTION),
                           MB_YESNO) != IDYES)
            return; // false
        WaitCursor wait;
        const File::Bound bound = CutPath::boundOf(folder);
        for (const auto& [present, glob] : {std::pair{hasCel, "*.cvc"}, std::pair{hasMask, "*.cvm"}})
            if (present) {
                File::PathSet old;
                File::findFile(old, pattern(QString::fromLatin1(glob)));
                File::goTrash(old, bound);
            }
        // Per cel letter, the line and the paint files named with it first.
        File::PathSet lineSets[26];
        File::PathSet paintSets[26];
        std::size_t total = 0;
        for (int letter = 0; letter < 26; ++letter) {
            const QString prefix(QChar(u'A' + letter));
            if (hasLine)
                File::findFile(lineSets[letter], pattern(prefix + QStringLiteral("*.tln")));
            if (hasPaint)
                File::findFile(paintSets[letter], pattern(prefix + QStringLiteral("*.cvp")));
            total += lineSets[letter].size() + paintSets[letter].size();
        }
        frame->SendMessage(WM_STATUS_PROGRESS, progressKind, 0);
        std::size_t done = 0;
        for (const bool line : {true, false}) {
            const fos::wpath_class tree = folder / (line ? CutPath::lineDirName() : CutPath::paintDirName());
            for (int letter = 0; letter < 26; ++letter) {
                const File::PathSet& set = line ? lineSets[letter] : paintSets[letter];
                if (set.empty())
                    continue;
                const fos::wpath_class target = tree / fos::wpath_class(QString(QChar(u'A' + letter)));
                // Made within the cut alone: a linked tree is refused.
                if (!File::makeFolder(target, bound)) {
                    frame->SendMessage(WM_STATUS_PROGRESS, progressKind, progressEnd);
                    return; // false
                }
                for (const fos::wpath_class& file : set) {
                    ++done;
                    frame->SendMessage(WM_STATUS_PROGRESS, progressKind, LPARAM(done * 100 / total));
                    const fos::wpath_class newPath = target / fos::wpath_class(file.stem().toQString() + ".png");
                    bool converted = false;
                    QString ignored;
                    // A file that fails stays where it is; nothing is told.
                    RunInErrorLadder(ignored, {sourceName, __LINE__, {}, {}}, [&] {
                        WIC::Data data;
                        WIC::GetFileInfo(data, file, 0, nullptr, nullptr);
                        if (data.isPng) {
                            converted = File::replaceFile(file, newPath, bound);
                            return;
                        }
                        if (line) {
                            ViewBitmap8 image;
                            image.LoadBitmapSource(data.source.get(), nullptr, nullptr);
                            data.Release();
                            SaveBitmap8(&image, newPath, 8, nullptr, nullptr, nullptr, bound);
                        } else {
                            ViewBitmap image;
                            image.LoadBitmapSource(data.source.get(), nullptr, nullptr);
                            data.Release();
                            SaveBitmap(&image, newPath, 24, nullptr, nullptr, nullptr, bound);
                        }
                        File::deleteFile(file, bound);
                        converted = true;
                    });
                    if (!converted)
                        continue;
                    const auto entry = std::find(files.begin(), files.end(), file);
                    if (entry != files.end())
                        *entry = newPath;
                }
            }
        }
        frame->SendMessage(WM_STATUS_PROGRESS, progressKind, progressEnd);
        answer = true;
    });
    if (!ran) {
        theErrDlg.Append(IDS_CUT_UPGRADE_TITLE, errorText);
        frame->SendMessage(WM_STATUS_PROGRESS, progressKind, progressEnd);
        return false;
    }
    return answer;
}

} // namespace Kestrova
