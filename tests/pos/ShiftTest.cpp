// Cashier shifts: the report's figures against the shift's sales, returns and movements; the
// refusals of each step; a shift left open found and closed when a till starts; the drawer key;
// the till's shift keys; the report on paper.

#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvIniFile.h"
#include "data/UserRights.h"
#include "framework/NumberEdit.h"
#include "reportengine/ReportOutput.h"
#include "pos/DataShiftKasirUnit.h"
#include "documents/KasirShiftDoc.h"
#include "pos/PenjualanPOSShiftUnit.h"
#include "pos/PenjualanPOSUnit.h"
#include "documents/PosSale.h"
#include "pos/ShiftReport.h"
#include "documents/ReturJualDoc.h"
#include "tests/pos/FakeReceiptPrinter.h"
#include "tests/pos/TillPayment.h"
#include "tests/pos/TillWindow.h"
#include "tests/support/DocumentTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

double number(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkFloat).toDouble(); }

}  // namespace

// Kopi (A) at 10 000 and Teh (B) at 5 000 with plenty of stock; every test starts without shifts
// or sales.
class Shift : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Retur')");
    ExecSQL("insert into barang (kodebarang, Barcode, nama, idsatuan) values ('A', '8990001', 'Kopi', 1), "
            "('B', '8990002', 'Teh', 1)");
    ExecSQL("insert into barang_stok values ('A', 1), ('B', 1)");
    ExecSQL("insert into barang_harga values ('A', 1, 10000, 1), ('B', 1, 5000, 1)");
    ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
            "values ('A', 1, 1, 'BL0000001', now(), 500, 2), ('B', 1, 1, 'BL0000001', now(), 500, 2)");
    InitTempNomor();
  }
  void SetUp() override {
    for (const char *t : {"shift_jual", "shift_retur", "shift_kas", "shift_kasir", "returjual_detail", "returjual",
                          "jual_bayar", "jualdetail", "jual", "jual_ref"})
      ExecSQL(QString("delete from ") + t);
    ExecSQL("delete from kartu_stok where jenistransaksi in (1, 6)");
  }

  struct TLine {
    QString kode;
    double qty, price, discount;
  };
  // A till sale in the shift: its lines, a note discount and its payments.
  QString sell(int idshift, const QVector<TLine> &lines, double noteDiscount, const QVector<TPayment> &payments) {
    TPosSale sale(OvDB, dir.filePath("till.mdb"));
    sale.CreateTempTable();
    sale.Reset();
    for (const TLine &l : lines) sale.AddLine({l.kode, l.kode, l.qty, 1, "Pcs", l.price, l.discount});
    TPosHeader h;
    h.idkaryawan = 0;
    h.iduser = 2;
    h.tanggal = QDate::currentDate();
    h.diskonNota = noteDiscount;
    h.payments = payments;
    h.idshift = idshift;
    return sale.Save(h);
  }
  // A sales return of qty of the sale's item, saved on this workstation.
  QString returnItem(const QString &nonota, const QString &kode, double qty) {
    TReturJualDoc r;
    r.Reset(QDate::currentDate());
    r.SetParent(nonota);
    r.Header.idkaryawan = 1;
    r.Header.idgudang = 2;
    r.Header.iduser = 1;
    const QVariant key = NewLine(r.Lines());
    EXPECT_TRUE(r.SetItem(key, kode));
    r.Lines().Update(kode, {"qty"}, {qty});
    r.Save();
    return r.Number;
  }

  QTemporaryDir dir;
  TKasirShift shifts;
};

