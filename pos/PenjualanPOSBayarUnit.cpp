/*
 * Keyboard-only payment dialog on top of the till dialog base. It has one amount edit for each
 * entry of PaymentMethods, and a reference edit for each method except CashMethod. Prepare sets
 * m_total and the starting amounts. Every amount change calls showSplit, which runs SplitPayments
 * on Payments() and refreshes the open-amount and change labels. FormKeyPreview maps the function
 * and arrow keys onto UangPas, Pecahan, btnOKClick and focusRow, while EnterOn steps through each
 * row's fields. btnOKClick checks the payment, may ask about a shortfall, hands the payment to
 * OnPaid and closes the dialog. ShowPenjualanPOSBayar wraps that whole round trip.
 */
#include "pos/PenjualanPOSBayarUnit.h"

#include "data/OvFunctions.h"
#include "framework/NumberEdit.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The selectors with # match the object names given to the edits and labels below, so renaming a
// control loses its style.
const char *const PanelStyle = R"(
QLabel { font-size: 16px; color: #1F2D3A; }
QLabel#lblKeys { font-size: 13px; color: #5A3A20; }
QLineEdit { font-size: 20px; padding: 2px 6px; border: 1px solid #9AA9B8; border-radius: 3px; background: white; }
QLineEdit:focus { border: 2px solid #1565C0; background: #FFFFE1; }
QLineEdit#edtTotal { background: black; color: #32FF32; font-size: 34px; font-weight: bold; border: 2px solid #333; }
QLabel#lblSisa { font-size: 18px; font-weight: bold; }
QLabel#lblKembali { background: #1B5E20; color: white; font-size: 34px; font-weight: bold; padding: 4px 10px;
  border-radius: 3px; }
)";

// "Kartu Debit" -> "KartuDebit": the methods' part of the object names.
QString nameOf(const QString &method) { return QString(method).remove(' '); }

// Indexed by key minus Qt::Key_F3, so the order must stay F3, F4, F5, F6.
const double Notes[] = {10000, 20000, 50000, 100000};  // F3 to F6

}  // namespace

TfrmPenjualanPOSBayar::TfrmPenjualanPOSBayar(QObject *owner, QWidget *parent)
  : TfrmTillDialog("Penjualan POS - Pembayaran", owner, parent) {
  setObjectName("frmPenjualanPOSBayar");
  setStyleSheet(PanelStyle);
  setFixedSize(640, 520);
  btnOK->setText("F10 Simpan");
  btnOK->show();
  btnBatal->setText("Esc Batal");

  edtTotal = new TNumberEdit("edtTotal");
  edtTotal->SetPrefix("Rp. ");
  edtTotal->setReadOnly(true);
  edtTotal->setFocusPolicy(Qt::NoFocus);
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->addWidget(new QLabel("Total"), 0, 0);
  grid->addWidget(edtTotal, 0, 1, 1, 2);
  grid->addWidget(new QLabel("Jumlah"), 1, 1);
  grid->addWidget(new QLabel("No. Kartu / Referensi"), 1, 2);
  // Method i goes on grid row i + 2, below the total and the column titles. edtJumlah and
  // edtReferensi grow in step, so index i is the same method in both; cash gets a nullptr
  // reference.
  for (int i = 0; i < PaymentMethods.size(); ++i) {
    const QString method = PaymentMethods[i];
    auto *amount = new TNumberEdit("edt" + nameOf(method));
    amount->SetPrefix("Rp. ");
    auto *caption = new QLabel(method);
    caption->setBuddy(amount);
    QLineEdit *reference = nullptr;
    if (method != CashMethod) {
      reference = new QLineEdit;
      reference->setObjectName("edtRef" + nameOf(method));
      reference->setMaxLength(50);
      reference->setAccessibleName("No. Kartu / Referensi " + method);
      grid->addWidget(reference, i + 2, 2);
    }
    grid->addWidget(caption, i + 2, 0);
    grid->addWidget(amount, i + 2, 1);
    edtJumlah << amount;
    edtReferensi << reference;
    // Every change of an amount refreshes the open-amount and change labels at once.
    connect(amount, &TNumberEdit::valueChanged, this, [this] { showSplit(); });
  }
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(2, 3);

  lblSisa = new QLabel;
  lblSisa->setObjectName("lblSisa");
  lblSisa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblKembali = new QLabel;
  lblKembali->setObjectName("lblKembali");
  lblKembali->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto *keys = new QLabel("F2 Uang Pas   F3 10.000   F4 20.000   F5 50.000   F6 100.000   "
                          "\u2191\u2193 Metode   Enter Lanjut");
  keys->setObjectName("lblKeys");

  auto *layout = new QVBoxLayout(pnlData);
  layout->setContentsMargins(14, 10, 14, 10);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addWidget(lblSisa);
  layout->addWidget(lblKembali);
  layout->addWidget(keys);

  QWidget *previous = nullptr;
  // The tab order chains each method's amount and then its reference, method after method,
  // skipping the missing cash reference.
  for (int i = 0; i < PaymentMethods.size(); ++i)
    for (QWidget *w : {static_cast<QWidget *>(edtJumlah[i]), static_cast<QWidget *>(edtReferensi[i])}) {
      if (!w) continue;
      if (previous) setTabOrder(previous, w);
      previous = w;
    }
  // The labels start from m_total 0 until Prepare sets the real total.
  showSplit();
}

