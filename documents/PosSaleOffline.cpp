// The sale at the till while the server cannot be reached: the same lines, merging, stock checks and
// totals as online, kept in the workstation's copy alone, and the finished sale into the offline
// queue.
#include "documents/PosSale.h"

#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "data/PageWarmer.h"
#include "documents/NumberBlock.h"
#include "documents/OfflineQueue.h"
#include "documents/PendingStore.h"
#include "documents/TillCatalog.h"

#include <cmath>

namespace {

// The columns of TPendingStore::TillLineColumns.
enum NColumn { cNourut, cKode, cNama, cQty, cIdsatuan, cSatuan, cHarga, cDiskpersen, cDisknilai, cSubtotal, cMemo };

// The line's amount is quantity times price less the per-unit discount, e.g. 3 × (10000 − 500) =
// 28500; the percent column plays no part in it.
double subtotal(const QVariantList &row) {
  return row[cQty].toDouble() * (row[cHarga].toDouble() - row[cDisknilai].toDouble());
}

}  // namespace

// Passing the catalogue already in use changes nothing. A catalogue starts offline work from the
// lines the workstation keeps for its till; null ends offline work and drops the in-memory copy.
// Either way m_haveRead is cleared before the catalogue is swapped.
void TPosSale::SetOffline(const TTillCatalog *catalogue) {
  if (catalogue == m_catalogue) return;
  if (catalogue) {
    m_offlineRows = local().Till().lines;
    m_warmer.reset();  // it would wait for the server on the till's thread
  } else {
    // The connection was given up when the server went away: the next step connects anew and puts
    // the workstation's copy of the lines back on the server.
    Connection()->Disconnect();
    m_offlineRows.clear();
  }
  m_haveRead = false;
  m_catalogue = catalogue;
}

// Gives how many base units one idsatuan of the item holds. It is 1 for an item missing from the
// catalogue, a null unit, the item's own base unit, or a unit without a conversion entry;
// otherwise it is that conversion's faktor, e.g. 12 for a box of 12.
double TPosSale::factorOffline(const QString &kodebarang, const QVariant &idsatuan) const {
  const std::optional<TCatalogItem> item = m_catalogue->Find(kodebarang);
  if (!item || idsatuan.isNull() || idsatuan.toInt() == item->satuan.idsatuan) return 1;
  for (const TCatalogUnit &unit : item->konversi)
    if (unit.idsatuan == idsatuan.toInt()) return unit.faktor;
  return 1;
}

// Every change to the rows goes through here, so the workstation's stored copy follows the
// in-memory one.
void TPosSale::keepOffline() { local().KeepTillRows(m_offlineRows); }

// Sums what every row of the item already holds in base units and remembers the first such row.
// That row takes the new quantity; otherwise a new row is appended.
bool TPosSale::addOffline(const TPosLine &l) {
  double base = 0;
  int line = -1;
  for (int i = 0; i < m_offlineRows.size(); ++i) {
    const QVariantList &row = m_offlineRows[i];
    if (row[cKode].toString() != l.kodebarang) continue;
    base += row[cQty].toDouble() * factorOffline(l.kodebarang, row[cIdsatuan]);
    if (line < 0) line = i;
  }
  // A repeated item grows its line in the line's own unit, as online.
  const double factor = factorOffline(l.kodebarang, line < 0 ? l.idsatuan : m_offlineRows[line][cIdsatuan]);
  // An infinite stok skips the check, and 1e-9 absorbs rounding. E.g. rows holding 2 boxes (24
  // base units) plus 1 more box at factor 12 come to 36, which is over a stok of 30, so it raises.
  if (!std::isinf(l.stok) && base + l.qty * factor > l.stok + 1e-9)
    RaiseError("Jumlah Barang melebihi dari jumlah barang yang tersedia!");
  if (line >= 0) {
    QVariantList &row = m_offlineRows[line];
    row[cQty] = row[cQty].toDouble() + l.qty;
    row[cSubtotal] = subtotal(row);
  } else {
    // A new line is numbered one past the highest nourut held, or 1 when there are none; its
    // percent discount starts at 0 and its memo is null.
    qlonglong next = 1;
    for (const QVariantList &row : m_offlineRows) next = std::max(next, row[cNourut].toLongLong() + 1);
    QVariantList row{next, l.kodebarang, l.namabarang, l.qty, l.idsatuan, l.satuan, l.hargajual, 0.0, l.disknilai, 0.0, QVariant()};
    row[cSubtotal] = subtotal(row);
    m_offlineRows << row;
  }
  keepOffline();
  // True when the item merged into an existing line.
  return line >= 0;
}

