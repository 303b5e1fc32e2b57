/*
 * Copies the server's items, level-1 prices, unit conversions and warehouse-Gudang balances into
 * local tables, and reads one item back for the till. Refresh reads inside one server transaction
 * and writes inside one store transaction. It rewrites the unit names, then either reloads every
 * item or deletes and rewrites, in chunks, each code that changedSince reports. Last, it stores
 * the server's key and counter in katalog_meta for the next call. Find uses the three queries the
 * constructor prepares.
 */
#include "documents/TillCatalog.h"

#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "documents/LocalStore.h"

#include <QSqlQuery>

namespace {

// Items brought over per statement of an incremental refresh.
constexpr int Chunk = 500;

// Builds the parenthesised, comma-separated list of quoted codes that one chunk's deletes and
// selects share.
QString inList(const QStringList &codes) {
  QStringList quoted;
  for (const QString &c : codes) quoted << QuoteText(c);
  return "(" + quoted.join(',') + ")";
}

// The twelve columns follow the order of katalog_barang's insert, because writeItems binds them by
// position. A missing balance row gives a stock of 0.
const QString ItemSelect =
  "select b.kodebarang, b.Barcode, b.nama, b.tipe, b.idsatuan, h.hargajual, h.idsatuan, b.berpajak, "
  "b.multisatuan, b.konsinyasi, b.tutup, coalesce(ks.stok, 0) from barang b "
  "left join barang_harga h on h.kodebarang=b.kodebarang and h.idharga=1 "
  "left join kartu_stok_saldo ks on ks.kodebarang=b.kodebarang and ks.idgudang=" +
  QString::number(TTillCatalog::Gudang);

// The conversions fn_konversi counts with: a unit other than the base one, with both amounts set.
const QString UnitSelect =
  "select bs.kodebarang, bs.idsatuan_konv, bs.jumlahasli/bs.jumlahkonv from barang_satuan bs "
  "join barang b on b.kodebarang=bs.kodebarang "
  "where bs.idsatuan_konv<>b.idsatuan and bs.jumlahkonv<>0 and bs.jumlahasli>0";

// The items of which some row was written or left a code after counter value `since`: each
// branch reads the index on its table's counter.
QString changedSince(qint64 since) {
  // The union drops duplicates, so an item changed in several tables is brought over once;
  // balances count only for warehouse Gudang.
  const QString after = " where versi>" + QString::number(since);
  return "select kodebarang from barang" + after + " union select kodebarang from barang_harga" + after +
         " union select kodebarang from barang_satuan" + after + " union select kodebarang from kartu_stok_saldo" +
         after + " and idgudang=" + QString::number(TTillCatalog::Gudang) +
         " union select kodebarang from katalog_hapus" + after;
}

// Builds a unit from the id and name at the given column indexes of the query's current row.
TCatalogUnit unitOf(const QSqlQuery &q, int id, int name, double faktor) {
  return {q.value(id).toInt(), q.value(name).toString(), faktor};
}

}  // namespace

// The tables are created only when missing, so an existing copy survives restarts; the three
// lookups are prepared once and reused by every Find.
TTillCatalog::TTillCatalog(TOvDB *db, const QString &fileName)
  : m_db(db), m_store(std::make_unique<TLocalStore>(fileName)) {
  m_store->Exec("create table if not exists katalog_meta (kunci text primary key, nilai text)");
  m_store->Exec("create table if not exists katalog_barang (kodebarang text primary key, barcode text, nama text, "
                "tipe text, idsatuan integer, harga real, idsatuan_harga integer, berpajak integer, "
                "multisatuan integer, konsinyasi integer, tutup integer, stok real)");
  m_store->Exec("create index if not exists ix_katalog_barcode on katalog_barang (barcode)");
  m_store->Exec("create table if not exists katalog_konversi (kodebarang text, idsatuan integer, faktor real, "
                "primary key (kodebarang, idsatuan))");
  m_store->Exec("create table if not exists katalog_satuan (idsatuan integer primary key, satuan text)");
  const QString item = "select b.kodebarang, b.barcode, b.nama, b.tipe, b.idsatuan, s.satuan, b.harga, "
                       "b.idsatuan_harga, b.berpajak, b.multisatuan, b.konsinyasi, b.tutup, b.stok "
                       "from katalog_barang b left join katalog_satuan s on s.idsatuan=b.idsatuan ";
  m_byCode = std::make_unique<QSqlQuery>(m_store->Prepare(item + "where b.kodebarang=?"));
  // The barcode<>'' test stops an empty search from matching items that have no barcode. When
  // items share a barcode, the lowest code wins.
  m_byBarcode = std::make_unique<QSqlQuery>(
    m_store->Prepare(item + "where b.barcode=? and b.barcode<>'' order by b.kodebarang limit 1"));
  m_units = std::make_unique<QSqlQuery>(
    m_store->Prepare("select k.idsatuan, s.satuan, k.faktor from katalog_konversi k left join katalog_satuan s "
                     "on s.idsatuan=k.idsatuan where k.kodebarang=? order by k.faktor, k.idsatuan"));
}

TTillCatalog::~TTillCatalog() = default;

QString TTillCatalog::meta(const QString &key) const {
  QSqlQuery q = m_store->Query("select nilai from katalog_meta where kunci=?", {key});
  return q.next() ? q.value(0).toString() : QString();
}

void TTillCatalog::setMeta(const QString &key, const QString &value) const {
  m_store->Exec("insert or replace into katalog_meta (kunci, nilai) values (?, ?)", {key, value});
}

