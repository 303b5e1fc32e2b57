#pragma once
// A sales return being written: goods a customer brings back from one stored sale into the return
// warehouse. Each line may take back at most what the sale's line sold minus what other returns of
// that sale already took back; the limit is checked when the line is typed and again inside the
// save, against what other workstations stored meanwhile. Saving writes the return and its lines,
// books its stock card at the sale's prices and marks the sale returned, as one unit of work.

#include "documents/ReturnDocument.h"

class TReturJualDoc : public TReturnDoc {
public:
  explicit TReturJualDoc(TOvDB *db = nullptr);

  void Load(const QString &noreturjual) override;
  // The sale, with all its items listed as lines to return (quantity 0); a sale already chosen
  // keeps its lines as typed.
  void SetParent(const QString &nonota) override;
  // An item listed already keeps its line.
  bool SetItem(const QVariant &lineKey, const QString &kodebarang) override;

protected:
  void WriteLines(TOvDB *db, const QString &number) const override;

private:
  void listSaleLines();
};
