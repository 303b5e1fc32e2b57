/*
 * Tests the settings store. SaveSetting writes the in-memory Company fields, the Numeric values
 * and the LogoStream bytes into the setting table as rows named company, numeric and logo, and
 * LoadSetting reads them back into those same globals. Every test starts from an emptied setting
 * table. clearMemory overwrites the globals before a load, so a passing check proves the value
 * came from the database. The file also covers how InitTempNomor completes the tempnomor numbering
 * rows, and how InsertData, UpdateData and DeleteData quote values and write nulls.
 */
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/DocumentKinds.h"
#include "data/TypeUnit.h"
#include "schema/SchemaScripts.h"
#include "tests/support/SchemaFixture.h"

#include <gtest/gtest.h>

namespace {

// Separates a key from its value on each stored line of the company and numeric rows.
const QChar Del(0x7F);

// Returns the raw nilai column as bytes, so the binary logo and the exact line format can be
// compared byte for byte.
QByteArray stored(const QString &nama) {
  return GetSQLValue("select nilai from setting where nama=" + QuoteText(nama)).toByteArray();
}

// Puts values into the globals that no test stores, so a later LoadSetting has to overwrite every
// one of them for the checks to pass.
void clearMemory() {
  Company.Fill("old");
  Numeric[NNumeric::snNoNota] = -1;
  LogoStream.clear();
}

}  // namespace

class SettingsStore : public ::testing::Test {
protected:
  // The database is built once for the whole suite. SetUp only empties setting, so no row carries
  // over from one test to the next.
  static void SetUpTestSuite() { CreateTestDatabase(); }
  void SetUp() override { ExecSQL("delete from setting"); }
};

TEST_F(SettingsStore, CompanyNumberAndLogoRoundTrip) {
  Company[NCompany::cpNama] = "Toko O'Brien";
  Company[NCompany::cpAlamat] = "Jl. Merdeka 1\r\nBandung\r\n\r\nJawa Barat";
  Company[NCompany::cpTelp] = "022-123 \\ 456";
  Company[NCompany::cpFax] = "";
  Company[NCompany::cpPimpinan] = QString::fromUtf8("Budi Śantoso");
  Numeric[NNumeric::snNoNota] = 12.5;
  QByteArray logo;
  // The 512 bytes run through 0 to 255 twice.
  for (int i = 0; i < 512; ++i) logo.append(char(i % 256));  // every byte value, quotes and NULs
  LogoStream = logo;
  SaveSetting();

  // The stored format: key, DEL, value, CR LF per line.
  EXPECT_EQ(QString::fromUtf8(stored("company")),
            "Nama" + QString(Del) + "Toko O'Brien\r\nAlamat" + Del + "Jl. Merdeka 1\r\nBandung\r\n\r\nJawa Barat\r\n"
            "Telp" + Del + "022-123 \\ 456\r\nFax" + Del + "\r\nPimpinan" + Del + QString::fromUtf8("Budi Śantoso\r\n"));
  // The number 12.5 is stored as the text "12.5", in the same key, DEL, value, CR LF form as the
  // company lines.
  EXPECT_EQ(stored("numeric"), QByteArray("NoNota\x7F" "12.5\r\n"));
  EXPECT_EQ(stored("logo"), logo);

  clearMemory();
  LoadSetting();
  EXPECT_EQ(Company[NCompany::cpNama], "Toko O'Brien");
  // The lines with no DEL that follow Alamat's line, the empty one among them, come back as part
  // of Alamat's value.
  EXPECT_EQ(Company[NCompany::cpAlamat], "Jl. Merdeka 1\r\nBandung\r\n\r\nJawa Barat");  // every line kept
  EXPECT_EQ(Company[NCompany::cpTelp], "022-123 \\ 456");
  EXPECT_EQ(Company[NCompany::cpFax], "");
  EXPECT_EQ(Company[NCompany::cpPimpinan], QString::fromUtf8("Budi Śantoso"));
  EXPECT_EQ(Numeric[NNumeric::snNoNota], 12.5);
  EXPECT_EQ(LogoStream, logo);
}

TEST_F(SettingsStore, AMissingOrEmptyLogoLeavesTheLogoInMemory) {
  // With no logo row at all, the logo already in memory survives the load.
  LogoStream = "jpeg";
  LoadSetting();  // no rows at all
  EXPECT_EQ(LogoStream, QByteArray("jpeg"));

  LogoStream.clear();
  SaveSetting();
  // An empty logo is still written, as a row with an empty nilai.
  EXPECT_EQ(GetSQLValue("select count(*) from setting where nama='logo' and nilai=''", NFieldKind::fkInteger).toInt(), 1);
  LogoStream = "jpeg";
  LoadSetting();
  // A stored empty logo does not clear the logo in memory either.
  EXPECT_EQ(LogoStream, QByteArray("jpeg"));
}

