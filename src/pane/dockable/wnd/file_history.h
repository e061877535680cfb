// FileHistory: the recent-file history of a pane's tab window over one of
// the application's recent-file lists (not owned; the application makes,
// reads, writes and deletes it): the submenu that opens an entry, the
// command that clears the list after a yes/no question, and the test that
// a chosen entry still exists. Without a list every command is disabled
// and every operation does nothing.
#pragma once

#include "common/fos/wpath.h"

#include <QString>

#include <cstdint>

class CCmdUI;
class CRecentFileList;

namespace Kestrova {

class FileHistory {
public:
    // clearPromptId: the string of the clear question; 0 asks with 4180.
    explicit FileHistory(std::uint32_t clearPromptId = 0);

    void setList(CRecentFileList* list) { list_ = list; }
    CRecentFileList* list() const { return list_; }
    const fos::wpath_class& baseFolder() const { return baseFolder_; }

    void Add(const QString& path);
    // True only when entry index exists and names a file or folder that is
    // there; path gets the entry.
    bool GetExistingPath(std::uint32_t index, fos::wpath_class& path) const;
    // Update of the first open-from-history command: drops missing entries
    // and lets the list fill the menu, names shown relative to the
    // settings folder (the process's working folder is left alone).
    void UpdateMenu(CCmdUI* cmdUI);
    // Enabled when the list's first entry is set.
    void UpdateClearCommand(CCmdUI* cmdUI) const;
    // Asks; only a yes empties the list.
    void ClearWithPrompt();

private:
    CRecentFileList* list_ = nullptr;
    std::uint32_t clearPromptId_;
    fos::wpath_class baseFolder_;
};

} // namespace Kestrova
