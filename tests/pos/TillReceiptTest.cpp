/*
 * Drives the till window by its keys, as a cashier would, and checks what each sale leaves behind:
 * rows in jual and jual_bayar, the till's labels and fields, held sales in the pending store, and
 * the receipt read back from a PDF or from a fake network printer. The suite builds its database
 * once. Before every test the fixture clears stored sales, gives the test a fresh held-sales
 * folder, points the printers at PDF files in a temporary folder, logs in the cashier and opens
 * the till. A dialog is answered by a handler registered with WhenModal before the key that opens
 * it, and the recording presenter both supplies the queued Yes/No answers and keeps the messages
 * shown.
 */
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvIniFile.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "framework/OvReports.h"
#include "pos/PenjualanPOSPendingUnit.h"
#include "pos/PenjualanPOSReprintUnit.h"
#include "pos/PenjualanPOSUnit.h"
#include "documents/PendingStore.h"
#include "tests/pos/FakeReceiptPrinter.h"
#include "tests/pos/TillPayment.h"
#include "tests/pos/TillWindow.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Reads the first value the query returns as an integer, for counts and sums of stored rows.
qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

// Turns a printed PDF into text with pdftotext: -layout keeps each receipt line's label and amount
// on one text line, which amountAfter relies on, and "-" sends the text to standard output.
// Whatever was read once the wait of up to 30 seconds ends is returned, possibly nothing.
QString pdfText(const QString &pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The amount at the end of the receipt's line that starts with label ("Rp" amounts as printed:
// 24.000, -1.500).
double amountAfter(const QString &text, const QString &label) {
  // The lazy middle lets the capture start at the first place from which digits and dots run to
  // the end of the line, so "Diskon 500 x 2      -1.000" gives "-1.000", and the 500 inside the
  // label is never taken because the label is matched first.
  QRegularExpression re("^\\s*" + QRegularExpression::escape(label) + "[^\\n]*?(-?[0-9.]+)\\s*$",
                        QRegularExpression::MultilineOption);
  auto m = re.match(text);
  // Thousands dots are stripped before conversion: "-1.500" becomes -1500. A missing label gives
  // -1e9, so the comparison fails instead of reading as zero.
  return m.hasMatch() ? m.captured(1).remove('.').toDouble() : -1e9;
}

}  // namespace

// The till's money and receipts: Kopi at 10 000 and Teh at 5 000, plenty of stock; the receipt
// printer (key "pos") and every other printer write PDF files into a scratch folder.
class TillReceipt : public ::testing::Test {
protected:
  // Runs once for the whole suite: the database and the rows these helpers insert are shared by
  // every test, which is why SetUp clears only sales.
  static void SetUpTestSuite() {
    CreateTestDatabase();
    InsertTillShop(false);
    InsertTillStock(500, 500);
    InitTempNomor();
  }
  void SetUp() override {
    // Each test starts with no stored sale, so counts of jual and the latest note number refer to
    // this test alone; stock rows of other types stay.
    ExecSQL("delete from kartu_stok where jenistransaksi=1");
    for (const char *t : {"jualdetail", "jual"}) ExecSQL(QString("delete from ") + t);
    // A new scratch folder per test, so sales held by one test are never offered in the next.
    heldSales = std::make_unique<TScratchDataFolder>();  // the held-sales file of this test
    // The receipt printer writes struk.pdf and every other printer writes a4.pdf, both in dir, so
    // a test can tell which kind of print a sale produced from which file exists.
    setPrinters(receipt(), dir.filePath("a4.pdf"));
    LogInSeededCashier();
    form = OpenTill(true);
  }
  void TearDown() override {
    CloseTill(form);
    heldSales.reset();
  }
  void setPrinters(const QString &pos, const QString &other) {
    TIniFile ini(QDir(settings.Folder()).filePath("setting.ini"));
    ini.WriteString("printer", "name", other);
    ini.WriteString("printer", "pos", pos);
    ini.UpdateFile();
  }
  QString receipt() const { return dir.filePath("struk.pdf"); }
  // Types the code into the code box and presses Return, as a scanner does; focus is set first so
  // the keys go where a cashier's would.
  void scan(const QString &code) {
    Parts(form).edtKode->setFocus();
    QTest::keyClicks(Parts(form).edtKode, code);
    QTest::keyClick(Parts(form).edtKode, Qt::Key_Return);
  }
  // selectAll makes the typed text replace the field's value instead of adding to it; the
  // focus-out event is sent straight to the edit, so it handles leaving the field without focus
  // moving anywhere.
  void type(TNumberEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
  }
  // Kopi 2 x (10 000 - 500) and Teh 1 x 5 000, a note discount of 1 500: total 22 500.
  void ringUp() {
    // The item discount is typed before the scans, so each Kopi is rung up at 9 500: 2 x 9 500 + 5
    // 000 = 24 000, less 1 500 = 22 500.
    type(Parts(form).edtDiskonItem, "500");
    scan("KP01");
    scan("KP01");
    scan("TH01");
    type(Parts(form).edtDiskonNota, "1500");
    ASSERT_EQ(Parts(form).edtTotal->Value(), 22500);
  }
  // The highest note number, taken as the test's latest sale since SetUp empties jual.
  QString saleNumber() const { return GetSQLValue("select max(nonota) from jual", NFieldKind::fkString).toString(); }