TEST_F(Shift, TheReportAddsUpTheShiftsSalesReturnsAndMovements) {
  const int id = shifts.Open(2, 200000);
  // 2 Kopi less 500 each, less 1 000 on the note: 18 000, paid 20 000 in cash (2 000 change).
  sell(id, {{"A", 2, 10000, 500}}, 1000, {{"Tunai", 20000, {}}});
  // Kopi and 2 Teh: 20 000, split: 15 000 by debit card and 10 000 cash (5 000 change).
  const QString split = sell(id, {{"A", 1, 10000, 0}, {"B", 2, 5000, 0}}, 0,
                             {{"Kartu Debit", 15000, "D-1"}, {"Tunai", 10000, {}}});
  sell(id, {{"B", 1, 5000, 0}}, 0, {{"QRIS", 5000, "Q-1"}});
  // The 2 Teh of the split sale come back in the same shift: 10 000, given back as the sale was
  // paid, three quarters by card and a quarter in cash.
  returnItem(split, "B", 2);
  shifts.AddCash(id, true, 50000, "Tambah uang kecil", 2);
  shifts.AddCash(id, false, 30000, "Beli galon", 2);
  shifts.DrawerOpened(id, 2);
  // A sale of another shift and a return saved where no shift is open do not count.
  TKasirShift elsewhere(OvDB, "KASIR-LAIN");
  const int other = elsewhere.Open(1, 0);
  sell(other, {{"A", 1, 10000, 0}}, 0, {{"Tunai", 10000, {}}});

  const TShiftReport z = shifts.Report(id);
  EXPECT_EQ(z.jumlahNota, 3);
  EXPECT_EQ(z.penjualanKotor, 45000);
  EXPECT_EQ(z.diskon, 2000);
  EXPECT_EQ(z.penjualan, 43000);
  EXPECT_EQ(z.jumlahRetur, 1);
  EXPECT_EQ(z.retur, 10000);
  struct TExpected {
    QString metode;
    double penjualan, retur;
  };
  const QVector<TExpected> methods = {{"Tunai", 23000, 2500}, {"Kartu Debit", 15000, 7500}, {"QRIS", 5000, 0}};
  ASSERT_EQ(z.metode.size(), methods.size());
  for (int i = 0; i < methods.size(); ++i) {
    EXPECT_EQ(z.metode[i].metode, methods[i].metode);
    EXPECT_EQ(z.metode[i].penjualan, methods[i].penjualan) << methods[i].metode.toStdString();
    EXPECT_EQ(z.metode[i].retur, methods[i].retur) << methods[i].metode.toStdString();
  }
  EXPECT_EQ(z.kasMasuk, 50000);
  EXPECT_EQ(z.kasKeluar, 30000);
  EXPECT_EQ(z.bukaLaci, 1);
  EXPECT_EQ(z.mutasi.size(), 3);
  // The float, cash kept from sales, cash in, less cash out and cash given back.
  EXPECT_EQ(z.kasSeharusnya, 200000 + 23000 + 50000 - 30000 - 2500);
  EXPECT_TRUE(z.kasHitung.isNull());

  // The same figures straight from the stored rows of the shift.
  const QString ofShift = " in (select nonota from shift_jual where idshift=" + QString::number(id) + ")";
  EXPECT_EQ(number("select sum(subtotal*(1-diskpersen/100)-disknilai) from jual where nonota" + ofShift), z.penjualan);
  EXPECT_EQ(number("select sum(qty*hargajual) from jualdetail where nonota" + ofShift), z.penjualanKotor);
  EXPECT_EQ(number("select sum(jumlah) from jual_bayar where metode<>'Tunai' and nonota" + ofShift), 15000 + 5000);
  EXPECT_EQ(number("select count(*) from shift_retur where idshift=" + QString::number(id)), 1);

  // Closing keeps the figures as counted: 500 short.
  const TShiftReport closed = shifts.Close(id, 240000, 1);
  EXPECT_FALSE(closed.shift.IsOpen());
  EXPECT_EQ(closed.kasSeharusnya, 240500);
  EXPECT_EQ(closed.kasHitung.toDouble(), 240000);
  EXPECT_EQ(closed.Selisih().toDouble(), -500);
  EXPECT_TRUE(closed.shift.catatan.isEmpty());
  EXPECT_EQ(shifts.Current().idshift, 0);
  EXPECT_EQ(number("select kas_seharusnya from shift_kasir where idshift=" + QString::number(id)), 240500);
}

