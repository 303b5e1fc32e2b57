#pragma once
// The cashier screen: full screen, keyboard only. A scan or a typed code adds the item as a line,
// repeated scans raise its quantity; prices, discounts and units can be corrected in the grid;
// F10 opens the payment panel; the sale is saved with its payments and stock card in one go and
// its receipt printed. The till works in the cashier's shift: opened with the float when the till
// starts, cash in (F4) and out (F9) with a reason, closed by counting the drawer (F12), which prints
// the shift report. F11 opens the cash drawer for users with the right.

#include "framework/BaseForm.h"
#include "documents/KasirShiftDoc.h"
#include "documents/PosSale.h"
#include "pos/ScaleBarcode.h"

#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TDBGrid;
class TGridFooter;
class TNumberEdit;
class TOvDataSet;
class TPanel;
class TStatusPanels;

class TfrmPenjualanPOS : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmPenjualanPOS(QObject *owner = nullptr, QWidget *parent = nullptr);
  ~TfrmPenjualanPOS() override;

  QLabel *JvImage1;
  QLineEdit *edtKode;
  QLineEdit *edtNama;
  TNumberEdit *edtQty;
  TNumberEdit *edtTersedia;
  TNumberEdit *edtHarga;
  TNumberEdit *edtDiskonItem;
  QPushButton *btnTambah;
  TDBGrid *dbgTemp;
  TGridFooter *ftrTemp;
  TNumberEdit *edtTotal;
  QPushButton *btnKeluar, *btnBaru, *btnHapus, *btnPending, *btnReprint, *btnBayar;
  QPushButton *btnKasMasuk, *btnKasKeluar, *btnLaci, *btnTutupShift;
  TNumberEdit *edtDiskonNota;
  TNumberEdit *edtBayar;
  TNumberEdit *edtKembali;
  // The change of the sale just saved, large, until the next sale gets its first line.
  QLabel *lblKembali;
  // What the till did last (saved and printed, parked, recalled), until the next sale starts.
  QLabel *lblPesan;
  TStatusPanels *statMain;
  TOvDataSet *qryTemp;
  TPanel *pnlTop, *pnlBottom;

  // The fixed keys of a till sale and the cashier's employee.
  TPosHeader Header;
  int PriceLevel = 1;
  // The cashier's shift on this workstation; the till's sales join it.
  TShift Shift;

  void ResetTransaksi();
  // The first sale of the opened till: the sale that was on it when the program stopped is offered
  // back (or reported stored when its save went through), else an empty one.
  void StartSale();
  // The shift of the opened till: the cashier's own shift of today goes on; a shift left open on
  // this workstation (by another cashier, or on an earlier day) is closed first, by a count of the
  // drawer or, when the count is cancelled, as "ditutup otomatis", and its report printed. Then,
  // without an open shift, the float of a new one is asked. False when the cashier cancels it.
  bool StartShift();
  void HitungTotal();
  void _RefreshExecute();

  // Enter in edtKode: looks the item up by code or barcode and adds it.
  void edtKodeEnter();
  // F1: the item search of the till's warehouse and price level.
  void CariItem();
  void btnTambahClick();
  void btnBaruClick();
  void btnHapusClick();
  void btnPendingClick();
  void btnReprintClick();
  // F10: the payment panel, starting from the cash typed in edtBayar; the sale is saved with the
  // payment taken there and the change (or what is owed) shown large.
  void btnBayarClick();
  void _NotaLayoutExecute();
  // F4 and F9: cash put into or taken out of the drawer, with its reason.
  void KasMasukKeluar(bool masuk);
  // F11: opens the drawer through the receipt printer (right "Buka Laci"); recorded in the shift.
  void BukaLaci();
  // F12: the count of the drawer closes the shift and prints its report; then a new shift, or the
  // till closes.
  void TutupShift();
  void btnCloseClick() override;
  // The unit chosen for the current line in the grid's unit column.
  void ChangeUnit(const QVariant &idsatuan, const QString &satuan);
  // A value typed into the grid's quantity, price or discount column.
  void EditLine(const QString &field, double value);

  bool FormKeyPreview(QKeyEvent *event) override;

protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void createControls();
  void tmrMainTimer();
  void lookUp(const QString &kodeOrBarcode);
  // The code read as a barcode of the shop's scale (not a scale code when it has another shape).
  TScaleCode ScaleCode(const QString &code);
  void clearEntry();
  // A new customer: no note discount, payment or change carried over.
  void clearPayment();
  void showNotice(const QString &text);
  void showShift();
  // The shift open, asking for one when there is none; false when the cashier cancels.
  bool requireShift();
  void leaveTill();
  // "Pending (n)" on the F7 button while sales are held.
  void showHeldCount();
  // The code box takes the keys again, also where no window manager hands the activation back
  // after a dialog or a print job.
  void focusKode();
  QWidget *functionButton(QPushButton *&button, const char *name, const QString &key, const QString &caption);

  TPosSale m_sale;
  TKasirShift m_shifts;
  // The payment of an F10 whose save failed: the next F10 starts from it.
  QVector<TPayment> m_payments;
  class TUnitDelegate *m_unitDelegate;
  QString m_kodebarang;
  QVariant m_idsatuan;
  QString m_satuan;
  QTimer *tmrMain;
  bool m_closing = false;
};

// Opens a new cashier screen modally (rights on menu 15).
void ShowPenjualanPOS();
