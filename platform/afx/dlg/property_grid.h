// CMFCPropertyGridCtrl: the class library's property grid on a QTreeWidget
// (name column, value column with an editor per property) and a QLabel
// below it for the description of the selected property. Properties
// (CMFCPropertyGridProperty) are groups of sub-items, or values: a text,
// a number, a bool, or one of a list of options (AddOption; AllowEdit(false)
// keeps the value to the options); disabled properties are read-only. A
// file property (CMFCPropertyGridFileProperty) adds a button that asks for
// a file (through a chooser hook in tests). A value the user changes is
// announced to the grid's owner with AFX_WM_PROPERTY_CHANGED (wParam the
// grid's id, lParam the property). The name column keeps the width the
// program or the user gives it (SetLeftColumnWidth; 0 until then, when the
// two columns share the width); the value column takes the rest.
#pragma once

#include "afx/wnd/wnd.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollBar;
class QTreeWidgetItem;
class QWidget;
class CMFCPropertyGridCtrl;

enum : UINT { AFX_WM_PROPERTY_CHANGED = 0xC182 };

class CMFCPropertyGridProperty {
public:
    // A group. A value list shows its sub-items' values joined in its value
    // cell and starts collapsed; other groups start expanded.
    explicit CMFCPropertyGridProperty(const QString& groupName, std::uintptr_t data = 0, bool isValueList = false);
    // A value.
    CMFCPropertyGridProperty(const QString& name, const QVariant& value, const QString& description = QString(),
                             std::uintptr_t data = 0);
    virtual ~CMFCPropertyGridProperty();

    bool AddSubItem(CMFCPropertyGridProperty* property); // owned from now on
    int GetSubItemsCount() const { return int(subItems_.size()); }
    CMFCPropertyGridProperty* GetSubItem(int index) const;
    bool IsGroup() const { return group_; }
    bool IsValueList() const { return valueList_; }
    void Expand(bool expand = true);
    bool IsExpanded() const { return expanded_; }
    bool IsSelected() const;

    bool AddOption(const QString& option, bool insertUnique = true);
    void RemoveAllOptions() { options_.clear(); }
    int GetOptionCount() const { return int(options_.size()); }
    const std::vector<QString>& options() const { return options_; }
    // false: only the options may be chosen; without options the value is
    // shown and not edited.
    void AllowEdit(bool allow = true) { allowEdit_ = allow; }
    bool IsAllowEdit() const { return allowEdit_; }

    // The characters a number's editor takes (as "0123456789"); empty: any
    // number.
    void SetValidChars(const QString& chars) { validChars_ = chars; }
    const QString& GetValidChars() const { return validChars_; }

    void Enable(bool enable = true);
    bool IsEnabled() const { return enabled_; }
    const QVariant& GetValue() const { return value_; }
    // Sets the value (an option's text for option properties) without the
    // change message.
    virtual void SetValue(const QVariant& value);
    const QVariant& GetOriginalValue() const { return original_; }
    bool IsModified() const { return value_ != original_; }
    QString GetName() const { return name_; }
    QString GetDescription() const { return description_; }
    void SetDescription(const QString& text) { description_ = text; }
    std::uintptr_t GetData() const { return data_; }
    CMFCPropertyGridProperty* GetParent() const { return parent_; }

    // The editor of the value column (none for groups).
    virtual QWidget* makeEditor(QWidget* parent);
    QWidget* editor() const { return editor_; }
    // A value set by the user: stored, then the owner is told.
    void userChanged(const QVariant& value);

protected:
    friend class CMFCPropertyGridCtrl;
    QString name_;
    QVariant value_, original_;
    QString description_;
    std::uintptr_t data_;
    bool group_;
    bool valueList_ = false;
    bool expanded_ = true;
    bool allowEdit_ = true;
    bool enabled_ = true;
    std::vector<QString> options_;
    QString validChars_;
    std::vector<std::unique_ptr<CMFCPropertyGridProperty>> subItems_;
    CMFCPropertyGridProperty* parent_ = nullptr;
    CMFCPropertyGridCtrl* grid_ = nullptr;
    QTreeWidgetItem* item_ = nullptr;
    QWidget* editor_ = nullptr;
};

