// The till's receipts on ESC/POS printers: the bytes of a receipt, and what a printer on the network,
// a device file or nothing at all makes of them.
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "pos/EscPos.h"
#include "pos/EscPosReceipt.h"
#include "documents/PosSale.h"
#include "pos/ReceiptPrinter.h"
#include "tests/pos/FakeReceiptPrinter.h"
#include "tests/support/DocumentTestSupport.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The receipt must open with Initialise and close with Cut; textLines skips exactly these lengths,
// 2 and 4 bytes.
const QByteArray Initialise("\x1b@", 2), Cut("\x1dV\x42\x03", 4);

// A printer setting that sends to a listener on this machine's loopback address at the given port.
TReceiptPrinterSetting networkPrinter(int port) {
  TReceiptPrinterSetting s;
  s.kind = TReceiptPrinterSetting::Network;
  s.address = "127.0.0.1:" + QString::number(port);
  return s;
}

// Its figures agree: 19 000 + 4 000 is the subtotal of 23 000, less the note discount of 1 000
// gives 22 000. The first name is longer than the 32 characters of 58 mm paper, so it tests how
// long names are laid out.
TReceipt twoLines() {
  TReceipt r;
  r.shopName = "Toko Sinar Jaya";
  r.address = "Jl. Mawar 1, Bandung";
  r.number = "JP0000007";
  r.time = QDateTime(QDate(2026, 12, 13), QTime(9, 30));
  r.cashier = "Sari";
  r.items = {{"Kopi Bubuk Spesial Robusta Lampung 200 gram", 2, "Pcs", 10000, 19000}, {"Teh", 1, "Pcs", 4000, 4000}};
  r.subtotal = 23000;
  r.noteDiscount = 1000;
  r.total = 22000;
  r.payments = {{"Tunai", 50000, {}}};
  return r;
}

// The printed lines of a receipt without an image: its commands taken out.
QStringList textLines(const QByteArray &bytes) {
  // Bytes other than the two command prefixes (0x1b, 0x1d) are copied as text. At a prefix, the
  // byte after it picks how many bytes to skip: '@' 2, 'p' 5, 'V' 4, anything else 3. Cut, for
  // instance, goes as one 4-byte run. Raster image data would not fit this scheme.
  QByteArray text;
  for (int i = 0; i < bytes.size();) {
    const char c = bytes[i];
    if (c != 0x1b && c != 0x1d) {
      text += c;
      ++i;
      continue;
    }
    // A prefix as the last byte reads as 0, so 3 bytes are skipped and the loop ends past the end.
    const char command = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    i += command == '@' ? 2 : command == 'p' ? 5 : command == 'V' ? 4 : 3;
  }
  // Text is read as Latin-1, one character per byte. A trailing newline leaves an empty last
  // entry, which still passes the width check.
  return QString::fromLatin1(text).split('\n');
}

}  // namespace

TEST(EscPosReceiptBytes, InitialiseTextCutAndTheDrawerOnlyWhenAsked) {
  for (int paper : {58, 80}) {
    // The third argument asks for the drawer command, which must come right after Initialise.
    const QByteArray withCash = EscPosReceipt(twoLines(), paper, true);
    EXPECT_TRUE(withCash.startsWith(Initialise + Kick)) << paper;
    EXPECT_TRUE(withCash.endsWith(Cut)) << paper;
    const QByteArray noCash = EscPosReceipt(twoLines(), paper, false);
    EXPECT_FALSE(noCash.contains(Kick)) << paper;
    const QString text = textLines(noCash).join('\n');
    for (const char *expected : {"Toko Sinar Jaya", "No      : JP0000007", "Tanggal : 13/12/2026 09:30", "Kasir   : Sari",
                                 "Subtotal (2 item)", "Diskon Nota", "TOTAL", "Kembali", "Terima kasih"})
      EXPECT_TRUE(text.contains(expected)) << expected << " on " << paper << " mm";
  }
  // Every line fits the paper: 32 characters on 58 mm, and amounts stand at the right edge.
  for (const QString &line : textLines(EscPosReceipt(twoLines(), 58, false))) EXPECT_LE(line.size(), 32) << line.toStdString();
  // 26 padded characters plus the 6 of "22.000" fill the 32 columns exactly.
  EXPECT_TRUE(textLines(EscPosReceipt(twoLines(), 58, false)).contains(QString("TOTAL").leftJustified(26, ' ') + "22.000"));
}

// A split payment: every method with its reference, and the change out of the cash only.
TEST(EscPosReceiptBytes, EveryPaymentWithItsReferenceAndTheChangeOutOfTheCash) {
  TReceipt r = twoLines();
  r.payments = {{"QRIS", 12000, "QR-88121"}, {"Tunai", 20000, {}}};
  const QStringList lines = textLines(EscPosReceipt(r, 58, false));
  // Pads the label so that the amount ends in column 32. For example, "Tunai" is padded to 26
  // characters and then "20.000" follows.
  auto line = [](const QString &left, const QString &right) { return left.leftJustified(32 - right.size(), ' ') + right; };
  EXPECT_TRUE(lines.contains(line("QRIS QR-88121", "12.000"))) << lines.join('|').toStdString();
  EXPECT_TRUE(lines.contains(line("Tunai", "20.000")));
  // 12 000 + 20 000 paid against a total of 22 000 leaves 10 000 in change.
  EXPECT_TRUE(lines.contains(line("Kembali", "10.000")));

  r.payments = {{"Kartu Debit", 15000, "4411"}};  // short: what is owed, no change
  const QStringList owed = textLines(EscPosReceipt(r, 58, false));
  // 22 000 owed, less 15 000 paid, leaves 7 000 short.
  EXPECT_TRUE(owed.contains(line("Kurang", "7.000"))) << owed.join('|').toStdString();
  EXPECT_FALSE(owed.join('|').contains("Kembali"));
}

