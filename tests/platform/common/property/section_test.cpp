/*
 * Tests setting items and the section that groups them, using a small sample section. An item
 * brings what it is given into its limits, whether through set() or load(), and the section passes
 * its registered items to a SettingsStoreINI under its own name. The writing stores call no
 * flush() here: the file is written when the store is destroyed, so a writing block has to end
 * before the file is opened for reading.
 */
#include "common/property/section.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Kestrova;
using namespace Kestrova::Property;

namespace {

// The items given this register with the section in the order of declaration, which makes seven,
// with count at position 2; runOnly gets nullptr and stays out. The copy test relies on that
// number and position, so adding or moving an item means changing it too.
class SampleSection : public Section {
public:
    // save() writes under the first name; load() also finds a section stored under the older name
    // in the list.
    SampleSection() : Section(QStringLiteral("Celvane/1.6/Sample"), {QStringLiteral("Celvane/1.5/Sample")}) {}

    DataT<QString> title{this, QStringLiteral("title"), QStringLiteral("untitled")};
    _DataBool enabled{this, QStringLiteral("enabled"), true};
    DataMinMaxT<std::int32_t> count{this, QStringLiteral("count"), 5, 1, 10};
    DataMinMaxT<std::uint32_t> index{this, QStringLiteral("picture.index"), 0, 0, 99};
    DataMinMaxT<float> scale{this, QStringLiteral("zoom.scale"), 1.0f, 0.125f, 16.0f};
    DataVec<QString> names{this, QStringLiteral("names"), {QStringLiteral("A")}};
    DataVec<fos::wpath_class> images{this, QStringLiteral("images")};
    DataT<int> runOnly{nullptr, QStringLiteral("runOnly"), 3};
};

} // namespace