  // Where both printers' PDFs land; it is removed with the fixture.
  QTemporaryDir dir;
  TScratchSettings settings;
  std::unique_ptr<TScratchDataFolder> heldSales;
  // A QPointer, so a till window that has been deleted reads as null instead of dangling.
  QPointer<TfrmPenjualanPOS> form;
  // Records each message shown and hands out the queued Yes/No answers from answers.
  TPresenterScope messages;
};

TEST_F(TillReceipt, APaymentBelowTheTotalAsksWithNoAsTheDefault) {
  scan("KP01");
  type(Parts(form).edtBayar, "5000");
  // One No is queued for the question the short payment raises.
  messages->answers = {false};
  // After the No the panel is still open, so PayOnTill's Esc returns to the till with the sale
  // untouched.
  PayOnTill(Parts(form).edtKode);
  ASSERT_EQ(messages->defaultNo.size(), 1u);
  EXPECT_EQ(messages->defaultNo[0], "Pembayaran kurang dari total.\r\nKurang : Rp. 5.000\r\nSimpan penjualan ini?");
  // Answering No stores nothing: the line and the 5 000 typed stay on the till.
  EXPECT_EQ(count("select count(*) from jual"), 0);
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 1);
  EXPECT_EQ(Parts(form).edtBayar->Value(), 5000);

  messages->answers = {true};  // the cashier means it: the sale is kept with what was paid
  PayOnTill(Parts(form).edtKode);
  EXPECT_EQ(count("select count(*) from jual"), 1);
  // The kept sale shows the shortfall, 10 000 - 5 000, where the change would be, and the receipt
  // prints it too.
  EXPECT_EQ(Parts(form).lblKembali->text(), "Kurang  Rp. 5.000");
  EXPECT_TRUE(pdfText(receipt()).contains(QRegularExpression("Kurang\\s+5.000")));

  scan("TH01");  // paid in full: no question
  type(Parts(form).edtBayar, "5000");
  // Cleared so the check below sees only questions raised by this payment.
  messages->defaultNo.clear();
  PayOnTill(Parts(form).edtKode);
  EXPECT_TRUE(messages->defaultNo.empty());
  EXPECT_EQ(count("select count(*) from jual"), 2);
}