class CMFCPropertyGridFileProperty : public CMFCPropertyGridProperty {
public:
    CMFCPropertyGridFileProperty(const QString& name, bool openFileDialog, const QString& fileName,
                                 const QString& defaultExtension = QString(), const QString& filter = QString(),
                                 const QString& description = QString(), std::uintptr_t data = 0);
    bool isOpenDialog() const { return open_; }
    const QString& filter() const { return filter_; }
    const QString& defaultExtension() const { return extension_; }
    QWidget* makeEditor(QWidget* parent) override;
    // The button's question: a path, or nothing for a cancel.
    using Chooser = std::function<std::optional<QString>(const CMFCPropertyGridFileProperty&)>;
    static Chooser setChooser(Chooser chooser);
    // What the button does: asks choose, then shows and reports the path.
    void browse();

protected:
    // The button's question: the chooser hook when one is set, else none.
    // A derived property may show its own dialog.
    virtual std::optional<QString> choose();
    static bool hasChooser();

private:
    bool open_;
    QString extension_, filter_;
};

class CMFCPropertyGridCtrl : public CWnd {
public:
    static std::unique_ptr<CMFCPropertyGridCtrl> make(CWnd* parent, UINT id);
    ~CMFCPropertyGridCtrl() override;
    // Makes the window of this object (what make does for a new one), so
    // classes built on the grid create themselves; host: the widget that
    // holds it, else the parent's.
    bool Create(CWnd* parent, UINT id, QWidget* host = nullptr);

    int AddProperty(CMFCPropertyGridProperty* property); // owned from now on
    int GetPropertyCount() const { return int(properties_.size()); }
    CMFCPropertyGridProperty* GetProperty(int index) const;
    CMFCPropertyGridProperty* FindItemByData(std::uintptr_t data) const;
    void RemoveAll();
    void EnableDescriptionArea(bool enable = true);
    // The column header, with the two columns' captions.
    void EnableHeaderCtrl(bool enable = true, const QString& name = QString(), const QString& value = QString());
    void SetLeftColumnWidth(int width);
    // 0 while no width was given and the user has not moved the column.
    int GetLeftColumnWidth() const;
    // Ends an in-place edit; with apply the typed value is committed.
    void EndEditItem(bool apply = true);
    // The grid's own layout after a size change.
    void AdjustLayout();
    bool IsDescriptionArea() const { return description_; }
    // The height at which the grid shows rows whole rows of one line of
    // text, with its frame, its header and its description area where
    // they are shown; 0 before creation.
    int HeightForRows(int rows) const;
    void SetCurSel(CMFCPropertyGridProperty* property, bool redraw = true);
    // Scrolls the grid so that the property's row is visible; expandParents
    // opens its group first.
    void EnsureVisible(CMFCPropertyGridProperty* property, bool expandParents = false);
    // The vertical scroll position, in rows of the tree.
    int GetScrollPos() const;
    // The vertical scroll bar of the grid's tree; null before creation.
    QScrollBar* verticalScrollBar() const;
    CMFCPropertyGridProperty* GetCurSel() const { return current_; }
    QString descriptionText() const;
    // Tells the owner (AFX_WM_PROPERTY_CHANGED).
    void OnPropertyChanged(CMFCPropertyGridProperty* property);

private:
    void place(CMFCPropertyGridProperty* property, QTreeWidgetItem* parentItem);
    void showDescription();
    friend class CMFCPropertyGridProperty;
    void showGroupValue(CMFCPropertyGridProperty* group);

    std::vector<std::unique_ptr<CMFCPropertyGridProperty>> properties_;
    CMFCPropertyGridProperty* current_ = nullptr;
    bool description_ = true;
    int leftColumnWidth_ = 0;
    bool settingWidth_ = false;
    // The receiver of the tree's signals that reach this object: it goes
    // with the object, so a tree that outlives it calls nothing.
    std::unique_ptr<QObject> signals_;
};
