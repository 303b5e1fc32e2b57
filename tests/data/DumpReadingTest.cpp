/*
 * Tests the reading of SQL dump files: counting rows per table, writing and reading those counts
 * as text, and refusing a dump that could act outside its own database. Each test writes its text
 * to a temporary file and passes the path to the reader.
 */
#include "data/DumpReading.h"
#include "data/OvFunctions.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Truncating lets each case overwrite the same file.
QString dumpFile(const QTemporaryDir &dir, const QByteArray &text) {
  const QString name = dir.filePath("dump.sql");
  QFile f(name);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(text);
  return name;
}

}  // namespace

// Rows are the groups after VALUES; brackets, quotes and escaped quotes inside text are not rows.
TEST(DumpReading, CountsTheRowsOfEachTable) {
  QTemporaryDir dir;
  // The first insert holds three rows, since brackets inside quotes do not start a row, and the
  // second holds three more across lines, giving 6 for jual. The doubled backtick reads as one,
  // and a commented-out insert counts for nothing.
  const QString file = dumpFile(dir, "CREATE TABLE `jual` (`a` int);\n"
                                     "INSERT INTO `jual` VALUES (1,'a),(b'),(2,'it\\'s (x)'),(3,\"(\");\n"
                                     "INSERT INTO `jual` VALUES\n(4,NULL),\n(5,';\n'),\n(6,NULL);\n"
                                     "INSERT INTO `aneh``nama` VALUES (1);\n"
                                     "-- INSERT INTO `komentar` VALUES (1);\n");
  const QHash<QString, qint64> counts = CountDumpRows(file);
  EXPECT_EQ(counts.value("jual"), 6);
  EXPECT_EQ(counts.value("aneh`nama"), 1);
  EXPECT_FALSE(counts.contains("komentar"));
  // Counts survive a write-then-read round trip, and a count that is not a number throws.
  EXPECT_EQ(ReadRowCounts(WriteRowCounts(counts)), counts);
  EXPECT_THROW(ReadRowCounts("jual\tbanyak\n"), EOvError);
}

// For an account that may reach other databases, the file is read before it runs: what a dump of
// tables, routines and triggers is made of passes; anything that could reach past the scratch
// database, run a client command or lose this reading's track of quoted text is refused.
TEST(DumpReading, AFileThatCouldReachPastItsDatabaseIsRefused) {
  QTemporaryDir dir;
  const QByteArray header = "/*M!999999\\- enable the sandbox mode */ \n"
                            "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n";
  // The procedure body runs under a mode without backslash escapes, so 'a\' ends at the backslash
  // and the following SELECT is code on an unqualified table. Restoring the mode afterwards makes
  // the later '\\' an escaped backslash again.
  const QByteArray routine =
    "/*!50003 SET @saved_sql_mode       = @@sql_mode */ ;\n"
    "/*!50003 SET sql_mode              = 'NO_BACKSLASH_ESCAPES,STRICT_TRANS_TABLES' */ ;\n"
    "DELIMITER ;;\n"
    "CREATE PROCEDURE `p`(x varchar(5))\nBEGIN\n  SELECT 'a\\'; SELECT k.kode FROM kategori k;\nEND ;;\n"
    "DELIMITER ;\n"
    "/*!50003 SET sql_mode              = @saved_sql_mode */ ;\n";
  const struct {
    const char *name;
    QByteArray text;
    bool refused;
  } cases[] = {
    {"a dump", header + "DROP TABLE IF EXISTS `jual`;\nCREATE TABLE `jual` (`a` text);\n"
                        "/*!40000 ALTER TABLE `jual` DISABLE KEYS */;\nINSERT INTO `jual` VALUES ('USE x; \\' `db`.t');\n"
                        "LOCK TABLES `jual` WRITE;\nUNLOCK TABLES;\n" + routine + "INSERT INTO `jual` VALUES ('\\\\');\n", false},
    {"USE", "USE vt;\n", true},
    {"use in lower case after blanks", "   use vt;\n", true},
    {"USE after another statement on its line", "SET @x=1; USE vt;\n", true},
    {"USE in a versioned comment", "/*!40000 USE vt */;\n", true},
    {"\\u", "\\u vt\n", true},
    {"\\!", "\\! touch /tmp/x\n", true},
    {"system", "system touch /tmp/x\n", true},
    {"source", "source /etc/passwd\n", true},
    {"DROP DATABASE", "DROP DATABASE IF EXISTS `vt`;\n", true},
    {"CREATE SCHEMA", "CREATE SCHEMA lain;\n", true},
    {"qualified DROP TABLE", "DROP TABLE `vt`.`jual`;\n", true},
    {"qualified INSERT with blanks", "INSERT INTO vt . jual VALUES (1);\n", true},
    {"qualified name in a trigger", "CREATE TRIGGER t AFTER INSERT ON jual FOR EACH ROW INSERT INTO `VT`.jual VALUES (1);\n", true},
    {"dynamic SQL", "CREATE PROCEDURE p() BEGIN PREPARE s FROM @q; EXECUTE s; END;\n", true},
    {"SET PASSWORD", "SET PASSWORD = PASSWORD('x');\n", true},
    {"GRANT", "GRANT ALL ON *.* TO x;\n", true},
    {"mode without escapes hidden in a variable",
     "SET @m = CONCAT('NO_BACKSLASH', '_ESCAPES');\nSET sql_mode = @m;\n", true},
    {"quoted text ended by the server's mode",
     "/*!50003 SET sql_mode = 'NO_BACKSLASH_ESCAPES' */;\nINSERT INTO `jual` VALUES ('a\\'); USE vt; -- ');\n", true},
  };
  // Every case is checked with the same list of names; a refusal throws EOvError.
  for (const auto &c : cases) {
    const QString file = dumpFile(dir, c.text);
    if (c.refused) EXPECT_THROW(CheckDumpStaysInside(file, {"vt", "information_schema"}), EOvError) << c.name;
    else EXPECT_NO_THROW(CheckDumpStaysInside(file, {"vt", "information_schema"})) << c.name;
  }
}