void TfrmPenjualanPOSBayar::Prepare(double total, const QVector<TPayment> &payments) {
  m_total = total;
  edtTotal->SetValue(total);
  for (const TPayment &p : payments) {
    // An entry whose method is not in PaymentMethods is dropped, and a later entry for the same
    // method overwrites an earlier one. Rows that payments does not mention keep the values they
    // already had.
    const int i = PaymentMethods.indexOf(p.metode);
    if (i < 0) continue;
    edtJumlah[i]->SetValue(p.jumlah);
    if (edtReferensi[i]) edtReferensi[i]->setText(p.referensi);
  }
  showSplit();
  // Focus starts on the first method's amount.
  focusRow(0);
}

QVector<TPayment> TfrmPenjualanPOSBayar::Payments() const {
  QVector<TPayment> payments;
  // Methods with a zero amount are left out, references are trimmed, and cash gets an empty
  // reference.
  for (int i = 0; i < PaymentMethods.size(); ++i)
    if (edtJumlah[i]->Value() != 0)
      payments.push_back({PaymentMethods[i], edtJumlah[i]->Value(), edtReferensi[i] ? edtReferensi[i]->text().trimmed() : QString()});
  return payments;
}

void TfrmPenjualanPOSBayar::showSplit() {
  const TPaymentSplit s = SplitPayments(m_total, Payments());
  // Non-cash payments above the total take precedence over the shortfall message. A total of
  // 100000 with 120000 on a card shows an excess of 20000. The change label is refreshed in every
  // case.
  if (s.nonCash > m_total) {
    lblSisa->setStyleSheet("color: #C62828;");
    lblSisa->setText("Non-tunai melebihi total  Rp. " + FormatNumber(s.nonCash - m_total));
  } else {
    lblSisa->setStyleSheet(s.shortfall > 0 ? "color: #C62828;" : "color: #1B5E20;");
    lblSisa->setText(s.shortfall > 0 ? "Sisa  Rp. " + FormatNumber(s.shortfall) : QString("Lunas"));
  }
  lblKembali->setText("Kembali  Rp. " + FormatNumber(s.change));
}

int TfrmPenjualanPOSBayar::rowOf(QWidget *focus) const {
  for (int i = 0; i < PaymentMethods.size(); ++i)
    if (focus && (focus == edtJumlah[i] || focus == edtReferensi[i])) return i;
  return -1;
}

void TfrmPenjualanPOSBayar::focusRow(int row) {
  edtJumlah[row]->setFocus();
  // Selecting the whole amount lets the next typing replace it.
  edtJumlah[row]->selectAll();
}

