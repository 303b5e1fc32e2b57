// PackFiles / UnpackFiles: the backup archive (".qvb"). All integers are 32-bit little-endian;
// per file: name length, name, uncompressed size, then one zlib stream whose length is not
// stored, so the reader finds the next entry where the stream ends.
#include "data/OvFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>
#include <cstdio>
#include <zlib.h>

namespace {

const qint64 Chunk = 256 * 1024;

void writeInt(QFile &f, qint64 value) {
  if (value > INT32_MAX) RaiseError("Berkas terlalu besar untuk arsip backup: " + f.fileName());
  char b[4];
  qToLittleEndian<qint32>(qint32(value), b);
  if (f.write(b, 4) != 4) RaiseError("Tidak dapat menulis " + f.fileName() + ": " + f.errorString());
}

qint32 readInt(QFile &f) {
  char b[4];
  if (f.read(b, 4) != 4) RaiseError("Arsip backup rusak atau terpotong: " + f.fileName());
  return qFromLittleEndian<qint32>(b);
}

void deflateFile(QFile &in, QFile &out) {
  z_stream z{};
  if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) RaiseError("zlib tidak dapat dipakai");
  QByteArray inBuf, outBuf(Chunk, Qt::Uninitialized);
  int flush = Z_NO_FLUSH;
  do {
    inBuf = in.read(Chunk);
    if (in.error() != QFile::NoError) {
      deflateEnd(&z);
      RaiseError("Tidak dapat membaca " + in.fileName() + ": " + in.errorString());
    }
    flush = in.atEnd() ? Z_FINISH : Z_NO_FLUSH;
    z.next_in = reinterpret_cast<Bytef *>(inBuf.data());
    z.avail_in = uInt(inBuf.size());
    do {
      z.next_out = reinterpret_cast<Bytef *>(outBuf.data());
      z.avail_out = uInt(outBuf.size());
      deflate(&z, flush);
      const qint64 n = outBuf.size() - z.avail_out;
      if (out.write(outBuf.constData(), n) != n) {
        deflateEnd(&z);
        RaiseError("Tidak dapat menulis " + out.fileName() + ": " + out.errorString());
      }
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&z);
}

// Inflates one stream from the archive's current position into out, stopping at its end; leaves
// the archive positioned right after the stream.
void inflateEntry(QFile &archive, QFile &out, qint64 size) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) RaiseError("zlib tidak dapat dipakai");
  QByteArray inBuf, outBuf(Chunk, Qt::Uninitialized);
  qint64 written = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    const qint64 start = archive.pos();
    inBuf = archive.read(Chunk);
    if (inBuf.isEmpty()) break;
    z.next_in = reinterpret_cast<Bytef *>(inBuf.data());
    z.avail_in = uInt(inBuf.size());
    while (z.avail_in > 0 && rc != Z_STREAM_END) {
      z.next_out = reinterpret_cast<Bytef *>(outBuf.data());
      z.avail_out = uInt(outBuf.size());
      rc = inflate(&z, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
        inflateEnd(&z);
        RaiseError("Arsip backup rusak: " + archive.fileName());
      }
      const qint64 n = outBuf.size() - z.avail_out;
      // Never more than the entry says it holds: a small archive cannot fill the disk.
      if (written + n > size) {
        inflateEnd(&z);
        RaiseError("Arsip backup rusak: isi " + out.fileName() + " melebihi ukuran yang tercatat");
      }
      if (out.write(outBuf.constData(), n) != n) {
        inflateEnd(&z);
        RaiseError("Tidak dapat menulis " + out.fileName() + ": " + out.errorString());
      }
      written += n;
      if (n == 0 && rc == Z_BUF_ERROR) break;
    }
    archive.seek(start + (inBuf.size() - z.avail_in));
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END || written != size) RaiseError("Arsip backup rusak atau terpotong: " + archive.fileName());
}

}  // namespace

void PackFiles(const QStringList &files, const QString &archiveFile) {
  if (files.isEmpty()) return;
  // Made new (never opened by its final name), mode 0600: the archive holds password hashes.
  QTemporaryFile archive(archiveFile + ".XXXXXX.tmp");
  if (!archive.open()) RaiseError("Tidak dapat membuat " + archiveFile + ": " + archive.errorString());
  writeInt(archive, files.size());
  for (const QString &name : files) {
    QFile in(name);
    if (!in.open(QIODevice::ReadOnly)) RaiseError("Tidak dapat membaca " + name + ": " + in.errorString());
    const QByteArray base = QFileInfo(name).fileName().toLocal8Bit();
    writeInt(archive, base.size());
    archive.write(base);
    writeInt(archive, in.size());
    deflateFile(in, archive);
  }
  if (!archive.flush()) RaiseError("Tidak dapat menulis " + archiveFile + ": " + archive.errorString());
  // rename(2) replaces whatever has the final name (a link too, not its target) in one step; until
  // then the temporary file goes with the object on every path out.
  if (std::rename(QFile::encodeName(archive.fileName()).constData(), QFile::encodeName(archiveFile).constData()) != 0)
    RaiseError("Tidak dapat membuat " + archiveFile);
  archive.setAutoRemove(false);
}

void UnpackFiles(const QString &archiveFile, const QString &targetFolder, qint64 maxBytes) {
  QFile archive(archiveFile);
  if (!archive.open(QIODevice::ReadOnly)) RaiseError("Tidak dapat membaca " + archiveFile + ": " + archive.errorString());
  const qint32 count = readInt(archive);
  if (count < 0 || count > 100000) RaiseError("Bukan arsip backup: " + archiveFile);
  const QDir target(targetFolder);
  QStringList written;  // removed again when the archive turns out bad
  try {
    for (qint32 i = 0; i < count; ++i) {
      const qint32 nameLength = readInt(archive);
      if (nameLength <= 0 || nameLength > 4096) RaiseError("Bukan arsip backup: " + archiveFile);
      // Only the file name is used: an entry cannot write outside the target folder.
      const QString name = QFileInfo(QString::fromLocal8Bit(archive.read(nameLength))).fileName();
      const qint32 size = readInt(archive);
      if (name.isEmpty() || name == "." || name == ".." || size < 0) RaiseError("Bukan arsip backup: " + archiveFile);
      if (maxBytes >= 0 && size > maxBytes)
        RaiseError("Arsip " + archiveFile + " akan mengembang melebihi batas " + QString::number(maxBytes / 1048576) +
                   " MB; restore dihentikan.");
      maxBytes -= maxBytes >= 0 ? size : 0;
      QFile out(target.filePath(name));
      if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        RaiseError("Tidak dapat membuat " + out.fileName() + ": " + out.errorString());
      written << out.fileName();
      inflateEntry(archive, out, size);
    }
  } catch (...) {
    for (const QString &file : written) QFile::remove(file);
    throw;
  }
}
