#pragma once
// Held sales at the till: park the sale in progress, list and recall held sales, delete them all.

#include "documents/PendingStore.h"
#include "pos/TillDialog.h"

#include <functional>
#include <memory>

class QRadioButton;
class TPosSale;
class QTableWidget;

class TfrmPenjualanPOSPending : public TfrmTillDialog {
  Q_OBJECT
public:
  explicit TfrmPenjualanPOSPending(QObject *owner = nullptr, QWidget *parent = nullptr);

  // The held-sales file; opened when first needed.
  QString StoreFile = TPendingStore::DefaultFile();
  // The till's sale, online or offline; none: the sale of the shared connection.
  TPosSale *Sale = nullptr;
  // Told when the till's sale was parked or replaced by a recalled one, with what happened.
  std::function<void(const QString &notice)> OnNewSale;

  void ParkSale();         // Enter on "ENTRY PENDING BARU"
  void ListPending();      // Enter on "LIHAT PENDING"
  void RecallSelected();   // Enter in the list; a sale on the till is parked first
  void DeleteAll();        // Enter on "HAPUS SEMUA PENDING", after a question"

protected:
  bool EnterOn(QWidget *focus) override;

private:
  TPendingStore &store();
  TPosSale &sale();
  std::unique_ptr<TPosSale> m_ownSale;
  void showDetail(int row);
  void newSale(const QString &notice);
  std::unique_ptr<TPendingStore> m_store;
  QVector<TPendingSale> m_sales;
  // The window's controls; tests find them by their object names.
  QRadioButton *rbLihatPending;
  QRadioButton *rbEntryBaru;
  QRadioButton *rbHapusPending;
  QTableWidget *dbgListAcc;
  QTableWidget *dbgDetailAcc;
};

// The number of held sales in the store (0 while it has no file yet).
int HeldSaleCount(const QString &storeFile = TPendingStore::DefaultFile());

// Needs the delete right on the till's menu; onClose lets the till re-read its lines, onNewSale
// tells it that the sale on the screen was parked or replaced.
void ShowPenjualanPOSPending(std::function<void()> onClose, std::function<void(const QString &)> onNewSale = {},
                             TPosSale *sale = nullptr);
