#pragma once
// A sales return being written: goods a customer brings back from one stored sale into the return
// warehouse. Each line may take back at most what the sale's line sold minus what other returns of
// that sale already took back; the limit is checked when the line is typed and again inside the
// save, against what other workstations stored meanwhile. Saving writes the return and its lines,
// books its stock card at the sale's prices and marks the sale returned, as one unit of work.

#include "documents/ReturnDocument.h"

#include <QDate>
#include <QVariant>

struct TReturJualHeader {
  QString nonota;  // the sale returned from
  QDate tanggaljual;
  QDate tanggal;
  QVariant idkaryawan, idgudangretur;
  // What the window shows beside the keys.
  QString karyawan, asalgudang, pelanggan, alamat;
  QString memo;
  int iduser = 0;
};

class TReturJualDoc : public TReturnDoc {
public:
  explicit TReturJualDoc(TOvDB *db = nullptr);

  TReturJualHeader Header;

  // The stored return; raises "Data tidak ditemukan" when there is none.
  void Load(const QString &noreturjual);
  // The sale returned from, with all its items listed as lines to return (quantity 0); raises
  // "Data tidak ditemukan" when there is none, and refuses a sale that is not posted. The sale
  // already chosen keeps its lines as typed.
  void SetJual(const QString &nonota);
  // The line takes the sale's item in the sale line's unit, quantity 0, with what may still come
  // back as its limit (an item listed already keeps its line); false (nothing changed) when the
  // sale has no such item.
  bool SetItem(const QVariant &lineKey, const QString &kodebarang);

protected:
  void ResetHeader(const QDate &today) override;
  QStringList HeaderFields() const override;
  QStringList HeaderValues() const override;
  void WriteLines(TOvDB *db, const QString &number) const override;
  QString ParentNumber() const override { return Header.nonota; }

private:
  void listSaleLines();
};
