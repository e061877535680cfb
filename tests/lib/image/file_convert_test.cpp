// Image::FileConvert's layered conversion: every frame of a file becomes a
// named page of the target, and a failure names the file and the step.
#include "lib/image/file_convert.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

void page(ViewBitmap& bitmap, std::uint32_t value, const QString& name)
{
    ImgOption option;
    option.fillImage = true;
    option.fillValue = value;
    bitmap.Create(6, 4, &option);
    bitmap.SetPath(name);
}

std::vector<QString> pageNames(const fos::wpath_class& path, std::uint32_t& count)
{
    WIC::Data data;
    WIC::GetFileInfo(data, path, 0);
    count = data.frameCount;
    std::vector<QString> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        WIC::GetFileInfo(data, path, i);
        QString comment;
        names.push_back(WIC::ReadComment(data, comment) ? comment : QString());
    }
    return names;
}

} // namespace

TEST(FileConvert, LayersKeepFramesAndTheirNames)
{
    QTemporaryDir dir;
    const fos::wpath_class named(dir.filePath(QStringLiteral("named.tif")));
    ViewBitmap a, b;
    page(a, 0xFFFF0000u, QStringLiteral("first"));
    page(b, 0xFF00FF00u, QStringLiteral("second"));
    SaveBitmaps(named, {&a, &b}, 0, nullptr, nullptr, nullptr);
    const fos::wpath_class single(dir.filePath(QStringLiteral("single.png")));
    SaveBitmap(&a, single, 0, nullptr, nullptr, nullptr);

    struct Case {
        fos::wpath_class source;
        const char* target;
        std::vector<QString> names;
    };
    const Case cases[] = {
        {named, "out.tif", {QStringLiteral("first"), QStringLiteral("second")}},
        {single, "one.tif", {QStringLiteral("Layer 1")}},
        {named, "layers.psd", {}},
    };
    Image::FileConvert converter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const fos::wpath_class target(dir.filePath(QString::fromLatin1(c.target)));
        ASSERT_TRUE(converter.ConvertLayers(c.source, target)) << converter.errorText.toStdString();
        EXPECT_EQ(converter.phase, 0);
        EXPECT_TRUE(converter.path.empty());
        EXPECT_TRUE(converter.errorText.isEmpty());
        EXPECT_TRUE(converter.pages.empty());
        if (!c.names.empty()) {
            std::uint32_t count = 0;
            EXPECT_EQ(pageNames(target, count), c.names);
        }
    }
}

TEST(FileConvert, FailuresKeepTheFileAndTheStep)
{
    QTemporaryDir dir;
    Image::FileConvert converter;
    const fos::wpath_class missing(dir.filePath(QStringLiteral("missing.tif")));
    EXPECT_FALSE(converter.ConvertLayers(missing, fos::wpath_class(dir.filePath(QStringLiteral("out.tif")))));
    EXPECT_EQ(converter.phase, 3);
    EXPECT_EQ(converter.path, missing);
    EXPECT_FALSE(converter.errorText.isEmpty());

    ViewBitmap a;
    page(a, 0xFFFF0000u, QStringLiteral("p"));
    const fos::wpath_class source(dir.filePath(QStringLiteral("s.png")));
    SaveBitmap(&a, source, 0, nullptr, nullptr, nullptr);
    const fos::wpath_class unwritable(dir.filePath(QStringLiteral("no/such/folder/out.tif")));
    EXPECT_FALSE(converter.ConvertLayers(source, unwritable));
    EXPECT_EQ(converter.phase, 4);
    EXPECT_EQ(converter.path, unwritable);
    EXPECT_FALSE(converter.errorText.isEmpty());

    converter.ClearPages();
    EXPECT_FALSE(converter.SavePages(unwritable));
    EXPECT_TRUE(converter.errorText.isEmpty()) << "no pages: nothing to report";
}
