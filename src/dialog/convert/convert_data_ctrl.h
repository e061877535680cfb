// ConvertDataCtrl: the controller through which the windows of one convert
// tab show a conversion's targets and output plan in list controls. It
// holds the conversion data and the owner window (neither owned), the arrow
// text put between an input and its output, and the paths of the rows its
// last file fill made.
//
// Rows of the file and overwrite lists carry their index into m_rowPaths
// as item data, so two files whose rows read alike stay two files. The
// fills that keep their selection by index (the output and overwrite
// lists) select the same row numbers again; the table window's cel and
// file lists keep theirs by text (ListCtrl::SetRows). A fill that leaves
// file rows runs timer 27 on the owner (1 s), one that leaves none stops
// it; OnFileTimer then re-checks the files while the target mode is 4.
#pragma once

#include "common/fos/wpath.h"

#include <QString>

#include <cstdint>
#include <vector>

class CButton;
class CCmdUI;
class CEdit;
class CWnd;

namespace Kestrova {

class ConvertData;
class D2DBmpWnd;
class ListCtrl;

class ConvertDataCtrl {
public:
    static constexpr unsigned fileTimer = 27;
    static constexpr unsigned fileTimerInterval = 1000;
    // Row kinds of the overwrite list.
    static constexpr std::uint32_t lineExists = 0x1;
    static constexpr std::uint32_t paintExists = 0x10;

    ConvertDataCtrl(ConvertData* data, CWnd* owner);

    // The path of a row of the last file or overwrite fill; the empty path
    // for row -1 or a row without one.
    const fos::wpath_class& GetRowPath(const ListCtrl& list, int row) const;

    void FillCelList(ListCtrl& list, const bool& keepSelection);
    // Output, input and extension of each cel (every cel with check boxes,
    // the checked ones without).
    void FillCelOutputList(ListCtrl& list, const bool& keepSelection);
    // The plan's existing outputs; their kinds (lineExists | paintExists)
    // are appended to kinds in row order.
    void FillOverwriteList(ListCtrl& list, std::vector<std::uint32_t>& kinds, const bool& keepSelection);
    void FillFileList(ListCtrl& list, const bool& keepSelection);
    // "input ⇒ output", "x" or "?" for a file without output.
    void FillFileOutputList(ListCtrl& list, const bool& keepSelection);

    void ShowOverwritePreview(D2DBmpWnd& preview, CEdit& pathEdit, const ListCtrl& list, const CButton& lineRadio,
                              const CButton& paintRadio);
    void UpdateOverwriteKindRadios(CButton& lineRadio, CButton& paintRadio, const ListCtrl& list);

    // Check write-back; true when the data changed (the owner refills).
    bool SetCelCheck(const ListCtrl& list, const int& row, const bool& check);
    bool SetSelectedCelsCheck(const ListCtrl& list, const bool& check);
    bool SetFileCheck(const ListCtrl& list, const int& row, const bool& check);
    bool SetSelectedFilesCheck(const ListCtrl& list, const bool& check);
    // True when the file list must be refilled.
    bool OnFileTimer(const ListCtrl& list, const unsigned& id);
    void OnUpdateCheckSelectedCels(CCmdUI* cmdUI, const ListCtrl& list, const bool& check) const;
    void OnUpdateCheckSelectedFiles(CCmdUI* cmdUI, const ListCtrl& list, const bool& check) const;
    // Posts the wizard buttons to the owner's sheet; nothing without one.
    void SetWizardButtons(const unsigned& flags) const;

    ConvertData* m_data;
    CWnd* m_owner;
    QString m_arrow;
    std::vector<fos::wpath_class> m_rowPaths;

private:
    void updateFileTimer(const ListCtrl& list) const;
    const fos::wpath_class* rowPath(const ListCtrl& list, int row) const;
};

} // namespace Kestrova
