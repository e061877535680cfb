// The main frame's three convert panes: their registration (entries,
// dropped tables, the question before the frame closes) and what the rest
// of the program asks of them through the frame.
#include "frame_window/mainframe.h"

#include "common/property/frame_settings.h"
#include "frame_window/mainframe_private.h"
#include "pane/dockable/convert/convertpanel.h"

namespace Kestrova {

void MainFramePrivate::registerConvertPanels()
{
    // The panes' rows in the panel table: 4 to 6.
    constexpr std::size_t firstRow = 3;
    constexpr int firstWheelOrder = 10;
    constexpr DropKind drops[] = {DropKind::SearchTable, DropKind::ReplaceTable, DropKind::ExtractTable};
    for (int kind = 0; kind < 3; ++kind) {
        convertPanels.push_back(std::make_unique<ConvertPanel>(&currentCut, kind));
        ConvertPanel* panel = convertPanels.back().get();
        // Docked on the right, shown once the user asks for them.
        BarEntry entry = panelEntry(panel, firstRow + std::size_t(kind), firstWheelOrder + kind,
                                    BarEntry::Place::Hidden, CBRS_ALIGN_RIGHT);
        entry.drops.push_back({drops[kind], DropReach::Always,
                               [panel](const fos::wpath_class& path) { return panel->OpenTableFile(path); }});
        registerBar(std::move(entry));
        closeVetoes.push_back([panel] { return panel->GetSafeHwnd() == nullHwnd || panel->CanClose(); });
    }
}

ConvertPanel* MainFrame::GetConvertPanel1() const
{
    return d_->convertPanels.size() > 1 ? d_->convertPanels[1].get() : nullptr;
}

ConvertPanel* MainFrame::GetConvertPanel2() const
{
    return d_->convertPanels.size() > 2 ? d_->convertPanels[2].get() : nullptr;
}

void MainFrame::SaveConvertTables()
{
    for (const auto& panel : d_->convertPanels)
        if (panel->GetSafeHwnd() != nullHwnd)
            panel->SaveAllTables();
}

} // namespace Kestrova