TEST_F(TillReceipt, HoldingOrRemovingEverythingStartsTheNextSaleWithoutDiscountOrPayment) {
  ringUp();
  type(Parts(form).edtBayar, "50000");
  // Return on rbEntryBaru in F7's dialog holds the whole sale and starts a new one.
  WhenModal([](QWidget *w) { QTest::keyClick(w->findChild<QRadioButton *>("rbEntryBaru"), Qt::Key_Return); });
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F7);
  // Holding clears the lines and also the note discount, payment and change typed for them.
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 0);
  EXPECT_EQ(Parts(form).edtDiskonNota->Value(), 0);
  EXPECT_EQ(Parts(form).edtBayar->Value(), 0);
  EXPECT_EQ(Parts(form).edtKembali->Value(), 0);
  EXPECT_TRUE(Parts(form).lblPesan->text().startsWith("Penjualan disimpan sebagai pending no. ")) << Parts(form).lblPesan->text().toStdString();

  scan("TH01");
  type(Parts(form).edtDiskonNota, "1000");
  type(Parts(form).edtBayar, "10000");
  // F6's dialog with rbSemuaItem removes every line; the discount and payment typed after the scan
  // go with them.
  WhenModal([](QWidget *w) { QTest::keyClick(w->findChild<QRadioButton *>("rbSemuaItem"), Qt::Key_Return); });
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F6);
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 0);
  EXPECT_EQ(Parts(form).edtDiskonNota->Value(), 0);
  EXPECT_EQ(Parts(form).edtBayar->Value(), 0);
  scan("KP01");
  // The next sale totals Kopi's plain 10 000: nothing typed for the held or removed sales carries
  // over.
  EXPECT_EQ(Parts(form).edtTotal->Value(), 10000);
}

TEST_F(TillReceipt, RecallingHoldsTheSaleOnTheScreenAndDeletingAllAsks) {
  scan("KP01");
  // KP01 is held first and becomes pending no. 1.
  WhenModal([](QWidget *w) { QTest::keyClick(w->findChild<QRadioButton *>("rbEntryBaru"), Qt::Key_Return); });
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F7);
  scan("TH01");
  scan("TH01");  // another customer's 10 000 on the screen
  // rbLihatPending gets focus before Return, so the Return chooses it; Return on the list then
  // takes the selected held sale.
  WhenModal([](QWidget *w) {
    auto *list = w->findChild<QRadioButton *>("rbLihatPending");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(w->findChild<QTableWidget *>("dbgListAcc"), Qt::Key_Return);
  });
  // Recalling while TH01 x 2 is on the screen holds that sale in turn, so the till shows KP01 and
  // the store keeps only the TH01 sale.
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F7);
  Parts(form).qryTemp->First();
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 1);
  EXPECT_EQ(Parts(form).qryTemp->AsString("kodebarang"), "KP01");
  const auto held = TPendingStore().List();
  ASSERT_EQ(held.size(), 1);
  ASSERT_EQ(held[0].lines.size(), 1);
  EXPECT_EQ(held[0].lines[0].kodebarang, "TH01");
  EXPECT_EQ(held[0].lines[0].qty, 2);
  // The message names both numbers: the one just given to the sale that was on the screen, and
  // pending no. 1 taken back.
  EXPECT_EQ(Parts(form).lblPesan->text(), QString("Penjualan sebelumnya disimpan sebagai pending no. %1. Pending no. 1 diambil.")
                                      .arg(held[0].pendingKe));

  messages->answers = {false};
  WhenModal([](QWidget *w) {
    auto *all = w->findChild<QRadioButton *>("rbHapusPending");
    all->setFocus();
    QTest::keyClick(all, Qt::Key_Return);  // No: the held sale stays, the dialog too
    QTest::keyClick(all, Qt::Key_Escape);
  });
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F7);
  // The delete-all question defaults to No, and after the No the held sale is still there.
  ASSERT_EQ(messages->defaultNo.size(), 1u);
  EXPECT_EQ(messages->defaultNo[0], "Yakin hapus semua pending?");
  EXPECT_EQ(TPendingStore().List().size(), 1);
}

