/*
 * Runs the windows dialog over the child frames of one MDI frame. Each list row carries its
 * child's window handle, not a pointer, and the actions turn the selected rows back into child
 * frames through that handle when they run. Activating ends the dialog; saving and closing keep it
 * open and rebuild the list, because titles and the set of children may have changed.
 */
#include "afx/frame/windows_dialog.h"

#include "afx/frame/mdi.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum : UINT { ID_FILE_SAVE = 57603 };

} // namespace

CMFCWindowsManagerDialog::CMFCWindowsManagerDialog(CMDIFrameWndEx* frame)
    : QDialog(frame ? frame->widget() : nullptr), frame_(frame)
{
    setWindowTitle(QStringLiteral("ウィンドウ"));
    setObjectName(QStringLiteral("WindowsDialog"));
    auto* row = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    row->addWidget(list_, 1);
    auto* buttons = new QVBoxLayout;
    // The new button is returned so that the caller can set it up further, as the first one is
    // made the default.
    const auto add = [&](const QString& text, void (CMFCWindowsManagerDialog::*action)()) {
        auto* button = new QPushButton(text, this);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
        return button;
    };
    add(QStringLiteral("アクティブにする(&A)"), &CMFCWindowsManagerDialog::activateSelected)->setDefault(true);
    add(QStringLiteral("保存(&S)"), &CMFCWindowsManagerDialog::saveSelected);
    add(QStringLiteral("ウィンドウを閉じる(&C)"), &CMFCWindowsManagerDialog::closeSelected);
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    row->addLayout(buttons);
    // A double click takes the same path as the default button, so it also closes the dialog.
    connect(list_, &QListWidget::itemDoubleClicked, this, &CMFCWindowsManagerDialog::activateSelected);
    fill();
}

void CMFCWindowsManagerDialog::fill()
{
    // Rebuilding drops the user's selection; afterwards the active child is the one selected.
    // Without a frame the list stays empty.
    list_->clear();
    if (!frame_)
        return;
    const CMDIChildWndEx* active = frame_->MDIGetActive();
    for (CMDIChildWndEx* child : frame_->m_wndClientArea.children()) {
        auto* item = new QListWidgetItem(child->GetFrameText(), list_);
        // Stored as a 64-bit number, which selected() reads back with toULongLong; the two must
        // stay in step.
        item->setData(Qt::UserRole, QVariant::fromValue(quint64(child->GetSafeHwnd())));
        if (child == active) {
            item->setSelected(true);
            list_->setCurrentItem(item);
        }
    }
}

std::vector<CMDIChildWndEx*> CMFCWindowsManagerDialog::selected() const
{
    std::vector<CMDIChildWndEx*> children;
    // Goes by row, so the result is in list order whatever order the user clicked in. A handle
    // that no longer yields a child frame is left out.
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected())
            if (auto* child = DynamicDowncast<CMDIChildWndEx>(
                    CWnd::FromHandle(HWND(list_->item(i)->data(Qt::UserRole).toULongLong()))))
                children.push_back(child);
    return children;
}

void CMFCWindowsManagerDialog::activateSelected()
{
    const std::vector<CMDIChildWndEx*> children = selected();
    if (children.empty() || !frame_)
        return;
    // With several rows selected, the topmost one is activated.
    frame_->MDIActivate(children.front());
    accept();
}

void CMFCWindowsManagerDialog::saveSelected()
{
    for (CMDIChildWndEx* child : selected())
        child->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    fill();
}

void CMFCWindowsManagerDialog::closeSelected()
{
    // By handle: a closed child is gone before the next one is asked.
    std::vector<HWND> handles;
    for (CMDIChildWndEx* child : selected())
        handles.push_back(child->GetSafeHwnd());
    for (HWND handle : handles)
        if (CWnd* child = CWnd::FromHandle(handle))
            child->SendMessage(WM_CLOSE, 0, 0);
    // A child that stayed open, for instance because the user cancelled its save question, is
    // listed again.
    fill();
}
