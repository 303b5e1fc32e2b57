#pragma once
// The till's choice, step by step, between the server and selling offline. A step that needs the
// server runs there while the server answers; when it cannot be reached (the link's thread noticed,
// or the step itself failed to reach it) the till goes offline and the step is done from the
// till's own copies: items from its catalogue, the sale into its queue under a number of its block.
// It goes back online once the server answers again and every sale queued meanwhile is sent.

#include "documents/ItemSearchQuery.h"
#include "documents/NumberBlock.h"
#include "documents/OfflineQueue.h"
#include "documents/PosSale.h"
#include "documents/TillCatalog.h"
#include "documents/TillSync.h"

#include <memory>

class TTillLink {
public:
  // sale: the till's sale, on db. storeFile: the workstation's local store.
  TTillLink(TPosSale &sale, TOvDB *db, const QString &storeFile, const QString &workstation,
            const TTillSync::TOptions &options = {});
  ~TTillLink();

  // True when the till sells offline now; first goes back online when it may.
  bool Offline();
  // After a step on the server failed with e: true when the till went offline by it (do the step
  // offline), false when e is not about reaching the server.
  bool GoOffline(const std::exception &e);
  // Runs online on the server, or offline when the till sells offline or goes offline by it.
  template <class On, class Off> auto Either(On online, Off offline) {
    if (!Offline()) {
      try {
        return m_sale.OnServer(online);
      } catch (const std::exception &e) {
        if (!GoOffline(e)) throw;
      }
    }
    return offline();
  }

  // The item from the till's catalogue as the till's search gives it (its base unit, the level-1
  // price per base unit, the stock of the last refresh); kodebarang empty when the copy lacks it.
  TDataBarang FindOffline(const QString &codeOrBarcode) const;
  // F10: the sale saved on the server (dated by the server's clock), or stored offline (dated by the
  // workstation's) when the till sells offline or goes offline by the save; its number. *offline
  // tells which. A save whose outcome the server cannot be asked about goes offline under its
  // reference, which settles it once the server is back.
  QString Save(TPosHeader header, bool *offline = nullptr);
  // Sales stored offline and not on the server yet.
  int Waiting() const;
  // F12 while the server cannot be reached: the shift's close, counted now, is sent after its sales.
  void CloseShiftOffline(int idshift, double kasHitung, int iduser);
  // The shifts closed offline that are on the server now and whose report is to be printed; and
  // marking one printed.
  QVector<int> ShiftReportsToPrint() const;
  int ShiftClosesWaiting() const;
  void ShiftReportPrinted(int idshift);
  // A sale stored offline, by its number (for its receipt).
  std::optional<TQueuedSale> Queued(const QString &nonota) const;
  // The sale stored offline last.
  std::optional<TQueuedSale> NewestQueued() const;
  // "Terhubung", "Offline — n nota menunggu", "Mengirim n nota..."; the sales refused after.
  QString StatusText() const;
  TTillSync &Sync() { return *m_sync; }

private:
  void goOffline();
  TPosSale &m_sale;
  std::unique_ptr<TTillSync> m_sync;
  TTillCatalog m_catalogue;
  TNumberBlock m_numbers;
  TOfflineQueue m_queue;
  bool m_offline = false;
  int m_roundsAtSwitch = 0;
};
