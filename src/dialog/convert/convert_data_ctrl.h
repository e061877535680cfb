// ConvertDataCtrl: the controller through which the windows of one convert
// tab show a conversion's targets and output plan in list controls. It
// holds the conversion data and the owner window (neither owned), the arrow
// text put between an input and its output, and the map from a row's text
// to its path that its fills build.
#pragma once

#include "common/fos/wpath.h"

#include <QString>

#include <map>

class CWnd;

namespace Kestrova {

class ConvertData;

class ConvertDataCtrl {
public:
    ConvertDataCtrl(ConvertData* data, CWnd* owner);

    ConvertData* m_data;
    CWnd* m_owner;
    QString m_arrow;
    std::map<QString, fos::wpath_class> m_rowPaths;
};

} // namespace Kestrova
