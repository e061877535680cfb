// CMFCWindowsManagerDialog: the windows dialog of an MDI frame; a QDialog
// (its own class until the layer's dialog class exists) with a list of
// every child frame, in group and tab order, the active one selected. It
// adds activating the chosen child, saving the documents of the selected
// ones (their save command, 57603) and closing them (WM_CLOSE, so the
// save questions are asked).
#pragma once

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;
class CMDIFrameWndEx;
class CMDIChildWndEx;

class CMFCWindowsManagerDialog : public QDialog {
public:
    explicit CMFCWindowsManagerDialog(CMDIFrameWndEx* frame);

    QListWidget* list() const { return list_; }
    void activateSelected();
    void saveSelected();
    void closeSelected();
    // Lists the children again (after closing some).
    void fill();

private:
    std::vector<CMDIChildWndEx*> selected() const;

    CMDIFrameWndEx* frame_;
    QListWidget* list_ = nullptr;
};
