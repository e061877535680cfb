// ConvertPageNew: the first page of the convert wizard (a CPropertyPage on
// template IDD_CONVERT_PAGE_NEW). The user names the output cel of every
// checked input cel (the label of the cel list's first column), chooses the
// case of the file-name prefix, and sees the selected input beside its
// converted preview. The previews the output window converted are handed to
// the job at Finish (the page owns them and deletes them with itself).
//
// Timers: 30 to 32 start a label edit (click, Up, Down in the editor),
// 33 follows the file list's selection with the previews, 27 is the
// controller's file re-check.
#pragma once

#include "dialog/convert/convert_data_ctrl.h"
#include "dialog/convert/convert_msg_dlg.h"

#include "afx/dlg/property_sheet.h"
#include "resource_ids.h"

#include <memory>

class QLineEdit;

namespace Kestrova {

class ConvertPageNew : public CPropertyPage {
public:
    static constexpr UINT templateId = IDD_CONVERT_PAGE_NEW;
    static constexpr UINT editTimer = 30, editPreviousTimer = 31, editNextTimer = 32, previewTimer = 33;

    ConvertPageNew(ConvertData* data, const ConvertTable::ReplaceMap& colors);
    ConvertPageNew(ConvertData* data, const ConvertTable::ColorSet& colors);
    ~ConvertPageNew() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnQueryCancel() override;
    LRESULT OnWizardNext() override;
    bool OnWizardFinish() override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnTimer(UINT_PTR id) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Moves the converted previews into the cache (kept ones stay).
    void HandOverConvertedImages();
    void UpdatePreview();
    void EditLabelAt(int delta);
    void StopEditTimers();
    void EnableNext();
    // The end of a label edit on row with the typed text: true when the
    // output name was stored (the label then shows the text).
    bool EndLabelEdit(int row, const QString& text);
    // The cel list's label editor while one is open.
    QLineEdit* LabelEditor() const;

    ConvertData* data;
    ListCtrl* celList = nullptr;
    ListCtrl* fileList = nullptr;
    CEdit* example = nullptr;
    CStatic* inputPathLabel = nullptr;
    CStatic* outputPathLabel = nullptr;
    std::unique_ptr<D2DBmpWnd> inputPreview;
    std::unique_ptr<D2DBmpWnd> outputPreview;
    QString outputExtension;
    ConvertDataCtrl ctrl;
    ConvertedImages cache;

private:
    ConvertPageNew(ConvertData* data, UINT caption);
    void watchLabelEditor();
    void onPrefix(int prefixCase);
};

} // namespace Kestrova
