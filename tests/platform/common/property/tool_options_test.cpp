/*
 * Checks the setters of ToolOptionsSection, its way through an INI file, and its place among the
 * sections of theProp. The setters report whether the stored value changed, after any limit has
 * been applied. The file test first saves and loads good values, then writes raw strings to the
 * same path and loads those into a new section, so that what is read there owes nothing to the
 * earlier objects.
 */
#include "common/property/main.h"
#include "common/property/tool_options.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Property;
using SIMD::Bgr24u;

TEST(ToolOptions, SettersAnswerWhetherTheValueChanged)
{
    ToolOptionsSection options;
    // Holds pointers to members, so one loop can drive four colours: set is called on the section,
    // item picks the DataColor inside it, and get reads that item.
    struct Case {
        const char* what;
        bool (ToolOptionsSection::*set)(const Bgr24u&);
        const Bgr24u& (DataColor::*get)() const;
        DataColor ToolOptionsSection::*item;
    };
    const Case cases[] = {
        {"line", &ToolOptionsSection::setLine, &DataColor::get, &ToolOptionsSection::line},
        {"paint", &ToolOptionsSection::setPaint, &DataColor::get, &ToolOptionsSection::paint},
        {"select", &ToolOptionsSection::setSelect, &DataColor::get, &ToolOptionsSection::select},
        {"bg", &ToolOptionsSection::setBg, &DataColor::get, &ToolOptionsSection::bg},
    };
    for (const Case& c : cases) {
        const Bgr24u colour = Bgr24u::fromRgb(12, 34, 56);
        // The order matters: the first call must meet a colour other than (12, 34, 56) to answer
        // true, and the second call then finds that same colour in place.
        EXPECT_TRUE((options.*c.set)(colour)) << c.what;
        EXPECT_FALSE((options.*c.set)(colour)) << c.what << ": the same value again";
        EXPECT_EQ(((options.*c.item).*c.get)(), colour);
        EXPECT_EQ(((options.*c.item).*c.get)().red(), 12);
    }
    EXPECT_TRUE(options.setCanvas(ToolOptionsSection::CanvasLine));
    EXPECT_FALSE(options.setCanvas(ToolOptionsSection::CanvasLine));
    EXPECT_TRUE(options.setMode(ToolOptionsSection::ModeTransparent));
    // The mode is already 2 here. 7 is limited to 2 before the comparison, so nothing changes and
    // the answer is false.
    EXPECT_FALSE(options.setMode(7)) << "beyond the limit: stays at the largest mode";
    EXPECT_EQ(options.mode.get(), 2);
    EXPECT_FALSE(options.bg.defaultValue().isColor()) << "the background starts transparent";
}

TEST(ToolOptions, SavedAndLoadedWithLimits)
{
    QTemporaryDir dir;
    const fos::wpath_class file(dir.filePath(QStringLiteral("t.ini")));
    ToolOptionsSection out;
    out.setBg(Bgr24u(0xFF123456u)); // no colour, with colour bytes beside the marker
    out.setPaint(Bgr24u::fromRgb(200, 1, 2));
    out.changeColorPixels.set(0);
    out.penStroke.set(true);
    {
        SettingsStoreINI store(file, SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        ASSERT_TRUE(out.save(store));
        // Asked of the store that has just been written, so a missing value shows that save() left
        // it out, and not that load() ignored it.
        EXPECT_FALSE(store.value(out.key_section(), QStringLiteral("penStroke")).has_value()) << "run-time only";
    }
    ToolOptionsSection in;
    {
        SettingsStoreINI store(file, SettingsStoreINI::Read, QString());
        ASSERT_TRUE(in.load(store));
    }
    // The whole 32-bit value is compared, so the low bytes 0x123456 must survive as well as the
    // 0xFF marker on top.
    EXPECT_EQ(in.bg.get().value, 0xFF123456u) << "the no-colour byte survives";
    EXPECT_FALSE(in.bg.get().isColor());
    EXPECT_EQ(in.paint.get(), out.paint.get());
    EXPECT_EQ(in.changeColorPixels.get(), 0);
    EXPECT_FALSE(in.penStroke.get());

    // A diameter that is not a number loads as the default, a blur beyond
    // its limits as the limit.
    {
        SettingsStoreINI store(file, SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        store.setValue(out.key_section(), QStringLiteral("pencilDiameter"), QStringLiteral("nan"));
        store.setValue(out.key_section(), QStringLiteral("pencilBlur"), QStringLiteral("9999"));
        // An ordinary number among the odd ones: it must still load as 5, so a bad neighbour does
        // not make load() drop the good values.
        store.setValue(out.key_section(), QStringLiteral("changeColorPixels"), QStringLiteral("5"));
        store.setValue(out.key_section(), QStringLiteral("bgColor"), QStringLiteral("blue"));
    }
    ToolOptionsSection odd;
    {
        SettingsStoreINI store(file, SettingsStoreINI::Read, QString());
        odd.load(store);
    }
    EXPECT_EQ(odd.pencilDiameter.get(), odd.pencilDiameter.defaultValue());
    // Text that is no number gives the default, but 9999 is a number and is moved to the nearest
    // limit, here the maximum.
    EXPECT_EQ(odd.pencilBlur.get(), odd.pencilBlur.maximum());
    EXPECT_EQ(odd.changeColorPixels.get(), 5);
    EXPECT_EQ(odd.bg.get(), Bgr24u::none()) << "a colour that is not a number loads as the default";
}

TEST(ToolOptions, RegisteredWithTheSettingsObject)
{
    const auto& sections = theProp.sections();
    // Compares addresses, so it is the toolOptions member of theProp itself that must be listed,
    // not another section with equal values.
    EXPECT_NE(std::find(sections.begin(), sections.end(), &theProp.toolOptions), sections.end());
}
