#pragma once
// The cashier's shift at the till and its drawer: the shift opened with the float when the till
// starts (one left open is closed first), cash in (F4) and out (F9) with a reason, the drawer opened
// (F11) for users with the right, the shift closed by counting the drawer (F12) with its report.

#include "documents/KasirShiftDoc.h"

class TPosSale;
class TTillLink;
struct TTillWidgets;

class TTillShift {
public:
  TTillShift(const TTillWidgets &ui, const TPosSale &sale, TTillLink &link);

  const TShift &Current() const { return m_shift; }
  // The shift a sale saved now joins; 0: none.
  int IdForSale() const { return m_shift.IsOpen() ? m_shift.idshift : 0; }

  // The cashier's own shift of today goes on; a shift left open on this workstation (by another
  // cashier, or on an earlier day) is closed first, by a count of the drawer or, when the count is
  // cancelled, as "ditutup otomatis", and its report printed. Then, without an open shift, the
  // float of a new one is asked. False when the cashier cancels it.
  bool Start();
  // F4 and F9: cash put into or taken out of the drawer, with its reason.
  void CashInOut(bool masuk);
  // F11: opens the drawer through the receipt printer (right "Buka Laci"); recorded in the shift.
  void OpenDrawer();
  // F12: the count of the drawer closes the shift and prints its report; then a new shift. False
  // when the cashier opens none: the till closes. Sales rung up offline are sent first (the shift
  // waits for them); while the server cannot be reached the shift stays open. The numbers the till
  // holds for selling offline are given back with the shift.
  bool Close();
  // The shift on the status bar.
  void Show();

private:
  // The shift open, asking for one when there is none; false when the cashier cancels.
  bool require();
  // The sales stored offline are on the server, waited for; false (with the reason shown) when
  // the server cannot be reached.
  bool sendOffline();
  // F12 while the server cannot be reached: the drawer counted now, the close sent later; false when
  // it closed (the till then closes: no shift can be opened without the server).
  bool closeOffline();
  // Shifts closed offline are on the server before the till goes on, and their reports printed.
  bool settleOfflineCloses();

  const TTillWidgets &ui;
  const TPosSale &m_sale;
  TTillLink &m_link;
  TKasirShift m_shifts;
  TShift m_shift;
};
