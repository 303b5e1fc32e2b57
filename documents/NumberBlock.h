#pragma once
// A till's blocks of sale numbers, reserved ahead from the numbering row of a document kind in
// `tempnomor`, so that a sale rung up while the server cannot be reached already carries its final
// number. A block is drawn in one transaction on the row sp_kode raises too, so blocks of two tills
// and the numbers saves draw online never meet, and it is recorded in `nomor_blok` with the
// workstation holding it. The blocks held are kept in the workstation's local store
// (LocalStore.h), so a restarted till goes on where it stopped. Numbers of a block no sale used are
// given back at the end of a shift or of the program: recorded in `nomor_tidak_terpakai`, so that
// every gap in the numbering is an unused number or one of a block still held.

#include "documents/DocumentKinds.h"

#include <QString>
#include <functional>
#include <memory>

class TOvDB;
class TLocalStore;

class TNumberBlock {
public:
  // db: the connection blocks are drawn and given back through.
  TNumberBlock(TOvDB *db, const QString &fileName, int kind = dkPenjualanPOS);
  ~TNumberBlock();
  TNumberBlock(const TNumberBlock &) = delete;
  TNumberBlock &operator=(const TNumberBlock &) = delete;

  // Numbers left to hand out.
  int Remaining() const;
  // Draws a block of size numbers after those held. Raises EOvError for a kind without numbering,
  // EDatabaseError when the server cannot be reached (nothing is drawn then).
  void Reserve(int size);
  // Draws a block of size when fewer than low are left; true when it drew one.
  bool TopUp(int low = 10, int size = 50);
  // The next number, in order; it counts as used from now on, also through a crash. Raises EOvError
  // ("Nomor penjualan offline habis") when none is left. alsoWrite runs in the store's transaction
  // that takes the number (given the store, the number and its block): what it writes is kept with
  // the number or not at all.
  using TAlsoWrite = std::function<void(const TLocalStore &store, const QString &number, qint64 idblok)>;
  QString Next(const TAlsoWrite &alsoWrite = {});
  // Gives the unused numbers of every block held back to the database, recorded as unused, and
  // returns how many. Nothing is handed out of those blocks any more, even when the server cannot
  // be reached now: the next call gives them back.
  int ReturnUnused();

private:
  // The block drawn, held from now on; the drawing's token is done with.
  void keep(qint64 idblok, const QString &prefix, int awal, int akhir);
  TOvDB *m_db;
  std::unique_ptr<TLocalStore> m_store;
  const TDocumentDef &m_kind;
  QString m_key;  // the database and kind the store's rows belong to
};
