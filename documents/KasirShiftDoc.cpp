/*
 * Keeps cashier shifts in shift_kasir and their cash movements in shift_kas, and reads the sales
 * and returns linked to a shift through shift_jual and shift_retur. An open shift is the row whose
 * terbuka holds the workstation's name, and closing sets terbuka back to null. Each change to an
 * existing shift runs in one TDbTransaction that first locks and checks the row through lockOpen.
 * report computes the Z figures: AddCash uses its expected cash to cap cash out, and close stores
 * that same figure on the shift.
 */
#include "documents/KasirShiftDoc.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <QHash>
#include <algorithm>
#include <QMap>
#include <cmath>

const char *const TKasirShift::AutoClosed = "ditutup otomatis";
const char *const TKasirShift::ClosedOffline = "ditutup offline";
const char *const TKasirShift::CashIn = "Masuk";
const char *const TKasirShift::CashOut = "Keluar";
const char *const TKasirShift::Drawer = "Buka Laci";

namespace {

// Rounds to two decimals, so 1234.567 becomes 1234.57.
double cents(double value) { return std::round(value * 100) / 100; }

// The column order must match the indexes read by shiftOf.
const char *const ShiftColumns =
  "select s.idshift, s.komputer, s.iduser, coalesce(u.nama, u.uname, ''), s.dibuka, s.ditutup, s.kas_awal, "
  "s.kas_seharusnya, s.kas_hitung, s.catatan from shift_kasir s left join user u on u.iduser=s.iduser ";

TShift shiftOf(const QVector<QVariant> &r) {
  TShift s;
  s.idshift = r[0].toInt();
  s.komputer = r[1].toString();
  s.iduser = r[2].toInt();
  s.kasir = r[3].toString();
  s.dibuka = r[4].toDateTime();
  // A null ditutup gives an invalid QDateTime, which makes IsOpen() true. Null cash figures stay
  // null QVariants.
  s.ditutup = r[5].isNull() ? QDateTime() : r[5].toDateTime();
  s.kasAwal = r[6].toDouble();
  s.kasSeharusnya = r[7].isNull() ? QVariant() : QVariant(r[7].toDouble());
  s.kasHitung = r[8].isNull() ? QVariant() : QVariant(r[8].toDouble());
  s.catatan = r[9].toString();
  return s;
}

// A sale's money by payment method: cash net of the change, the rest as paid. A sale stored
// without payments was paid in cash.
using TMethodAmounts = QMap<QString, double>;

struct TSaleMoney {
  double subtotal = 0, total = 0;
  TMethodAmounts methods;
};

// where is an SQL condition on jual j. total is the subtotal less the note's percentage and amount
// discounts. Example: subtotal 100000 with 10% and 5000 off gives 85000. Payments are summed per
// method, and the change from SplitPayments is taken off the cash.
QHash<QString, TSaleMoney> salesMoney(TOvDB *db, const QString &where) {
  QHash<QString, TSaleMoney> sales;
  for (const auto &r : db->Fetch("select j.nonota, j.subtotal, j.subtotal*(1-j.diskpersen/100)-j.disknilai from jual j "
                                 "where " + where).rows)
    sales.insert(r[0].toString(), {r[1].toDouble(), cents(r[2].toDouble()), {}});
  // Returning early here avoids an empty "in ()" list in the payment query.
  if (sales.isEmpty()) return sales;
  QStringList keys;
  for (auto it = sales.cbegin(); it != sales.cend(); ++it) keys << QuoteText(it.key());
  QHash<QString, QVector<TPayment>> payments;
  for (const auto &r : db->Fetch("select nonota, metode, jumlah from jual_bayar where nonota in (" + keys.join(", ") +
                                 ") order by nonota, nourut").rows)
    payments[r[0].toString()].push_back({r[1].toString(), r[2].toDouble(), {}});
  for (auto it = sales.begin(); it != sales.end(); ++it) {
    const QVector<TPayment> paid = payments.value(it.key());
    if (paid.isEmpty()) {
      it->methods[CashMethod] = it->total;
      continue;
    }
    for (const TPayment &p : paid) it->methods[p.metode] += p.jumlah;
    it->methods[CashMethod] = cents(it->methods.value(CashMethod) - SplitPayments(it->total, paid).change);
    // A cash entry that nets to zero is dropped, so a sale paid by card alone lists no cash.
    if (it->methods.value(CashMethod) == 0 && !it->methods.isEmpty()) it->methods.remove(CashMethod);
  }
  return sales;
}

// Adds the amounts into the method's existing entry, or appends a new one. Methods therefore stay
// in the order they first appeared, and each sum is rounded to cents.
void add(QVector<TShiftMethod> &methods, const QString &metode, double penjualan, double retur) {
  for (TShiftMethod &m : methods)
    if (m.metode == metode) {
      m.penjualan = cents(m.penjualan + penjualan);
      m.retur = cents(m.retur + retur);
      return;
    }
  methods.push_back({metode, cents(penjualan), cents(retur)});
}

TShiftReport report(TOvDB *db, const TShift &shift) {
  TShiftReport z;
  z.shift = shift;
  const QString id = QString::number(shift.idshift);

  // Sales: the lines at their prices, the discounts of lines and notes, the money by method.
  const auto lines = db->Fetch(
    "select count(distinct j.nonota), coalesce(sum(d.qty*d.hargajual), 0), coalesce(sum(d.qty*d.disknilai), 0) "
    "from shift_jual s join jual j on j.nonota=s.nonota left join jualdetail d on d.nonota=j.nonota "
    "where s.idshift=" + id).rows.front();
  z.jumlahNota = lines[0].toInt();
  z.penjualanKotor = cents(lines[1].toDouble());
  const QHash<QString, TSaleMoney> sales =
    salesMoney(db, "j.nonota in (select nonota from shift_jual where idshift=" + id + ")");
  // disknilai is multiplied by qty, so the line discount is read as an amount per unit.
  double lineDiscounts = lines[2].toDouble(), subtotals = 0;
  for (const TSaleMoney &s : sales) {
    z.penjualan += s.total;
    subtotals += s.subtotal;
    for (auto it = s.methods.cbegin(); it != s.methods.cend(); ++it) add(z.metode, it.key(), it.value(), 0);
  }
  z.penjualan = cents(z.penjualan);
  // diskon covers the line discounts plus what the notes lost between subtotal and total. Example:
  // line discounts 5000, subtotals 95000 and totals 85500 give 14500.
  z.diskon = cents(lineDiscounts + subtotals - z.penjualan);

  // Returns: each line at the net price its sale charged for the item, less the sale's share of the
  // note discount, given back by the methods the sale was paid with, in their proportions.
  const auto returns = db->Fetch(
    "select r.noreturjual, r.nonota, coalesce(sum(rd.qty * (select sum(d.qty*(d.hargajual-d.disknilai))/sum(d.qty) "
    "from jualdetail d where d.nonota=r.nonota and d.kodebarang=rd.kodebarang and d.idsatuan=rd.idsatuan)), 0) "
    "from shift_retur s join returjual r on r.noreturjual=s.noreturjual "
    "left join returjual_detail rd on rd.noreturjual=r.noreturjual "
    "where s.idshift=" + id + " group by r.noreturjual, r.nonota").rows;
  z.jumlahRetur = int(returns.size());
  if (!returns.empty()) {
    QStringList sold;
    for (const auto &r : returns) sold << QuoteText(r[1].toString());
    const QHash<QString, TSaleMoney> returned = salesMoney(db, "j.nonota in (" + sold.join(", ") + ")");
    for (const auto &r : returns) {
      const TSaleMoney sale = returned.value(r[1].toString());
      // The share carries the note discount over to the refund. Example: subtotal 100000 and total
      // 90000 give 0.9, so a return worth 20000 counts as 18000. A subtotal of 0 or less leaves
      // the value unscaled.
      const double share = sale.subtotal > 0 ? sale.total / sale.subtotal : 1;
      const double value = cents(r[2].toDouble() * share);
      z.retur += value;
      double paid = 0;
      for (double v : sale.methods) paid += v;
      // A sale with no money recorded, such as one not found, has its refund counted as cash.
      if (paid <= 0) {
        add(z.metode, CashMethod, 0, value);
        continue;
      }
      for (auto it = sale.methods.cbegin(); it != sale.methods.cend(); ++it)
        add(z.metode, it.key(), 0, value * it.value() / paid);
    }
    z.retur = cents(z.retur);
  }
  // The methods in the payment panel's order.
  std::stable_sort(z.metode.begin(), z.metode.end(), [](const TShiftMethod &a, const TShiftMethod &b) {
    // Methods missing from PaymentMethods rank 99 and sort last. stable_sort keeps equal ranks in
    // their first-seen order.
    auto rank = [](const QString &m) { return PaymentMethods.contains(m) ? PaymentMethods.indexOf(m) : 99; };
    return rank(a.metode) < rank(b.metode);
  });

  for (const auto &r : db->Fetch("select waktu, jenis, jumlah, alasan from shift_kas where idshift=" + id +
                                 " order by idkas").rows) {
    const TShiftMovement m{r[0].toDateTime(), r[1].toString(), r[2].toDouble(), r[3].toString()};
    // Any kind other than cash in or cash out is counted as a drawer opening.
    if (m.jenis == TKasirShift::CashIn) z.kasMasuk += m.jumlah;
    else if (m.jenis == TKasirShift::CashOut) z.kasKeluar += m.jumlah;
    else ++z.bukaLaci;
    z.mutasi.push_back(m);
  }
  for (const TShiftMethod &m : z.metode)
    if (m.metode == CashMethod) {
      z.tunaiPenjualan = m.penjualan;
      z.tunaiRetur = m.retur;
    }
  // Example: float 200000 + cash sales 500000 + cash in 50000 − cash out 30000 − cash refunds
  // 20000 = 700000.
  z.kasSeharusnya = cents(shift.kasAwal + z.tunaiPenjualan + z.kasMasuk - z.kasKeluar - z.tunaiRetur);
  if (!shift.IsOpen()) {
    // A closed shift keeps the figures it was closed with.
    if (!shift.kasSeharusnya.isNull()) z.kasSeharusnya = shift.kasSeharusnya.toDouble();
    // kasHitung is only set for a closed shift, so an open shift's report has it null.
    z.kasHitung = shift.kasHitung;
  }
  return z;
}

}  // namespace