// The receipt printed at the sale, read back from the PDF: every line, the discounts, the payment
// and the change add up.
TEST_F(TillReceipt, TheReceiptAtTheSaleAddsUp) {
  ringUp();
  type(Parts(form).edtBayar, "25000");
  // 25 000 paid on a total of 22 500.
  PayOnTill(Parts(form).edtKode);
  const QString nonota = saleNumber();
  ASSERT_TRUE(nonota.startsWith("JP"));
  ASSERT_TRUE(QFile::exists(receipt()));
  // Only the receipt printer printed: the A4 printer's file must not exist.
  EXPECT_FALSE(QFile::exists(dir.filePath("a4.pdf")));
  // The printed receipt says the sale is done: no box to dismiss.
  EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
  EXPECT_EQ(Parts(form).lblPesan->text(), "Nota " + nonota + " disimpan dan dicetak.");

  const QString text = pdfText(receipt());
  SCOPED_TRACE(text.toStdString());
  EXPECT_TRUE(text.contains(nonota));
  EXPECT_FALSE(text.contains("SALINAN"));
  // The date on the receipt is the server's date, not the workstation's.
  EXPECT_TRUE(text.contains(QRegularExpression(": " + OvDB->ServerTime.date().toString("dd/MM/yyyy") + " \\d\\d:\\d\\d")));
  EXPECT_TRUE(text.contains(": Kasir"));  // the user, as no employee is linked
  // Each amount is read from the end of its labelled line; the checks below recompute the receipt:
  // 20 000 - 1 000 + 5 000 = 24 000, less 1 500 = 22 500, and 25 000 - 22 500 = 2 500 change.
  const double kopi = amountAfter(text, "2 Pcs x 10.000"), kopiDiskon = amountAfter(text, "Diskon 500 x 2");
  const double teh = amountAfter(text, "1 Pcs x 5.000");
  const double subtotal = amountAfter(text, "Subtotal (2 item)"), diskonNota = amountAfter(text, "Diskon Nota");
  const double total = amountAfter(text, "TOTAL"), bayar = amountAfter(text, "Tunai"), kembali = amountAfter(text, "Kembali");
  EXPECT_EQ(kopi, 20000);
  EXPECT_EQ(kopiDiskon, -1000);
  EXPECT_EQ(teh, 5000);
  EXPECT_EQ(kopi + kopiDiskon + teh, subtotal);
  EXPECT_EQ(subtotal + diskonNota, total);
  EXPECT_EQ(diskonNota, -1500);
  EXPECT_EQ(total, 22500);
  EXPECT_EQ(bayar, 25000);
  EXPECT_EQ(bayar - total, kembali);
}

TEST_F(TillReceipt, TheChangeStaysLargeUntilTheNextScan) {
  ringUp();
  type(Parts(form).edtBayar, "25000");
  // The till is cleared after the payment (total and payment 0), but the change label keeps
  // showing 25 000 - 22 500.
  PayOnTill(Parts(form).edtKode);
  EXPECT_FALSE(Parts(form).lblKembali->isHidden());
  EXPECT_EQ(Parts(form).lblKembali->text(), "Kembali  Rp. 2.500");
  EXPECT_EQ(Parts(form).edtTotal->Value(), 0);
  EXPECT_EQ(Parts(form).edtBayar->Value(), 0);
  form->resize(1366, 768);
  SaveScreenshot(form, "pos-kembali");
  // The next scan starts a new sale: the change label hides and the message line empties.
  scan("TH01");
  EXPECT_TRUE(Parts(form).lblKembali->isHidden());
  EXPECT_EQ(Parts(form).lblPesan->text(), "");
}