TEST_F(SettingsStore, MalformedLinesAndUnknownKeysAreSkipped) {
  ExecSQL("insert into setting values ('company', " +
          QuoteText("stray line\r\nNAMA" + QString(Del) + "Toko\r\nKota" + Del + "Bandung\r\n\r\nTelp" + Del + "123\r\n") +
          "), ('numeric', " + QuoteText("NoNota" + QString(Del) + "abc\r\n") + ")");
  clearMemory();
  LoadSetting();
  // "NAMA" fills Nama. "stray line", which comes before any key, and the unknown key Kota change
  // no field.
  EXPECT_EQ(Company[NCompany::cpNama], "Toko");  // keys ignore letter case
  // Alamat had no line, so it ends up empty rather than keeping "old". Pimpinan is empty for the
  // same reason.
  EXPECT_EQ(Company[NCompany::cpAlamat], "");
  EXPECT_EQ(Company[NCompany::cpTelp], "123");
  EXPECT_EQ(Company[NCompany::cpPimpinan], "");
  // A value that is not a number loads as 0.
  EXPECT_EQ(Numeric[NNumeric::snNoNota], 0);
}

TEST_F(SettingsStore, NumberingRowsAreCompletedWithoutTouchingCounters) {
  ExecSQL("delete from tempnomor where prefix in ('JP', 'RB')");
  ExecSQL("update tempnomor set noakhir=17, tabel='jual' where prefix='JL'");
  // The second call shows that running it again changes nothing. The deleted JP and RB rows are
  // added back, JL's wrong table name is set right, and its counter of 17 is kept.
  InitTempNomor();
  InitTempNomor();
  auto q = OpenQuery("select idnomor, tabel, noakhir, prefix from tempnomor order by idnomor");
  ASSERT_EQ(q->RecordCount(), DocumentKindCount);
  for (int kind = 1; kind <= DocumentKindCount; q->Next(), ++kind) {
    EXPECT_EQ(q->AsInteger("idnomor"), kind);
    EXPECT_EQ(q->AsString("tabel"), DocumentDef(kind).numbering);
    EXPECT_EQ(q->AsString("prefix"), DocumentDef(kind).prefix);
    // Only JL keeps a counter; every row that was added back starts at 0.
    EXPECT_EQ(q->AsInteger("noakhir"), kind == dkJual ? 17 : 0);
  }
  // The next number is the counter plus one, zero-padded to seven digits after the prefix: 17 + 1
  // gives JL0000018.
  EXPECT_EQ(NewDocumentNumber(dkJual), "JL0000018");
  EXPECT_EQ(NewDocumentNumber(dkReturBeli), "RB0000001");
  EXPECT_STREQ(DocumentDef(dkPenjualanPOS).nota, "NotaPenjualanPOS.fr3");
}

TEST_F(SettingsStore, TableStatementRoutinesWriteQuotedValuesAndNulls) {
  ExecSQL("delete from satuan");
  // SqlNull is stored as a real null, and the quote in "PC'S" is stored as typed.
  InsertData("satuan", {"idsatuan", "kode", "satuan"}, {"7", "PC'S", SqlNull}, true);
  EXPECT_EQ(GetSQLValue("select kode from satuan where idsatuan=7", NFieldKind::fkString).toString(), "PC'S");
  EXPECT_TRUE(GetSQLValue("select satuan from satuan where idsatuan=7").isNull());
  // The text "null" and "Null" stay text, because only SqlNull becomes a null.
  InsertData("satuan", {"idsatuan", "kode", "satuan"}, {"8", "null", "Null"}, true);
  EXPECT_EQ(GetSQLValue("select satuan from satuan where kode='null'", NFieldKind::fkString).toString(), "Null");

  // The row is found by its key value "PC'S", so where values with quotes in them match too.
  UpdateData("satuan", {"satuan"}, {"Pieces; 'x'"}, {"kode"}, {"PC'S"}, true);
  EXPECT_EQ(GetSQLValue("select satuan from satuan where idsatuan=7", NFieldKind::fkString).toString(), "Pieces; 'x'");

  // Row 7 is removed both times the flag is false, and then the "null" row with the flag true,
  // which leaves the table empty.
  DeleteData("satuan", {"idsatuan"}, {"7"}, false);
  DeleteData("satuan", {"kode"}, {"null"}, true);
  EXPECT_EQ(GetSQLValue("select count(*) from satuan", NFieldKind::fkInteger).toInt(), 0);
}
