#include "dialog/build/build_msg_dlg.h"

#include "common/cut/cut_path.h"
#include "common/error/error_ids.h"
#include "common/strings/string_table.h"
#include "common/strings/text.h"
#include "dialog/build/build_core.h"
#include "dialog/build/build_options.h"
#include "resource_ids.h"

namespace Kestrova {

BuildMsgDlg::BuildMsgDlg(const CellData& cells, const BuildOptions& options, const bool& autoClose,
                         const HWND& ownerWindow)
    : BaseMsgDlg(cells.size(), autoClose, ownerWindow), options_(&options), useLinePath_(options.hasLineImages())
{
    // The process's current folder is left alone: BuildCore resolves its
    // relative paths against the cut folder itself.
    title_ = AppendLeaf(LoadStringToWstr(IDS_BUILD_JOB_TITLE), cells.dir());
    total_ = cells.size();
    logPath_ = CutPath::ownPlace(cells.dir(), CutPlace::BuildLog);
    logWithin_ = cells.cutPath().bound();
    for (int i = 0; i < workerCount(); ++i)
        workerCels_[std::size_t(i)] = cells.copy(i, workerCount());
}

BuildMsgDlg::~BuildMsgDlg() = default;

void BuildMsgDlg::ProcessItems(const std::int32_t& worker, JobWorkerSlot& slot, IWICImagingFactory* factory)
{
    const CellData& cels = workerCels_.at(std::size_t(worker));
    if (!options_->HasSelectedSettings()) {
        // Nothing can be built: one line for the job says so, so it does
        // not end as a success.
        if (worker == 0)
            slot.errorList.push_back(cels.dir().toQString() + QStringLiteral(" : ") +
                                     LoadStringToWstr(IDS_BUILD_NO_SETTINGS));
        return;
    }
    std::uint8_t preview = 1;
    for (int i = 0; i < cels.size(); ++i) {
        if (!goOnWithItem(slot))
            return;
        if (!cels.isValid(i))
            continue;
        fos::wpath_class path = cels.paintPath(i);
        if (path.empty() && useLinePath_)
            path = cels.linePath(i);
        const Property::BuildSection* section = options_->SectionFor(path.parent_path().filename());
        if (section) {
            {
                std::lock_guard<std::mutex> hold(slot.textMutex);
                slot.settingsName = options_->GetSectionName(section).leaf().str();
            }
            QString message;
            BuildCore build(slot.textMutex, slot.statusText, slot.previewMutex, slot.previewImage, preview, cels, i,
                            *section, running_, message, ownerWindow_, factory);
            // A failure after a stop is the stop's doing: not reported.
            const bool built = build.runBuild();
            if (!built && isRunning()) {
                slot.errorList.push_back(message);
                // An image that did not load: the cel is not built, and the
                // job's end says so in words, with each file and why.
                if (!build.unloaded().empty()) {
                    QString notBuilt = to_wstring1(IDS_BUILD_CEL_NOT_BUILT, cels.cellPath(i).toQString());
                    for (const BuildCore::Unloaded& u : build.unloaded())
                        notBuilt += QStringLiteral("\n   ") + u.path.toQString() + QStringLiteral(" : ") + u.reason;
                    slot.errorList.push_back(notBuilt);
                    slot.shownErrors.push_back(notBuilt);
                }
                // A cel image that could not be written (a full disk) is
                // said in the dialog too, as the export says it.
                if (build.writeFailed()) {
                    // A replaced cut folder is no full or protected disk.
                    const QString written = build.folderReplaced()
                                                ? cels.cellPath(i).toQString() + QStringLiteral(": ") +
                                                      LoadStringToWstr(ErrorText::boundFolderReplaced)
                                                : to_wstring1(IDS_JOB_WRITE_FAILED, cels.cellPath(i).toQString());
                    slot.errorList.push_back(written);
                    slot.shownErrors.push_back(written);
                }
            } else if (built && !message.isEmpty() && isRunning()) {
                // Built past an error (a paint image not there, so the cel
                // is built on white; a noise pass that failed): logged and
                // said in the dialog, so that the job does not end as a
                // success.
                slot.errorList.push_back(message);
                slot.shownErrors.push_back(message);
            }
        } else
            slot.errorList.push_back(path.toQString() + QStringLiteral(" : ") +
                                     LoadStringToWstr(IDS_BUILD_NO_SETTINGS));
        countItem();
    }
}

} // namespace Kestrova
