#include "documents/PosSale.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "data/PageWarmer.h"
#include "documents/ShiftLinks.h"
#include "documents/PendingStore.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>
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
  OnServer([&] { m_lines.Recreate(); });
}

void TPosSale::Reset() {
  OnServer([&] { m_lines.Clear(); });
  local().FinishTill();
  Number.clear();
}

TInterruptedSale TPosSale::Interrupted() {
  TTillCopy copy = local().Till();
  if (copy.saving) {
    const QString stored = settle();
    if (!stored.isEmpty()) return {stored, 0};
    copy = local().Till();
  }
  return {{}, int(copy.lines.size())};
}

void TPosSale::Resume() { OnServer([&] { restoreLines(); }); }

bool TPosSale::AddLine(const TPosLine &l) {
  return OnServer([&] {
    const bool merged = addLine(l);
    local().KeepTillLines();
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
  if (m_warmer) m_warmer->Finish();
}

bool TPosSale::addLine(const TPosLine &l) {
  // The item already has a line: it grows, keeping its own price, discount and unit.
  const TSaleLines::TItemOnSale onSale = m_lines.ItemOnSale(l.kodebarang, l.idsatuan);
  const QVariant existing = onSale.line;
  if (onSale.baseQty + l.qty * onSale.factor > l.stok)
    RaiseError("Jumlah Barang melebihi dari jumlah barang yang tersedia!");
  if (!existing.isNull()) {
    Connection()->Execute(QString("update ") + TempTable + " set qty=qty+" + FloatToText(l.qty) +
                          ", subtotal=(qty)*(hargajual-disknilai)" + m_lines.Where(existing));
    return true;
  }
  InsertData(TempTable, {"kodebarang", "namabarang", "qty", "idsatuan", "satuan", "hargajual", "disknilai", "subtotal"},
             {l.kodebarang, l.namabarang, FloatToText(l.qty), KeyValue(l.idsatuan),
              l.satuan, FloatToText(l.hargajual), FloatToText(l.disknilai),
              FloatToText((l.hargajual - l.disknilai) * l.qty)},
             true, Connection());
  return false;
}

double TPosSale::Total(const TPosHeader &header) const { return SubTotal() - header.diskonNota; }

double TPosSale::SubTotal() const {
  return OnServer([&] { return m_lines.Sum("subtotal"); });
}

int TPosSale::LineCount() const {
  return OnServer([&] { return m_lines.Count(); });
}

bool TPosSale::ChangeUnit(const QString &kodebarang, const QVariant &idsatuan, const QString &satuan,
                          double basePrice, double stock) {
  return OnServer([&] {
    const bool changed = changeUnit(kodebarang, idsatuan, satuan, basePrice, stock);
    local().KeepTillLines();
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
  Connection()->Execute(QString("update ") + TempTable + " set qty=" + FloatToText(qty) + " ,idsatuan=" +
                        TOvDB::SqlLiteral(idsatuan) + " ,satuan=" + QuoteText(satuan) + " ,hargajual=" +
                        FloatToText(price) + ", subtotal=qty*(" + FloatToText(price) + "-disknilai) where kodebarang=" +
                        QuoteText(kodebarang));
  return true;
}

void TPosSale::DeleteLine(const QString &kodebarang) {
  OnServer([&] {
    Connection()->Execute(QString("delete from ") + TempTable + " where kodebarang=" + QuoteText(kodebarang));
    local().KeepTillLines();
  });
}

bool TPosSale::UpdateLine(const QString &kodebarang, double qty, double hargajual, double disknilai, double stock) {
  return OnServer([&] {
    const bool updated = updateLine(kodebarang, qty, hargajual, disknilai, stock);
    local().KeepTillLines();
    return updated;
  });
}

bool TPosSale::updateLine(const QString &kodebarang, double qty, double hargajual, double disknilai, double stock) {
  const TSaleLines::TItemOnSale onSale = m_lines.ItemOnSale(kodebarang, {});
  const QVariant line = onSale.line;
  if (line.isNull()) return true;
  if (qty * onSale.factor > stock) return false;
  Connection()->Execute(QString("update ") + TempTable + " set qty=" + FloatToText(qty) + ", hargajual=" +
                        FloatToText(hargajual) + ", disknilai=" + FloatToText(disknilai) + ", subtotal=" +
                        FloatToText(qty * (hargajual - disknilai)) + m_lines.Where(line));
  return true;
}

void TPosSale::Validate() const {
  if (LineCount() == 0) RaiseError("Detail barang yang dijual harus diisi");
  CheckPayments(Total(m_header), m_header.payments);
  if (Connection()->GetSQLValue("select count(*) from gudang where idgudang=" + TOvDB::SqlLiteral(m_header.idgudang),
                                NFieldKind::fkInteger).toLongLong() == 0)
    RaiseError("Penjualan tidak dapat disimpan: gudang toko (kode 1) belum ada.\r\n"
               "Tambahkan gudang pada menu Master > Gudang.");
}

QStringList TPosSale::HeaderFields() const {
  return {"tanggal", "idkaryawan", "idpelanggan", "idtermin", "jatuhtempo", "subtotal", "diskpersen",
          "disknilai", "iduser", "idgudang", "posting"};
}

QStringList TPosSale::HeaderValues() const {
  const TPosHeader &h = m_header;
  const QString tanggal = FormatDate("yyyy-mm-dd", h.tanggal);
  return {tanggal, KeyValue(h.idkaryawan), KeyValue(h.idpelanggan), KeyValue(h.idtermin), tanggal,
          FloatToText(SubTotal()), "0", FloatToText(h.diskonNota), QString::number(h.iduser), KeyValue(h.idgudang), "1"};
}

void TPosSale::WriteLines(TOvDB *db, const QString &number) const {
  // The sale's reference first: once it is in, this sale is known to be stored under number.
  db->Execute("insert into jual_ref (ref, nonota) values (" + QuoteText(m_ref) + ", " + QuoteText(number) + ")");
  m_lines.WriteTo(db, number);
  WritePayments(db, number, m_header.payments);
  if (m_header.idshift != 0) LinkSaleToShift(db, number, m_header.idshift);
}

void TPosSale::LockRows(TOvDB *db) const {
  // By key: a scan would also wait for rows of items that are not on this sale.
  QStringList codes;
  for (const auto &row : db->Fetch("select distinct kodebarang from " + m_lines.Name() + " where kodebarang<>''").rows)
    codes << QuoteText(row[0].toString());
  if (codes.isEmpty()) return;
  const QString items = " and kodebarang in (" + codes.join(", ") + ")";
  const QString gudang = TOvDB::SqlLiteral(m_header.idgudang);
  db->Execute("select count(*) from barang_stok where idgudang=" + gudang + items + " for update; "
              "select count(*) from kartu_stok_saldo where idgudang=" + gudang + items + " for update");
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
      if (clock.elapsed() > SettleSeconds * 1000) RaiseError(UnsureMessage);
      QThread::msleep(300);
    }
  }
}

QString TPosSale::Save(const TPosHeader &header) {
  m_header = header;
  Number.clear();  // the till only rings up new sales
  Settled = false;
  if (local().Till().saving) {
    // The answer to the last F10 was lost: its outcome first, so that the sale is never stored twice.
    const QString stored = settle();
    Settled = !stored.isEmpty();
    if (Settled) return stored;
  }
  OnServer([] {});
  m_ref = local().Till().ref;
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