TEST(EscPosReceiptBytes, TextWithoutAccentsAndAnImageInRasterRows) {
  // Accents are dropped, and a character with no plain form becomes '?'.
  EXPECT_EQ(TEscPos::PrinterText(QString::fromUtf8("Café ñ €")), "Cafe n ?");
  QImage logo(20, 2, QImage::Format_RGB32);
  logo.fill(Qt::white);
  logo.setPixel(0, 0, qRgb(0, 0, 0));
  logo.setPixel(9, 1, qRgb(0, 0, 0));
  const QByteArray raster = TEscPos().Image(logo, 384).Bytes();
  // GS v 0, 3 bytes across, 2 rows; the first dot and the tenth (second byte of row two).
  EXPECT_EQ(raster, QByteArray("\x1dv0\x00\x03\x00\x02\x00\x80\x00\x00\x00\x40\x00\n", 15));
}

// The expected bytes show that the sender asks for paper status first and sends the receipt only
// after the reply.
TEST(ReceiptPrinter, ANetworkPrinterReceivesTheReceiptAfterThePaperQuery) {
  TFakePrinter printer(0x12);  // paper present
  const QByteArray receipt = EscPosReceipt(twoLines(), 80, true);
  SendToReceiptPrinter(networkPrinter(printer.port), receipt);
  printer.finish();
  EXPECT_EQ(printer.received, PaperQuery + receipt);
}

TEST(ReceiptPrinter, PaperOutPrinterOffAndNoAddressSayWhy) {
  {
    TFakePrinter printer(0x72);  // the paper-end sensor
    // With the paper-end reply, the sender refuses, and only the query reaches the printer.
    EXPECT_TRUE(Refusal([&] { SendToReceiptPrinter(networkPrinter(printer.port), "x"); }).contains("habis"));
    printer.finish();
    EXPECT_EQ(printer.received, PaperQuery);  // nothing printed
  }
  // No one listens on a free port, so the send fails with "tidak menjawab".
  EXPECT_TRUE(Refusal([] { SendToReceiptPrinter(networkPrinter(FreeLoopbackPort()), "x", 1000); })
                  .contains("tidak menjawab"));
  TReceiptPrinterSetting device;
  device.kind = TReceiptPrinterSetting::Device;
  // A device with an empty address is refused before any file is opened.
  EXPECT_TRUE(Refusal([&] { SendToReceiptPrinter(device, "x"); }).contains("belum diisi"));
  device.address = "/nonexistent/lp0";
  EXPECT_TRUE(Refusal([&] { SendToReceiptPrinter(device, "x"); }).contains("tidak dapat dipakai"));
  QTemporaryDir dir;
  // A plain file in a temporary folder serves as the device, and it receives the bytes unchanged.
  device.address = dir.filePath("lp0");
  SendToReceiptPrinter(device, "struk");
  QFile written(device.address);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), "struk");
}

TEST(ReceiptPrinter, SettingsRoundTripThroughTheWorkstationsFile) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("setting.ini");
  // With no file yet, the setting reads back as System.
  EXPECT_EQ(ReadReceiptPrinterSetting(ini).kind, TReceiptPrinterSetting::System);
  TReceiptPrinterSetting s;
  s.kind = TReceiptPrinterSetting::Serial;
  s.address = "/dev/ttyUSB0";
  s.baud = 19200;
  s.paperMm = 58;
  s.drawer = false;
  WriteReceiptPrinterSetting(ini, s);
  const TReceiptPrinterSetting back = ReadReceiptPrinterSetting(ini);
  EXPECT_EQ(back.kind, s.kind);
  EXPECT_EQ(back.address, s.address);
  EXPECT_EQ(back.baud, 19200);
  EXPECT_EQ(back.paperMm, 58);
  EXPECT_FALSE(back.drawer);
}

TEST(ReceiptPrinter, TheReceiptOfASavedSaleAddsUp) {
  CreateTestDatabase();
  ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('A', 'Kopi', 1), ('B', 'Teh', 1)");
  // Each item is given 50 in stock before the sale is stored.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
          "values ('A', 1, 1, 'BL0000001', now(), 50, 2), ('B', 1, 1, 'BL0000001', now(), 50, 2)");
  TPosSale sale;
  sale.CreateTempTable();
  sale.AddLine({"A", "Kopi", 2, 1, "Pcs", 10000, 500});
  sale.AddLine({"B", "Teh", 1, 1, "Pcs", 4000, 0});
  TPosHeader h;
  h.idkaryawan = 0;
  h.iduser = 1;
  h.tanggal = OvDB->GetServerTime().date();
  h.diskonNota = 1000;
  const QString nonota = sale.Save(h);
  const TReceipt r = LoadReceipt(nonota);
  EXPECT_EQ(r.number, nonota);
  ASSERT_EQ(r.items.size(), 2);
  // 19 000 equals 2 × (10 000 − 500), which fits the last field being a discount per unit.
  EXPECT_DOUBLE_EQ(r.items[0].subtotal, 19000);
  EXPECT_DOUBLE_EQ(r.subtotal, 23000);
  // 23 000 less the note discount of 1 000.
  EXPECT_DOUBLE_EQ(r.total, 22000);
  // A number that was never saved is refused with "tidak ditemukan".
  EXPECT_TRUE(Refusal([] { LoadReceipt("JP9999999"); }).contains("tidak ditemukan"));
}
