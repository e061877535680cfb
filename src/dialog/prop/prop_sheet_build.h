// PropSheetBuild: the modal sheet "ビルド基本設定" over one build settings
// section, with three pages (line, colour completion, search) on dialogs
// IDD_BUILD_PAGE_LINE, IDD_BUILD_PAGE_COMPLETION and IDD_BUILD_PAGE_SEARCH.
// Each page edits a value record of its own; OK writes the records of the
// pages that were shown into the section, Cancel nothing. Without the
// editable flag every control is disabled and a notice says the file
// belongs to an older take. The rules sit in build_sheet_rules.h.
#pragma once

#include "common/ui/number_edit.h"
#include "common/ui/ui_dialog.h"
#include "dialog/prop/build_sheet_rules.h"

#include <map>
#include <memory>

namespace Kestrova::Property {

// What the three pages share: the ready and editable flags, the two reset
// buttons, the notice, and the number fields over their edits.
class PropPageBuildBase : public CPropertyPage {
public:
    PropPageBuildBase(UINT templateId, const bool* editable);

    bool OnInitDialog() override;
    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();

    bool ready() const { return ready_; }
    bool editable() const { return editable_; }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual void Refresh() = 0;
    virtual void TakeFactory() = 0;
    virtual void TakeCurrent() = 0;
    virtual void Clicked(UINT /*id*/) {}
    // A number field's text changed; the field's value is within its range.
    virtual void Typed(UINT /*id*/, int /*value*/) {}
    virtual void Scrolled(UINT /*id*/, UINT /*code*/, int /*pos*/) {}

    void show(std::initializer_list<UINT> ids, bool shown);
    void enable(std::initializer_list<UINT> ids);
    void check(UINT id, bool checked);
    // The number field over edit id with the limits of item.
    void number(UINT id, const DataMinMaxT<int>& item);
    void setNumber(UINT id, int value);
    void setBar(UINT id, const DataMinMaxT<int>& item, int value);
    // The bar's move applied to field within item's limits; the bar and the
    // number field show the result.
    void scrollField(UINT barId, UINT numberId, UINT code, int pos, int& field, const DataMinMaxT<int>& item);
    // String 4290 for a missing control; true when one is missing.
    bool missing(std::initializer_list<UINT> ids);

    bool editable_;
    bool ready_ = false;

private:
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    std::map<UINT, std::unique_ptr<NumberEdit>> numbers_;
    std::map<UINT, std::pair<int, int>> limits_;
};

class PropPageBuild1 : public PropPageBuildBase {
public:
    PropPageBuild1(LineValues& values, const bool* editable);
    bool OnApply() override;
    LineValues& values;

protected:
    void Refresh() override;
    void TakeFactory() override { values.takeFactory(); }
    void TakeCurrent() override { values.takeCurrent(); }
    void Clicked(UINT id) override;
    void Typed(UINT id, int value) override;
    void Scrolled(UINT id, UINT code, int pos) override;
};

class PropPageBuild2 : public PropPageBuildBase {
public:
    PropPageBuild2(CompletionValues& values, const bool* editable);
    bool OnInitDialog() override;
    bool OnApply() override;
    CompletionValues& values;

protected:
    void Refresh() override;
    void TakeFactory() override { values.takeFactory(); }
    void TakeCurrent() override { values.takeCurrent(); }
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Clicked(UINT id) override;
    void Typed(UINT id, int value) override;
    void Scrolled(UINT id, UINT code, int pos) override;

private:
    void applyVisibility();
    void checkMethods();
};

class PropPageBuild3 : public PropPageBuildBase {
public:
    PropPageBuild3(SearchValues& values, const bool* editable);
    bool OnApply() override;
    SearchValues& values;

protected:
    void Refresh() override;
    void TakeFactory() override { values.takeFactory(); }
    void TakeCurrent() override { values.takeCurrent(); }
    void Typed(UINT id, int value) override;
    void Scrolled(UINT id, UINT code, int pos) override;
};

class PropSheetBuild : public UiPropertySheet {
public:
    PropSheetBuild(const QString& title, BuildSection& section, const bool* editable, CWnd* parent);
    ~PropSheetBuild() override;

    LineValues lineValues;
    CompletionValues completionValues;
    SearchValues searchValues;
    PropPageBuild1 page1;
    PropPageBuild2 page2;
    PropPageBuild3 page3;
};

} // namespace Kestrova::Property
