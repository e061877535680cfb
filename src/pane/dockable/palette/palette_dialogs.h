// The small modal dialogs of the palette commands: add a colour (group and
// name, 5969), delete a colour (with yes to all and abort while more follow,
// 5970), move or copy colours to a group (5971) and rename a group (5972),
// and PaletteDialogAnswers, which answers the palette editing's questions
// with them and with the colour dialog. None of them changes a list.
#pragma once

#include "common/ui/ui_dialog.h"
#include "os/types/bgr24u.h"
#include "pane/dockable/palette/color_edit_answers.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace SIMD {
class Color32fx4;
}

namespace Kestrova {

class D2DColorWnd;

// The index of the first item (in the given order) that begins with text,
// ignoring case; 0 when none does (-1 for no items).
int FindComboPrefix(const QStringList& items, const QString& text);

// What the rename dialog does with a typed name: 0 close with OK, IDCANCEL
// close as cancelled, else the message to show (6129 empty, 6130 taken).
int CheckGroupRename(const QString& typed, const QString& current, const QStringList& names);

// The swatch of the add and delete dialogs over the template's frame 512.
class DialogSwatch {
public:
    explicit DialogSwatch(const SIMD::Bgr24u& colour);
    ~DialogSwatch();
    void attach(CDialog& dialog);

private:
    std::unique_ptr<SIMD::Color32fx4> colour_;
    bool clickTarget_ = true;
    std::uint32_t mode_ = 8;
    std::unique_ptr<D2DColorWnd> swatch_;
};

class CAddColorProject : public UiDialog {
public:
    CAddColorProject(const SIMD::Bgr24u& colour, const QStringList* groupNames, const QString& initialGroup,
                     const QString& title, CWnd* parent);
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    QString chosenGroup;
    QString colorName;

private:
    const QStringList* groupNames_;
    QString initialGroup_;
    QString title_;
    CWnd* centringParent_;
    DialogSwatch swatch_;
};

class CDeleteColorProject : public UiDialog {
public:
    CDeleteColorProject(const SIMD::Bgr24u& colour, const QString& groupName, const QString& colorName, bool several,
                        const QString& title, CWnd* parent);
    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool forAll = false;

private:
    QString groupName_;
    QString colorName_;
    bool several_;
    QString title_;
    CWnd* centringParent_;
    DialogSwatch swatch_;
};

class CMoveColorProject : public UiDialog {
public:
    CMoveColorProject(const QStringList* groupNames, const QString& currentGroup, const QString& title, CWnd* parent);
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    int copy = 0;
    QString targetGroup;

private:
    const QStringList* groupNames_;
    QString currentGroup_;
    QString title_;
    CWnd* centringParent_;
};

class RenameColorTitleDlg : public UiDialog {
public:
    RenameColorTitleDlg(const QStringList* groupNames, const QString& currentName, const QString& title, CWnd* parent);
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    QString newName;

private:
    const QStringList* groupNames_;
    QString currentName_;
    QString title_;
    CWnd* centringParent_;
};

// The palette editing's dialogs answered by the windows' dialogs.
class PaletteDialogAnswers : public ColorEditAnswers {
public:
    bool RenameGroup(const QStringList& groupNames, const QString& groupName, const QString& title, QString& newName,
                     CWnd* parent) override;
    bool AddColor(std::uint32_t color, const QStringList& groupNames, QString& chosenGroup, QString& colorName,
                  const QString& title, CWnd* parent) override;
    bool EditColor(std::uint32_t& color, QString& name, const QString& title, CWnd* parent) override;
    bool MoveColors(const QStringList& groupNames, const QString& groupName, QString& targetGroup, bool& copy,
                    const QString& title, CWnd* parent) override;
    bool DeleteColor(std::uint32_t color, const QString& groupName, const QString& name, bool& forAll,
                     const QString& title, CWnd* parent) override;
    // The file dialogs over the palette files' dialog section (the one the
    // recent palette list is kept with).
    bool OpenPaletteFile(fos::wpath_class& path, const QString& dialogTitle, CWnd* parent) override;
    bool SavePaletteFile(fos::wpath_class& path, const QString& dialogTitle, CWnd* parent) override;
};

} // namespace Kestrova
