/*
 * Checks the archive format that PackFiles writes and UnpackFiles reads. The format is a
 * little-endian 32-bit entry count, then for each entry a name length, the name, the unpacked size
 * and one zlib stream. Archives are built and read here with zlib directly, so the layout is
 * checked apart from the code under test.
 */
#include "data/OvFunctions.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QByteArray readFile(const QString &name) {
  QFile f(name);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void writeFile(const QString &name, const QByteArray &data) {
  QFile f(name);
  f.open(QIODevice::WriteOnly);
  f.write(data);
}

// Writes v as four little-endian bytes, the form of every count, length and size in the archive.
QByteArray le32(qint32 v) {
  QByteArray b(4, 0);
  qToLittleEndian<qint32>(v, b.data());
  return b;
}

// compressBound gives room for the worst case; compress2 lowers len to the bytes it used, and the
// array is cut to that.
QByteArray zlibBest(const QByteArray &data) {
  uLongf len = compressBound(data.size());
  QByteArray out(int(len), 0);
  compress2(reinterpret_cast<Bytef *>(out.data()), &len, reinterpret_cast<const Bytef *>(data.constData()),
            data.size(), Z_BEST_COMPRESSION);
  out.resize(int(len));
  return out;
}

QByteArray someDump(int lines) {
  QByteArray d;
  for (int i = 0; i < lines; ++i) d += "INSERT INTO `barang` VALUES ('B" + QByteArray::number(i) + "','899',NULL);\n";
  return d;
}

}  // namespace

TEST(Archive, WrittenLayoutReadByAnIndependentReader) {
  QTemporaryDir dir;
  const QByteArray dump = someDump(20000);
  writeFile(dir.filePath("backupdatabase.sql"), dump);
  PackFiles({dir.filePath("backupdatabase.sql")}, dir.filePath("x.qvb"));
  const QByteArray a = readFile(dir.filePath("x.qvb"));
  // With the name backupdatabase.sql, 18 bytes long, the stream starts at 4 + 4 + 18 + 4 = 30, so
  // the file must be longer than 30.
  ASSERT_GT(a.size(), 30);
  EXPECT_EQ(qFromLittleEndian<qint32>(a.constData()), 1);
  const qint32 nameLength = qFromLittleEndian<qint32>(a.constData() + 4);
  EXPECT_EQ(a.mid(8, nameLength), "backupdatabase.sql");
  EXPECT_EQ(qFromLittleEndian<qint32>(a.constData() + 8 + nameLength), dump.size());
  const QByteArray stream = a.mid(12 + nameLength);
  EXPECT_EQ(stream, zlibBest(dump));  // one zlib stream at best compression, nothing after it
  uLongf outLen = dump.size();
  QByteArray out(dump.size(), 0);
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(out.data()), &outLen,
                       reinterpret_cast<const Bytef *>(stream.constData()), stream.size()), Z_OK);
  EXPECT_EQ(out, dump);
}

TEST(Archive, HandMadeArchiveWithTwoEntriesUnpacks) {
  QTemporaryDir dir;
  const QByteArray first = someDump(3000), second = "SELECT 1;\n";
  QByteArray a = le32(2);
  // No compressed length is stored, so the second entry starts right after the first stream and
  // UnpackFiles must find where each stream ends.
  for (const auto &[name, data] : {std::pair{QByteArray("satu.sql"), first}, std::pair{QByteArray("dua.sql"), second}})
    a += le32(name.size()) + name + le32(data.size()) + zlibBest(data);
  writeFile(dir.filePath("hand.qvb"), a);
  QTemporaryDir target;
  UnpackFiles(dir.filePath("hand.qvb"), target.path());
  EXPECT_EQ(readFile(target.filePath("satu.sql")), first);
  EXPECT_EQ(readFile(target.filePath("dua.sql")), second);
}

TEST(Archive, DamagedArchivesAreRefused) {
  QTemporaryDir dir;
  const QByteArray data = someDump(100);
  const QByteArray good = le32(1) + le32(5) + "a.sql" + le32(data.size()) + zlibBest(data);
  const QByteArray cases[] = {
    good.left(good.size() - 10),                                              // truncated stream
    le32(1) + le32(5) + "a.sql" + le32(data.size() + 7) + zlibBest(data),     // wrong size
    QByteArray("PK\x03\x04 not an archive"),                                   // another format
    le32(1) + le32(12) + "../../escape" + le32(data.size()) + zlibBest(data),  // stays in the folder
  };
  // Only the first three cases must throw; the fourth is checked below, where unpacking succeeds.
  for (int i = 0; i < 3; ++i) {
    writeFile(dir.filePath("bad.qvb"), cases[i]);
    EXPECT_THROW(UnpackFiles(dir.filePath("bad.qvb"), dir.path()), EOvError) << "case " << i;
  }
  QTemporaryDir target;
  writeFile(dir.filePath("escape.qvb"), cases[3]);
  UnpackFiles(dir.filePath("escape.qvb"), target.path());
  // The parent-folder parts of the name are dropped, and the file lands inside the target as
  // escape.
  EXPECT_TRUE(QFile::exists(target.filePath("escape")));
  EXPECT_THROW(PackFiles({dir.filePath("does-not-exist.sql")}, dir.filePath("out.qvb")), EOvError);
  // A failed pack leaves no partial archive behind.
  EXPECT_FALSE(QFile::exists(dir.filePath("out.qvb")));
}