TEST_F(TillReceipt, F8ReprintsTodaysReceiptsAsCopiesWithTheTillsRightOnly) {
  scan("KP01");
  type(Parts(form).edtBayar, "10000");
  PayOnTill(Parts(form).edtKode);
  const QString first = saleNumber();
  scan("TH01");
  type(Parts(form).edtBayar, "5000");
  PayOnTill(Parts(form).edtKode);
  const QString last = saleNumber();
  ASSERT_NE(first, last);
  // Removed so that the file checked below can only come from the reprint.
  QFile::remove(receipt());

  int listed = 0;
  QString current;
  WhenModal([&](QWidget *w) {
    // The dialog's grid lists the receipts; the row current when it opens is the last sale.
    auto *grid = w->findChild<TDBGrid *>("dbgNota");
    listed = grid->model()->rowCount();
    current = grid->DataSet()->AsString("nonota");
    SaveScreenshot(w, "pos-reprint");
    QTest::keyClick(grid, Qt::Key_Return);  // the last receipt is the one chosen first
  });
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F8);
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(current, last);
  ASSERT_TRUE(QFile::exists(receipt()));
  QString text = pdfText(receipt());
  EXPECT_TRUE(text.contains(last)) << text.toStdString();
  EXPECT_TRUE(text.contains("SALINAN"));
  EXPECT_TRUE(text.contains(QRegularExpression("Tunai\\s+5.000")));  // the payment is stored with the sale
  EXPECT_EQ(Parts(form).lblPesan->text(), "Salinan nota " + last + " dicetak.");
  // Focus returns to the code box, so the next scan goes there.
  EXPECT_EQ(QApplication::focusWidget(), Parts(form).edtKode);

  // From the sales list too, a till sale prints as its receipt, not as the A4 invoice.
  QFile::remove(receipt());
  // CetakNota is the sales list's print; for a till sale it still writes struk.pdf, marked as a
  // copy.
  CetakNota(1, first, 1);
  EXPECT_FALSE(QFile::exists(dir.filePath("a4.pdf")));
  ASSERT_TRUE(QFile::exists(receipt()));
  text = pdfText(receipt());
  EXPECT_TRUE(text.contains(first) && text.contains("SALINAN")) << text.toStdString();
}

TEST_F(TillReceipt, F8WithoutThePrintRightIsRefused) {
  // The till right is cut down to haStatus, which lacks the print right F8 needs, so F8 only shows
  // the refusal.
  CurrentUser.Hak[mnPenjualanPOS] = Hak(NHakAction::haStatus);
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F8);
  EXPECT_EQ(messages->last(), "Anda tidak diperkenankan mengakses menu ini");
}

// A message box or print job that leaves no window active (no window manager to hand the
// activation back): the till takes it back, and the next scan's Enter reaches the code box.
TEST_F(TillReceipt, TheCodeBoxHasTheKeysAgainAfterPrinting) {
  // Records each message like the usual presenter, then shows a window of its own and makes it
  // active, leaving the till without the activation.
  class TStealingPresenter : public TRecordingPresenter {
  public:
    QWidget other;
    void show(NMessageKind kind, const QString &text) override {
      TRecordingPresenter::show(kind, text);
      other.show();
      QApplication::setActiveWindow(&other);
    }
  };
  // Swapped in for this test and put back at its end.
  auto stealing = std::make_shared<TStealingPresenter>();
  auto previous = SetMessagePresenter(stealing);
  setPrinters("", "VelmoraTidakAda");  // the print fails with a warning
  scan("KP01");
  type(Parts(form).edtBayar, "10000");
  PayOnTill(Parts(form).edtKode);
  // Lets queued events run, so any handing back of activation has happened before the checks.
  QApplication::processEvents();
  ASSERT_FALSE(stealing->messages.empty());
  EXPECT_TRUE(stealing->messages[0].second.startsWith("Tidak bisa mencetak nota")) << stealing->last().toStdString();
  EXPECT_EQ(Parts(form).lblPesan->text(), "Nota " + saleNumber() + " disimpan, tidak tercetak (F8 cetak ulang).");
  EXPECT_EQ(QApplication::activeWindow(), form.data());
  EXPECT_EQ(QApplication::focusWidget(), Parts(form).edtKode);
  // The previous sale is stored, so a single line after this scan shows the Return reached the
  // code box.
  scan("TH01");
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 1);
  SetMessagePresenter(previous);
}

