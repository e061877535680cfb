// CMFCStatusBar: the frame's status bar; stands on QStatusBar (widget()),
// one QLabel a pane. It adds panes by indicator id (0: the message pane),
// pane widths, styles (SBPS_STRETCH takes the free width), texts, item
// rectangles, and the idle update of each pane's command; the frame shows
// command prompts and the idle text (57345) in pane 0.
//
// CProgressCtrl: a progress control; stands on QProgressBar. The frame's
// progress in the message pane is one, made over the pane's rectangle.
#pragma once

#include "afx/cmd/cmd_ui.h"
#include "afx/frame/frame_wnd.h"
#include "afx/wnd/rect.h"

#include <QString>

#include <vector>

class QLabel;
class QProgressBar;
class QStatusBar;
class CFrameWnd;

enum : unsigned {
    SBPS_NORMAL = 0x0000,
    SBPS_NOBORDERS = 0x0100,
    SBPS_POPOUT = 0x0200,
    SBPS_DISABLED = 0x04000000,
    SBPS_STRETCH = 0x08000000,
};
enum : UINT { AFX_IDW_STATUS_BAR = 59393, ID_SEPARATOR = 0 };

class CMFCStatusBar : public CWnd {
    DECLARE_DYNAMIC(CMFCStatusBar)
public:
    CMFCStatusBar();
    ~CMFCStatusBar() override;

    // The bar of a frame (set as the frame's status bar).
    bool Create(CFrameWnd* parent, unsigned style = unsigned(WS_VISIBLE) | unsigned(CBRS_ALIGN_BOTTOM),
                UINT id = AFX_IDW_STATUS_BAR);
    QStatusBar* statusBar() const;
    bool SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(panes_.size()); }
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void SetPaneInfo(int index, UINT id, unsigned style, int width);
    void GetPaneInfo(int index, UINT& id, unsigned& style, int& width) const;
    void SetPaneStyle(int index, unsigned style);
    unsigned GetPaneStyle(int index) const;
    void SetPaneWidth(int index, int width);
    int GetPaneWidth(int index) const;
    bool SetPaneText(int index, const QString& text, bool update = true);
    QString GetPaneText(int index) const;
    void GetItemRect(int index, CRect& rect) const;
    // The width of a text in the bar's font.
    int textWidth(const QString& text) const;
    // Runs after each layout of the panes (a size change, a pane's text or
    // width); an override may shape the panes the layout placed.
    virtual void RecalcLayout();
    QLabel* paneLabel(int index) const;

    // Each pane's command is asked for its state (Enable, SetText).
    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler);
    void OnIdleUpdateCmdUI() override;

private:
    struct Pane {
        UINT id = 0;
        unsigned style = SBPS_NORMAL;
        int width = 0;
        QLabel* label = nullptr;
    };
    void applyPane(Pane& pane);
    std::vector<Pane> panes_;
    CFrameWnd* frame_ = nullptr;
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    bool Create(unsigned style, const CRect& rect, CWnd* parent, UINT id);
    QProgressBar* progressBar() const;
    void SetRange(int lower, int upper);
    int SetPos(int position);
    int GetPos() const;
};
