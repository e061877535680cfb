// What the import tests share: a recorder of message boxes that answers
// them, a scratch folder, image and archive fixture writers.
#pragma once

#include "afx/app/winapp.h"
#include "afx/file/archive.h"
#include "afx/file/file.h"
#include "common/fos/wpath.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace ImportTest {

// Answers every box with answer and keeps its text.
class BoxRecorder {
public:
    explicit BoxRecorder(int answer = IDOK)
    {
        previous_ = AfxSetMessageBoxHook([this, answer](const QString& text, const QString&, unsigned) {
            texts.push_back(text);
            return answer;
        });
    }
    ~BoxRecorder() { AfxSetMessageBoxHook(previous_); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    QStringList texts;

private:
    AfxMessageBoxHook previous_;
};

// A scratch folder with helpers that make files in it.
class Scratch {
public:
    Kestrova::fos::wpath_class path(const QString& relative) const
    {
        return Kestrova::fos::wpath_class(dir_.filePath(relative));
    }
    // A 2 x 2 PNG (folders made as needed).
    Kestrova::fos::wpath_class image(const QString& relative) const
    {
        const QString p = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(p).path());
        QImage img(2, 2, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.save(p, "PNG");
        return Kestrova::fos::wpath_class(p);
    }
    Kestrova::fos::wpath_class file(const QString& relative, const QByteArray& bytes) const
    {
        const QString p = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return Kestrova::fos::wpath_class(p);
    }
    QByteArray read(const QString& relative) const
    {
        QFile f(dir_.filePath(relative));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Writes an archive through the class library's store archive.
    Kestrova::fos::wpath_class archive(const QString& relative, const std::function<void(CArchive&)>& write) const
    {
        const QString p = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(p).path());
        CFile f(p, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        write(ar);
        ar.Close();
        f.Close();
        return Kestrova::fos::wpath_class(p);
    }
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

} // namespace ImportTest
