// D2DSolidColorBrush: the program's solid colour brush (CD2DSolidColorBrush
// on QBrush); a class of its own so that drawing code names one type.
#pragma once

#include "afx/d2d/brush.h"

namespace Kestrova {

class D2DSolidColorBrush : public CD2DSolidColorBrush {
public:
    using CD2DSolidColorBrush::CD2DSolidColorBrush;
};

} // namespace Kestrova
