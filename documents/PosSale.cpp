#include "documents/PosSale.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "data/PageWarmer.h"
#include "documents/ShiftLinks.h"
#include "documents/PendingStore.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>
#include <cmath>
#include <errmsg.h>
#include <mysqld_error.h>

const char *const TPosSale::TempTable = TSaleLines::TillTable;
const char *const TPosSale::NotStoredMessage =
  "Koneksi ke database terputus saat menyimpan.\r\nPenjualan ini TIDAK tersimpan; barangnya masih di layar. "
  "Tekan F10 untuk menyimpan lagi.";
const char *const TPosSale::UnsureMessage =
  "Koneksi ke database terputus saat menyimpan dan belum pulih, sehingga belum dapat dipastikan apakah "
  "penjualan ini tersimpan.\r\nJangan mengulang penjualan: tekan F10 lagi setelah koneksi pulih. Program "
  "memeriksanya lebih dulu dan tidak akan menyimpannya dua kali.";

TPosSale::TPosSale(TOvDB *db, const QString &localFile)
  : TDocument(DocPenjualanPOS, db), m_lines(TSaleLines::TillTable, Connection()),
    m_localFile(localFile.isEmpty() ? TPendingStore::DefaultFile() : localFile) {}

TPosSale::~TPosSale() = default;

void TPosSale::ClaimTill() {
  if (m_claim) return;
  // One lock file per database and computer beside the store: computers running the program from
  // one shared folder each claim their own till. Within one program the claim is shared, so a till
  // window opened again before the last one is gone is not refused.
  const QString till = Connection()->Database + '@' + ComputerName();
  static QHash<QString, std::weak_ptr<QLockFile>> claims;
  m_claim = claims.value(till).lock();
  if (m_claim) return;
  const QString name = m_localFile + '.' + QString(till).replace(QRegularExpression("[^A-Za-z0-9_.@-]"), "_") + ".lock";
  auto lock = std::make_shared<QLockFile>(name);
  lock->setStaleLockTime(0);  // held as long as its program lives, however long that is
  if (!lock->tryLock(0)) {
    if (lock->error() == QLockFile::LockFailedError)
      RaiseError("Layar kasir untuk database " + Connection()->Database +
                 " sudah dibuka oleh program lain di komputer ini.\r\nTutup layar kasir di sana lebih dulu.");
    RaiseError("Berkas kunci layar kasir " + name + " tidak dapat dibuat.");
  }
  claims.insert(till, lock);
  m_claim = std::move(lock);
}

bool TPosSale::ConnectionLost(const EDatabaseError &e) {
  switch (e.code()) {
  case CR_SERVER_GONE_ERROR: case CR_SERVER_LOST: case CR_CONNECTION_ERROR: case CR_CONN_HOST_ERROR:
  case ER_CONNECTION_KILLED: case ER_SERVER_SHUTDOWN:
    return true;
  case ER_NO_SUCH_TABLE:  // a new session (reconnected elsewhere) without the till's table
    return e.message().contains(TempTable);
  default:
    return false;
  }
}

TPendingStore &TPosSale::local() const {
  if (!m_local) m_local = std::make_unique<TPendingStore>(m_localFile, Connection());
  return *m_local;
}

void TPosSale::restoreLines() const {
  m_lines.Recreate();
  const TTillCopy copy = local().Till();
  if (copy.lines.isEmpty()) return;
  QStringList rows;
  for (const QVariantList &line : copy.lines) {
    QStringList values;
    for (const QVariant &v : line) values << TOvDB::SqlLiteral(v);
    rows << "(" + values.join(", ") + ")";
  }
  Connection()->Execute(QString("insert into ") + TempTable + " (" + TPendingStore::TillLineColumns.join(", ") +
                        ") values " + rows.join(", "));
}

void TPosSale::ready() const {
  if (Connection()->Connected()) return;
  Connection()->Reconnect();
  restoreLines();
}

void TPosSale::forget(const EDatabaseError &e) const {
  if (e.code() == ER_NO_SUCH_TABLE && Connection()->Connected()) restoreLines();
  else Connection()->Disconnect();
}

void TPosSale::CreateTempTable() {
  if (Offline()) return;
  OnServer([&] { m_lines.Recreate(); });
}

