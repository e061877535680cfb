// The rules of the basic build settings sheet, without a window: the value
// record each page edits, which controls each page shows, and how a typed
// number and a scroll bar move a field within its item's limits.
#pragma once

#include "common/property/build_section.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace Kestrova::Property {

// Brings value into the item's limits.
void ClampToRange(int& value, const DataMinMaxT<int>& item);

// Page 1: the line.
struct LineValues {
    bool useLine = false; // fixed for the sheet's life
    bool lineFromPaint = false;
    bool lineGrayscale = true;
    bool lineHist = false;
    std::int32_t histNode = 0;
    std::int32_t black = 0;
    BuildSection* section = nullptr;

    static LineValues of(BuildSection& section);
    void takeFactory();
    void takeCurrent();
    void applyTo(BuildSection& target) const;
};

// Page 2: colour completion.
struct CompletionValues {
    bool paint = true;
    bool paintMid = false;
    bool paintSmooth = false;
    std::int32_t location = 0;
    bool slimLine = false;
    std::int32_t slimLocation = 0;
    std::int32_t slimWidth = 0;
    std::int32_t slimScale = 0;
    std::int32_t slimPass = 0;
    bool corner = false;
    std::int32_t cornerDegree = 0;
    std::int32_t cornerFlag = 0;
    BuildSection* section = nullptr;
    const bool* useLine = nullptr;

    static CompletionValues of(BuildSection& section);
    void takeFactory();
    void takeCurrent();
    void applyTo(BuildSection& target) const;
};

// Page 3: search.
struct SearchValues {
    std::int32_t holeMax = 0;
    std::int32_t holeDegree = 0;
    std::int32_t traceMax = 0;
    std::int32_t traceDegree = 0;
    std::int32_t traceLineMax = 0;
    BuildSection* section = nullptr;

    static SearchValues of(BuildSection& section);
    void takeFactory();
    void takeCurrent();
    void applyTo(BuildSection& target) const;
    // The five fields in row order, with their items.
    std::array<std::int32_t*, 5> fields();
    static std::array<const BuildSection::IntItem*, 5> items(const BuildSection& section);
};

struct LineVisibility {
    bool useLineGroup = false; // IDC_LABEL_5, IDC_RADIO_3, IDC_RADIO_4
    bool histCheck = false;    // IDC_CHECK_1
    bool histRow = false;      // IDC_LABEL_1, IDC_SCROLL_1, IDC_LABEL_2, IDC_EDIT_1
    bool threshold = false;    // IDC_EDIT_2, IDC_LABEL_3
    static LineVisibility of(const LineValues& v);
};

struct CompletionVisibility {
    bool lineMethods = false; // IDC_RADIO_3, IDC_RADIO_4
    bool lightDarkRow = false;
    bool thinCheck = false;
    bool thinRow = false;
    bool cornerCheck = false;
    bool cornerRow = false;
    // Checked states of the method radios IDC_RADIO_2, IDC_RADIO_1, IDC_RADIO_3, IDC_RADIO_4.
    std::array<bool, 4> methods{};
    static CompletionVisibility of(const CompletionValues& v);
};

// A field's value after a scroll bar move (an SB_ code) from current within
// [low, high]: a line 1, a page (high - low) / 5, the thumb pos, the ends;
// SB_ENDSCROLL and unknown codes keep it. Always within the limits.
int ScrolledValue(unsigned code, int pos, int current, int low, int high);

// A number typed into a field of limits [low, high]: inside them it is the
// value; outside them the limit it is brought to, which the field's text
// must show again (replaceText).
struct TypedNumber {
    std::optional<long long> value;
    bool replaceText = false;
    static TypedNumber of(const QString& text, int low, int high);
};

} // namespace Kestrova::Property
