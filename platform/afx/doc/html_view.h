// CHtmlView: a view of HTML; stands on QTextBrowser (widget()). It adds
// loading a page from the program's resources and reading it back; nothing
// is read from or written to disk, links are not followed on their own and
// no script runs (the browser has none).
#pragma once

#include "afx/doc/view.h"

#include <QString>

class QTextBrowser;

class CHtmlView : public CView {
    DECLARE_DYNCREATE(CHtmlView)
public:
    QWidget* CreateViewWidget(QWidget* parent) override;
    QTextBrowser* browser() const;

    // A page of the program's resources (":/celvane/<name>"); false when
    // there is none.
    bool LoadFromResource(const QString& name);
    // Only resource pages ("qrc:", ":/") and "about:blank"; a file or
    // network address is refused.
    bool Navigate(const QString& url);
    // A page built in memory (location "about:page").
    void SetHtml(const QString& html);
    // The page's HTML as shown.
    QString GetHtmlDocument() const;
    QString GetLocationURL() const { return location_; }
    void OnUpdate(CView*, LPARAM, CObject*) override {}

private:
    QString location_;
};
