#include "dialog/import/importoption/import_option.h"

#include "common/property/import_section.h"

#include <gtest/gtest.h>

using namespace Kestrova;

TEST(ImportOption, ValidateNumbersEnabledEffectsByTheirOrder)
{
    Property::ImportOptionSection section;
    ImportOption o;
    o.brightnessOn = true;
    o.brightnessOrder = 0;
    o.contrastOn = true;
    o.contrastOrder = 5;
    o.sharpnessOn = false;
    o.sharpnessOrder = 7;
    o.Validate(section);
    EXPECT_EQ(o.brightnessOrder, 2);
    EXPECT_EQ(o.contrastOrder, 1);
    EXPECT_EQ(o.sharpnessOrder, 0);
}
