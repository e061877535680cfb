// ImportMsgDlg: the job dialog that imports a cut's scanned drawings. Every
// drawing that makes a line or paint image is one item (the cell index in
// the high 16 bits, the entry in the low 16); the items are dealt to the
// workers in turn. For each item a worker checks the cell and number,
// refuses to overwrite protected (read-only) images and runs the drawing's
// conversion (ImportData::runImportImage), whose ImportProgress sees the
// job's running flag. With the import log setting on, each worker writes
// its trace log "cpu<n>.txt" in a new time-stamped folder under the cut's
// "_Log/Import". The import data belong to the caller, who keeps them alive
// until the dialog is gone; the workers only read them.
#pragma once

#include "dialog/other/base_msg_dlg.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Kestrova {

class ImportData;
struct ImportRunImages;
struct ImportRunParams;

class ImportMsgDlg : public BaseMsgDlg {
public:
    ImportMsgDlg(ImportData& importData, const bool& autoClose, const HWND& ownerWindow);
    ~ImportMsgDlg() override;

    bool OnInitDialog() override;
    void ProcessItems(const std::int32_t& worker, JobWorkerSlot& slot, IWICImagingFactory* factory) override;

    const std::vector<std::uint32_t>& workerItems(int worker) const { return workerItems_.at(std::size_t(worker)); }
    const fos::wpath_class& logFolder() const { return logFolder_; }

    // Deals the items to the workers; answers how many there are.
    std::int32_t DealItems();

private:
    // Checks and imports one item; a refusal or failure adds to the list.
    void importItem(std::uint32_t item, ImportRunParams& params, ImportRunImages& images, std::int32_t& cell,
                    std::int32_t& entry, std::vector<QString>& errors, IWICImagingFactory* factory);
    void makeOutputFolders() const;

    ImportData* importData_;
    // Looked up here: the window registry belongs to this thread.
    CWnd* ownerWnd_;
    fos::wpath_class logFolder_;
    std::array<std::vector<std::uint32_t>, maxJobWorkers> workerItems_;
    QString protectedText_;
    // Folders made while saving: one at a time over the workers.
    std::mutex folderMutex_;
};

} // namespace Kestrova
