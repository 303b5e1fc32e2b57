#pragma once
// The till's widgets: built once with the till's look, kept together so that the parts of the till
// (the sale's lines, the payment, the shift, held sales) work on the same screen.

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TDBGrid;
class TGridFooter;
class TNumberEdit;
class TPanel;
class TStatusPanels;

struct TTillWidgets {
  QWidget *form = nullptr;
  TPanel *pnlTop = nullptr, *pnlBottom = nullptr;
  QLabel *JvImage1 = nullptr;
  // The entry of the next item.
  QLineEdit *edtKode = nullptr, *edtNama = nullptr;
  TNumberEdit *edtQty = nullptr, *edtTersedia = nullptr, *edtHarga = nullptr, *edtDiskonItem = nullptr;
  QPushButton *btnTambah = nullptr;
  TNumberEdit *edtTotal = nullptr;
  // The change of the sale just saved, large, until the next sale gets its first line.
  QLabel *lblKembali = nullptr;
  // What the till did last (saved and printed, parked, recalled), until the next sale starts.
  QLabel *lblPesan = nullptr;
  TDBGrid *dbgTemp = nullptr;
  TGridFooter *ftrTemp = nullptr;
  QPushButton *btnKeluar = nullptr, *btnBaru = nullptr, *btnHapus = nullptr, *btnPending = nullptr,
              *btnReprint = nullptr, *btnBayar = nullptr;
  QPushButton *btnKasMasuk = nullptr, *btnKasKeluar = nullptr, *btnLaci = nullptr, *btnTutupShift = nullptr;
  TNumberEdit *edtDiskonNota = nullptr, *edtBayar = nullptr, *edtKembali = nullptr;
  TStatusPanels *statMain = nullptr;

  void ShowNotice(const QString &text) const;
  // The code box takes the keys again, also where no window manager hands the activation back
  // after a dialog or a print job.
  void FocusKode() const;
};

// Builds the till's widgets on form, into its layout, in the till's colours and tab order.
TTillWidgets BuildTillLayout(QWidget *form, QVBoxLayout *layout);
// The link with the server (linkText: "Terhubung" when the till sells on the server), the server's
// date and time and the user on the status bar.
void ShowTillStatus(const TTillWidgets &ui, const QString &linkText);
