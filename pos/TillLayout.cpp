/*
 * Builds the whole till screen in code: a style sheet keyed on object names, a top panel with the
 * item entry and the large total, the lines grid with its footer, a bottom panel of function keys
 * beside the note discount, payment and change, and a five-panel status bar. BuildTillLayout hands
 * every widget pointer back in one TTillWidgets value, which the other parts of the till keep and
 * share. Widgets made without a parent are adopted by pnlTop or pnlBottom when the layouts holding
 * them are installed, so they live as long as form. ShowNotice and FocusKode act on those same
 * widgets, and ShowTillStatus fills the status bar's panels by index, so the panel order set here
 * is what those indices mean.
 */
#include "pos/TillLayout.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "framework/Panel.h"
#include "framework/StatusPanels.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Rules keyed on an object name, such as #edtKode, #edtTotal or #lblKembali, take effect only on
// widgets given that name below; renaming a widget drops its look. The readOnly selector greys
// every box set read-only, such as edtNama.
const char *const PosStyle = R"(
QWidget#pnlTop { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #E57533, stop:1 #FFFFFF); }
QWidget#pnlBottom { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #FFFFFF, stop:1 #E57533); }
QLabel { font-size: 15px; color: #1F2D3A; }
QLineEdit { font-size: 19px; padding: 2px 6px; border: 1px solid #9AA9B8; border-radius: 3px; background: white; }
QLineEdit[readOnly="true"] { background: #EEF2F6; color: #29475F; }
QLineEdit#edtKode { background: #FFFFE1; font-weight: bold; }
QLineEdit#edtTotal { background: black; color: #32FF32; font-size: 44px; font-weight: bold; border: 2px solid #333; }
QLabel#lblKembali { background: #1B5E20; color: white; font-size: 34px; font-weight: bold; padding: 2px 10px;
  border-radius: 3px; }
QLabel#lblPesan { font-size: 15px; font-weight: bold; color: #1B5E20; }
QPushButton { font-size: 15px; font-weight: bold; padding: 4px 10px; border: 1px solid #8C5A35; border-radius: 4px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #F3D2BC); color: #3A2413; }
QPushButton:focus { border: 2px solid #1565C0; }
QPushButton:pressed { background: #E57533; }
QTableView { font-size: 17px; gridline-color: #C9D3DD; selection-background-color: #1565C0; }
QHeaderView::section { font-size: 14px; font-weight: bold; background: #29475F; color: white; padding: 1px 4px; border: 0; }
)";

// The buddy ties the label to its field, so an & mnemonic in the text would move focus to that
// field; none of the texts here carries one.
QLabel *label(const QString &text, QWidget *buddy) {
  auto *l = new QLabel(text);
  l->setBuddy(buddy);
  return l;
}

// The button goes both into the caller's TTillWidgets member, through the reference, and straight
// into the grid as the return value. Its caption is the key name over the caption on two lines.
// autoDefault off keeps it from becoming the default button that Enter presses, and StrongFocus
// lets Tab and clicks reach it. Nothing here binds a keyboard shortcut; the key name is only text.
QWidget *functionButton(QPushButton *&button, const char *name, const QString &key, const QString &caption) {
  button = new QPushButton(key + "\n" + caption);
  button->setObjectName(name);
  button->setMinimumSize(104, 50);
  button->setAutoDefault(false);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

}  // namespace

void TTillWidgets::ShowNotice(const QString &text) const { lblPesan->setText(text); }

void TTillWidgets::FocusKode() const {
  form->activateWindow();
  QApplication::setActiveWindow(form);  // at once, not when the window system gets round to it
  edtKode->setFocus();
}

// The style sheet is set on form before any child exists, so every widget made below inherits it.
// form and layout must not be null.
TTillWidgets BuildTillLayout(QWidget *form, QVBoxLayout *layout) {
  form->setStyleSheet(PosStyle);
  TTillWidgets ui;
  ui.form = form;
  // Top: the picture, the entry of the next item and the total.
  ui.pnlTop = new TPanel("pnlTop", form);
  // Fixed at 128 by 128 with scaled contents, so any picture set later is stretched to that
  // square.
  ui.JvImage1 = new QLabel(ui.pnlTop);
  ui.JvImage1->setObjectName("JvImage1");
  ui.JvImage1->setFixedSize(128, 128);
  ui.JvImage1->setScaledContents(true);
  ui.edtKode = new QLineEdit;
  ui.edtKode->setObjectName("edtKode");
  ui.edtNama = new QLineEdit;
  ui.edtNama->setObjectName("edtNama");
  ui.edtNama->setReadOnly(true);
  ui.edtQty = new TNumberEdit("edtQty");
  ui.edtTersedia = new TNumberEdit("edtTersedia");
  ui.edtTersedia->setReadOnly(true);
  ui.edtHarga = new TNumberEdit("edtHarga");
  ui.edtHarga->SetPrefix("Rp. ");
  ui.edtDiskonItem = new TNumberEdit("edtDiskonItem");
  ui.edtDiskonItem->SetPrefix("Rp. ");
  ui.btnTambah = new QPushButton("Tambah");
  ui.btnTambah->setObjectName("btnTambah");
  ui.btnTambah->setAutoDefault(false);
  ui.edtTotal = new TNumberEdit("edtTotal");
  ui.edtTotal->setReadOnly(true);
  ui.edtTotal->SetPrefix("Rp. ");
  // NoFocus keeps Tab and clicks off the total; it is also left out of the tab chain at the end.
  ui.edtTotal->setFocusPolicy(Qt::NoFocus);
  ui.edtTotal->setMinimumHeight(84);

  // Four columns: the labels on rows 0 and 2 stand above their fields on rows 1 and 3, the name
  // spans columns 1 to 3, and Tambah sits in column 4 with no stretch, so the fields share the
  // spare width 3:2:2:2.
  auto *entry = new QGridLayout;
  entry->setHorizontalSpacing(8);
  entry->addWidget(label("[F1] Kode Produk/Barcode", ui.edtKode), 0, 0);
  entry->addWidget(label("Nama Produk", ui.edtNama), 0, 1, 1, 3);
  entry->addWidget(ui.edtKode, 1, 0);
  entry->addWidget(ui.edtNama, 1, 1, 1, 3);
  entry->addWidget(label("Qty", ui.edtQty), 2, 0);
  entry->addWidget(label("Tersedia", ui.edtTersedia), 2, 1);
  entry->addWidget(label("Harga", ui.edtHarga), 2, 2);
  entry->addWidget(label("Diskon", ui.edtDiskonItem), 2, 3);
  entry->addWidget(ui.edtQty, 3, 0);
  entry->addWidget(ui.edtTersedia, 3, 1);
  entry->addWidget(ui.edtHarga, 3, 2);
  entry->addWidget(ui.edtDiskonItem, 3, 3);
  entry->addWidget(ui.btnTambah, 3, 4);
  entry->setColumnStretch(0, 3);
  entry->setColumnStretch(1, 2);
  entry->setColumnStretch(2, 2);
  entry->setColumnStretch(3, 2);
  auto *totalBox = new QVBoxLayout;
  auto *totalLabel = label("Total", ui.edtTotal);
  totalLabel->setStyleSheet("font-size: 17px; font-weight: bold;");
  totalBox->addWidget(totalLabel);
  totalBox->addWidget(ui.edtTotal);
  ui.lblKembali = new QLabel;
  ui.lblKembali->setObjectName("lblKembali");
  ui.lblKembali->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Keeping its size while hidden keeps the change label's room in the total column, so hiding it
  // on the next sale's first line, or showing it after a save, does not move the total and the
  // notice.
  QSizePolicy keepPlace = ui.lblKembali->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  ui.lblKembali->setSizePolicy(keepPlace);
  ui.lblKembali->hide();
  totalBox->addWidget(ui.lblKembali);
  ui.lblPesan = new QLabel;
  ui.lblPesan->setObjectName("lblPesan");
  ui.lblPesan->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  totalBox->addWidget(ui.lblPesan);
  // The entry and the total share the width beside the fixed picture 3:2.
  auto *top = new QHBoxLayout(ui.pnlTop);
  top->setContentsMargins(10, 8, 10, 8);
  top->setSpacing(14);
  top->addWidget(ui.JvImage1);
  top->addLayout(entry, 3);
  top->addLayout(totalBox, 2);

  // The lines.
  ui.dbgTemp = new TDBGrid(form);
  ui.dbgTemp->setObjectName("dbgTemp");
  // Rows are 30 pixels high, taller than the default, for the 17px grid font set in the style
  // sheet.
  ui.dbgTemp->verticalHeader()->setDefaultSectionSize(30);
  ui.ftrTemp = new TGridFooter(ui.dbgTemp, form);
  ui.ftrTemp->setObjectName("ftrTemp");
  ui.ftrTemp->SetSimple(false);

  // Bottom: the function keys, then the note discount, the payment and the change.
  ui.pnlBottom = new TPanel("pnlBottom", form);
  // The keys of the sale on the first row, those of the shift and the drawer below.
  auto *keys = new QGridLayout;
  keys->setSpacing(6);
  // Row 0 holds ESC, F2, F6, F7, F8 and F10, and row 1 holds F4, F9, F11 and F12.
  keys->addWidget(functionButton(ui.btnKeluar, "btnKeluar", "ESC", "Keluar"), 0, 0);
  keys->addWidget(functionButton(ui.btnBaru, "btnBaru", "F2", "Baru"), 0, 1);
  keys->addWidget(functionButton(ui.btnHapus, "btnHapus", "F6", "Hapus"), 0, 2);
  keys->addWidget(functionButton(ui.btnPending, "btnPending", "F7", "Pending"), 0, 3);
  keys->addWidget(functionButton(ui.btnReprint, "btnReprint", "F8", "Cetak Ulang"), 0, 4);
  keys->addWidget(functionButton(ui.btnBayar, "btnBayar", "F10", "Bayar"), 0, 5);
  keys->addWidget(functionButton(ui.btnKasMasuk, "btnKasMasuk", "F4", "Kas Masuk"), 1, 0);
  keys->addWidget(functionButton(ui.btnKasKeluar, "btnKasKeluar", "F9", "Kas Keluar"), 1, 1);
  keys->addWidget(functionButton(ui.btnLaci, "btnLaci", "F11", "Buka Laci"), 1, 2);
  keys->addWidget(functionButton(ui.btnTutupShift, "btnTutupShift", "F12", "Tutup Shift"), 1, 3);
  ui.edtDiskonNota = new TNumberEdit("edtDiskonNota");
  ui.edtDiskonNota->SetPrefix("Rp. ");
  ui.edtBayar = new TNumberEdit("edtBayar");
  ui.edtBayar->SetPrefix("Rp. ");
  ui.edtKembali = new TNumberEdit("edtKembali");
  ui.edtKembali->SetPrefix("Rp. ");
  ui.edtKembali->setReadOnly(true);
  // One row each beside the keys, so that the keys and the amounts fit a screen 1024 wide.
  auto *pay = new QGridLayout;
  pay->setVerticalSpacing(4);
  // The [End] hint stands in column 0, beside the note discount row.
  auto *endHint = new QLabel("[End]");
  endHint->setStyleSheet("font-size: 12px; color: #5A3A20;");
  pay->addWidget(endHint, 0, 0);
  pay->addWidget(label("Diskon", ui.edtDiskonNota), 0, 1);
  pay->addWidget(label("Bayar", ui.edtBayar), 1, 1);
  pay->addWidget(label("Kembali", ui.edtKembali), 2, 1);
  pay->addWidget(ui.edtDiskonNota, 0, 2);
  pay->addWidget(ui.edtBayar, 1, 2);
  pay->addWidget(ui.edtKembali, 2, 2);
  // Each amount box is at least as wide as "Rp. 99.999.999" in its own font, plus 16 pixels, so an
  // eight-digit amount shows whole with its prefix. For example, if that text measures 150 px, the
  // box is at least 166 px wide.
  for (TNumberEdit *amount : {ui.edtHarga, ui.edtDiskonItem, ui.edtDiskonNota, ui.edtBayar, ui.edtKembali})
    amount->setMinimumWidth(amount->fontMetrics().horizontalAdvance("Rp. 99.999.999") + 16);
  // The three payment boxes stop at 260 px, so the pay column's stretch does not widen them across
  // the whole panel.
  for (TNumberEdit *amount : {ui.edtDiskonNota, ui.edtBayar, ui.edtKembali}) amount->setMaximumWidth(260);
  auto *bottom = new QHBoxLayout(ui.pnlBottom);
  bottom->setContentsMargins(10, 8, 10, 8);
  bottom->addLayout(keys);
  // The gap takes one part of the spare width and the amounts two, which pushes the amounts to the
  // right of the keys.
  bottom->addStretch(1);
  bottom->addLayout(pay, 2);

  // Wide enough for "Offline — 12 nota menunggu (1 nota ditolak server)".
  ui.statMain = new TStatusPanels({{300, QColor(0x00, 0x00, 0x80), QColor(0x43, 0xA0, 0x47), "Terhubung"},
                                   {135, QColor(47, 136, 167), QColor(0xFB, 0x8C, 0x00), ""},
                                   {65, QColor(47, 136, 167), QColor(0x1E, 0x88, 0xE5), ""},
                                   {230, QColor(41, 71, 95), QColor(0x2E, 0x7D, 0x32), ""},
                                   {160, QColor(41, 71, 95), QColor(0x8E, 0x24, 0xAA), "Login : "}},
                                  form);

  // Only the grid gets stretch factor 1, so any extra window height goes to the lines while the
  // panels, the footer and the status bar keep their height.
  layout->addWidget(ui.pnlTop);
  layout->addWidget(ui.dbgTemp, 1);
  layout->addWidget(ui.ftrTemp);
  layout->addWidget(ui.pnlBottom);
  layout->addWidget(ui.statMain);

  // Tab order as the cashier moves.
  QWidget *order[] = {ui.edtKode,      ui.edtNama,     ui.edtQty,        ui.edtTersedia,  ui.edtHarga,
                      ui.edtDiskonItem, ui.btnTambah,   ui.dbgTemp,       ui.btnKeluar,    ui.btnBaru,
                      ui.btnHapus,      ui.btnPending,  ui.btnReprint,    ui.btnKasMasuk,  ui.btnKasKeluar,
                      ui.btnBayar,      ui.btnLaci,     ui.btnTutupShift, ui.edtDiskonNota, ui.edtBayar,
                      ui.edtKembali};
  // Each widget is chained to the next, so 21 widgets give 20 pairs. The buttons follow their list
  // order rather than their grid order: F10 comes between F9 and F11, though it stands on the
  // first row. edtTotal and the labels are outside the chain.
  for (size_t i = 0; i + 1 < std::size(order); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
  return ui;
}

// Any text other than exactly "Terhubung" counts as offline and turns panel 0's icon red. The
// green is the value panel 0 was built with. Panels 1 and 2 get the server's date and time and
// panel 4 the user. Panel 3 is left to the shift display.
void ShowTillStatus(const TTillWidgets &ui, const QString &linkText) {
  const bool online = linkText == "Terhubung";
  ui.statMain->SetText(0, linkText);
  ui.statMain->SetIconColor(0, online ? QColor(0x43, 0xA0, 0x47) : QColor(0xE5, 0x39, 0x35));
  ui.statMain->SetText(1, FormatDateTime("dd mmmm yyyy", OvDB->ServerTime));
  ui.statMain->SetText(2, FormatDateTime("HH:nn", OvDB->ServerTime));
  ui.statMain->SetText(4, "Login : " + CurrentUser.nama);
}