TEST(SettingItems, LimitsClampWhatIsSetAndLoaded)
{
    SampleSection s;
    const struct {
        float in, out;
    } floats[] = {
        {0.125f, 0.125f},    {16.0f, 16.0f},    {0.1f, 0.125f}, {17.0f, 16.0f},
        {-INFINITY, 0.125f}, {INFINITY, 16.0f}, {NAN, 1.0f}, // NaN is outside every limit: back to the default
    };
    for (const auto& c : floats) {
        s.scale.set(c.in);
        EXPECT_EQ(s.scale.get(), c.out) << c.in;
    }
    const struct {
        std::int32_t in, out;
    } ints[] = {{1, 1}, {10, 10}, {0, 1}, {11, 10}, {std::numeric_limits<std::int32_t>::min(), 1}};
    for (const auto& c : ints) {
        s.count.set(c.in);
        EXPECT_EQ(s.count.get(), c.out) << c.in;
    }
    EXPECT_EQ(s.count.minimum(), 1);
    EXPECT_EQ(s.count.maximum(), 10);
    EXPECT_EQ(s.count.defaultValue(), 5);
    // Refused are a minimum of 5 above a maximum of 1, a default of 9 outside 0 to 5, and a NaN
    // default, which lies in no range.
    EXPECT_THROW(DataMinMaxT<int>(nullptr, QStringLiteral("x"), 0, 5, 1), std::invalid_argument);
    EXPECT_THROW(DataMinMaxT<int>(nullptr, QStringLiteral("x"), 9, 0, 5), std::invalid_argument);
    EXPECT_THROW(DataMinMaxT<float>(nullptr, QStringLiteral("x"), NAN, 0, 5), std::invalid_argument);

    // Loaded texts outside the limits are clamped, also beyond the item
    // type's own range; NaN and malformed texts take the default.
    const struct {
        // 4294967296 is one more than a 32-bit unsigned can hold and must end at 99, not wrap to
        // 0; -4 ends at 0. 1e39 is too large for a float and gives 16, while 1e-50 is too small
        // for one and gives 0.125. A malformed text such as +-5 gives the default instead of a
        // limit.
        const char *count, *index, *scale;
        std::int32_t countOut;
        std::uint32_t indexOut;
        float scaleOut;
    } loads[] = {
        {"999", "-4", "nan", 10, 0, 1.0f},
        {"99999999999", "4294967296", "1e39", 10, 99, 16.0f},
        {"-99999999999", "-3", "-1e39", 1, 0, 0.125f},
        {"7", "12", "1e-50", 7, 12, 0.125f},
        {"x", "+-5", "+-5", 5, 0, 1.0f},
    };
    QTemporaryDir dir;
    const fos::wpath_class file(dir.filePath(QStringLiteral("s.ini")));
    for (const auto& c : loads) {
        {
            SettingsStoreINI store(file, SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
            store.setValue(s.key_section(), QStringLiteral("count"), QString::fromUtf8(c.count));
            store.setValue(s.key_section(), QStringLiteral("picture.index"), QString::fromUtf8(c.index));
            store.setValue(s.key_section(), QStringLiteral("zoom.scale"), QString::fromUtf8(c.scale));
        }
        SettingsStoreINI store(file, SettingsStoreINI::Read, QString());
        // These start values match no expected result, so an item that load() left untouched would
        // show.
        s.count.set(3);
        s.scale.set(2.0f);
        s.index.set(50);
        ASSERT_TRUE(s.load(store));
        EXPECT_EQ(s.count.get(), c.countOut) << c.count;
        EXPECT_EQ(s.index.get(), c.indexOut) << c.index;
        EXPECT_EQ(s.scale.get(), c.scaleOut) << c.scale;
    }
}

TEST(SettingItems, SectionRoundTripAndOlderName)
{
    QTemporaryDir dir;
    const fos::wpath_class file(dir.filePath(QStringLiteral("s.ini")));
    SampleSection out;
    out.title.set(QStringLiteral(" タイトル = \"x\" "));
    out.enabled.set(false);
    out.count.set(7);
    out.scale.set(0.5f);
    // The empty middle element has to keep its place, or C=3 would move to position 1.
    out.names.set({QStringLiteral("A"), QString(), QStringLiteral("C=3")});
    out.images.push_back(fos::wpath_class(u"/cuts/c01/a.png"));
    out.runOnly.set(42);
    {
        SettingsStoreINI store(file, SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        ASSERT_TRUE(out.save(store));
    }
    SampleSection in;
    {
        SettingsStoreINI store(file, SettingsStoreINI::Read, QString());
        EXPECT_FALSE(store.value(out.key_section(), QStringLiteral("runOnly")).has_value())
            << "an item without a section is never stored";
        ASSERT_TRUE(in.load(store));
    }
    EXPECT_EQ(in.title.get(), out.title.get());
    EXPECT_FALSE(in.enabled.get());
    EXPECT_EQ(in.count.get(), 7);
    EXPECT_EQ(in.scale.get(), 0.5f);
    EXPECT_EQ(in.names.get(), out.names.get());
    ASSERT_EQ(in.images.size(), 1u);
    EXPECT_EQ(in.images.at(0).toQString(), QStringLiteral("/cuts/c01/a.png"));
    EXPECT_THROW(in.images.at(1), std::out_of_range);
    EXPECT_THROW(in.images.at(-1), std::out_of_range);
    // runOnly keeps its default though out held 42, as neither save() nor load() reaches it.
    EXPECT_EQ(in.runOnly.get(), 3);

    // A file of the previous version: found under the older name; keys it
    // lacks take their defaults; a count larger than the keys is cut.
    const fos::wpath_class old(dir.filePath(QStringLiteral("old.ini")));
    {
        SettingsStoreINI store(old, SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        store.setValue(QStringLiteral("Celvane/1.5/Sample"), QStringLiteral("count"), QStringLiteral("2"));
        store.setValue(QStringLiteral("Celvane/1.5/Sample"), QStringLiteral("names.size"),
                       QStringLiteral("4000000000"));
        store.setValue(QStringLiteral("Celvane/1.5/Sample"), QStringLiteral("names.0"), QStringLiteral("X"));
    }
    SettingsStoreINI store(old, SettingsStoreINI::Read, QString());
    ASSERT_TRUE(in.load(store));
    EXPECT_EQ(in.count.get(), 2);
    EXPECT_EQ(in.title.get(), QStringLiteral("untitled"));
    // The section holds three keys, count, names.size and names.0, so the stated 4000000000
    // elements are cut to three at most before a list of that size is made.
    EXPECT_LE(in.names.size(), 3u);
    EXPECT_EQ(in.names.at(0), QStringLiteral("X"));

    SampleSection none;
    none.count.set(9);
    SettingsStoreINI empty(fos::wpath_class(dir.filePath(QStringLiteral("absent.ini"))), SettingsStoreINI::Read,
                           QString());
    EXPECT_FALSE(none.load(empty));
    EXPECT_EQ(none.count.get(), 5) << "a missing section gives the defaults";
    EXPECT_FALSE(none.save(empty)) << "a read store takes no section";
}

TEST(SettingItems, ShorterListLeavesNoOldElements)
{
    QTemporaryDir dir;
    const fos::wpath_class file(dir.filePath(QStringLiteral("s.ini")));
    SampleSection s;
    // The first save leaves names.0 to names.2 in the file. The save of the shorter list must
    // remove names.1 and names.2 as well as write the new size.
    s.names.set({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    {
        SettingsStoreINI store(file, SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        s.save(store);
    }
    s.names.set({QStringLiteral("only")});
    {
        SettingsStoreINI store(file, SettingsStoreINI::Write, QString(), Kestrova::File::Bound::usersOwnFile());
        s.save(store);
    }
    SettingsStoreINI store(file, SettingsStoreINI::Read, QString());
    EXPECT_EQ(store.value(s.key_section(), QStringLiteral("names.size")), QStringLiteral("1"));
    EXPECT_FALSE(store.value(s.key_section(), QStringLiteral("names.1")).has_value());
    EXPECT_FALSE(store.value(s.key_section(), QStringLiteral("names.2")).has_value());
}

TEST(SettingItems, CopiedSectionKeepsItsOwnItems)
{
    SampleSection a;
    a.count.set(8);
    // The section refers to its items by pointer, so a copy must point at its own. With pointers
    // taken over from a, b.reset() would turn the 8 in a into 5.
    SampleSection b = a;
    b.count.set(2);
    EXPECT_EQ(a.count.get(), 8);
    b.reset();
    EXPECT_EQ(b.count.get(), 5);
    EXPECT_EQ(a.count.get(), 8) << "resetting the copy touches only the copy";
    ASSERT_EQ(b.items().size(), 7u);
    EXPECT_EQ(b.items()[2], static_cast<ItemBase*>(&b.count));
    a = b;
    EXPECT_EQ(a.count.get(), 5);
    // Assignment takes over the values, but the item list of a must go on pointing at a's own
    // items.
    EXPECT_EQ(a.items()[2], static_cast<ItemBase*>(&a.count));
}
