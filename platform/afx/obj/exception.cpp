/*
 * Supplies the message texts of the exception family, the calls that throw them, and the
 * translation from errno values and from foreign exceptions. A system error goes from ThrowOsError
 * through OsErrorToException to a CFileException that keeps both the cause and the errno value.
 * Whoever catches one of these pointers reads it through GetErrorMessage or ReportError and then
 * calls Delete(). AfxDescribeException serves code that holds an exception of unknown type and
 * needs only a text.
 */
#include "afx/obj/exception.h"

#include "afx/app/winapp.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

// None of these classes gets a factory, so CreateObject on their records gives nullptr; the
// records serve kind tests, lookup by name and the class name used in AfxDescribeException.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

QString withName(const QString& text, const QString& fileName)
{
    // The text must hold %1; an empty file name is replaced by a word for "unknown" so that the
    // sentence still reads.
    return text.arg(fileName.isEmpty() ? QStringLiteral("(不明)") : fileName);
}

} // namespace

// The answer for kinds without a text, such as CUserException, which doesn't override it. Both
// outputs are still reset, so a caller never reads stale values.
bool CException::GetErrorMessage(QString& text, unsigned* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    text.clear();
    return false;
}

void CException::Delete()
{
    // After this call the pointer must not be used, as the object may be gone.
    if (m_bAutoDelete)
        delete this;
}

int CException::ReportError(unsigned type, unsigned messageId) const
{
    QString text;
    // The virtual call picks the text of the actual kind; a kind without one gets a general
    // "unknown error" sentence.
    if (!GetErrorMessage(text))
        text = QStringLiteral("不明なエラーが発生しました。");
    return AfxMessageBox(text, type, messageId);
}

bool CMemoryException::GetErrorMessage(QString& text, unsigned* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    text = QStringLiteral("メモリが不足しています。");
    return true;
}

bool CResourceException::GetErrorMessage(QString& text, unsigned* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    text = QStringLiteral("リソースを読み込めません。");
    return true;
}

bool CInvalidArgException::GetErrorMessage(QString& text, unsigned* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    text = QStringLiteral("無効な引数です。");
    return true;
}

bool COleDispatchException::GetErrorMessage(QString& text, unsigned* helpContext) const
{
    if (helpContext)
        *helpContext = m_dwHelpContext;
    text = m_strDescription;
    // An empty description counts as no text, so ReportError and AfxDescribeException use their
    // fallbacks.
    return !text.isEmpty();
}

bool CFileException::GetErrorMessage(QString& text, unsigned* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    // Each text has one %1 for the file name, filled in after the switch. none, genericException
    // and unlisted causes share the default sentence.
    switch (m_cause) {
    case fileNotFound: text = QStringLiteral("%1 が見つかりません。"); break;
    case badPath: text = QStringLiteral("%1 のパスが正しくありません。"); break;
    case tooManyOpenFiles: text = QStringLiteral("開いているファイルが多すぎるため %1 を開けません。"); break;
    case accessDenied: text = QStringLiteral("%1 へのアクセスが拒否されました。"); break;
    case invalidFile: text = QStringLiteral("%1 は使えないファイルです。"); break;
    case removeCurrentDir: text = QStringLiteral("%1 は現在のフォルダのため削除できません。"); break;
    case directoryFull: text = QStringLiteral("フォルダが一杯のため %1 を作成できません。"); break;
    case badSeek: text = QStringLiteral("%1 の位置を移動できません。"); break;
    case hardIO: text = QStringLiteral("%1 の読み書き中に装置のエラーが起きました。"); break;
    case sharingViolation: text = QStringLiteral("%1 は他のプログラムが使用しています。"); break;
    case lockViolation: text = QStringLiteral("%1 はロックされています。"); break;
    case diskFull: text = QStringLiteral("ディスクが一杯のため %1 を書き込めません。"); break;
    case endOfFile: text = QStringLiteral("%1 の終わりを越えて読もうとしました。"); break;
    default: text = QStringLiteral("%1 の処理中にエラーが起きました。"); break;
    }
    text = withName(text, m_strFileName);
    // Added after the file name is in place, so this %1 is filled separately. Both -1 (no errno)
    // and 0 add nothing; for ENOENT the strerror text follows in brackets.
    if (m_lOsError > 0)
        text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(int(m_lOsError))));
    return true;
}