// Only the item's first row changes, with its new quantity checked in base units against stock.
// False leaves the row as it was, and an item with no row returns true.
bool TPosSale::updateOffline(const QString &kodebarang, double qty, double hargajual, double disknilai, double stock) {
  for (QVariantList &row : m_offlineRows) {
    if (row[cKode].toString() != kodebarang) continue;
    if (qty * factorOffline(kodebarang, row[cIdsatuan]) > stock) return false;
    row[cQty] = qty;
    row[cHarga] = hargajual;
    row[cDisknilai] = disknilai;
    row[cSubtotal] = subtotal(row);
    keepOffline();
    return true;
  }
  return true;
}

bool TPosSale::changeUnitOffline(const QString &kodebarang, const QVariant &idsatuan, const QString &satuan,
                                 double basePrice, double stock) {
  for (QVariantList &row : m_offlineRows) {
    if (row[cKode].toString() != kodebarang) continue;
    // The new unit's factor scales both the stock check and the price: basePrice 1000 in a box of
    // 12 gives a harga of 12000.
    const double factor = factorOffline(kodebarang, idsatuan);
    if (row[cQty].toDouble() * factor > stock) return false;
    row[cIdsatuan] = idsatuan;
    row[cSatuan] = satuan;
    row[cHarga] = factor * basePrice;
    row[cSubtotal] = subtotal(row);
    keepOffline();
    return true;
  }
  return true;
}

void TPosSale::deleteOffline(const QString &kodebarang) {
  // Removes every row of the item, not only the first.
  m_offlineRows.removeIf([&](const QVariantList &row) { return row[cKode].toString() == kodebarang; });
  keepOffline();
}

// Rebuilds the dataset from the rows, and every line carries the same sale total in an extra
// totalnota column. With keepCurrent, the cursor goes back to the line with the same nourut.
void TPosSale::showOffline(TOvDataSet *lines, bool keepCurrent) {
  const QVariant current = keepCurrent && lines->Active() && !lines->IsEmpty() ? lines->Value("nourut") : QVariant();
  TPackedRows rows;
  // Indexed in NColumn order, so TillLineColumns must keep that order and hold no more than these
  // eleven columns.
  static const NFieldKind kinds[] = {NFieldKind::fkInteger, NFieldKind::fkString, NFieldKind::fkString,
                                     NFieldKind::fkFloat,   NFieldKind::fkInteger, NFieldKind::fkString,
                                     NFieldKind::fkFloat,   NFieldKind::fkFloat,  NFieldKind::fkFloat,
                                     NFieldKind::fkFloat,   NFieldKind::fkString};
  for (int i = 0; i < TPendingStore::TillLineColumns.size(); ++i) {
    TFieldDef field;
    field.name = field.orgName = TPendingStore::TillLineColumns[i];
    field.kind = kinds[i];
    rows.fields << field;
  }
  TFieldDef total;
  total.name = "totalnota";
  total.kind = NFieldKind::fkFloat;
  rows.fields << total;
  const double sum = SubTotal();
  for (const QVariantList &row : m_offlineRows) rows.rows.emplace_back(QVector<QVariant>(row.begin(), row.end()) << sum);
  lines->Load(std::move(rows));
  if (!current.isNull()) lines->Locate("nourut", current);
}

// Online, the server's parking is used; offline, the store takes the rows and the sale starts
// empty. Returns what the store returns.
int TPosSale::Park(TPendingStore &store, const QDateTime &when) {
  if (!Offline()) return OnServer([&] { return store.Park(when); });
  const int parked = store.ParkRows(when, m_offlineRows);
  m_offlineRows.clear();
  return parked;
}

void TPosSale::Recall(TPendingStore &store, int pendingKe) {
  if (!Offline()) return OnServer([&] { store.Recall(pendingKe); });
  // Offline, the recalled rows replace the current ones.
  m_offlineRows = store.RecallRows(pendingKe);
}

// Raises on an empty sale, and checks payments against the total less the note discount, before
// anything is queued. A missing date takes the day of the queue time, and the queue gives the
// number returned. The till is finished and the rows cleared only after Store returns, so a Store
// that raises leaves the sale in place.
QString TPosSale::SaveOffline(TPosHeader header, TOfflineQueue &queue, TNumberBlock &numbers) {
  if (m_offlineRows.isEmpty()) RaiseError("Detail barang yang dijual harus diisi");
  CheckPayments(SubTotal() - header.diskonNota, header.payments);
  TQueuedSale sale;
  sale.ref = local().Till().ref;
  sale.waktu = QDateTime::currentDateTime();
  if (!header.tanggal.isValid()) header.tanggal = sale.waktu.date();
  sale.header = header;
  sale.lines = m_offlineRows;
  const QString nonota = queue.Store(sale, numbers);
  local().FinishTill();
  m_offlineRows.clear();
  return nonota;
}