TEST_F(TillReceipt, AReceiptPrinterOnTheNetworkPrintsTheSaleOpensTheDrawerAndReprintsACopy) {
  // Switches the receipt to a network printer on a local port through the struk section of
  // setting.ini.
  auto usePrinter = [&](int port) {
    TIniFile ini(QDir(settings.Folder()).filePath("setting.ini"));
    ini.WriteString("struk", "jenis", "jaringan");
    ini.WriteString("struk", "alamat", "127.0.0.1:" + QString::number(port));
    ini.UpdateFile();
  };
  {
    // Each block has its own fake printer; finish is called before received is read.
    TFakePrinter printer(0x12);
    usePrinter(printer.port);
    ringUp();
    type(Parts(form).edtBayar, "25000");
    PayOnTill(Parts(form).edtKode);
    printer.finish();
    const QString nonota = saleNumber();
    EXPECT_EQ(Parts(form).lblPesan->text(), "Nota " + nonota + " disimpan dan dicetak.");
    // The sale's bytes must open with PaperQuery, then the two bytes ESC @, then Kick, before any
    // receipt text.
    EXPECT_TRUE(printer.received.startsWith(PaperQuery + "\x1b@" + Kick));
    EXPECT_TRUE(printer.received.contains(nonota.toLatin1()));
    EXPECT_FALSE(printer.received.contains("SALINAN"));
    EXPECT_TRUE(printer.received.contains("22.500"));
  }
  {
    TFakePrinter printer(0x12);
    usePrinter(printer.port);
    EXPECT_TRUE(CetakStruk(saleNumber(), 1));  // what F8's list does on Enter
    printer.finish();
    EXPECT_TRUE(printer.received.contains("SALINAN"));
    // A copy prints SALINAN and sends no Kick.
    EXPECT_FALSE(printer.received.contains(Kick));
  }
  // A printer that is off: the sale is stored all the same, and the message says where to reprint.
  usePrinter(FreeLoopbackPort());
  scan("TH01");
  type(Parts(form).edtBayar, "5000");
  PayOnTill(Parts(form).edtKode);
  // This sale is counted although nothing printed; the message reports the printer, and the note
  // line points to F8.
  EXPECT_EQ(count("select count(*) from jual"), 2);
  EXPECT_TRUE(messages->last().contains("tidak menjawab")) << messages->last().toStdString();
  EXPECT_EQ(Parts(form).lblPesan->text(), "Nota " + saleNumber() + " disimpan, tidak tercetak (F8 cetak ulang).");
}

