// The cut the build settings benchmarks read: ten takes of cel folders,
// 20 named settings files a take, each claiming a twentieth of the take's
// folders, and the ten default files.
#pragma once

#include "common/file/file.h"
#include "common/property/build_section.h"
#include "dialog/build/build_options.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace BuildBench {

using namespace Kestrova;

constexpr int kTakes = 10;
constexpr int kNamed = 20;

// An empty file at path, its folders made below the cut folder within.
inline void touch(const fos::wpath_class& path, const File::Bound& within)
{
    File::makeFolder(path.parent_path(), within);
    QFile f(path.toQString());
    f.open(QIODevice::WriteOnly);
}

inline QString celFolder(int take, int cel)
{
    const QString name = QStringLiteral("C%1").arg(cel, 3, 10, QLatin1Char('0'));
    return take == 0 ? name : name + QStringLiteral(".R%1").arg(take);
}

// A cut of ten takes of cels cel folders each; 20 named files per take,
// each claiming a twentieth of the take's folders.
struct Cut {
    QTemporaryDir dir;
    fos::wpath_class root{dir.path()};
    std::vector<fos::wpath_class> files;
    std::vector<QString> folders;
    explicit Cut(int kCels)
    {
        const int share = kCels / kNamed;
        static const bool useLine = false;
        for (int t = 0; t < kTakes; ++t) {
            for (int c = 0; c < kCels; ++c) {
                folders.push_back(celFolder(t, c));
                touch(root / "_Paint" / fos::wpath_class(folders.back()) / "a001.png", File::Bound::held(root));
            }
            for (int n = 0; n < kNamed; ++n) {
                const fos::wpath_class path =
                    root / fos::wpath_class(QStringLiteral("Build_n%1").arg(n) + buildFileSuffixes()[std::size_t(t)]);
                Property::BuildSection s(useLine, buildSectionName(), {}, path);
                Property::BuildSection::TargetSet targets;
                for (int c = n * share; c < (n + 1) * share; ++c)
                    targets.insert(fos::wpath_class(celFolder(t, c)));
                s.setTargets(targets);
                s.addGaussianEffect(true, SIMD::Bgr24u::fromRgb(1, 2, 3));
                s.save(true);
                files.push_back(path);
            }
        }
        BuildOptions seed(root); // writes the ten default files
        for (int t = 0; t < kTakes; ++t)
            files.push_back(seed.defaultPath(std::size_t(t)));
    }
};

} // namespace BuildBench
