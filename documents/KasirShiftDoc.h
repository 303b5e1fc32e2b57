#pragma once
// Cashier shifts of a till workstation: opened with the float counted into the drawer, cash put in
// or taken out with a reason, openings of the drawer without a sale, and closed by counting the
// drawer. The shift report (Z) sums the shift's sales and returns by payment method, its discounts
// and movements, and compares the cash the drawer should hold with the cash counted.
//
// A till sale joins the shift open on its workstation in the sale's own transaction; a sales return
// joins the shift open on the workstation where it is saved, since its refund comes out of that
// drawer (documents/ShiftLinks). Each step is one transaction that acts only while the shift is open.

#include "documents/PosPayment.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

class TOvDB;

struct TShift {
  int idshift = 0;  // 0: no shift
  QString komputer;
  int iduser = 0;
  QString kasir;    // the user's name
  QDateTime dibuka, ditutup;
  double kasAwal = 0;
  QVariant kasSeharusnya, kasHitung;  // as at closing; kasHitung null when closed without a count
  QString catatan;
  bool IsOpen() const { return idshift != 0 && ditutup.isNull(); }
};

struct TShiftMovement {
  QDateTime waktu;
  QString jenis;   // Masuk, Keluar or Buka Laci
  double jumlah = 0;
  QString alasan;
};

// The money of one payment method: taken by sales and given back by returns (cash net of change).
struct TShiftMethod {
  QString metode;
  double penjualan = 0;
  double retur = 0;
};

struct TShiftReport {
  TShift shift;
  int jumlahNota = 0;
  double penjualanKotor = 0;  // the lines at their prices
  double diskon = 0;          // line and note discounts
  double penjualan = 0;       // after discounts
  int jumlahRetur = 0;
  double retur = 0;           // what the returns gave back
  QVector<TShiftMethod> metode;  // the methods used, in the payment panel's order
  QVector<TShiftMovement> mutasi;
  double kasMasuk = 0, kasKeluar = 0;
  int bukaLaci = 0;
  double tunaiPenjualan = 0;  // cash kept from sales: cash paid less change
  double tunaiRetur = 0;      // cash given back by returns
  // The float plus cash from sales plus cash in, less cash out and cash refunds.
  double kasSeharusnya = 0;
  QVariant kasHitung;         // null while open, or when closed without a count
  QVariant Selisih() const;   // counted less expected; null without a count
};

class TKasirShift {
public:
  static const char *const AutoClosed;  // "ditutup otomatis"
  static const char *const ClosedOffline;  // "ditutup offline"
  static const char *const CashIn;      // "Masuk"
  static const char *const CashOut;     // "Keluar"
  static const char *const Drawer;      // "Buka Laci"

  // komputer: the workstation; empty for this one.
  explicit TKasirShift(TOvDB *db = nullptr, const QString &komputer = {});

  const QString &Komputer() const { return m_komputer; }
  // The shift open on the workstation; idshift 0 when there is none.
  TShift Current() const;
  TShift Load(int idshift) const;
  // Whether the shift found open when a till starts goes on: the same cashier on the same day. Any
  // other open shift was left behind (the program or the workstation stopped) and is closed first.
  static bool Continues(const TShift &open, int iduser, const QDate &today);

  // Opens the workstation's shift with the float; refuses while one is open there.
  int Open(int iduser, double kasAwal);
  // Cash put into (masuk) or taken out of the drawer; the reason is required, cash out may not take
  // more than the drawer should hold.
  void AddCash(int idshift, bool masuk, double jumlah, const QString &alasan, int iduser);
  // The drawer was opened without a sale.
  void DrawerOpened(int idshift, int iduser);
  TShiftReport Report(int idshift) const;
  // Closes the shift with the cash counted, or without a count (null) as AutoClosed. Refuses a shift
  // already closed. Returns its report as closed.
  TShiftReport Close(int idshift, const QVariant &kasHitung, int iduser);
  // The close of a shift counted at the till while the server could not be reached, sent once the
  // sales rung up before it are on the server: closed at that moment, as ClosedOffline.
  TShiftReport CloseOffline(int idshift, double kasHitung, int iduser, const QDateTime &at);

private:
  // ditutup: SQL of the moment it closed.
  TShiftReport close(int idshift, const QVariant &kasHitung, int iduser, const QString &ditutup, const QString &catatan);
  TOvDB *db() const;
  // Locks the shift's row and refuses it when it is closed.
  void lockOpen(int idshift) const;

  TOvDB *m_db;
  QString m_komputer;
};