// The payment panel by keyboard alone: part by debit card with its number, the rest in a cash note;
// the change is shown large, stored with the sale and printed.
TEST_F(TillReceipt, ASplitPaymentByKeyboardIsStoredAndPrinted) {
  ringUp();  // 22 500
  bool panelShown = false;
  // The panel opens with cash focused; Down moves to the debit field, and Return after its amount
  // moves to its reference.
  WhenModal([&](QWidget *panel) {
    auto *tunai = Child<TNumberEdit>(panel, "edtTunai");
    EXPECT_EQ(QApplication::focusWidget(), tunai);
    QTest::keyClick(tunai, Qt::Key_Down);
    auto *debit = Child<TNumberEdit>(panel, "edtKartuDebit");
    EXPECT_EQ(QApplication::focusWidget(), debit);
    QTest::keyClicks(debit, "20000");
    QTest::keyClick(debit, Qt::Key_Return);
    auto *ref = Child<QLineEdit>(panel, "edtRefKartuDebit");
    EXPECT_EQ(QApplication::focusWidget(), ref);
    QTest::keyClicks(ref, "4411");
    QTest::keyClick(ref, Qt::Key_F3);  // a 10 000 note in cash
    // Change: 20 000 + 10 000 - 22 500 = 7 500.
    EXPECT_EQ(tunai->Value(), 10000);
    EXPECT_EQ(Child<QLabel>(panel, "lblKembali")->text(), "Kembali  Rp. 7.500");
    panelShown = true;
    SaveScreenshot(panel, "pos-bayar");
    // F10 in the panel takes the payment and closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  });
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F10);
  EXPECT_TRUE(panelShown);
  const QString nonota = saleNumber();
  EXPECT_EQ(Parts(form).lblKembali->text(), "Kembali  Rp. 7.500");
  // Ordered by nourut, the cash row comes before the debit row, although cash was typed last.
  auto rows = OpenQuery("select metode, jumlah, referensi from jual_bayar where nonota=" + QuoteText(nonota) +
                        " order by nourut");
  ASSERT_EQ(rows->RecordCount(), 2);
  EXPECT_EQ(rows->AsString("metode"), "Tunai");
  EXPECT_EQ(rows->AsFloat("jumlah"), 10000);
  rows->Next();
  EXPECT_EQ(rows->AsString("metode"), "Kartu Debit");
  EXPECT_EQ(rows->AsString("referensi"), "4411");
  const QString text = pdfText(receipt());
  SCOPED_TRACE(text.toStdString());
  // The receipt prints the card with its reference number.
  EXPECT_EQ(amountAfter(text, "Kartu Debit 4411"), 20000);
  EXPECT_EQ(amountAfter(text, "Tunai"), 10000);
  EXPECT_EQ(amountAfter(text, "Kembali"), 7500);
}

// Non-cash above the total is refused in the panel, which stays; F2 puts the exact rest on the
// method at hand. A sale paid without cash opens no drawer.
TEST_F(TillReceipt, ThePanelRefusesNonCashAboveTheTotalAndF2PaysTheExactRest) {
  // A network printer, so the drawer kick can be looked for in what it receives.
  TFakePrinter printer(0x12);
  TIniFile ini(QDir(settings.Folder()).filePath("setting.ini"));
  ini.WriteString("struk", "jenis", "jaringan");
  ini.WriteString("struk", "alamat", "127.0.0.1:" + QString::number(printer.port));
  ini.UpdateFile();
  ringUp();  // 22 500
  WhenModal([&](QWidget *panel) {
    auto *qris = Child<TNumberEdit>(panel, "edtQRIS");
    qris->setFocus();
    QTest::keyClicks(qris, "30000");
    // 30 000 on QRIS is over the 22 500 total, so F10 is refused and the panel stays open.
    QTest::keyClick(qris, Qt::Key_F10);
    EXPECT_TRUE(messages->last().startsWith("Pembayaran non-tunai (Rp. 30.000) melebihi total (Rp. 22.500)."))
      << messages->last().toStdString();
    EXPECT_TRUE(panel->isVisible());
    auto *transfer = Child<TNumberEdit>(panel, "edtTransfer");
    // QRIS is cut to 2 500; F2 on transfer then fills 22 500 - 2 500 = 20 000, leaving nothing
    // owed.
    qris->setFocus();
    qris->selectAll();
    QTest::keyClicks(qris, "2500");
    transfer->setFocus();
    QTest::keyClick(transfer, Qt::Key_F2);  // the rest: 20 000
    EXPECT_EQ(transfer->Value(), 20000);
    EXPECT_EQ(Child<QLabel>(panel, "lblSisa")->text(), "Lunas");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  });
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F10);
  printer.finish();
  EXPECT_EQ(count("select count(*) from jual"), 1);
  // All 22 500 is non-cash, so there is no change and no Kick.
  EXPECT_EQ(count("select sum(jumlah) from jual_bayar where metode<>'Tunai'"), 22500);
  EXPECT_EQ(Parts(form).lblKembali->text(), "Kembali  Rp. 0");
  EXPECT_TRUE(printer.received.contains("Transfer"));
  EXPECT_FALSE(printer.received.contains(Kick));
}
