// The jobs of an export: the cel folders of a cut with their cel files,
// the output paths, the up-to-date test and the output folders.
//
// Output folders are named by the upper-case cel folder name, which joins
// folders that differ only in case into one job; a folder of the output
// that exists under another case is used as it is spelled on disk, since
// this file system tells case apart.
#include "dialog/export/export_thread.h"

#include "common/cut/cut_path.h"
#include "common/file/file.h"
#include "common/strings/text.h"
#include "lib/image/img_base.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Kestrova::Export {

namespace {

// One lstat: true for a regular file, with its modification time in ns. A
// link in an output's place is no output: it is replaced.
bool regularFileTime(const fos::wpath_class& path, std::int64_t& time)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    time = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// parent's entry named name, ignoring case, as spelled on disk; name itself
// when there is none.
fos::wpath_class childAsOnDisk(const fos::wpath_class& parent, const QString& name)
{
    const fos::wpath_class exact = parent / fos::wpath_class(name);
    if (fos::exists(exact))
        return exact;
    const fos::wpath_string wanted = fos::wpath_string(name).upper_string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(parent.path(), ec), end; !ec && it != end; it.increment(ec)) {
        const fos::wpath_class child(it->path().filename());
        if (child.upper_string() == wanted)
            return parent / child;
    }
    return exact;
}

// "A" gives "A.M", "A.R1" gives "A.M.R1".
QString maskFolderName(const QString& name)
{
    const fos::wpath_class folder(name);
    return folder.stem().toQString() + QStringLiteral(".M") + folder.extension().str();
}

fos::wpath_class withExtension(const fos::wpath_class& file, const QString& ext)
{
    fos::wpath_class leaf = file.filename();
    leaf.replace_extension(ext);
    return leaf;
}

struct JobPaths {
    fos::wpath_class folder;     // the job's folder
    fos::wpath_class fileFolder; // where per-file targets lie
    fos::wpath_class maskFolder;
    fos::wpath_class multiFile;
};

JobPaths pathsOf(const Settings& settings, const QString& name)
{
    JobPaths paths;
    const fos::wpath_class full = settings.exportFullPath();
    if (settings.isMulti()) {
        paths.folder = full;
        paths.fileFolder = Thread::JoinPath(full, fos::wpath_class(name));
        paths.multiFile = Thread::JoinPath(full, fos::wpath_class(name + u'.' + settings.format().ext));
        return paths;
    }
    paths.folder = paths.fileFolder = childAsOnDisk(full, name);
    if (settings.mode() == Settings::ColorAndMask)
        paths.maskFolder = childAsOnDisk(full, maskFolderName(name));
    return paths;
}

} // namespace

JobFile::JobFile(const fos::wpath_class& celFile, const Settings& settings, const fos::wpath_class& folder,
                 const fos::wpath_class& maskFolder, const fos::wpath_class& multiFile)
    : source(celFile), target(Thread::JoinPath(folder, withExtension(celFile, settings.format().ext)))
{
    const bool withMask = settings.mode() == Settings::ColorAndMask;
    if (withMask)
        maskTarget = Thread::JoinPath(maskFolder, withExtension(celFile, settings.alphaFormat().ext));
    if (settings.isUpdateAll())
        return;
    // Equal times count as out of date.
    std::int64_t sourceTime = 0, outputTime = 0, maskTime = 0;
    if (!regularFileTime(multiFile.empty() ? target : multiFile, outputTime) ||
        (withMask && !regularFileTime(maskTarget, maskTime)))
        return;
    if (!regularFileTime(source, sourceTime))
        return;
    needsExport = !(sourceTime < outputTime && (!withMask || sourceTime < maskTime));
}

fos::wpath_class Thread::JoinPath(const fos::wpath_class& first, const fos::wpath_class& second)
{
    fos::wpath_class joined = first;
    joined /= second;
    return joined;
}

void Thread::CollectCelFiles(const Settings& settings, CelFiles& files, std::vector<QString>& /*errors*/)
{
    CutPath cut;
    if (!cut.setDir(settings.dir()))
        return;
    CutPath::NameSet folders;
    if (!cut.enumCellSubDir(folders))
        return;
    for (const fos::wpath_class& folder : folders) {
        CutPath::PathSet cels;
        if (!cut.enumCellPath(cels, folder) || cels.empty())
            continue;
        const QString key = folder.upper_string();
        std::vector<JobFile>& list = files[key];
        const JobPaths paths = pathsOf(settings, key);
        for (const fos::wpath_class& cel : cels)
            list.emplace_back(cel, settings, paths.fileFolder, paths.maskFolder, paths.multiFile);
    }
}

void Thread::BuildJob(Job& job, const QString& name, const std::vector<JobFile>& files, const Settings& settings)
{
    job.name = name;
    job.mode = settings.mode();
    job.invertAlpha = settings.isInvertAlpha();
    job.style = settings.style();
    job.files = files;

    // The key as an opaque pixel, unless it is the colour loads turn
    // transparent: composing over that must leave the image as it is.
    const SIMD::Bgr24u key = settings.bgKey();
    const std::uint32_t rgb = key.value & 0xFFFFFFu;
    const bool isTransparentColour = transparentColor.isColor() && (transparentColor.value & 0xFFFFFFu) == rgb;
    job.background = isTransparentColour
                         ? 0u
                         : 0xFF000000u | std::uint32_t(key.red()) << 16 | std::uint32_t(key.green()) << 8 | key.blue();

    const JobPaths paths = pathsOf(settings, name);
    job.within = settings.heldWriteBound();
    job.folder = paths.folder;
    job.multiFile = paths.multiFile;
    job.hasMaskFolder = !settings.isMulti() && job.mode == Settings::ColorAndMask;
    if (job.hasMaskFolder) {
        job.maskStyle = settings.alphaStyle();
        job.maskFolder = paths.maskFolder;
    }
}

bool Thread::MakeOutputFolders(std::vector<QString>& errors, const Job& job)
{
    // Made, or opened when they exist, from the bound down without
    // following a link.
    const auto make = [&](const fos::wpath_class& folder) { return File::makeFolder(folder, job.within); };
    const auto refuse = [&](const fos::wpath_class& folder) {
        const int error = errno;
        // Something else in the folder's own place; a folder that could not
        // be made (a file or a link on the way) gives its reason on its line.
        if (fos::exists(folder) && !fos::is_directory(folder))
            errors.push_back(to_wstring1(4848, folder.toQString()));
        else
            errors.push_back(to_wstring1(4853, folder.toQString()) + QStringLiteral("   ") + File::errorReason(error));
        return false;
    };
    if (!make(job.folder))
        return refuse(job.folder);
    if (job.hasMaskFolder && !make(job.maskFolder))
        return refuse(job.maskFolder);
    return true;
}

} // namespace Kestrova::Export
