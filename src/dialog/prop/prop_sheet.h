// PropSheet: the modal options sheet "環境設定" over theProp, with seven pages on
// dialogs IDD_PROP_VIEW to IDD_PROP_PLAYER (view, edit, colour selection,
// cut, build, batch processing, playback). Each page holds a working copy of
// its settings, loaded from the current values when the sheet is made and
// again when the page opens; its two buttons load the factory defaults or the
// current values again. OK first takes every shown page's controls with their
// checks (ranges, the edit page's folder) and only then stores the pages in
// order; Cancel stores nothing. The list rules sit in prop_sheet_rules.h.
#pragma once

#include "common/property/main.h"
#include "common/ui/ui_dialog.h"
#include "dialog/prop/prop_sheet_rules.h"

#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QButtonGroup;

namespace Kestrova::Property {

// What the pages share: the factory-defaults and state-before-editing
// buttons, radio groups kept apart from their neighbours, and a refresh
// after every write of the controls.
class PropPageBase : public CPropertyPage {
public:
    using RadioGroup = std::pair<UINT, UINT>; // first and last id

    PropPageBase(UINT templateId, UINT factoryId, UINT currentId, std::vector<RadioGroup> radios = {});

    bool OnInitDialog() override;
    // The page's controls exist and show its working copy.
    bool opened() const { return opened_; }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The working copy from the settings' defaults or current values.
    virtual void Take(bool factory) = 0;
    // After the controls were written: visibility, enabling, pictures.
    virtual void Refresh() {}
    virtual bool Clicked(UINT /*id*/) { return false; }

    // The controls from the working copy, then Refresh.
    void writeControls();
    void markOpened() { opened_ = true; }
    // The checked button's index in group (first..last), -1 for none.
    int radioIndex(UINT first, UINT last) const;
    void exchangeRadio(CDataExchange* dx, UINT first, UINT last, int& value);
    void exchangeCombo(CDataExchange* dx, UINT id, int& value, int defaultIndex);
    void fillCombo(UINT id, const QStringList& items);
    void show(std::initializer_list<UINT> ids, bool shown);
    void enable(std::initializer_list<UINT> ids, bool enabled);

private:
    UINT factoryId_;
    UINT currentId_;
    std::vector<RadioGroup> radios_;
    std::vector<QPointer<QButtonGroup>> groups_;
    bool opened_ = false;
};

class PropPageView : public PropPageBase {
public:
    PropPageView();
    void DoDataExchange(CDataExchange* dx) override;
    bool OnApply() override;

    int memoryReserveMB = 0, maxOpenFiles = 0, zoomMinPercent = 0, zoomMaxPercent = 0;
    bool updateViewsAfterMultiOpen = false, animateView = false, hideProtectMark = false, autoActivateView = false;
    int cursorShape = 0; // 1: cross cursor

protected:
    void Take(bool factory) override;
};

class PropPageEdit : public PropPageBase {
public:
    PropPageEdit();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    bool OnApply() override;

    UndoChoice choice;
    int storage = 0; // 0 memory, 1 hard disk

protected:
    void Take(bool factory) override;
    void Refresh() override;
    bool Clicked(UINT id) override;

private:
    static UndoChoice current();
    void browse();
    FileDialogSection folderDialog_;
};

class PropPageTool : public PropPageBase {
public:
    PropPageTool();
    void DoDataExchange(CDataExchange* dx) override;
    bool OnApply() override;

    bool skipTraceColors = false, skipWhite = false, beepOnSkip = false, syncColorPicker = false,
         convertPureColor = false;

protected:
    void Take(bool factory) override;
};

class PropPageCut : public PropPageBase {
public:
    PropPageCut();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    bool OnApply() override;

    int openOn = 0; // 0 double click only
    int threadPriority = 0, threadCountIndex = 0;
    bool importLog = false;

protected:
    void Take(bool factory) override;
};

class PropPageBuild : public PropPageBase {
public:
    PropPageBuild();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    bool OnApply() override;

    // Independent copies of the two initial build sets.
    BuildSection linePaint;
    BuildSection paintOnly;
    bool startSkipTargetDialog;
    bool skipTargetDialog;
    SIMD::Bgr24u color;
    int inProcessMax;

    // The colour becomes the swatch's and the first line effect's of both
    // working sets.
    void takeColor(const SIMD::Bgr24u& chosen);

protected:
    void Take(bool factory) override;
    void Refresh() override;
    bool Clicked(UINT id) override;
};

class PropPageThread : public PropPageBase {
public:
    PropPageThread();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    bool OnApply() override;

    fos::wpath_class jobDoneSound;
    int processPriority = 0, threadPriority = 0, threadCountIndex = 0;

protected:
    void Take(bool factory) override;
    bool Clicked(UINT id) override;
};

class PropPagePlayer : public PropPageBase {
public:
    PropPagePlayer();
    void DoDataExchange(CDataExchange* dx) override;
    bool OnApply() override;

    fos::wpath_class soundPlayerApp, aviPlayerApp;
    bool soundSet = false, aviSet = false;

protected:
    void Take(bool factory) override;
    void Refresh() override;
    bool Clicked(UINT id) override;

private:
    void browse(fos::wpath_class& path, unsigned titleId);
};

class PropSheet : public UiPropertySheet {
public:
    explicit PropSheet(CWnd* parent);
    ~PropSheet() override;

    PropPageView& view() const;
    PropPageEdit& edit() const;
    PropPageTool& tool() const;
    PropPageCut& cut() const;
    PropPageBuild& build() const;
    PropPageThread& thread() const;
    PropPagePlayer& player() const;

private:
    struct Pages;
    std::unique_ptr<Pages> pages_;
};

} // namespace Kestrova::Property
