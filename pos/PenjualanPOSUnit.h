#pragma once
// The cashier screen: full screen, keyboard only. A scan or a typed code adds the item as a line,
// repeated scans raise its quantity; prices, discounts and units can be corrected in the grid;
// F10 opens the payment panel; the sale is saved with its payments and stock card in one go and
// its receipt printed. The till works in the cashier's shift: opened with the float when the till
// starts, cash in (F4) and out (F9) with a reason, closed by counting the drawer (F12), which prints
// the shift report. F11 opens the cash drawer for users with the right.
//
// The window owns the widgets (pos/TillLayout) and binds its keys and buttons to the parts of the
// till: the sale's lines (TillLines), the payment (TillCheckout), the shift and the drawer
// (TillShift), held sales (TillHeldSales) and reprints (TillReprint).

#include "framework/BaseForm.h"
#include "documents/PosSale.h"
#include "pos/TillLayout.h"

#include <memory>

class QTimer;
class TTillCheckout;
class TTillLink;
class TTillLines;
class TTillShift;
struct TShift;

class TfrmPenjualanPOS : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmPenjualanPOS(QObject *owner = nullptr, QWidget *parent = nullptr);
  ~TfrmPenjualanPOS() override;

  // The cashier's employee (0 when the user has none) and the customer the till's sales are for.
  void SetEmployee(const QVariant &idkaryawan);
  void SetCustomer(const QVariant &idpelanggan);
  // The till empty for the next customer.
  void ResetTransaksi();
  // The first sale of the opened till: the sale that was on it when the program stopped is offered
  // back (or reported stored when its save went through), else an empty one.
  void StartSale();
  // The shift of the opened till (TTillShift::Start); false when the cashier cancels its float.
  bool StartShift();
  // The cashier's shift on this workstation; the till's sales join it.
  const TShift &CurrentShift() const;
  // The till on the whole screen, modally, the code box taking the keys.
  void ShowFullScreen();

  void btnCloseClick() override;
  bool FormKeyPreview(QKeyEvent *event) override;

protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void bindButtons();
  void newSale();      // F2
  void removeLines();  // F6
  void closeShift();   // F12
  void reprint();      // F8
  // Enter on a widget that is not a grid editor.
  void enterOn(QWidget *focus);
  void leaveTill();
  int m_connectTimeout;  // the shared connection's own, given back when the till closes

  TTillWidgets ui;
  // The fixed keys of a till sale and the cashier's employee.
  TPosHeader m_header;
  TPosSale m_sale;
  // Between the server and selling offline; made before the parts that use it.
  std::unique_ptr<TTillLink> m_link;
  std::unique_ptr<TTillLines> m_lines;
  std::unique_ptr<TTillShift> m_shift;
  std::unique_ptr<TTillCheckout> m_checkout;
  QTimer *tmrMain;
  bool m_closing = false;
};

// Opens a new cashier screen modally (rights on menu 15).
void ShowPenjualanPOS();
