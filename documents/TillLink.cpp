#include "documents/TillLink.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/LocalStore.h"


TTillLink::TTillLink(TPosSale &sale, TOvDB *db, const QString &storeFile, const QString &workstation,
                     const TTillSync::TOptions &options)
  : m_sale(sale), m_sync(std::make_unique<TTillSync>(db, storeFile, workstation, options)),
    m_catalogue(db, storeFile), m_numbers(db, storeFile), m_queue(storeFile, TLocalStore::DatabaseKey(db)) {
  m_sale.ServerDown = [this] { return m_offline || !m_sync->State().up; };
  m_sale.QueuedAs = [this](const QString &ref) {
    const std::optional<TQueuedSale> sale = m_queue.FindRef(ref);
    return sale ? sale->nonota : QString();
  };
}

TTillLink::~TTillLink() {
  m_sale.ServerDown = nullptr;
  m_sale.QueuedAs = nullptr;
}

bool TTillLink::Offline() {
  if (!m_offline) {
    if (m_sync->State().up) return false;
  } else {
    // Back once a whole round of the thread begun after the switch found the server answering and
    // nothing left to send: a till that only just found the server gone does not flap back on an
    // answer from before.
    const TTillLinkState state = m_sync->State();
    if (!state.up || state.waiting > 0 || state.rounds <= m_roundsAtSwitch + 1) return true;
    m_offline = false;
    m_sale.SetOffline(nullptr);
    return false;
  }
  goOffline();
  return true;
}

void TTillLink::goOffline() {
  m_offline = true;
  m_roundsAtSwitch = m_sync->State().rounds;
  m_sale.SetOffline(&m_catalogue);
}

bool TTillLink::GoOffline(const std::exception &e) {
  if (const auto *db = dynamic_cast<const EDatabaseError *>(&e)) {
    if (!ServerUnreachable(db->code())) return false;
  } else if (const auto *ov = dynamic_cast<const EOvError *>(&e)) {
    // A save whose outcome the server could not be asked about: it goes offline under its
    // reference, which tells once the server is back whether the save had gone through.
    if (ov->message() != TPosSale::UnsureMessage) return false;
  } else {
    return false;
  }
  if (!m_offline) goOffline();
  m_sync->Wake();
  return true;
}

TDataBarang TTillLink::FindOffline(const QString &codeOrBarcode) const {
  TDataBarang d;
  const std::optional<TCatalogItem> item = m_catalogue.Find(codeOrBarcode.trimmed());
  if (!item) return d;
  d.kodebarang = item->kodebarang;
  d.barcode = item->barcode;
  d.nama = item->nama;
  d.tipe = item->tipe;
  d.idsatuan = item->satuan.idsatuan;
  d.satuan = item->satuan.satuan;
  d.idgudang = TTillCatalog::Gudang;
  d.berpajak = item->berpajak;
  d.multisatuan = item->multisatuan;
  d.konsinyasi = item->konsinyasi;
  d.tutup = item->tutup;
  d.totalstok = item->stok;
  // The price is kept for its own unit; the till sells by the base unit, as the server's search gives.
  double factor = 1;
  for (const TCatalogUnit &unit : item->konversi)
    if (!item->idsatuanHarga.isNull() && unit.idsatuan == item->idsatuanHarga.toInt()) factor = unit.faktor;
  d.hargajual = item->harga.isNull() ? 0 : item->harga.toDouble() / factor;
  return d;
}

QString TTillLink::Save(TPosHeader header, bool *offline) {
  if (offline) *offline = false;
  if (!Offline()) {
    try {
      header.tanggal = m_sale.Connection()->ServerTime.date();
      return m_sale.Save(header);
    } catch (const std::exception &e) {
      if (!GoOffline(e)) throw;
    }
  }
  if (offline) *offline = true;
  header.tanggal = {};
  const QString nonota = m_sale.SaveOffline(header, m_queue, m_numbers);
  m_sync->Wake();
  return nonota;
}

std::optional<TQueuedSale> TTillLink::NewestQueued() const { return m_queue.Newest(); }

int TTillLink::Waiting() const { return m_queue.Waiting(); }

void TTillLink::CloseShiftOffline(int idshift, double kasHitung, int iduser) {
  m_queue.StoreShiftClose({idshift, kasHitung, iduser, QDateTime::currentDateTime()});
  m_sync->Wake();
}

QVector<int> TTillLink::ShiftReportsToPrint() const { return m_queue.ShiftReportsToPrint(); }

int TTillLink::ShiftClosesWaiting() const { return m_queue.ShiftClosesWaiting(); }

void TTillLink::ShiftReportPrinted(int idshift) { m_queue.MarkShiftReportPrinted(idshift); }

std::optional<TQueuedSale> TTillLink::Queued(const QString &nonota) const { return m_queue.Find(nonota); }

QString TTillLink::StatusText() const {
  const TTillLinkState state = m_sync->State();
  // Counted here: a sale stored a moment ago is waiting before the thread has looked.
  const int waiting = m_queue.Waiting();
  QString text;
  if (m_offline && !state.up) text = QString("Offline — %1 nota menunggu").arg(waiting);
  else if (waiting > 0) text = QString("Mengirim %1 nota...").arg(waiting);
  else if (m_offline) text = "Offline — 0 nota menunggu";
  else text = "Terhubung";
  if (state.refused > 0) text += QString(" (%1 nota ditolak server)").arg(state.refused);
  return text;
}
