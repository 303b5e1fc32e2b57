/*
 * Implements the shared progress counter and the staging of export files. Temp creates an empty
 * hidden file beside each destination and records both names in matching lists. Commit renames
 * them in the order they were staged. The destructor unlinks whatever is still listed. Write
 * failures become messages built from errno.
 */
#include "reportengine/ReportExportFiles.h"

#include "data/OvFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

void TExportProgress::Step(qint64 done, qint64 total) {
  if (m_cancelled) throw EExportCancelled{};
  // The percent is an integer clamped at 100, and a total of zero or less reads as 0. Example:
  // done 37 of 40 gives 3700 / 40 = 92.
  m_percent = total > 0 ? int(std::min<qint64>(100, done * 100 / total)) : 0;
}

namespace {

QString reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "tidak ada izin menulis di folder itu";
    case ENOENT:
    case ENOTDIR: return "folder tidak ada";
    case ENOSPC:
    case EDQUOT: return "disk penuh";
    case EROFS: return "disk hanya bisa dibaca";
    case EISDIR: return "nama itu adalah sebuah folder";
    case ENAMETOOLONG: return "nama file terlalu panjang";
    case EIO: return "gagal menulis ke disk";
    case EBUSY:
    case ETXTBSY: return "file sedang dipakai program lain";
    default: return QString("kesalahan sistem %1").arg(error);
  }
}

}  // namespace

QString CannotWriteMessage(const QString &fileName, int error) {
  return QString("File tidak bisa ditulis: %1 (%2)").arg(QDir::toNativeSeparators(fileName), reason(error));
}

TStagedFiles::~TStagedFiles() {
  // Names that Commit renamed are no longer in m_temp, so after a full commit nothing is unlinked.
  for (const QString &t : m_temp) ::unlink(QFile::encodeName(t).constData());
}

QString TStagedFiles::Temp(const QString &finalName) {
  QFileInfo fi(finalName);
  if (fi.isDir()) throw EOvError(CannotWriteMessage(finalName, EISDIR));
  // Hidden, beside the final file (a rename within one folder cannot fail half way).
  const QString temp = fi.absolutePath() + "/." + fi.fileName() + "." +
                       QString::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
  // O_EXCL makes the open fail rather than reuse an existing file that happens to have the same
  // random name.
  int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) throw EOvError(CannotWriteMessage(finalName, errno));
  ::close(fd);
  m_final << fi.absoluteFilePath();
  m_temp << temp;
  return temp;
}

void TStagedFiles::Commit() {
  while (!m_temp.isEmpty()) {
    if (std::rename(QFile::encodeName(m_temp.first()).constData(), QFile::encodeName(m_final.first()).constData()) != 0)
      throw EOvError(CannotWriteMessage(m_final.first(), errno));
    // The pair is dropped only after its rename succeeds, so on a failure the files not yet
    // renamed stay listed for the destructor.
    m_temp.removeFirst();
    m_final.removeFirst();
  }
}