bool CArchiveException::GetErrorMessage(QString& text, unsigned* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    switch (m_cause) {
    case readOnly: text = QStringLiteral("読み込み用に開いた %1 に書き込もうとしました。"); break;
    case endOfFile: text = QStringLiteral("%1 が途中で終わっています。"); break;
    case writeOnly: text = QStringLiteral("書き込み用に開いた %1 から読もうとしました。"); break;
    case badIndex: text = QStringLiteral("%1 の形式が正しくありません。"); break;
    case badClass: text = QStringLiteral("%1 に予期しない種類のデータがあります。"); break;
    case badSchema: text = QStringLiteral("%1 は新しい版で作られたか、壊れています。"); break;
    case bufferFull: text = QStringLiteral("%1 の読み書きでバッファが不足しました。"); break;
    default: text = QStringLiteral("%1 の読み書き中にエラーが起きました。"); break;
    }
    text = withName(text, m_strFileName);
    return true;
}

// Several errno values fold into one cause, so the mapping can't be reversed: EEXIST and EROFS
// both give accessDenied. That is why the errno value is kept beside the cause. directoryFull and
// endOfFile are never produced here and must be thrown by cause.
int CFileException::OsErrorToException(int error)
{
    switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return removeCurrentDir;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    case EAGAIN: return sharingViolation;
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(int error, const QString& fileName)
{
    // Throws even for error 0, then with cause none, so callers check for failure first.
    AfxThrowFileException(OsErrorToException(error), error, fileName);
}

void AfxThrowMemoryException()
{
    // Static, so that reporting exhausted memory needs no new CMemoryException. Every throw shares
    // this object, and false makes Delete() leave it in place.
    static CMemoryException theMemoryException(false);
    throw &theMemoryException;
}

void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowUserException() { throw new CUserException; }

void AfxThrowOleDispatchException(unsigned short code, const QString& description, unsigned helpId)
{
    // The code comes first in this function but last in the constructor; both numbers are
    // integers, so a swap would compile.
    throw new COleDispatchException(description, helpId, code);
}

void AfxThrowFileException(int cause, long osError, const QString& fileName)
{
    throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const QString& fileName) { throw new CArchiveException(cause, fileName); }

QString AfxDescribeException(std::exception_ptr error)
{
    if (!error)
        return QString();
    try {
        // Rethrowing lets the handlers below sort the exception by type. A pointer to any class
        // derived from CException matches the first one. The object is only read here, so whoever
        // owns it still has to call Delete().
        std::rethrow_exception(error);
    } catch (CException* e) {
        QString text;
        if (e->GetErrorMessage(text))
            return text;
        // For a CUserException this gives "CUserException".
        return QString::fromLatin1(e->GetRuntimeClass()->m_lpszClassName);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("メモリが不足しています。");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (const char* text) {
        return QString::fromLocal8Bit(text);
    } catch (const wchar_t* text) {
        return QString::fromWCharArray(text);
    } catch (const std::string& text) {
        return QString::fromStdString(text);
    } catch (const std::wstring& text) {
        return QString::fromStdWString(text);
    } catch (const QString& text) {
        return text;
    } catch (long code) {
        // The cast keeps the low 32 bits where long is wider: -2147467259 becomes "HRESULT
        // 0x80004005".
        return QStringLiteral("HRESULT 0x%1").arg(quint32(code), 8, 16, QLatin1Char('0'));
    } catch (unsigned long code) {
        return QStringLiteral("error %1").arg(code);
    } catch (...) {
        // A thrown int ends here too, since handlers don't convert it to long.
        return QStringLiteral("unknown exception");
    }
}