TEST_F(Shift, EachStepRefusesWhatWouldMakeTheDrawerWrong) {
  const int id = shifts.Open(2, 100000);
  sell(id, {{"A", 1, 10000, 0}}, 0, {{"Tunai", 10000, {}}});
  struct TCase {
    std::function<void()> step;
    const char *message;
  } cases[] = {
    {[&] { shifts.Open(2, 0); }, "Komputer ini masih mempunyai shift yang terbuka (shift "},
    {[&] { shifts.AddCash(id, true, 0, "Modal", 2); }, "Jumlah kas harus lebih dari nol."},
    {[&] { shifts.AddCash(id, false, 5000, "  ", 2); }, "Alasan kas keluar harus diisi."},
    // 110 000 should be in the drawer.
    {[&] { shifts.AddCash(id, false, 110001, "Setor", 2); }, "Kas keluar (Rp. 110.001) melebihi uang tunai"},
    {[&] { shifts.Close(id, -1, 2); }, "Kas hasil hitung tidak boleh negatif."},
  };
  for (const TCase &c : cases) {
    const QString refused = Refusal(c.step);
    EXPECT_TRUE(refused.startsWith(c.message)) << refused.toStdString();
  }
  EXPECT_NO_THROW(shifts.AddCash(id, false, 110000, "Setor ke kantor", 2));
  EXPECT_EQ(shifts.Report(id).kasSeharusnya, 0);

  shifts.Close(id, 0, 2);
  EXPECT_EQ(Refusal([&] { shifts.AddCash(id, true, 1000, "Modal", 2); }), "Shift ini sudah ditutup.");
  EXPECT_EQ(Refusal([&] { shifts.Close(id, 0, 2); }), "Shift ini sudah ditutup.");
  // A sale cannot join a closed shift, and nothing of it is stored.
  const QString refused = Refusal([&] { sell(id, {{"A", 1, 10000, 0}}, 0, {{"Tunai", 10000, {}}}); });
  EXPECT_TRUE(refused.startsWith("Shift kasir sudah ditutup")) << refused.toStdString();
  EXPECT_EQ(number("select count(*) from jual"), 1);
  EXPECT_EQ(number("select count(*) from jual_bayar"), 1);
}

// --- the till -----------------------------------------------------------------------------------

class TillShift : public Shift {
protected:
  void SetUp() override {
    Shift::SetUp();
    heldSales = std::make_unique<TScratchDataFolder>();
    TIniFile ini(QDir(settings.Folder()).filePath("setting.ini"));
    ini.WriteString("printer", "name", dir.filePath("a4.pdf"));
    ini.WriteString("printer", "pos", dir.filePath("z.pdf"));
    ini.UpdateFile();
    LogInSeededCashier();
    form = OpenTill(false);
  }
  void TearDown() override {
    CloseTill(form);
    heldSales.reset();
  }
  void showTill() {
    form->show();
    QApplication::setActiveWindow(form);
    Parts(form).edtKode->setFocus();
  }
  // In the shift dialog shown next: the amount, the reason when asked, then Enter.
  static void answer(const QString &amount, const QString &reason = {}, const char *picture = nullptr) {
    WhenModal([amount, reason, picture](QWidget *dialog) {
      auto *jumlah = Child<TNumberEdit>(dialog, "edtJumlah");
      QTest::keyClicks(jumlah, amount);
      QTest::keyClick(jumlah, Qt::Key_Return);
      if (auto *alasan = Child<QLineEdit>(dialog, "edtAlasan"); alasan->isVisible()) {
        QTest::keyClicks(alasan, reason);
        if (picture) SaveScreenshot(dialog, picture);
        QTest::keyClick(alasan, Qt::Key_Return);
      } else {
        if (picture) SaveScreenshot(dialog, picture);
      }
    });
  }
  void useReceiptPrinter(int port) {
    TIniFile ini(QDir(settings.Folder()).filePath("setting.ini"));
    ini.WriteString("struk", "jenis", "jaringan");
    ini.WriteString("struk", "alamat", "127.0.0.1:" + QString::number(port));
    ini.UpdateFile();
  }

  TScratchSettings settings;
  std::unique_ptr<TScratchDataFolder> heldSales;  // the held-sales file of this test
  QPointer<TfrmPenjualanPOS> form;
  TPresenterScope messages;
};

