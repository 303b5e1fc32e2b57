// A stored document opened again holds the header it was saved with. Its window shows what the
// opening read and writes all of it back: a column the save writes but the opening leaves out is
// shown empty and overwritten with that at the next save.
#include "documents/BeliDoc.h"
#include "documents/JualDoc.h"
#include "documents/MutasiStokDoc.h"
#include "documents/PenyesuaianStokDoc.h"
#include "documents/ReturBeliDoc.h"
#include "documents/ReturJualDoc.h"
#include "tests/documents/ShopFixture.h"

#include <QSet>

namespace {

// A kind's document with the header its save writes in view.
template <class Doc>
struct TOpenHeader : Doc {
  using Doc::HeaderRow;
};

// Every column written once, none unnamed, and each with the value it was saved with after the
// document is opened again; iduser is whoever saves next, set by the window at the save.
template <class Doc>
void expectOpenedAsSaved(const char *kind, TOpenHeader<Doc> &doc) {
  SCOPED_TRACE(kind);
  const THeaderRow saved = doc.HeaderRow();
  QSet<QString> columns;
  for (const THeaderColumn &column : saved) {
    EXPECT_FALSE(column.field.isEmpty());
    EXPECT_FALSE(columns.contains(column.field)) << column.field.toStdString() << " twice";
    columns << column.field;
  }
  doc.Save();
  TOpenHeader<Doc> opened;
  opened.Load(doc.Number);
  const THeaderRow read = opened.HeaderRow();
  ASSERT_EQ(read.size(), saved.size());
  for (qsizetype i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(read[i].field, saved[i].field);
    if (saved[i].field != "iduser")
      EXPECT_EQ(read[i].value, saved[i].value) << saved[i].field.toStdString();
  }
}

// Every header field set away from what a new document or an empty one holds.
template <class Doc>
void fillInvoice(TOpenHeader<Doc> &doc, const QVariant &pihak) {
  doc.Reset(Today.addDays(-1));
  doc.Header.jatuhtempo = Today.addDays(30);
  doc.Header.idpihak = pihak;
  doc.Header.idkaryawan = 2;
  doc.Header.idgudang = 1;
  doc.Header.idtermin = 1;
  doc.Header.diskpersen = 5;
  doc.Header.disknilai = 100;
  doc.Header.memo = "diantar";
  doc.Header.iduser = 1;
}

template <class Doc>
void fillReturn(TOpenHeader<Doc> &doc, const QString &parent) {
  doc.Reset(Today);
  doc.SetParent(parent);
  doc.Header.idkaryawan = 2;
  if (!doc.WarehouseOfParent()) doc.Header.idgudang = 2;
  doc.Header.memo = "rusak";
  doc.Header.iduser = 1;
  const QVariant key = NewLine(doc.Lines());
  ASSERT_TRUE(doc.SetItem(key, "A"));
  doc.Lines().Update("A", {"qty"}, {1});
  doc.LineChanged("A", "qty");
}

}  // namespace

class HeaderRoundTrip : public ShopFixture {};

TEST_F(HeaderRoundTrip, EveryOpenedKindHoldsTheHeaderItWasSavedWith) {
  TOpenHeader<TJualDoc> jual;
  fillInvoice(jual, 2);
  const QVariant a = NewLine(jual.Lines());
  jual.SetItem(a, {"A", "Kopi", 1, "Pcs", 1500, 10});
  jual.Lines().Update(a, {"qty"}, {2});
  jual.LineChanged(a, "qty");
  expectOpenedAsSaved("jual", jual);

  TOpenHeader<TBeliDoc> beli;
  fillInvoice(beli, 1);
  beli.Header.nonota = "S-77";
  const QVariant b = NewLine(beli.Lines());
  ASSERT_TRUE(beli.SetItem(b, "B"));
  beli.Lines().Update(b, {"qty", "hargabeli"}, {3, 400});
  beli.LineChanged(b, "hargabeli");
  expectOpenedAsSaved("beli", beli);

  TOpenHeader<TReturJualDoc> returJual;
  fillReturn(returJual, "JL9000001");
  expectOpenedAsSaved("returjual", returJual);

  TOpenHeader<TReturBeliDoc> returBeli;
  fillReturn(returBeli, "BL9000001");
  expectOpenedAsSaved("returbeli", returBeli);

  TOpenHeader<TMutasiStokDoc> mutasi;
  mutasi.Reset(Today.addDays(-1));
  mutasi.Header.idkaryawan = 2;
  mutasi.Header.memo = "pindah rak";
  mutasi.Header.iduser = 1;
  mutasi.SetGudangAsal(2, "Gudang Belakang");
  mutasi.SetGudangTujuan(1, "Toko");
  NewLine(mutasi.Lines());
  ASSERT_TRUE(mutasi.SetItem("", "A"));
  mutasi.Lines().Update("A", {"qty"}, {3});
  mutasi.LineChanged("A", "qty");
  expectOpenedAsSaved("mutasistok", mutasi);

  TOpenHeader<TPenyesuaianStokDoc> hitung;
  hitung.Reset(Today.addDays(-1));
  hitung.Header.jam = QTime(10, 30);
  hitung.Header.idtipe = 5;
  hitung.Header.idkaryawan = 2;
  hitung.Header.memo = "opname";
  hitung.Header.iduser = 1;
  const QVariant c = NewLine(hitung.Lines());
  ASSERT_TRUE(hitung.SetItem(c, "B", 1));
  hitung.Lines().Update(c, {"qty"}, {16});
  hitung.LineChanged(c, "qty");
  expectOpenedAsSaved("stoktaking", hitung);
}