QVariant TShiftReport::Selisih() const {
  // Example: 695000 counted against 700000 expected gives −5000.
  return kasHitung.isNull() ? QVariant() : QVariant(cents(kasHitung.toDouble() - kasSeharusnya));
}

TKasirShift::TKasirShift(TOvDB *db, const QString &komputer)
  : m_db(db), m_komputer(komputer.isEmpty() ? ComputerName() : komputer) {}

// With no database given, the global OvDB is used.
TOvDB *TKasirShift::db() const { return m_db ? m_db : OvDB; }

TShift TKasirShift::Current() const {
  // Only an open shift has terbuka set, so at most the one open row of the workstation is found.
  const auto rows = db()->Fetch(QString(ShiftColumns) + "where s.terbuka=" + QuoteText(m_komputer)).rows;
  return rows.empty() ? TShift() : shiftOf(rows.front());
}

TShift TKasirShift::Load(int idshift) const {
  const auto rows = db()->Fetch(QString(ShiftColumns) + "where s.idshift=" + QString::number(idshift)).rows;
  if (rows.empty()) RaiseError("Data shift tidak ditemukan");
  return shiftOf(rows.front());
}

// The check is false for no shift, for a closed shift, for another user, or for a shift opened on
// another day.
bool TKasirShift::Continues(const TShift &open, int iduser, const QDate &today) {
  return open.IsOpen() && open.iduser == iduser && open.dibuka.date() == today;
}