TEST_F(TillShift, AShiftLeftOpenIsClosedAtTheNextStartAndTheCashiersOwnGoesOn) {
  // Yesterday's shift of another cashier, left open when the workstation stopped.
  const int left = shifts.Open(1, 50000);
  ExecSQL("update shift_kasir set dibuka=now() - interval 1 day where idshift=" + QString::number(left));
  // Its count is cancelled (Esc): closed without one; then the new shift's float.
  WhenModal([](QWidget *dialog) {
    EXPECT_TRUE(Child<QLabel>(dialog, "lblInfo")->text().contains("belum ditutup"));
    SaveScreenshot(dialog, "shift-tertinggal");
    answer("150000", {}, "shift-buka");
    QTest::keyClick(Child<TNumberEdit>(dialog, "edtJumlah"), Qt::Key_Escape);
  });
  ASSERT_TRUE(form->StartShift());
  const TShift closed = shifts.Load(left);
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_EQ(closed.catatan, TKasirShift::AutoClosed);
  EXPECT_TRUE(closed.kasHitung.isNull());
  EXPECT_EQ(closed.kasSeharusnya.toDouble(), 50000);
  EXPECT_TRUE(QFile::exists(dir.filePath("z.pdf")));  // its report was printed

  const TShift current = shifts.Current();
  EXPECT_EQ(form->CurrentShift().idshift, current.idshift);
  EXPECT_EQ(current.iduser, 2);
  EXPECT_EQ(current.kasAwal, 150000);

  // The same cashier starting the till again the same day goes on in that shift, without a question.
  TfrmPenjualanPOS again(qApp);
  again.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_TRUE(again.StartShift());
  EXPECT_EQ(again.CurrentShift().idshift, current.idshift);
  EXPECT_EQ(number("select count(*) from shift_kasir"), 2);
}

TEST_F(TillShift, ShiftKeysRecordCashAndCloseByCountingWithTheSalesInTheShift) {
  answer("100000");
  ASSERT_TRUE(form->StartShift());
  showTill();
  form->resize(1024, 768);  // the smallest till screen a shop is likely to have
  SaveScreenshot(form, "till-shift");
  const int id = form->CurrentShift().idshift;

  answer("25000", "Tambah uang kecil", "shift-kas-masuk");
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F4);
  answer("5000", "Beli plastik");
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F9);
  EXPECT_EQ(Parts(form).lblPesan->text(), "Kas keluar Rp. 5.000 dicatat.");

  // A sale on the till joins the shift in its own save.
  Parts(form).edtKode->setFocus();
  QTest::keyClicks(Parts(form).edtKode, "A");
  QTest::keyClick(Parts(form).edtKode, Qt::Key_Return);
  Parts(form).edtBayar->SetValue(20000);
  PayOnTill(Parts(form).edtKode);
  ASSERT_EQ(number("select count(*) from shift_jual where idshift=" + QString::number(id)), 1);

  // F12: the count (500 over), the report printed, the figures shown; then no new shift, and the
  // till closes.
  answer("130500", {}, "shift-tutup");
  WhenModal([](QWidget *dialog) { QTest::keyClick(Child<TNumberEdit>(dialog, "edtJumlah"), Qt::Key_Escape); });
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F12);
  const TShift closed = shifts.Load(id);
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_EQ(closed.kasSeharusnya.toDouble(), 100000 + 25000 - 5000 + 10000);
  EXPECT_EQ(closed.kasHitung.toDouble(), 130500);
  EXPECT_TRUE(messages->last().contains("Selisih : Rp. 500")) << messages->last().toStdString();
  EXPECT_TRUE(QFile::exists(dir.filePath("z.pdf")));
  EXPECT_TRUE(!form || !form->isVisible());
}

TEST_F(TillShift, TheCloseKeyWaitsForTheSaleOnTheTill) {
  answer("0");
  ASSERT_TRUE(form->StartShift());
  showTill();
  QTest::keyClicks(Parts(form).edtKode, "B");
  QTest::keyClick(Parts(form).edtKode, Qt::Key_Return);
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F12);
  EXPECT_TRUE(messages->last().startsWith("Selesaikan penjualan")) << messages->last().toStdString();
  EXPECT_TRUE(shifts.Current().IsOpen());
}

TEST_F(TillShift, TheDrawerKeyOpensTheDrawerOnlyForTheRight) {
  answer("0");
  ASSERT_TRUE(form->StartShift());
  showTill();
  // Without the right nothing is sent: a printer that is not there would say so otherwise.
  useReceiptPrinter(FreeLoopbackPort());
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F11);
  EXPECT_EQ(messages->last(), "Anda tidak mempunyai hak untuk membuka laci kas (hak \"Buka Laci\").");
  EXPECT_EQ(shifts.Report(form->CurrentShift().idshift).bukaLaci, 0);

  CurrentUser.Hak[mnBukaLaci] = Hak(NHakAction::haStatus);
  {
    TFakePrinter printer(0x12);
    useReceiptPrinter(printer.port);
    QTest::keyClick(Parts(form).edtKode, Qt::Key_F11);
    printer.finish();
    EXPECT_EQ(printer.received, PaperQuery + "\x1b@" + Kick);
  }
  EXPECT_EQ(Parts(form).lblPesan->text(), "Laci kas dibuka.");
  EXPECT_EQ(shifts.Report(form->CurrentShift().idshift).bukaLaci, 1);

  // A printer that is off: the cashier is told, and no opening is recorded.
  useReceiptPrinter(FreeLoopbackPort());
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F11);
  EXPECT_TRUE(messages->last().startsWith("Laci kas tidak dapat dibuka")) << messages->last().toStdString();
  EXPECT_EQ(shifts.Report(form->CurrentShift().idshift).bukaLaci, 1);
}

