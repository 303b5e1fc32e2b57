/*
 * Builds a till receipt from a sale stored in the database or from a sale queued offline, and
 * turns it into the byte stream for an ESC/POS printer. LoadReceipt and OfflineReceipt both start
 * from the shop header that shopReceipt fills in. They then add the number, time, cashier, lines,
 * totals and payments. EscPosReceipt lays the resulting TReceipt out line by line, in the
 * character width that ReceiptPaper gives for the paper. ReceiptAmount, ReceiptSpread and
 * ReceiptWrap are the text helpers that these printed lines go through.
 */
#include "pos/EscPosReceipt.h"

#include "documents/DocumentKinds.h"
#include "documents/OfflineQueue.h"
#include "documents/PendingStore.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "pos/EscPos.h"

#include <QImage>
#include <cmath>

// Whole amounts print with no decimals and all others with two, so 12500 gets 0 decimals and
// 12500.5 gets 2. For a negative value fmod gives a negative remainder, which is still nonzero
// when there are cents.
QString ReceiptAmount(double value) { return FormatAmount(value, std::fmod(value, 1.0) == 0 ? 0 : 2); }

QString ReceiptSpread(const QString &left, const QString &right, int columns) {
  // room is what the left text may use while keeping one space before the right text. With 32
  // columns and a right text of 6 characters, room is 25, so a 30-character left text is cut to
  // 25.
  const int room = qMax(0, columns - int(right.size()) - 1);
  const QString l = left.size() > room ? left.left(room) : left;
  // The padding makes the line exactly columns characters long whenever the right text fits.
  return l + QString(columns - l.size() - right.size(), ' ') + right;
}

QStringList ReceiptWrap(const QString &text, int columns) {
  QStringList lines;
  QString line;
  // simplified collapses runs of whitespace, so the words are taken between single spaces and
  // empty text gives an empty list.
  for (const QString &word : text.simplified().split(' ', Qt::SkipEmptyParts)) {
    QString w = word;
    // A word longer than a whole line first flushes the line in progress, then goes out in pieces
    // of columns characters. With 4 columns, "ABCDEFGHIJ" gives "ABCD" and "EFGH", and "IJ" starts
    // the next line.
    while (w.size() > columns) {
      if (!line.isEmpty()) lines << line;
      lines << w.left(columns);
      w = w.mid(columns);
      line.clear();
    }
    if (line.isEmpty()) line = w;
    else if (line.size() + 1 + w.size() <= columns) line += ' ' + w;
    else { lines << line; line = w; }
  }
  // The last partly filled line is kept.
  if (!line.isEmpty()) lines << line;
  return lines;
}

namespace {

// A receipt headed by the shop of the program's settings.
TReceipt shopReceipt() {
  TReceipt r;
  r.shopName = Company[NCompany::cpNama];
  r.address = Company[NCompany::cpAlamat];
  r.phone = Company[NCompany::cpTelp];
  r.logo = LogoStream;
  return r;
}

}  // namespace

TReceipt LoadReceipt(const QString &nonota, TOvDB *db) {
  // The header fields below come from the row the query stands on once it is known not to be
  // empty.
  auto rows = OpenQuery(DocPenjualanPOS.notaSQL + QuoteText(nonota), db);
  if (rows->IsEmpty()) RaiseError("Nota " + nonota + " tidak ditemukan.");
  TReceipt r = shopReceipt();
  r.number = rows->AsString("nonota");
  r.time = rows->Value("tanggal").toDateTime();
  r.cashier = rows->AsString("namakaryawan");
  r.subtotal = rows->AsFloat("subtotal1");
  r.noteDiscount = rows->AsFloat("disktotal");
  r.total = rows->AsFloat("total");
  // Each row holding a line adds one item; the header values are not read again.
  for (rows->First(); !rows->Eof(); rows->Next()) {
    if (rows->Value("kodebarang").isNull()) continue;  // a sale without lines still has its header row
    r.items.push_back({rows->AsString("namabarang"), rows->AsFloat("qty"), rows->AsString("satuan"),
                       rows->AsFloat("hargajual"), rows->AsFloat("subtotal")});
  }
  // Payments are read through db, or through OvDB when db is null.
  r.payments = LoadPayments(nonota, db ? db : OvDB);
  return r;
}

