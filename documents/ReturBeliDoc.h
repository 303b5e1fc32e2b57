#pragma once
// A purchase return being written: goods of one posted purchase invoice sent back to the supplier
// out of the warehouse that received them. Each line may send back at most what the invoice line
// bought minus what other returns of that invoice already sent back; the limit is checked when the
// line is typed and again inside the save, against what other workstations stored meanwhile. Saving
// writes the return and its lines, books its stock card at the invoice's prices and marks the
// invoice returned, as one unit of work.

#include "documents/ReturnDocument.h"

class TReturBeliDoc : public TReturnDoc {
public:
  explicit TReturBeliDoc(TOvDB *db = nullptr);

  // The stored return with its memo and its lines.
  void Load(const QString &noreturbeli) override;
  // The posted purchase with its date, supplier and warehouse.
  void SetParent(const QString &nofaktur) override;
  bool SetItem(const QVariant &lineKey, const QString &kodebarang) override;
  bool WarehouseOfParent() const override { return true; }

protected:
  void WriteLines(TOvDB *db, const QString &number) const override;
};