void TPosSale::Reset() {
  if (Offline()) m_offlineRows.clear();
  else OnServer([&] { m_lines.Clear(); });
  m_haveRead = false;
  local().FinishTill();
  Number.clear();
}

TInterruptedSale TPosSale::Interrupted() {
  TTillCopy copy = local().Till();
  if (QueuedAs && !copy.lines.isEmpty()) {
    const QString queued = QueuedAs(copy.ref);
    if (!queued.isEmpty()) {
      local().FinishTill();
      return {queued, 0};
    }
  }
  if (!copy.saving && !copy.lines.isEmpty()) {
    // A power cut may have taken the mark of a save that did commit: the reference tells.
    const QVariant nonota = OnServer([&] {
      return Connection()->GetSQLValue("select nonota from jual_ref where ref=" + QuoteText(copy.ref));
    });
    if (!nonota.isNull()) {
      local().FinishTill();
      return {nonota.toString(), 0};
    }
  }
  if (copy.saving) {
    const QString stored = settle();
    if (!stored.isEmpty()) return {stored, 0};
    copy = local().Till();
  }
  return {{}, int(copy.lines.size())};
}

void TPosSale::Resume() {
  if (Offline()) m_offlineRows = local().Till().lines;
  else OnServer([&] { restoreLines(); });
}

bool TPosSale::AddLine(const TPosLine &l) {
  if (Offline()) return addOffline(l);
  return OnServer([&] {
    const bool merged = addLine(l);
    if (!merged) warm(l.kodebarang, l.idsatuan);  // a merged line's item was warmed with its line
    return merged;
  });
}

void TPosSale::warm(const QString &kodebarang, const QVariant &idsatuan) {
  if (!m_warmer)
    m_warmer = std::make_unique<TPageWarmer>(Connection(), [this](const QStringList &keys) {
      return TSaleLines::SaveWarmingSQL(keys, m_header.idgudang);
    });
  m_warmer->Warm(TSaleLines::WarmingKey(kodebarang, idsatuan));
}

void TPosSale::FinishWarming() {
  if (m_warmer && !Offline()) m_warmer->Finish();
}

QString TPosSale::LinesSQL() {
  return QString("select t.*, sum(t.subtotal) over () totalnota from ") + TempTable + " t order by t.nourut";
}

double TPosSale::ShownTotal(TOvDataSet *lines) {
  return lines->Active() && !lines->IsEmpty() ? lines->Value(0, "totalnota").toDouble() : 0;
}

void TPosSale::ShowLines(TOvDataSet *lines, bool keepCurrent) {
  if (Offline()) return showOffline(lines, keepCurrent);
  if (!m_haveRead || m_readAt != Connection()->RoundTrips()) {
    RefreshData(lines, keepCurrent ? 1 : 2);
    return;
  }
  m_haveRead = false;
  const QVariant current = keepCurrent && lines->Active() && !lines->IsEmpty() ? lines->Value("nourut") : QVariant();
  lines->Load(std::move(m_read));
  if (!current.isNull()) lines->Locate("nourut", current);
}

std::vector<TPackedRows> TPosSale::change(const QString &statements) {
  std::vector<TPackedRows> results = Connection()->FetchPackedResults(statements + "; " + LinesSQL());
  m_read = std::move(results.back());
  results.pop_back();
  m_readAt = Connection()->RoundTrips();
  m_haveRead = true;
  local().KeepTillLines(m_read);
  return results;
}

bool TPosSale::addLine(const TPosLine &l) {
  // One round trip: what the sale holds of the item, the stock check on it, the line written
  // (the item's line grows, keeping its own price, discount and unit, or a new line) and the lines
  // read back. Nothing is written when the stock does not allow it.
  const QString qty = FloatToText(l.qty);
  const QString fits =
    std::isinf(l.stok) ? QString("1") : "@till_base+" + qty + "*@till_factor<=" + FloatToText(l.stok);
  const QStringList values{QuoteText(l.kodebarang), QuoteText(l.namabarang), qty, KeyLiteral(l.idsatuan),
                           QuoteText(l.satuan), FloatToText(l.hargajual), FloatToText(l.disknilai),
                           FloatToText((l.hargajual - l.disknilai) * l.qty)};
  const std::vector<TPackedRows> found = change(
    m_lines.ItemOnSaleSQL(l.kodebarang, l.idsatuan, "@till_line, @till_base, @till_factor") + "; " +
    "update " + TempTable + " set qty=qty+" + qty + ", subtotal=(qty)*(hargajual-disknilai) where nourut=@till_line and " +
    fits + "; insert into " + TempTable + " (kodebarang, namabarang, qty, idsatuan, satuan, hargajual, disknilai, subtotal) "
    "select " + values.join(", ") + " from dual where @till_line is null and " + fits + "; select @till_line is not null, " + fits);
  const TRowValues outcome(found.front().rows.front(), found.front().fields);
  if (outcome[1].toInt() == 0) RaiseError("Jumlah Barang melebihi dari jumlah barang yang tersedia!");
  return outcome[0].toInt() != 0;
}