TEST_F(Shift, TheReportPrintsOnTheReceiptPrinterAndThroughItsTemplate) {
  const int id = shifts.Open(2, 100000);
  sell(id, {{"A", 1, 10000, 0}, {"B", 1, 5000, 0}}, 0, {{"Kartu Kredit", 5000, "K-7"}, {"Tunai", 20000, {}}});
  shifts.AddCash(id, false, 20000, "Setor ke kantor", 2);
  // 100 000 + 10 000 cash kept (20 000 less 10 000 change) - 20 000 = 90 000; 1 000 is missing.
  const TShiftReport z = shifts.Close(id, 89000, 2);

  const QByteArray bytes = EscPosShiftReport(z, "Toko Maju", 80);
  EXPECT_TRUE(bytes.startsWith("\x1b@"));
  EXPECT_TRUE(bytes.contains(QByteArray("\x1dV\x42", 3)));  // the cut
  for (const char *text : {"LAPORAN SHIFT (Z)", "Kartu Kredit", "Kas seharusnya", "Selisih (kurang)", "Setor ke kantor"})
    EXPECT_TRUE(bytes.contains(text)) << text;
  EXPECT_TRUE(bytes.contains("-20.000"));

  ASSERT_TRUE(QFile::exists(ReportPath + "LaporanShift.fr3"));
  const TReportDocument doc = RenderShiftReport(z);
  ASSERT_FALSE(doc.pages.empty());
  const QString out = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR", dir.path());
  const QString pdf = QDir(out).filePath("laporan-shift.pdf");
  ExportReportPdf(doc, pdf, "Laporan Shift");
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  EXPECT_FALSE(ExportReportPng(doc, QDir(out).filePath("laporan-shift.png")).isEmpty());
}

TEST_F(Shift, TheBackOfficeListShowsTheShiftsOfADayWithTheirMovements) {
  CurrentUser = TUser();
  CurrentUser.iduser = 1;
  CurrentUser.Hak[mnShiftKasir] = 31;
  const int today = shifts.Open(2, 100000);
  shifts.AddCash(today, false, 20000, "Beli galon", 2);
  shifts.Close(today, 80000, 2);
  const int open = TKasirShift(OvDB, "KASIR-2").Open(1, 50000);
  const int yesterday = TKasirShift(OvDB, "KASIR-3").Open(1, 0);
  ExecSQL("update shift_kasir set dibuka=now() - interval 1 day where idshift=" + QString::number(yesterday));

  TfrmDataShiftKasir f;
  const QDate day = OvDB->GetServerTime().date();
  f.dtp1->setDate(day);
  f.dtp2->setDate(day);
  f._FilterExecute();
  ASSERT_EQ(f.qryDaftar->RecordCount(), 2);
  ASSERT_TRUE(f.qryDaftar->Locate("idshift", today));
  EXPECT_EQ(f.qryDaftar->AsString("status"), "Ditutup");
  EXPECT_EQ(f.qryDaftar->AsFloat("kas_seharusnya"), 80000);
  EXPECT_EQ(f.qryDaftar->AsFloat("selisih"), 0);
  auto *lines = Child<TOvDataSet>(&f, "qryDtl");
  EXPECT_EQ(lines->RecordCount(), 1);
  EXPECT_EQ(lines->AsString("alasan"), "Beli galon");
  ASSERT_TRUE(f.qryDaftar->Locate("idshift", open));
  EXPECT_EQ(f.qryDaftar->AsString("status"), "Terbuka");
  EXPECT_TRUE(f.qryDaftar->Value("kas_hitung").isNull());
  EXPECT_FALSE(Child<QAction>(&f, "_Posting")->isVisible());
  EXPECT_TRUE(Child<QAction>(&f, "_Reprint")->isEnabled());
  f.resize(1200, 560);
  f.show();
  SaveScreenshot(&f, "shift-daftar");
  CurrentUser = TUser();
}
