// Posting a document again from its period list runs the checks of its save: goods that left while
// it was un-posted cannot be moved or sold twice, and a return stays within its limits and needs
// its posted parent. A refused posting leaves the document un-posted and the stock card untouched.
#include "documents/DocumentOps.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "framework/DataDtlOptForm.h"
#include "inventory/MutasiBarangUnit.h"
#include "sales/DataJualUnit.h"
#include "tests/documents/ShopFixture.h"

#include <QAction>
#include <functional>
#include <memory>

namespace {

// Goods leaving Toko through another workstation's posted sale.
void sellElsewhere(const QString &kode, double qty) {
  const QString no = NewDocumentNumber(dkJual);
  const QString today = QuotedDate("yyyy-mm-dd", Today);
  ExecSQL("insert into jual (nonota, tanggal, idpelanggan, idgudang, iduser, posting) values (" + QuoteText(no) +
          ", " + today + ", 2, 1, 1, 0)");
  ExecSQL("insert into jualdetail (nonota, nourut, kodebarang, namabarang, qty, idsatuan, hargajual) values (" +
          QuoteText(no) + ", 1, " + QuoteText(kode) + ", 'x', " + FloatToText(qty) + ", 1, 1500)");
  ASSERT_EQ(PostDocument(DocJual, no), NDocumentOutcome::doDone);
}

qlonglong cardRows(const QString &number) {
  return Count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(number));
}

struct TRepostCase {
  const char *document;
  std::function<TfrmDataDtlOpt *()> list;
  std::function<QString()> store;  // the posted document
  const char *table, *numberColumn;
  double need;                     // of A in Toko, to be posted
  QString refusal;
};

}  // namespace

class Repost : public ShopFixture {};

TEST_F(Repost, TheListRefusesToPostWhatTheStockNoLongerHolds) {
  const TRepostCase cases[] = {
    {"transfer", [] { return new TfrmDocumentList(MutasiListDef()); }, [] { return StoredTransfer(6); }, "mutasistok",
     "nomutasistok", 6, "Qty melebihi stok persediaan: A"},
    {"sale", [] { return new TfrmDataJual; }, [] { return QString("JL9000001"); }, "jual", "nonota", 4,
     "Stok Kopi tidak mencukupi untuk penjualan ini."},
  };
  for (const TRepostCase &c : cases) {
    SCOPED_TRACE(c.document);
    const QString number = c.store();
    const qlonglong rows = cardRows(number);
    ASSERT_GT(rows, 0);
    std::unique_ptr<TfrmDataDtlOpt> list(c.list());
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    list->show();
    list->_Filter->trigger();
    ClickRow(list.get(), c.numberColumn, number);
    ASSERT_EQ(list->CurrentNumber(), number);
    messages->answers = {true};  // "Batalkan posting ...?"
    ClickButton(list.get(), "btnPosting");
    ASSERT_EQ(cardRows(number), 0) << messages->last().toStdString();
    // While it is un-posted another sale leaves one A less than it needs.
    sellElsewhere("A", Stok("A", 1) - c.need + 1);
    const double left = Stok("A", 1);

    messages->clear();
    ClickRow(list.get(), c.numberColumn, number);
    ClickButton(list.get(), "btnPosting");
    EXPECT_EQ(messages->last(), c.refusal);
    EXPECT_EQ(Value(QString("select posting from ") + c.table + " where " + c.numberColumn + "=" + QuoteText(number)),
              0);
    EXPECT_EQ(cardRows(number), 0);
    EXPECT_EQ(Stok("A", 1), left);
    EXPECT_GE(left, 0);

    // With the goods back, the same command posts it.
    ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
            "select 'A', 1, max(nourut)+1, 'KOREKSI', now(), 20, 4 from kartu_stok where kodebarang='A' and idgudang=1");
    messages->clear();
    ClickRow(list.get(), c.numberColumn, number);
    ClickButton(list.get(), "btnPosting");
    EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
    EXPECT_EQ(cardRows(number), rows);
  }
}

// A return posted again stays within what its parent holds and needs its parent posted, as when it
// was saved; the messages are the save's.
TEST_F(Repost, AReturnPostedAgainIsHeldToItsLimitsAndItsParent) {
  struct TCase {
    const TDocumentDef &def;
    const char *parent, *parentTable, *parentKey;
    QString over, notPosted;
  };
  const TCase cases[] = {
    {DocReturJual, "JL9000001", "jual", "nonota", "Qty melebihi stok penjualan",
     "Penjualan JL9000001 belum diposting, jadi belum dapat diretur."},
    {DocReturBeli, "BL9000001", "beli", "nofaktur", "Qty melebihi stok pembelian",
     "Faktur BL9000001 belum diposting, jadi tidak bisa diretur"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.def.headerTable);
    const QString header = c.def.headerTable, detail = c.def.detailTable, num = c.def.numberColumn;
    const QString gudang = c.def.kind == dkReturJual ? "idgudangretur" : "idgudang";
    // The second takes back most of what the parent holds; the first, written as an older version
    // stored it (without a limit) and un-posted, takes as much again.
    const QString qty = c.def.kind == dkReturJual ? "3" : "4";
    // Numbered per kind, so that one kind's card rows are not counted for the other.
    const QString r1 = QString(c.def.prefix) + "1", r2 = QString(c.def.prefix) + "2";
    const auto store = [&](const QString &no) {
      ExecSQL("insert into " + header + " (" + num + ", tanggal, " + c.def.parentColumn + ", idkaryawan, " + gudang +
              ", iduser, posting) values ('" + no + "', " + QuotedDate("yyyy-mm-dd", Today) + ", " +
              QuoteText(c.parent) + ", 1, 1, 1, 0)");
      ExecSQL("insert into " + detail + " (" + num + ", kodebarang, qty, idsatuan) values (" + QuoteText(no) +
              ", 'A', " + qty + ", 1)");
    };
    store(r2);
    ASSERT_EQ(PostDocument(c.def, r2), NDocumentOutcome::doDone);
    store(r1);
    EXPECT_EQ(Refusal([&] { PostDocument(c.def, r1); }), c.over);
    EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(r1)), 0);
    EXPECT_EQ(Value("select posting from " + header + " where " + num + "=" + QuoteText(r1)), 0);
    // Within its limit but with the parent no longer posted (changed behind the program's back).
    ExecSQL("update " + detail + " set qty=1 where " + num + "=" + QuoteText(r1));
    ExecSQL(QString("update ") + c.parentTable + " set posting=0 where " + c.parentKey + "=" + QuoteText(c.parent));
    EXPECT_EQ(Refusal([&] { PostDocument(c.def, r1); }), c.notPosted);
    ExecSQL(QString("update ") + c.parentTable + " set posting=1 where " + c.parentKey + "=" + QuoteText(c.parent));
    EXPECT_EQ(PostDocument(c.def, r1), NDocumentOutcome::doDone);
    EXPECT_GT(Count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(r1)), 0);
  }
}
