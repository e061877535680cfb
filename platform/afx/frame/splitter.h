// CSplitterWnd: a static splitter of rows and columns of views; stands on
// QSplitter (widget(); with several rows and columns, a vertical splitter of
// horizontal ones). It adds CreateStatic, views made by class in each pane,
// GetPane, the rows' and columns' ideal and minimum sizes, RecalcLayout.
#pragma once

#include "afx/doc/view.h"
#include "afx/wnd/rect.h"

#include <vector>

class QSplitter;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    bool CreateStatic(CWnd* parent, int rows, int columns, unsigned style = 0, UINT id = 0xE900);
    bool CreateView(int row, int column, const CRuntimeClass* viewClass, CSize initialSize, CCreateContext* context);
    CWnd* GetPane(int row, int column) const;
    int GetRowCount() const { return rows_; }
    int GetColumnCount() const { return columns_; }
    void SetRowInfo(int row, int ideal, int minimum);
    void SetColumnInfo(int column, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    void GetColumnInfo(int column, int& current, int& minimum) const;
    void RecalcLayout();

protected:
    // The pane views go with the splitter, as child windows go with their
    // parent (a view deletes itself once destroyed).
    void OnDestroy() override;

private:
    QSplitter* rowSplitter(int row) const;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<HWND> panes_; // row-major
    std::vector<std::pair<int, int>> rowInfo_, columnInfo_;
};