// "for update" holds the row lock until the caller's transaction ends. A missing row reads as
// null, and a closed row reads as 1.
void TKasirShift::lockOpen(int idshift) const {
  const QVariant closed = db()->GetSQLValue("select ditutup is not null from shift_kasir where idshift=" +
                                            QString::number(idshift) + " for update");
  if (closed.isNull()) RaiseError("Data shift tidak ditemukan");
  if (closed.toInt() != 0) RaiseError("Shift ini sudah ditutup.");
}

int TKasirShift::Open(int iduser, double kasAwal) {
  if (kasAwal < 0) RaiseError("Kas awal tidak boleh negatif.");
  TDbTransaction transaction(db());
  // Locking the workstation's open row means two concurrent opens wait for each other instead of
  // both passing the check.
  const QVariant open = db()->GetSQLValue("select idshift from shift_kasir where terbuka=" + QuoteText(m_komputer) +
                                          " for update");
  if (!open.isNull())
    RaiseError("Komputer ini masih mempunyai shift yang terbuka (shift " + open.toString() + ").");
  db()->Execute("insert into shift_kasir (komputer, terbuka, iduser, dibuka, kas_awal) values (" +
                QuoteText(m_komputer) + ", " + QuoteText(m_komputer) + ", " + QString::number(iduser) + ", now(), " +
                FloatToText(kasAwal) + ")");
  // last_insert_id() is read on the same connection, inside the transaction, right after the
  // insert.
  const int id = db()->GetSQLValue("select last_insert_id()").toInt();
  transaction.Commit();
  return id;
}