double TPosSale::Total(const TPosHeader &header) const { return SubTotal() - header.diskonNota; }

double TPosSale::SubTotal() const {
  if (Offline()) {
    double sum = 0;
    for (const QVariantList &row : m_offlineRows) sum += row[9].toDouble();
    return sum;
  }
  return OnServer([&] { return m_lines.Sum("subtotal"); });
}

int TPosSale::LineCount() const {
  if (Offline()) return int(m_offlineRows.size());
  return OnServer([&] { return m_lines.Count(); });
}

bool TPosSale::ChangeUnit(const QString &kodebarang, const QVariant &idsatuan, const QString &satuan,
                          double basePrice, double stock) {
  if (Offline()) return changeUnitOffline(kodebarang, idsatuan, satuan, basePrice, stock);
  return OnServer([&] {
    const bool changed = changeUnit(kodebarang, idsatuan, satuan, basePrice, stock);
    if (changed) warm(kodebarang, idsatuan);
    return changed;
  });
}

bool TPosSale::changeUnit(const QString &kodebarang, const QVariant &idsatuan, const QString &satuan,
                          double basePrice, double stock) {
  const double qty = Connection()->GetSQLValue(QString("select qty from ") + TempTable + " where kodebarang=" +
                                               QuoteText(kodebarang), NFieldKind::fkFloat).toDouble();
  // The factor the stock card books the line with, so the price charged and the goods booked agree.
  const double factor = m_lines.Factor(kodebarang, idsatuan);
  if (qty * factor > stock) return false;
  const double price = factor * basePrice;
  change(QString("update ") + TempTable + " set qty=" + FloatToText(qty) + " ,idsatuan=" +
                        TOvDB::SqlLiteral(idsatuan) + " ,satuan=" + QuoteText(satuan) + " ,hargajual=" +
                        FloatToText(price) + ", subtotal=qty*(" + FloatToText(price) + "-disknilai) where kodebarang=" +
                        QuoteText(kodebarang));
  return true;
}

void TPosSale::DeleteLine(const QString &kodebarang) {
  if (Offline()) return deleteOffline(kodebarang);
  OnServer([&] {
    change(QString("delete from ") + TempTable + " where kodebarang=" + QuoteText(kodebarang));
  });
}

bool TPosSale::UpdateLine(const QString &kodebarang, double qty, double hargajual, double disknilai, double stock) {
  if (Offline()) return updateOffline(kodebarang, qty, hargajual, disknilai, stock);
  return OnServer([&] { return updateLine(kodebarang, qty, hargajual, disknilai, stock); });
}

bool TPosSale::updateLine(const QString &kodebarang, double qty, double hargajual, double disknilai, double stock) {
  const TSaleLines::TItemOnSale onSale = m_lines.ItemOnSale(kodebarang, {});
  const QVariant line = onSale.line;
  if (line.isNull()) return true;
  if (qty * onSale.factor > stock) return false;
  change(QString("update ") + TempTable + " set qty=" + FloatToText(qty) + ", hargajual=" +
                        FloatToText(hargajual) + ", disknilai=" + FloatToText(disknilai) + ", subtotal=" +
                        FloatToText(qty * (hargajual - disknilai)) + m_lines.Where(line));
  return true;
}

