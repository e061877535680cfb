// The editor tests' host: a real document on a fixed clock, a view that
// hands every update hint to the editor, and the editor in a window of a
// chosen size under the offscreen platform; commands, their enable state
// and the next modal dialog's answer.
#pragma once

#include "afx/cmd/message_types.h"
#include "afx/dlg/dialog.h"
#include "afx/doc/view.h"
#include "support/recording_cmd_ui.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_editor.h"
#include "time_sheet/time_sheet_test_support.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace Kestrova::Test {

class ForwardingView : public CView {
public:
    TimeSheetEditor* editor = nullptr;
    void OnUpdate(CView*, LPARAM hint, CObject*) override
    {
        if (editor)
            editor->OnSheetUpdate(hint);
    }
};

inline std::int64_t editorTestSecond() { return 1700000000; }

struct EditorHost : TimeSheetEditorOwner {
    explicit EditorHost(const std::vector<std::string>& layers, int width = 400, int rows = 20)
        : previousClock(TimeSheetDocument::SetClock(&editorTestSecond))
    {
        TimeSheetEditor::SetGridMetrics(GridMetricsFor(9, 16));
        // The document lives in the host, not on the heap.
        doc.m_bAutoDelete = false;
        fillLayers(doc.sheet(), layers);
        doc.PushUndoSnapshot();
        view.editor = &editor;
        doc.AddView(&view);
        editor.Create(nullptr);
        editor.widget()->resize(width, TimeSheetEditor::HeaderHeight + rows * TimeSheetEditor::RowHeight);
        editor.widget()->show();
        (void)QTest::qWaitForWindowExposed(editor.widget());
        editor.OnSheetUpdate(21);
    }
    ~EditorHost() override
    {
        editor.DestroyWindow();
        doc.RemoveView(&view);
        TimeSheetDocument::SetClock(previousClock);
        TimeSheetData::clip().clear();
    }
    TimeSheetDocument* GetTimeSheetDocument() const override { return const_cast<TimeSheetDocument*>(&doc); }
    void FocusTitle() override { ++titleFocused; }

    TimeSheetData& sheet() { return doc.sheet(); }
    const TimeSheetEditorLayout& layout() const { return editor.layout(); }
    void command(UINT id) { editor.SendMessage(WM_COMMAND, id, 0); }
    bool enabled(UINT id)
    {
        RecordingUI ui(id);
        ui.DoUpdate(&editor, false);
        return ui.enabled;
    }
    void type(const char* keys) { QTest::keyClicks(editor.widget(), QString::fromLatin1(keys)); }
    void select(std::int32_t anchorLayer, std::int32_t anchorFrame, std::int32_t layer, std::int32_t frame)
    {
        sheet().SetSelection(anchorLayer, anchorFrame, layer, frame);
        editor.OnSheetUpdate(18);
    }
    std::string layerText(std::int32_t layer) { return Test::layerText(sheet(), layer); }

    TimeSheetDocument::Clock previousClock;
    TimeSheetDocument doc;
    ForwardingView view;
    TimeSheetEditor editor{this};
    int titleFocused = 0;
};

// Answers the next modal dialog: fill sets its fields, then it is
// confirmed (or cancelled when fill answers false).
inline void answerNextDialog(std::function<bool(CDialog&)> fill)
{
    QTimer::singleShot(5, [fill] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = modal ? dynamic_cast<CDialog*>(CWnd::FromWidget(modal)) : nullptr;
        if (!dialog) {
            answerNextDialog(fill);
            return;
        }
        if (fill(*dialog))
            dialog->OnOK();
        else
            dialog->OnCancel();
    });
}

} // namespace Kestrova::Test
