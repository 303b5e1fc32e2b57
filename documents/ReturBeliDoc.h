#pragma once
// A purchase return being written: goods of one posted purchase invoice sent back to the supplier
// out of the warehouse that received them. Each line may send back at most what the invoice line
// bought minus what other returns of that invoice already sent back; the limit is checked when the
// line is typed and again inside the save, against what other workstations stored meanwhile. Saving
// writes the return and its lines, books its stock card at the invoice's prices and marks the
// invoice returned, as one unit of work.

#include "documents/ReturnDocument.h"

#include <QDate>
#include <QVariant>

struct TReturBeliHeader {
  QString nofaktur;  // the purchase returned from
  QDate tanggalbeli;
  QDate tanggal;
  QVariant idkaryawan, idgudang;  // idgudang: the invoice's warehouse
  // What the window shows beside the keys.
  QString karyawan, asalgudang, supplier, alamat;
  QString memo;
  int iduser = 0;
};

class TReturBeliDoc : public TReturnDoc {
public:
  explicit TReturBeliDoc(TOvDB *db = nullptr);

  TReturBeliHeader Header;

  // The stored return with its memo; raises "Data tidak ditemukan" when there is none.
  void Load(const QString &noreturbeli);
  // The posted purchase returned from, with its date, supplier and warehouse; raises when there is
  // none or it is not posted. Another invoice than the current one empties the lines.
  void SetBeli(const QString &nofaktur);
  // The line takes the invoice's item in the invoice line's unit, quantity 0, with what may still
  // go back as its limit; false (nothing changed) when the invoice has no such item.
  bool SetItem(const QVariant &lineKey, const QString &kodebarang);

protected:
  void ResetHeader(const QDate &today) override;
  QStringList HeaderFields() const override;
  QStringList HeaderValues() const override;
  void WriteLines(TOvDB *db, const QString &number) const override;
  QString ParentNumber() const override { return Header.nofaktur; }
};
