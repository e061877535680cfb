/*
 * Compares and cleans path names, takes fields out of template strings and ranks templates,
 * keeping no state between calls. Path comparison builds on AfxFullPath, which works on the text
 * of the name and the current directory, and only then asks the file system to resolve links. The
 * DocRules functions work on the values handed in and touch no file.
 */
#include "afx/doc/doc_rules.h"

#include "os/text/file_name.h"

#include <QFileInfo>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

QString AfxFullPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    // On the name's bytes: Qt's own file names turn a byte that is no part
    // of a UTF-8 character into another character, and the file is lost.
    using Kestrova::OS::Text::decodeFileName;
    const QByteArray native = Kestrova::OS::Text::encodeFileName(path);
    std::error_code ec;
    // A relative name is joined to the current directory. Should that fail, the name goes on as
    // given, so the result can still be relative.
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(native.toStdString()), ec);
    if (ec)
        full = std::filesystem::path(native.toStdString());
    // "/a/b/../c/" becomes "/a/c/" here, and the loop below then takes off the last separator.
    std::string clean = full.lexically_normal().native();
    // As QDir::cleanPath: no trailing separator but on the root.
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    return decodeFileName(QByteArrayView(clean.data(), qsizetype(clean.size())));
}

namespace {

// The name with its links resolved where it exists, else made whole.
QString canonicalPath(const QString& path)
{
    const QByteArray native = Kestrova::OS::Text::encodeFileName(AfxFullPath(path));
    // With a null buffer realpath allocates the result, which must go back through free. It fails
    // for a name that does not exist, so a file not yet saved is compared by its cleaned name.
    if (char* resolved = ::realpath(native.constData(), nullptr)) {
        const QString canonical = Kestrova::OS::Text::decodeFileName(resolved);
        std::free(resolved);
        return canonical;
    }
    return AfxFullPath(path);
}

} // namespace

bool AfxComparePath(const QString& a, const QString& b)
{
    // An empty path equals only another empty one, so an untitled document never matches a real
    // file.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return canonicalPath(a) == canonicalPath(b);
}

namespace DocRules {

QString docString(const QString& docStrings, DocStringIndex index)
{
    // Empty fields are kept, so in "A\n\nB" index 1 is empty and index 2 is "B".
    const QStringList fields = docStrings.split(u'\n');
    const auto at = static_cast<qsizetype>(index);
    return at < fields.size() ? fields[at] : QString();
}

namespace {

bool endsWithAsciiNoCase(const QString& text, const QString& tail)
{
    if (tail.isEmpty() || tail.size() > text.size())
        return false;
    const qsizetype offset = text.size() - tail.size();
    for (qsizetype i = 0; i < tail.size(); ++i) {
        char16_t x = text[offset + i].unicode(), y = tail[i].unicode();
        // Only A to Z are folded, by adding 32; other letters must match exactly.
        if (x >= u'A' && x <= u'Z')
            x += 32;
        if (y >= u'A' && y <= u'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

bool matchesFilterExtension(const QString& path, const QString& filterExt)
{
    const QString name = QFileInfo(path).fileName();
    for (QString ext : filterExt.split(u';', Qt::SkipEmptyParts)) {
        ext = ext.trimmed();
        if (ext.startsWith(u'*'))
            ext.remove(0, 1);
        if (!ext.startsWith(u'.'))
            continue;
        // The name must be longer than the extension, so a file called just ".png" does not match
        // ".png".
        if (name.size() > ext.size() && endsWithAsciiNoCase(name, ext))
            return true;
    }
    return false;
}

int bestTemplate(std::span<const int> confidences)
{
    int best = -1;
    int bestConfidence = 0;
    for (std::size_t i = 0; i < confidences.size(); ++i) {
        // For 3, 4, 4 the first 4 replaces the 3 and the second is not greater, so the answer is
        // 1.
        if (confidences[i] > bestConfidence) {
            bestConfidence = confidences[i];
            best = static_cast<int>(i);
            if (bestConfidence >= 5)
                break;
        }
    }
    return best;
}

QString frameTitle(const QString& documentTitle, int windowNumber)
{
    return windowNumber > 0 ? documentTitle + u':' + QString::number(windowNumber) : documentTitle;
}

} // namespace DocRules
