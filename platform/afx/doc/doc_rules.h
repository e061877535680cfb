// Rules of documents and templates that need no window: path identity, the
// template's "\n" strings, extension matching and the choice of a template
// by confidence. The framework's classes (doc_template.h, doc_manager.h)
// forward to them.
#pragma once

#include <QString>
#include <QStringList>

#include <span>

// Full, cleaned absolute path of the name as given: "." and ".." are taken
// out lexically and no link is resolved, so that the name the user gave is
// the one the program shows, holds and checks again before each change.
QString AfxFullPath(const QString& path);
// True when the two paths name one file: their canonical forms (links
// resolved) are equal, letter case included (two names that differ only in
// case are two files on Linux).
bool AfxComparePath(const QString& a, const QString& b);

namespace DocRules {

// The fields of a template's string, in the order of its "\n" separators.
enum class DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

// The field of a "\n"-separated template string; empty when missing.
QString docString(const QString& docStrings, DocStringIndex index);

// True when the path ends with one of the filter's extensions (".png" or
// "*.png;*.tif"), ASCII letter case ignored.
bool matchesFilterExtension(const QString& path, const QString& filterExt);

// The index of the best confidence (the first one on a tie); -1 when every
// confidence is 0 (no attempt). A confidence of 5 (already open) ends the
// search at once.
int bestTemplate(std::span<const int> confidences);

// The window text of a document's frame: the title, with ":n" when the
// document shows in several frames (window 0 means it has one).
QString frameTitle(const QString& documentTitle, int windowNumber);

} // namespace DocRules
