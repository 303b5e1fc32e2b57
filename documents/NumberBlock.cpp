#include "documents/NumberBlock.h"

#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "documents/LocalStore.h"

#include <QSqlQuery>
#include <QUuid>
#include <QStringList>

TNumberBlock::TNumberBlock(TOvDB *db, const QString &fileName, int kind)
  : m_db(db), m_store(std::make_unique<TLocalStore>(fileName)), m_kind(DocumentDef(kind)),
    m_key(TLocalStore::DatabaseKey(db) + '#' + m_kind.numbering) {
  // berikut: the next number to hand out; a block is used up when it passes akhir. ditutup: given
  // back, or being given back; nothing more is handed out of it.
  m_store->Exec("create table if not exists nomor_blok (kunci text, idblok integer, prefix text, berikut integer, "
                "akhir integer, ditutup integer default 0, primary key (kunci, idblok))");
  // A block being drawn: its token, written before the server is asked (Reserve).
  m_store->Exec("create table if not exists nomor_pesan (kunci text primary key, token text, ukuran integer)");
}

TNumberBlock::~TNumberBlock() = default;

namespace {

// As sp_kode writes it: the numbering row's prefix and the last seven digits of the counter.
QString number(const QString &prefix, int n) { return prefix + QString::number(10000000LL + n).right(7); }

}  // namespace

int TNumberBlock::Remaining() const {
  QSqlQuery q = m_store->Query("select coalesce(sum(akhir-berikut+1), 0) from nomor_blok where kunci=? and ditutup=0 "
                               "and berikut<=akhir", {m_key});
  return q.next() ? q.value(0).toInt() : 0;
}

void TNumberBlock::Reserve(int size) {
  if (size <= 0) return;
  // A drawing whose answer was lost is asked for again under its token, whatever size is asked now.
  QSqlQuery pending = m_store->Query("select token, ukuran from nomor_pesan where kunci=?", {m_key});
  QString token;
  if (pending.next()) {
    token = pending.value(0).toString();
    size = pending.value(1).toInt();
  } else {
    token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_store->Exec("insert into nomor_pesan (kunci, token, ukuran) values (?, ?, ?)", {m_key, token, size});
  }
  pending.finish();
  const QString tabel = QuoteText(m_kind.numbering);
  TDbTransaction transaction(m_db);
  const TFetchedRows drawnBefore =
    m_db->Fetch("select idblok, prefix, awal, akhir from nomor_blok where token=" + QuoteText(token));
  if (!drawnBefore.rows.empty()) {
    const QVariantList &b = drawnBefore.rows.front();
    transaction.Commit();
    keep(b[0].toLongLong(), b[1].toString(), b[2].toInt(), b[3].toInt());
    return;
  }
  // The same row and the same raise as sp_kode: a save drawing a number meanwhile waits for this
  // transaction, or this one for it, and both see the other's numbers.
  m_db->Execute("update tempnomor set noakhir=LAST_INSERT_ID(COALESCE(noakhir,0)+" + QString::number(size) +
                ") where tabel=" + tabel);
  if (m_db->AffectedRows() == 0) RaiseError(QString("Penomoran %1 tidak ada").arg(m_kind.numbering));
  const TFetchedRows drawn = m_db->Fetch("select LAST_INSERT_ID(), prefix from tempnomor where tabel=" + tabel);
  const int akhir = drawn.rows.front()[0].toInt();
  const int awal = akhir - size + 1;
  const QString prefix = drawn.rows.front()[1].toString();
  m_db->Execute(QString("insert into nomor_blok (tabel, prefix, awal, akhir, komputer, dipesan, token) values "
                        "(%1, %2, %3, %4, %5, now(), %6)")
                  .arg(tabel, QuoteText(prefix)).arg(awal).arg(akhir).arg(QuoteText(ComputerName().left(64)), QuoteText(token)));
  const qint64 idblok = m_db->GetSQLValue("select LAST_INSERT_ID()", NFieldKind::fkInteger).toLongLong();
  transaction.Commit();
  keep(idblok, prefix, awal, akhir);
}

