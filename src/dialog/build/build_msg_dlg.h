// BuildMsgDlg: the job dialog that builds the cel images of a cut's cels.
// Each worker takes a contiguous share of the cels (CellData::copy), finds
// for each cel the build settings section of its cel folder and runs one
// BuildCore on it. The options belong to the caller, who keeps them alive
// and unchanged until the dialog is gone; the workers only read them.
#pragma once

#include "common/cut/cell_data.h"
#include "dialog/other/base_msg_dlg.h"

#include <array>

namespace Kestrova {

class BuildOptions;

class BuildMsgDlg : public BaseMsgDlg {
public:
    BuildMsgDlg(const CellData& cells, const BuildOptions& options, const bool& autoClose, const HWND& ownerWindow);
    ~BuildMsgDlg() override;

    void ProcessItems(const std::int32_t& worker, JobWorkerSlot& slot, IWICImagingFactory* factory) override;

    const CellData& workerCels(int worker) const { return workerCels_.at(std::size_t(worker)); }

private:
    const BuildOptions* options_;
    // A cel without a paint image is looked up by its line image.
    bool useLinePath_;
    std::array<CellData, maxJobWorkers> workerCels_;
};

} // namespace Kestrova