void TPosSale::Validate() const {
  // One round trip for the checks and what the save then needs: the lines, their total, the items
  // whose rows it locks, and the warehouse.
  const TFetchedRows r = OnServer([&] {
    return Connection()->Fetch("select count(*), coalesce(sum(subtotal),0), json_arrayagg(distinct kodebarang), "
                               "(select count(*) from gudang where idgudang=" + TOvDB::SqlLiteral(m_header.idgudang) +
                               ") from " + m_lines.Name() + " where kodebarang<>''");
  });
  const QVariantList &checks = r.rows.front();
  if (checks[0].toLongLong() == 0) RaiseError("Detail barang yang dijual harus diisi");
  m_subtotal = checks[1].toDouble();
  m_items.clear();
  for (const QJsonValue &item : QJsonDocument::fromJson(checks[2].toByteArray()).array()) m_items << item.toString();
  CheckPayments(m_subtotal - m_header.diskonNota, m_header.payments);
  if (checks[3].toLongLong() == 0)
    RaiseError("Penjualan tidak dapat disimpan: gudang toko (kode 1) belum ada.\r\n"
               "Tambahkan gudang pada menu Master > Gudang.");
}

THeaderRow TPosSale::HeaderRow() const { return TillSaleHeaderRow(m_header, m_subtotal); }

void TPosSale::WriteLines(TOvDB *db, const QString &number) const {
  WriteTillSale(db, number, m_ref, m_lines, m_header);
}

void TPosSale::LockRows(TOvDB *db) const { LockTillItems(db, m_header.idgudang, m_items); }

void TPosSale::AfterBook(TOvDB *, const QString &) const {
  // The sale commits only once the workstation's copy of its reference is safe from a power cut:
  // the copy may lose its last changes (the mark that this save began among them), but the next
  // start still learns from the reference that the lines were sold.
  local().WaitReferenceDurable();
}

QString TPosSale::NoNumberingMessage() const {
  return "Penjualan tidak dapat disimpan: penomoran \"PenjualanPOS\" belum tersedia di database.";
}

QString TPosSale::settle() {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    try {
      ready();
      const QString ref = QuoteText(local().Till().ref);
      // Waits for a save of this sale the server still has open; once the reference is taken here,
      // that save can never commit.
      Connection()->Execute("SET SESSION innodb_lock_wait_timeout=2; insert ignore into jual_ref (ref) values (" + ref + ")");
      const QVariant nonota = Connection()->GetSQLValue("select nonota from jual_ref where ref=" + ref);
      if (!nonota.isNull()) {
        local().FinishTill();
        return nonota.toString();
      }
      // Not stored: the spent reference gives way to a new one; the lines stay.
      local().NewTillRef();
      return {};
    } catch (const EDatabaseError &e) {
      if (!ConnectionLost(e) && e.code() != ER_LOCK_WAIT_TIMEOUT) throw;
      if (e.code() != ER_LOCK_WAIT_TIMEOUT) Connection()->Disconnect();
      // A server known to be down cannot tell: the sale may go offline under its reference, which
      // settles it once the server is back.
      if (clock.elapsed() > SettleSeconds * 1000 || (ServerDown && ServerDown())) RaiseError(UnsureMessage);
      QThread::msleep(300);
    }
  }
}

QString TPosSale::Save(const TPosHeader &header) {
  m_header = header;
  Number.clear();  // the till only rings up new sales
  Settled = false;
  TTillCopy copy = local().Till();
  if (copy.saving) {
    // The answer to the last F10 was lost: its outcome first, so that the sale is never stored twice.
    const QString stored = settle();
    Settled = !stored.isEmpty();
    if (Settled) return stored;
    copy = local().Till();
  }
  OnServer([] {});
  if (m_warmer) m_warmer->Hurry();  // F10 at once after the last line: the warming runs beside the save
  m_ref = copy.ref;
  local().SetTillSaving(true);
  try {
    const QString nonota = TDocument::Save();
    Number.clear();
    local().FinishTill();
    return nonota;
  } catch (const EDatabaseError &e) {
    Number.clear();
    if (!ConnectionLost(e) && !(e.code() == ER_DUP_ENTRY && e.sql().contains("jual_ref"))) {
      local().SetTillSaving(false);
      throw;
    }
  } catch (...) {
    Number.clear();
    local().SetTillSaving(false);
    throw;
  }
  const QString stored = settle();
  if (stored.isEmpty()) RaiseError(NotStoredMessage);
  Settled = true;
  return stored;
}