void TKasirShift::AddCash(int idshift, bool masuk, double jumlah, const QString &alasan, int iduser) {
  if (jumlah <= 0) RaiseError("Jumlah kas harus lebih dari nol.");
  if (alasan.trimmed().isEmpty()) RaiseError("Alasan kas " + QString(masuk ? "masuk" : "keluar") + " harus diisi.");
  TDbTransaction transaction(db());
  lockOpen(idshift);
  if (!masuk) {
    // Expected cash is computed after the lock, so it includes every movement already committed.
    // The amount is compared after rounding to cents.
    const double inDrawer = report(db(), Load(idshift)).kasSeharusnya;
    if (cents(jumlah) > inDrawer)
      RaiseError("Kas keluar (Rp. " + FormatNumber(jumlah) + ") melebihi uang tunai yang seharusnya ada di laci (Rp. " +
                 FormatNumber(inDrawer) + ").");
  }
  db()->Execute("insert into shift_kas (idshift, waktu, jenis, jumlah, alasan, iduser) values (" +
                QString::number(idshift) + ", now(), " + QuoteText(masuk ? CashIn : CashOut) + ", " +
                FloatToText(jumlah) + ", " + QuoteText(alasan.trimmed().left(100)) + ", " + QString::number(iduser) + ")");
  transaction.Commit();
}

void TKasirShift::DrawerOpened(int idshift, int iduser) {
  TDbTransaction transaction(db());
  lockOpen(idshift);
  // A drawer opening is recorded with amount 0 and an empty reason.
  db()->Execute("insert into shift_kas (idshift, waktu, jenis, jumlah, alasan, iduser) values (" +
                QString::number(idshift) + ", now(), " + QuoteText(Drawer) + ", 0, '', " + QString::number(iduser) + ")");
  transaction.Commit();
}

TShiftReport TKasirShift::Report(int idshift) const { return report(db(), Load(idshift)); }

TShiftReport TKasirShift::Close(int idshift, const QVariant &kasHitung, int iduser) {
  // A close without a count is noted as AutoClosed; a counted close gets an empty note.
  return close(idshift, kasHitung, iduser, "now()", kasHitung.isNull() ? AutoClosed : "");
}

TShiftReport TKasirShift::CloseOffline(int idshift, double kasHitung, int iduser, const QDateTime &at) {
  // The offline moment is written as quoted text in place of now().
  return close(idshift, kasHitung, iduser, QuoteText(at.toString("yyyy-MM-dd HH:mm:ss")), ClosedOffline);
}

TShiftReport TKasirShift::close(int idshift, const QVariant &kasHitung, int iduser, const QString &ditutup,
                                const QString &catatan) {
  if (!kasHitung.isNull() && kasHitung.toDouble() < 0) RaiseError("Kas hasil hitung tidak boleh negatif.");
  {
    TDbTransaction transaction(db());
    // The figures are computed under the row lock, so the kasSeharusnya stored below matches what
    // the shift held at closing. Clearing terbuka frees the workstation for the next Open.
    lockOpen(idshift);
    // Sales and returns of the shift wait for this row: the figures are final once it is closed.
    const TShiftReport z = report(db(), Load(idshift));
    db()->Execute("update shift_kasir set terbuka=null, ditutup=" + ditutup + ", ditutup_oleh=" + QString::number(iduser) +
                  ", kas_seharusnya=" + FloatToText(z.kasSeharusnya) + ", kas_hitung=" +
                  (kasHitung.isNull() ? QString("null") : FloatToText(kasHitung.toDouble())) + ", catatan=" +
                  QuoteText(catatan) + " where idshift=" + QString::number(idshift));
    transaction.Commit();
  }
  // The report is read again after the commit, so it shows the stored closing figures.
  return Report(idshift);
}
