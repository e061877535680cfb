/*
 * Guards a borrowed recent-file list for a pane's menu commands: each operation first tests that a
 * list is set, then reads, trims, displays or clears it through the list's own methods and shared
 * helpers.
 */
#include "pane/dockable/wnd/file_history.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/doc/recent_file_list.h"
#include "common/error/message_box.h"
#include "main/celvane_app.h"
#include "main/recent_file_lists.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {
constexpr std::uint32_t defaultClearPromptId = IDS_CLEAR_HISTORY_QUESTION;
constexpr int menuDisplayLength = 256;
} // namespace

FileHistory::FileHistory(std::uint32_t clearPromptId)
    : clearPromptId_(clearPromptId), baseFolder_(theApp.settingsFolder)
{
}

void FileHistory::Add(const QString& path)
{
    if (list_)
        list_->Add(path);
}

// The first two failures leave path untouched; an entry whose file is gone has already been
// written to path when false is returned.
bool FileHistory::GetExistingPath(std::uint32_t index, fos::wpath_class& path) const
{
    if (!list_ || index >= std::uint32_t(list_->GetSize()))
        return false;
    const QString entry = (*list_)[int(index)];
    if (entry.isEmpty())
        return false;
    path = fos::wpath_class(entry);
    return fos::exists(fos::status(path));
}

void FileHistory::UpdateMenu(CCmdUI* cmdUI)
{
    if (!list_ || cmdUI->m_pSubMenu) {
        cmdUI->Enable(false);
        return;
    }
    // Missing entries have to go before the list fills the menu below, or they would be shown once
    // more.
    RemoveMissingRecentFiles(list_);
    if (!baseFolder_.empty())
        list_->m_strCurrentFolder = baseFolder_.toQString();
    list_->m_nMaxDisplayLength = menuDisplayLength;
    list_->UpdateMenu(cmdUI);
}

void FileHistory::UpdateClearCommand(CCmdUI* cmdUI) const
{
    // The size test must come first, as it guards the read of entry 0. A list can have slots and
    // still be empty, so the entry's text is tested too.
    cmdUI->Enable(list_ && list_->GetSize() >= 1 && !(*list_)[0].isEmpty());
}

void FileHistory::ClearWithPrompt()
{
    const std::uint32_t id = clearPromptId_ ? clearPromptId_ : defaultClearPromptId;
    // Tested before the question, so the user is not asked about a list that is not there.
    if (!list_)
        return;
    if (ShowMessageBox(id, MB_YESNO, boxIconForType, MessageBoxPos_CenterActive, QPoint(0, 0)) == IDYES)
        ClearRecentFileList(list_);
}

} // namespace Kestrova