TReceipt OfflineReceipt(const TQueuedSale &sale, const QString &cashier) {
  TReceipt r = shopReceipt();
  r.number = sale.nonota;
  r.time = sale.waktu;
  r.cashier = cashier;
  const QStringList &columns = TPendingStore::TillLineColumns;
  // at finds a column by its name in TillLineColumns. A name that is not found gives index -1, and
  // QVariantList::value then returns a null QVariant, which reads as empty text or 0.
  auto at = [&](const QVariantList &line, const char *column) { return line.value(columns.indexOf(column)); };
  for (const QVariantList &line : sale.lines) {
    r.items.push_back({at(line, "namabarang").toString(), at(line, "qty").toDouble(), at(line, "satuan").toString(),
                       at(line, "hargajual").toDouble(), at(line, "subtotal").toDouble()});
    // The subtotal is the sum of the line subtotals. Lines of 10000 and 5000 with a note discount
    // of 1000 give a subtotal of 15000 and a total of 14000.
    r.subtotal += r.items.back().subtotal;
  }
  r.noteDiscount = sale.header.diskonNota;
  r.total = r.subtotal - r.noteDiscount;
  r.payments = sale.header.payments;
  return r;
}

// Paper of 58 mm or less gets 32 characters and 384 dots; any wider paper gets 48 characters and
// 576 dots.
TReceiptPaper ReceiptPaper(int paperMm) { return paperMm <= 58 ? TReceiptPaper{32, 384} : TReceiptPaper{48, 576}; }

QByteArray EscPosReceipt(const TReceipt &r, int paperMm, bool kickDrawer) {
  const int n = ReceiptPaper(paperMm).columns;
  const QString rule(n, '-');
  TEscPos p;
  p.Initialise();
  // The drawer kick is sent right after initialising, before anything prints.
  if (kickDrawer) p.KickDrawer();
  p.Align(TEscPos::Center);
  // The logo is scaled to half the paper's dots: 192 on 58 mm paper, 288 on wider paper.
  if (!r.logo.isEmpty()) p.Image(QImage::fromData(r.logo), ReceiptPaper(paperMm).dots / 2);
  p.Bold(true);
  for (const QString &l : ReceiptWrap(r.shopName, n)) p.Line(l);
  p.Bold(false);
  for (const QString &l : ReceiptWrap(r.address, n)) p.Line(l);
  if (!r.phone.isEmpty()) p.Line("Telp. " + r.phone);
  p.Align(TEscPos::Left).Line(rule);
  // SALINAN marks a copy on the right of the number line.
  p.Line(ReceiptSpread("No      : " + r.number, r.copy ? "SALINAN" : "", n));
  p.Line("Tanggal : " + r.time.toString("dd/MM/yyyy HH:mm"));
  p.Line("Kasir   : " + r.cashier);
  p.Line(rule);
  for (const TReceiptItem &item : r.items) {
    for (const QString &l : ReceiptWrap(item.name, n)) p.Line(l);
    // gross is the price before the line's discounts. When it differs from the subtotal by half a
    // cent or more, a Diskon line shows the difference: 3 x 5000 with a subtotal of 14000 prints a
    // discount of 1000.
    const double gross = item.qty * item.price;
    p.Line(ReceiptSpread("  " + ReceiptAmount(item.qty) + " " + item.unit + " x " + ReceiptAmount(item.price),
                         ReceiptAmount(gross), n));
    if (std::abs(gross - item.subtotal) >= 0.005)
      p.Line(ReceiptSpread("  Diskon", "-" + ReceiptAmount(gross - item.subtotal), n));
  }
  p.Line(rule);
  p.Line(ReceiptSpread("Subtotal (" + QString::number(r.items.size()) + " item)", ReceiptAmount(r.subtotal), n));
  if (r.noteDiscount != 0) p.Line(ReceiptSpread("Diskon Nota", "-" + ReceiptAmount(r.noteDiscount), n));
  p.Bold(true).Line(ReceiptSpread("TOTAL", ReceiptAmount(r.total), n)).Bold(false);
  if (!r.payments.isEmpty()) {
    for (const TPayment &pay : r.payments)
      p.Line(ReceiptSpread(pay.referensi.isEmpty() ? pay.metode : pay.metode + " " + pay.referensi,
                           ReceiptAmount(pay.jumlah), n));
    // SplitPayments decides whether the receipt shows what is still short or the change.
    const TPaymentSplit split = SplitPayments(r.total, r.payments);
    if (split.shortfall > 0) p.Line(ReceiptSpread("Kurang", ReceiptAmount(split.shortfall), n));
    else p.Bold(true).Line(ReceiptSpread("Kembali", ReceiptAmount(split.change), n)).Bold(false);
  }
  p.Line(rule).Align(TEscPos::Center).Line("Terima kasih atas kunjungan Anda");
  // The paper is fed three lines, then cut, and the cut ends the byte stream.
  p.Feed(3).Cut();
  return p.Bytes();
}