// Gives -1 when no counter is stored or it does not parse, and Refresh reads -1 as never loaded.
qint64 TTillCatalog::Versi() const {
  bool ok = false;
  const qint64 v = meta("versi").toLongLong(&ok);
  return ok ? v : -1;
}

int TTillCatalog::Count() const {
  QSqlQuery q = m_store->Query("select count(*) from katalog_barang");
  return q.next() ? q.value(0).toInt() : 0;
}

TCatalogRefresh TTillCatalog::Refresh() {
  TCatalogRefresh result;
  const QString key = TLocalStore::DatabaseKey(m_db);
  // A copy made from another database, whose stored key differs, counts as never loaded.
  const qint64 local = meta("server") == key ? Versi() : -1;
  // One snapshot, taken at the read of the counter: the rows read after it are those of every
  // change numbered up to it, since the writers of the catalogue commit in the order of their numbers.
  m_db->Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
  // Opened after the isolation level is set, so that level applies to this transaction.
  TDbTransaction server(m_db);
  result.versi = m_db->GetSQLValue("select versi from versi_data where nama='katalog'", NFieldKind::fkInteger)
                   .toLongLong();
  // A counter behind the copy's is another database under the same name (restored, made anew).
  result.full = local < 0 || local > result.versi;
  QStringList changed;
  // Equal counters leave the list empty, so only the units are rewritten.
  if (!result.full && local < result.versi)
    for (const auto &row : m_db->Fetch(changedSince(local)).rows) changed << row[0].toString();
  TLocalTransaction store(*m_store);
  // Unit names are replaced whole on every refresh, full or not.
  m_store->Exec("delete from katalog_satuan");
  QSqlQuery unit = m_store->Prepare("insert into katalog_satuan (idsatuan, satuan) values (?, ?)");
  for (const auto &row : m_db->Fetch("select idsatuan, satuan from satuan").rows) {
    unit.addBindValue(row[0]);
    unit.addBindValue(row[1]);
    TLocalStore::Run(unit);
  }
  if (result.full) {
    m_store->Exec("delete from katalog_barang");
    m_store->Exec("delete from katalog_konversi");
    writeItems({});
    writeUnits({});
    result.items = Count();
  } else {
    // Example: 1,200 changed codes run as chunks of 500, 500 and 200.
    for (int i = 0; i < changed.size(); i += Chunk) {
      const QString codes = inList(changed.mid(i, Chunk));
      // The chunk's rows are deleted before the writes. An item with no row left on the server
      // therefore stays deleted, and a changed one is written afresh.
      m_store->Exec("delete from katalog_barang where kodebarang in " + codes);
      m_store->Exec("delete from katalog_konversi where kodebarang in " + codes);
      writeItems(" where b.kodebarang in " + codes);
      writeUnits(" and bs.kodebarang in " + codes);
    }
    // Counts every code handled, including those now gone.
    result.items = changed.size();
  }
  // The key and counter go into the same store transaction as the rows, so a failure before the
  // commit leaves the copy and its counter as they were.
  setMeta("server", key);
  setMeta("versi", QString::number(result.versi));
  store.Commit();
  server.Commit();
  return result;
}

void TTillCatalog::writeItems(const QString &where) {
  QSqlQuery insert = m_store->Prepare(
    "insert into katalog_barang (kodebarang, barcode, nama, tipe, idsatuan, harga, idsatuan_harga, berpajak, "
    "multisatuan, konsinyasi, tutup, stok) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (const auto &row : m_db->Fetch(ItemSelect + where).rows) {
    for (const QVariant &v : row) insert.addBindValue(v);
    TLocalStore::Run(insert);
  }
}

void TTillCatalog::writeUnits(const QString &where) {
  // Replace keeps one conversion per item and unit, even if the server gives the pair twice.
  QSqlQuery insert = m_store->Prepare("insert or replace into katalog_konversi (kodebarang, idsatuan, faktor) "
                                      "values (?, ?, ?)");
  for (const auto &row : m_db->Fetch(UnitSelect + where).rows) {
    for (const QVariant &v : row) insert.addBindValue(v);
    TLocalStore::Run(insert);
  }
}

std::optional<TCatalogItem> TTillCatalog::Find(const QString &codeOrBarcode) const {
  QSqlQuery *found = nullptr;
  // Tries the code first. A query that finds nothing is finished, so it can be bound again on the
  // next call.
  for (QSqlQuery *q : {m_byCode.get(), m_byBarcode.get()}) {
    q->addBindValue(codeOrBarcode);
    TLocalStore::Run(*q);
    if (q->next()) {
      found = q;
      break;
    }
    q->finish();
  }
  if (!found) return std::nullopt;
  const QSqlQuery &q = *found;
  TCatalogItem item;
  item.kodebarang = q.value(0).toString();
  item.barcode = q.value(1).toString();
  item.nama = q.value(2).toString();
  item.tipe = q.value(3).toString();
  item.satuan = unitOf(q, 4, 5, 1);
  item.harga = q.value(6);
  item.idsatuanHarga = q.value(7);
  item.berpajak = q.value(8).toInt() != 0;
  item.multisatuan = q.value(9).toInt() != 0;
  item.konsinyasi = q.value(10).toInt() != 0;
  item.tutup = q.value(11).toInt() != 0;
  item.stok = q.value(12).toDouble();
  // Finished before m_units runs, so this prepared lookup is free for the next Find.
  found->finish();
  m_units->addBindValue(item.kodebarang);
  TLocalStore::Run(*m_units);
  while (m_units->next()) item.konversi << unitOf(*m_units, 0, 1, m_units->value(2).toDouble());
  m_units->finish();
  return item;
}