void TfrmPenjualanPOSBayar::UangPas() {
  // When focus is on no row, the first row is used. With a total of 150000, 100000 on another
  // method and focus on the first row, the others add up to 100000 and the first row gets 50000.
  // When the others exceed the total, the row gets 0.
  const int row = std::max(0, rowOf(QApplication::focusWidget()));
  double others = 0;
  for (int i = 0; i < PaymentMethods.size(); ++i)
    if (i != row) others += edtJumlah[i]->Value();
  edtJumlah[row]->SetValue(std::max(0.0, m_total - others));
  focusRow(row);
}

void TfrmPenjualanPOSBayar::Pecahan(double note) {
  // Replaces the first method's amount rather than adding to it, so pressing F5 twice still leaves
  // 50000.
  edtJumlah[0]->SetValue(note);
  focusRow(0);
}

void TfrmPenjualanPOSBayar::btnOKClick() {
  const QVector<TPayment> payments = Payments();
  // The required check is given the first amount edit and whether no method has an amount.
  CheckRequired(edtJumlah[0], "Pembayaran", payments.isEmpty());
  try {
    // When CheckPayments fails, the message is shown, focus goes to the second row and the dialog
    // stays open.
    CheckPayments(m_total, payments);
  } catch (const EOvError &e) {
    ShowWarning(e.message());
    focusRow(1);  // the first of the other methods
    return;
  }
  const TPaymentSplit split = SplitPayments(m_total, payments);
  // A shortfall is saved only when confirmed, with No as the default; declining goes back to the
  // first row.
  if (split.shortfall > 0 &&
      !Confirm("Pembayaran kurang dari total.\r\nKurang : Rp. " + FormatNumber(split.shortfall) +
                 "\r\nSimpan penjualan ini?", NConfirmDefault::cdNo)) {
    focusRow(0);
    return;
  }
  // OnPaid runs before Close, so the caller has the payment by the time the dialog closes.
  if (OnPaid) OnPaid(payments);
  Close(QDialog::Accepted);
}

bool TfrmPenjualanPOSBayar::EnterOn(QWidget *focus) {
  const int row = rowOf(focus);
  if (row < 0) return false;
  // Enter on an amount that has a reference moves to that reference; otherwise it moves to the
  // next row's amount, and from the last row to the OK button.
  if (focus == edtJumlah[row] && edtReferensi[row]) edtReferensi[row]->setFocus();
  else if (row + 1 < PaymentMethods.size()) focusRow(row + 1);
  else btnOK->setFocus();
  return true;
}

bool TfrmPenjualanPOSBayar::FormKeyPreview(QKeyEvent *event) {
  // The keypad modifier is masked off so that keypad keys count; any other modifier goes to the
  // base class.
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    const int row = rowOf(QApplication::focusWidget());
    switch (event->key()) {
    case Qt::Key_F10: btnOKClick(); return true;
    case Qt::Key_F2: UangPas(); return true;
    case Qt::Key_F3: case Qt::Key_F4: case Qt::Key_F5: case Qt::Key_F6:
      Pecahan(Notes[event->key() - Qt::Key_F3]);
      return true;
    case Qt::Key_Up:
      // Up from the first row, or from no row, wraps to the last row; Down from the last row, or
      // from no row, wraps to the first.
      focusRow(row > 0 ? row - 1 : int(PaymentMethods.size()) - 1);
      return true;
    case Qt::Key_Down:
      focusRow(row >= 0 && row + 1 < PaymentMethods.size() ? row + 1 : 0);
      return true;
    default:
      break;
    }
  }
  return TfrmTillDialog::FormKeyPreview(event);
}

bool ShowPenjualanPOSBayar(double total, QVector<TPayment> &payments) {
  // paid turns true only through OnPaid, so Esc returns false and leaves payments as they were.
  auto *form = new TfrmPenjualanPOSBayar(qApp);
  form->Prepare(total, payments);
  bool paid = false;
  form->OnPaid = [&](const QVector<TPayment> &taken) {
    payments = taken;
    paid = true;
  };
  form->ShowModal();
  return paid;
}