void TNumberBlock::keep(qint64 idblok, const QString &prefix, int awal, int akhir) {
  TLocalTransaction local(*m_store);
  m_store->Exec("insert or ignore into nomor_blok (kunci, idblok, prefix, berikut, akhir) values (?, ?, ?, ?, ?)",
                {m_key, idblok, prefix, awal, akhir});
  m_store->Exec("delete from nomor_pesan where kunci=?", {m_key});
  local.Commit();
}

bool TNumberBlock::TopUp(int low, int size) {
  if (Remaining() >= low) return false;
  Reserve(size);
  return true;
}

QString TNumberBlock::Next(const TAlsoWrite &alsoWrite) {
  TLocalTransaction local(*m_store);
  QSqlQuery q = m_store->Query("select idblok, berikut, prefix from nomor_blok where kunci=? and ditutup=0 and berikut<=akhir "
                               "order by idblok limit 1", {m_key});
  if (!q.next()) RaiseError("Nomor penjualan offline habis");
  const qint64 idblok = q.value(0).toLongLong();
  const int n = q.value(1).toInt();
  const QString prefix = q.value(2).toString();
  q.finish();
  m_store->Exec("update nomor_blok set berikut=berikut+1 where kunci=? and idblok=?", {m_key, idblok});
  const QString taken = number(prefix, n);
  if (alsoWrite) alsoWrite(*m_store, taken, idblok);
  local.Commit();
  return taken;
}

int TNumberBlock::ReturnUnused() {
  // Closed first, so that a number recorded as unused on the server can no longer be handed out
  // here, whatever happens after.
  m_store->Exec("update nomor_blok set ditutup=1 where kunci=?", {m_key});
  // A block whose drawing lost its answer is given back too, when it was drawn.
  QSqlQuery pending = m_store->Query("select token from nomor_pesan where kunci=?", {m_key});
  const QString token = pending.next() ? pending.value(0).toString() : QString();
  pending.finish();
  if (!token.isEmpty()) {
    const TFetchedRows drawn =
      m_db->Fetch("select idblok, prefix, awal, akhir from nomor_blok where token=" + QuoteText(token));
    if (drawn.rows.empty()) {
      m_store->Exec("delete from nomor_pesan where kunci=?", {m_key});
    } else {
      const QVariantList &b = drawn.rows.front();
      keep(b[0].toLongLong(), b[1].toString(), b[2].toInt(), b[3].toInt());
      m_store->Exec("update nomor_blok set ditutup=1 where kunci=?", {m_key});
    }
  }
  QSqlQuery q = m_store->Query("select idblok, berikut, akhir, prefix from nomor_blok where kunci=?", {m_key});
  QStringList blocks, unused;
  while (q.next()) {
    const qint64 idblok = q.value(0).toLongLong();
    blocks << QString::number(idblok);
    for (int n = q.value(1).toInt(); n <= q.value(2).toInt(); ++n)
      unused << QString("(%1, %2, now())").arg(QuoteText(number(q.value(3).toString(), n))).arg(idblok);
  }
  q.finish();
  if (blocks.isEmpty()) return 0;
  {
    TDbTransaction transaction(m_db);
    // Given back again after an answer that was lost: the numbers are recorded once.
    if (!unused.isEmpty())
      m_db->Execute("insert ignore into nomor_tidak_terpakai (nomor, idblok, dicatat) values " + unused.join(','));
    m_db->Execute("update nomor_blok set dikembalikan=coalesce(dikembalikan, now()) where idblok in (" +
                  blocks.join(',') + ")");
    transaction.Commit();
  }
  m_store->Exec("delete from nomor_blok where kunci=? and ditutup=1", {m_key});
  return unused.size();
}
