#pragma once
// A stock transfer being written: quantities of items moved from a source warehouse to a
// destination. A line may move at most the source's stock; the limit is checked when the quantity
// is typed and again inside the save and on posting (CheckTransferStock), against what other
// workstations booked meanwhile. Saving writes the transfer, books both sides on the stock card and
// registers the items in the destination, as one unit of work.

#include "documents/Document.h"
#include "documents/LineTable.h"
#include "documents/ItemSearchQuery.h"

#include <QDate>
#include <QVariant>

struct TMutasiStokHeader {
  QDate tanggal;
  QVariant idkaryawan, idgudang_asal, idgudang_tujuan;
  // What the window shows beside the keys.
  QString karyawan, gudangasal, gudangtujuan;
  QString memo;
  int iduser = 0;
};

class TMutasiStokDoc : public TDocument {
public:
  explicit TMutasiStokDoc(TOvDB *db = nullptr);

  TMutasiStokHeader Header;
  TLineTable &Lines() override { return m_lines; }

  // The stored transfer, each line with the source's stock as its limit (this transfer's own
  // stock-card rows left out). Raises "Data tidak ditemukan" when there is none.
  void Load(const QString &nomutasistok);
  // A new source warehouse; the lines go when it differs from the one they were read from.
  // Returns whether lines went.
  bool SetGudangAsal(const QVariant &idgudang, const QString &asalgudang);
  void SetGudangTujuan(const QVariant &idgudang, const QString &asalgudang);
  // Whether source and destination are the same warehouse.
  bool SameWarehouses() const;
  // The line takes the item with quantity 0 and the source's stock as its limit; false (nothing
  // changed) when the item does not exist or the source holds none of it.
  bool SetItem(const QVariant &lineKey, const QString &kodebarang);
  // After the quantity was typed: kept between 0 and the stock. Returns a notice for the user when
  // it was corrected, else empty.
  QString LineChanged(const QVariant &lineKey, const QString &field) override;
  // Whether any line moves a quantity.
  bool HasLines() const;
  // What the item search lists: one row per item with stock in the source warehouse (a price level
  // is not needed to move goods).
  TItemSearchFilter SearchFilter() const;

protected:
  void ResetHeader(const QDate &today) override;
  void Validate() const override;
  THeaderRow HeaderRow() const override;
  void WriteLines(TOvDB *db, const QString &number) const override;
  void AfterBook(TOvDB *db, const QString &number) const override;

private:
  // The source's stock of the item without this transfer's own stock-card rows (SQL expression).
  QString stokAsalSQL(const QString &kodebarang) const;
  TLineTable m_lines;
};
