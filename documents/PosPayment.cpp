/*
 * Sums a sale's payments per method, checks them against the total, and stores or reads them in
 * the jual_bayar table. SplitPayments rounds the sums to the cent and takes change only from cash.
 * CheckPayments uses that split to refuse non-cash payments above the total. WritePayments runs
 * the one multi-row insert that PaymentsSQL builds, and LoadPayments reads the rows back in nourut
 * order.
 */
#include "documents/PosPayment.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <algorithm>
#include <cmath>

const QStringList PaymentMethods = {"Tunai", "Kartu Debit", "Kartu Kredit", "QRIS", "Transfer"};
const char *const CashMethod = "Tunai";

namespace {

// Amounts are rupiah with at most two decimals: sums compare to the cent.
double cents(double value) { return std::round(value * 100) / 100; }

}  // namespace

TPaymentSplit SplitPayments(double total, const QVector<TPayment> &payments) {
  TPaymentSplit s;
  // A payment counts as cash only when its method text equals CashMethod exactly; every other
  // method adds to nonCash.
  for (const TPayment &p : payments) (p.metode == CashMethod ? s.cash : s.nonCash) += p.jumlah;
  s.cash = cents(s.cash);
  s.nonCash = cents(s.nonCash);
  s.paid = cents(s.cash + s.nonCash);
  // Total 100000, cash 50000, QRIS 70000: the cash covers 30000, so the change is 20000, paid is
  // 120000 and the shortfall is 0.
  const double leftForCash = std::max(0.0, cents(total - s.nonCash));
  s.change = std::max(0.0, cents(s.cash - leftForCash));
  s.shortfall = std::max(0.0, cents(total - s.paid));
  return s;
}

void CheckPayments(double total, const QVector<TPayment> &payments) {
  for (const TPayment &p : payments) {
    if (!PaymentMethods.contains(p.metode)) RaiseError("Metode pembayaran \"" + p.metode + "\" tidak dikenal.");
    if (p.jumlah < 0) RaiseError("Jumlah pembayaran " + p.metode + " tidak boleh negatif.");
    if (p.metode == CashMethod && !p.referensi.trimmed().isEmpty())
      RaiseError("Pembayaran tunai tidak memakai nomor referensi.");
  }
  const TPaymentSplit s = SplitPayments(total, payments);
  // nonCash is already rounded, so the total is rounded too, so a difference below a cent is not
  // refused.
  if (s.nonCash > cents(total))
    RaiseError("Pembayaran non-tunai (Rp. " + FormatNumber(s.nonCash) + ") melebihi total (Rp. " + FormatNumber(total) +
               ").\r\nKembalian hanya dapat diberikan dari uang tunai.");
}

void WritePayments(TOvDB *db, const QString &nonota, const QVector<TPayment> &payments) {
  const QString sql = PaymentsSQL(nonota, payments);
  if (!sql.isEmpty()) db->Execute(sql);
}

QString PaymentsSQL(const QString &nonota, const QVector<TPayment> &payments) {
  QStringList rows;
  for (const TPayment &p : payments) {
    // Rows with a zero amount are skipped and nourut counts only the written rows, so it runs from
    // 1 with no gaps.
    if (p.jumlah == 0) continue;
    rows << "(" + QuoteText(nonota) + ", " + QString::number(rows.size() + 1) + ", " + QuoteText(p.metode) + ", " +
              FloatToText(p.jumlah) + ", " + QuoteText(p.referensi.trimmed()) + ")";
  }
  if (rows.isEmpty()) return {};
  return "insert into jual_bayar (nonota, nourut, metode, jumlah, referensi) values " + rows.join(", ");
}

QVector<TPayment> LoadPayments(const QString &nonota, TOvDB *db) {
  QVector<TPayment> payments;
  for (const auto &row : db->Fetch("select metode, jumlah, referensi from jual_bayar where nonota=" + QuoteText(nonota) +
                                   " order by nourut").rows)
    payments.push_back({row[0].toString(), row[1].toDouble(), row[2].toString()});
  return payments;
}
