#include "pos/PenjualanPOSUnit.h"

#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/AppShell.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "framework/OvMessages.h"
#include "framework/OvReports.h"
#include "framework/Panel.h"
#include "framework/StatusPanels.h"
#include "framework/UnitDelegate.h"
#include "master/CariBarangUnit.h"
#include "pos/PosLineFormats.h"
#include "pos/PenjualanPOSBayarUnit.h"
#include "pos/PenjualanPOSHapusUnit.h"
#include "pos/PenjualanPOSPendingUnit.h"
#include "pos/PenjualanPOSReprintUnit.h"
#include "pos/PenjualanPOSShiftUnit.h"
#include "pos/EscPos.h"
#include "pos/ReceiptPrinter.h"
#include "pos/ShiftReport.h"
#include "sales/DataJualUnit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <mysqld_error.h>

namespace {

const char *const Caption = "Transaksi POS";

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

QLabel *label(const QString &text, QWidget *buddy) {
  auto *l = new QLabel(text);
  l->setBuddy(buddy);
  return l;
}

}  // namespace

TfrmPenjualanPOS::TfrmPenjualanPOS(QObject *owner, QWidget *parent) : TfrmBase(owner, parent) {
  setObjectName("frmPenjualanPOS");
  setWindowTitle(Caption);
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setStyleSheet(PosStyle);
  m_sale.CreateTempTable();
  createControls();
  if (AppShell()) SetTitleAction(AppShell()->Action("_PenjualanPOS"));
  SetTitle(pnlTitle, Caption, ActionIcon("_PenjualanPOS"));
  if (QFile::exists(ImagePath + "kasir.png")) JvImage1->setPixmap(QPixmap(ImagePath + "kasir.png"));

  qryTemp = new TOvDataSet(OvDB, this);
  qryTemp->SetSQL(TPosSale::LinesSQL());
  SetPosLineFormats(qryTemp);
  dbgTemp->SetDataSet(qryTemp);
  SetGlyph(btnTambah, biAdd);
  dbgTemp->SetColumns({{"namabarang", "[F3] Nama Produk", 380},
                       {"qty", "Qty", 80},
                       {"satuan", "Satuan", 110},
                       {"hargajual", "Harga", 140},
                       {"disknilai", "Diskon", 120},
                       {"subtotal", "Subtotal", 160}});
  dbgTemp->SetEditable({"qty", "satuan", "hargajual", "disknilai"},
                                [this](int row, const QString &field, const QVariant &value) {
                                  qryTemp->MoveTo(row);
                                  if (field.compare("satuan", Qt::CaseInsensitive) != 0) EditLine(field, value.toDouble());
                                });
  m_unitDelegate = new TUnitDelegate([this](int row) { return qryTemp->Value(row, "kodebarang").toString(); },
                                     [this](int row) { return qryTemp->Value(row, "idsatuan"); },
                                     [this](int row, const TUnitChoice &unit) {
                                       qryTemp->MoveTo(row);
                                       ChangeUnit(unit.idsatuan, unit.satuan);
                                     },
                                     dbgTemp);
  dbgTemp->setItemDelegateForColumn(2, m_unitDelegate);

  tmrMain = new QTimer(this);
  tmrMain->setObjectName("tmrMain");
  tmrMain->setInterval(1000);
  connect(tmrMain, &QTimer::timeout, this, &TfrmPenjualanPOS::tmrMainTimer);
  tmrMainTimer();
  tmrMain->start();
  showHeldCount();
  showShift();
}

TfrmPenjualanPOS::~TfrmPenjualanPOS() = default;

QWidget *TfrmPenjualanPOS::functionButton(QPushButton *&button, const char *name, const QString &key,
                                          const QString &caption) {
  button = new QPushButton(key + "\n" + caption);
  button->setObjectName(name);
  button->setMinimumSize(104, 50);
  button->setAutoDefault(false);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

void TfrmPenjualanPOS::createControls() {
  // Top: the picture, the entry of the next item and the total.
  pnlTop = new TPanel("pnlTop", this);
  JvImage1 = new QLabel(pnlTop);
  JvImage1->setObjectName("JvImage1");
  JvImage1->setFixedSize(128, 128);
  JvImage1->setScaledContents(true);
  edtKode = new QLineEdit;
  edtKode->setObjectName("edtKode");
  edtNama = new QLineEdit;
  edtNama->setObjectName("edtNama");
  edtNama->setReadOnly(true);
  edtQty = new TNumberEdit("edtQty");
  edtTersedia = new TNumberEdit("edtTersedia");
  edtTersedia->setReadOnly(true);
  edtHarga = new TNumberEdit("edtHarga");
  edtHarga->SetPrefix("Rp. ");
  edtDiskonItem = new TNumberEdit("edtDiskonItem");
  edtDiskonItem->SetPrefix("Rp. ");
  btnTambah = new QPushButton("Tambah");
  btnTambah->setObjectName("btnTambah");
  btnTambah->setAutoDefault(false);
  edtTotal = new TNumberEdit("edtTotal");
  edtTotal->setReadOnly(true);
  edtTotal->SetPrefix("Rp. ");
  edtTotal->setFocusPolicy(Qt::NoFocus);
  edtTotal->setMinimumHeight(84);

  auto *entry = new QGridLayout;
  entry->setHorizontalSpacing(8);
  entry->addWidget(label("[F1] Kode Produk/Barcode", edtKode), 0, 0);
  entry->addWidget(label("Nama Produk", edtNama), 0, 1, 1, 3);
  entry->addWidget(edtKode, 1, 0);
  entry->addWidget(edtNama, 1, 1, 1, 3);
  entry->addWidget(label("Qty", edtQty), 2, 0);
  entry->addWidget(label("Tersedia", edtTersedia), 2, 1);
  entry->addWidget(label("Harga", edtHarga), 2, 2);
  entry->addWidget(label("Diskon", edtDiskonItem), 2, 3);
  entry->addWidget(edtQty, 3, 0);
  entry->addWidget(edtTersedia, 3, 1);
  entry->addWidget(edtHarga, 3, 2);
  entry->addWidget(edtDiskonItem, 3, 3);
  entry->addWidget(btnTambah, 3, 4);
  entry->setColumnStretch(0, 3);
  entry->setColumnStretch(1, 2);
  entry->setColumnStretch(2, 2);
  entry->setColumnStretch(3, 2);
  auto *totalBox = new QVBoxLayout;
  auto *totalLabel = label("Total", edtTotal);
  totalLabel->setStyleSheet("font-size: 17px; font-weight: bold;");
  totalBox->addWidget(totalLabel);
  totalBox->addWidget(edtTotal);
  lblKembali = new QLabel;
  lblKembali->setObjectName("lblKembali");
  lblKembali->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QSizePolicy keepPlace = lblKembali->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  lblKembali->setSizePolicy(keepPlace);
  lblKembali->hide();
  totalBox->addWidget(lblKembali);
  lblPesan = new QLabel;
  lblPesan->setObjectName("lblPesan");
  lblPesan->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  totalBox->addWidget(lblPesan);
  auto *top = new QHBoxLayout(pnlTop);
  top->setContentsMargins(10, 8, 10, 8);
  top->setSpacing(14);
  top->addWidget(JvImage1);
  top->addLayout(entry, 3);
  top->addLayout(totalBox, 2);

  // The lines.
  dbgTemp = new TDBGrid(this);
  dbgTemp->setObjectName("dbgTemp");
  dbgTemp->verticalHeader()->setDefaultSectionSize(30);
  ftrTemp = new TGridFooter(dbgTemp, this);
  ftrTemp->setObjectName("ftrTemp");
  ftrTemp->SetSimple(false);

  // Bottom: the function keys, then the note discount, the payment and the change.
  pnlBottom = new TPanel("pnlBottom", this);
  // The keys of the sale on the first row, those of the shift and the drawer below.
  auto *keys = new QGridLayout;
  keys->setSpacing(6);
  keys->addWidget(functionButton(btnKeluar, "btnKeluar", "ESC", "Keluar"), 0, 0);
  keys->addWidget(functionButton(btnBaru, "btnBaru", "F2", "Baru"), 0, 1);
  keys->addWidget(functionButton(btnHapus, "btnHapus", "F6", "Hapus"), 0, 2);
  keys->addWidget(functionButton(btnPending, "btnPending", "F7", "Pending"), 0, 3);
  keys->addWidget(functionButton(btnReprint, "btnReprint", "F8", "Cetak Ulang"), 0, 4);
  keys->addWidget(functionButton(btnBayar, "btnBayar", "F10", "Bayar"), 0, 5);
  keys->addWidget(functionButton(btnKasMasuk, "btnKasMasuk", "F4", "Kas Masuk"), 1, 0);
  keys->addWidget(functionButton(btnKasKeluar, "btnKasKeluar", "F9", "Kas Keluar"), 1, 1);
  keys->addWidget(functionButton(btnLaci, "btnLaci", "F11", "Buka Laci"), 1, 2);
  keys->addWidget(functionButton(btnTutupShift, "btnTutupShift", "F12", "Tutup Shift"), 1, 3);
  edtDiskonNota = new TNumberEdit("edtDiskonNota");
  edtDiskonNota->SetPrefix("Rp. ");
  edtBayar = new TNumberEdit("edtBayar");
  edtBayar->SetPrefix("Rp. ");
  edtKembali = new TNumberEdit("edtKembali");
  edtKembali->SetPrefix("Rp. ");
  edtKembali->setReadOnly(true);
  // One row each beside the keys, so that the keys and the amounts fit a screen 1024 wide.
  auto *pay = new QGridLayout;
  pay->setVerticalSpacing(4);
  auto *endHint = new QLabel("[End]");
  endHint->setStyleSheet("font-size: 12px; color: #5A3A20;");
  pay->addWidget(endHint, 0, 0);
  pay->addWidget(label("Diskon", edtDiskonNota), 0, 1);
  pay->addWidget(label("Bayar", edtBayar), 1, 1);
  pay->addWidget(label("Kembali", edtKembali), 2, 1);
  pay->addWidget(edtDiskonNota, 0, 2);
  pay->addWidget(edtBayar, 1, 2);
  pay->addWidget(edtKembali, 2, 2);
  for (TNumberEdit *amount : {edtHarga, edtDiskonItem, edtDiskonNota, edtBayar, edtKembali})
    amount->setMinimumWidth(amount->fontMetrics().horizontalAdvance("Rp. 99.999.999") + 16);
  for (TNumberEdit *amount : {edtDiskonNota, edtBayar, edtKembali}) amount->setMaximumWidth(260);
  auto *bottom = new QHBoxLayout(pnlBottom);
  bottom->setContentsMargins(10, 8, 10, 8);
  bottom->addLayout(keys);
  bottom->addStretch(1);
  bottom->addLayout(pay, 2);

  statMain = new TStatusPanels({{85, QColor(0x00, 0x00, 0x80), QColor(0x43, 0xA0, 0x47), "Terputus"},
                                {135, QColor(47, 136, 167), QColor(0xFB, 0x8C, 0x00), ""},
                                {65, QColor(47, 136, 167), QColor(0x1E, 0x88, 0xE5), ""},
                                {230, QColor(41, 71, 95), QColor(0x2E, 0x7D, 0x32), ""},
                                {160, QColor(41, 71, 95), QColor(0x8E, 0x24, 0xAA), "Login : "}},
                               this);

  FormLayout()->addWidget(pnlTop);
  FormLayout()->addWidget(dbgTemp, 1);
  FormLayout()->addWidget(ftrTemp);
  FormLayout()->addWidget(pnlBottom);
  FormLayout()->addWidget(statMain);

  // Tab order as the cashier moves.
  QWidget *order[] = {edtKode, edtNama, edtQty, edtTersedia, edtHarga, edtDiskonItem, btnTambah, dbgTemp,
                      btnKeluar, btnBaru, btnHapus, btnPending, btnReprint, btnKasMasuk, btnKasKeluar, btnBayar,
                      btnLaci, btnTutupShift, edtDiskonNota, edtBayar, edtKembali};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  auto guarded = [](auto fn) { return [fn] { RunGuarded(fn); }; };
  connect(btnTambah, &QPushButton::clicked, this, guarded([this] { btnTambahClick(); }));
  connect(btnKeluar, &QPushButton::clicked, this, guarded([this] { btnCloseClick(); }));
  connect(btnBaru, &QPushButton::clicked, this, guarded([this] { btnBaruClick(); }));
  connect(btnHapus, &QPushButton::clicked, this, guarded([this] { btnHapusClick(); }));
  connect(btnPending, &QPushButton::clicked, this, guarded([this] { btnPendingClick(); }));
  connect(btnReprint, &QPushButton::clicked, this, guarded([this] { btnReprintClick(); }));
  connect(btnBayar, &QPushButton::clicked, this, guarded([this] { btnBayarClick(); }));
  connect(btnKasMasuk, &QPushButton::clicked, this, guarded([this] { KasMasukKeluar(true); }));
  connect(btnKasKeluar, &QPushButton::clicked, this, guarded([this] { KasMasukKeluar(false); }));
  connect(btnLaci, &QPushButton::clicked, this, guarded([this] { BukaLaci(); }));
  connect(btnTutupShift, &QPushButton::clicked, this, guarded([this] { TutupShift(); }));
  connect(edtDiskonNota, &TNumberEdit::valueChanged, this, [this] { HitungTotal(); });
  connect(edtBayar, &TNumberEdit::valueChanged, this, [this] {
    edtKembali->SetValue(edtBayar->Value() - edtTotal->Value());
    m_payments.clear();  // the cash typed here is the payment to start from
  });
  connect(dbgTemp, &TDBGrid::rowDoubleClicked, this, guarded([this] {
    if (dbgTemp->currentIndex().column() == 2) m_unitDelegate->StepUnit(dbgTemp->currentIndex().row());
  }));
}

void TfrmPenjualanPOS::tmrMainTimer() {
  statMain->SetText(0, OvDB->Connected() ? "Terhubung" : "Terputus");
  statMain->SetIconColor(0, OvDB->Connected() ? QColor(0x43, 0xA0, 0x47) : QColor(0xE5, 0x39, 0x35));
  statMain->SetText(1, FormatDateTime("dd mmmm yyyy", OvDB->ServerTime));
  statMain->SetText(2, FormatDateTime("HH:nn", OvDB->ServerTime));
  statMain->SetText(4, "Login : " + CurrentUser.nama);
}

void TfrmPenjualanPOS::clearEntry() {
  edtKode->clear();
  edtNama->clear();
  for (TNumberEdit *e : {edtQty, edtTersedia, edtHarga, edtDiskonItem}) e->SetValue(0);
}

void TfrmPenjualanPOS::clearPayment() {
  for (TNumberEdit *e : {edtDiskonNota, edtBayar, edtKembali}) e->SetValue(0);
  m_payments.clear();
}

void TfrmPenjualanPOS::showNotice(const QString &text) { lblPesan->setText(text); }

void TfrmPenjualanPOS::focusKode() {
  activateWindow();
  QApplication::setActiveWindow(this);  // at once, not when the window system gets round to it
  edtKode->setFocus();
}

void TfrmPenjualanPOS::ResetTransaksi() {
  clearEntry();
  clearPayment();
  m_sale.Reset();
  _RefreshExecute();
}

void TfrmPenjualanPOS::StartSale() {
  clearEntry();
  clearPayment();
  m_sale.ClaimTill();
  TInterruptedSale left;
  try {
    left = m_sale.Interrupted();
  } catch (const EOvError &e) {
    // A save of the sale whose outcome the server cannot tell yet: its lines stay, F10 asks again.
    ShowWarning(e.message());
    m_sale.Resume();
    _RefreshExecute();
    return;
  }
  if (!left.stored.isEmpty()) {
    m_sale.Reset();
    showNotice("Penjualan terakhir sudah tersimpan dengan nomor " + left.stored + ".");
  } else if (left.lines > 0 &&
             Confirm("Ada penjualan yang belum selesai saat program terakhir ditutup.\r\nLanjutkan penjualan tersebut?")) {
    m_sale.Resume();
  } else {
    m_sale.Reset();
  }
  _RefreshExecute();
}

void TfrmPenjualanPOS::_RefreshExecute() {
  m_sale.OnServer([&] { m_sale.ShowLines(qryTemp); });
  HitungTotal();
}

void TfrmPenjualanPOS::HitungTotal() {
  const double subtotal = TPosSale::ShownTotal(qryTemp);
  edtTotal->SetValue(subtotal - edtDiskonNota->Value());
  // The total shows large above; the footer counts the lines instead of repeating it.
  const int lines = qryTemp->Active() ? qryTemp->RecordCount() : 0;
  ftrTemp->SetPanel(0, lines == 0 ? QString() : QString::number(lines) + " baris", Qt::AlignLeft | Qt::AlignVCenter);
}

void TfrmPenjualanPOS::lookUp(const QString &kodeOrBarcode) {
  auto refuse = [this](const QString &message) {
    ShowWarning(message);
    clearEntry();
    edtKode->setFocus();
    Abort();
  };
  // The till sells from its own warehouse at its own price level.
  auto find = [&](const QString &code) {
    return m_sale.OnServer([&] { return GetBarang(code, Header.idgudang.toInt(), PriceLevel); });
  };
  TDataBarang d = find(kodeOrBarcode);
  double qty = 1;
  // A code no item carries may be printed by the shop's scale: its item, weighed or priced.
  const TScaleCode scale = d.kodebarang.isEmpty() ? ScaleCode(kodeOrBarcode) : TScaleCode();
  if (scale.isScale) {
    if (!scale.error.isEmpty()) refuse(scale.error);
    d = find(scale.itemCode);
    if (d.kodebarang.isEmpty()) refuse("Kode barang " + scale.itemCode + " dari barcode timbangan tidak ada!");
    qty = scale.price > 0 ? ScaleQuantityForPrice(scale.price, d.hargajual) : scale.weightKg;
    if (qty <= 0) refuse("Harga jual " + d.nama + " belum diisi: barcode harga timbangan tidak bisa dihitung.");
  }
  if (d.kodebarang.isEmpty()) refuse("Data barang tidak ada!");
  m_kodebarang = d.kodebarang;
  edtNama->setText(d.nama);
  edtNama->setCursorPosition(0);  // a long name shows from its start
  edtQty->SetValue(qty);
  m_idsatuan = d.idsatuan;
  m_satuan = d.satuan;
  edtTersedia->SetValue(d.totalstok);
  edtHarga->SetValue(d.hargajual);
}

TScaleCode TfrmPenjualanPOS::ScaleCode(const QString &code) {
  // Only a 13-digit code that starts with 2 costs the read of the shop's scale format.
  const QString c = code.trimmed();
  if (c.size() != 13 || !c.startsWith('2')) return {};
  return ParseScaleCode(c, m_sale.OnServer([] { return ReadScaleFormat(); }));
}

void TfrmPenjualanPOS::edtKodeEnter() {
  if (edtKode->text().trimmed().isEmpty()) return;
  lookUp(edtKode->text());
  edtNama->setFocus();
  btnTambahClick();
}

void TfrmPenjualanPOS::CariItem() {
  const TDataBarang d = CariBarang(edtKode->text(), " and bs.idgudang=" + Header.idgudang.toString() +
                                                     " and idharga=" + QString::number(PriceLevel) + " having totalstok>0");
  if (d.kodebarang.isEmpty()) return;
  // The row picked with Enter goes onto the sale at once, as a scanned code does.
  edtKode->setText(d.kodebarang);
  edtKodeEnter();
}

void TfrmPenjualanPOS::btnTambahClick() {
  CheckRequired(edtKode, "Kode Barang", edtKode->text().trimmed().isEmpty());
  CheckRequired(edtQty, "Jumlah Barang", edtQty->Value() == 0);
  CheckRequired(edtHarga, "Harga Barang", edtHarga->Value() == 0);
  try {
    // The line's whole quantity, merged with the item's line on the sale, must be in stock.
    m_sale.AddLine({m_kodebarang, edtNama->text(), edtQty->Value(), m_idsatuan, m_satuan, edtHarga->Value(),
                    edtDiskonItem->Value(), edtTersedia->Value()});
  } catch (const EDatabaseError &e) {
    ShowWarningDetail("Terjadi kesalahan", DBErrorDetail(e));
  }
  // The next customer's first line: the last sale's change and notice go.
  lblKembali->hide();
  showNotice("");
  _RefreshExecute();
  qryTemp->Locate("kodebarang", m_kodebarang);
  clearEntry();
  edtKode->setFocus();
}

void TfrmPenjualanPOS::EditLine(const QString &field, double value) {
  if (qryTemp->IsEmpty()) return;
  double qty = qryTemp->AsFloat("qty"), harga = qryTemp->AsFloat("hargajual"), diskon = qryTemp->AsFloat("disknilai");
  if (field.compare("qty", Qt::CaseInsensitive) == 0) qty = value;
  else if (field.compare("hargajual", Qt::CaseInsensitive) == 0) harga = value;
  else if (field.compare("disknilai", Qt::CaseInsensitive) == 0) diskon = value;
  const QString kode = qryTemp->AsString("kodebarang");
  const double stock = m_sale.OnServer([&] { return GetBarang(kode, Header.idgudang.toInt(), PriceLevel).totalstok; });
  if (!m_sale.UpdateLine(kode, qty, harga, diskon, stock)) ShowWarning("Stok barang tidak mencukupi");
  m_sale.OnServer([&] { m_sale.ShowLines(qryTemp, true); });
  HitungTotal();
}

void TfrmPenjualanPOS::ChangeUnit(const QVariant &idsatuan, const QString &satuan) {
  if (qryTemp->IsEmpty()) return;
  const QString kode = qryTemp->AsString("kodebarang");
  const TDataBarang d = m_sale.OnServer([&] { return GetBarang(kode, Header.idgudang.toInt(), PriceLevel); });
  if (!m_sale.ChangeUnit(kode, idsatuan, satuan, d.hargajual, d.totalstok)) ShowWarning("Stok barang tidak mencukupi");
  m_sale.OnServer([&] { m_sale.ShowLines(qryTemp, true); });
  HitungTotal();
}

void TfrmPenjualanPOS::btnBayarClick() {
  edtKode->setFocus();  // an edit in the grid is committed as its editor loses the focus
  CheckRequired(edtKode, "Detail barang yang dijual", m_sale.LineCount() == 0);
  HitungTotal();
  const double total = edtTotal->Value();
  // The panel starts from the payment of an F10 whose save failed, else from the cash typed here.
  QVector<TPayment> payments = m_payments;
  if (payments.isEmpty() && edtBayar->Value() != 0) payments = {{CashMethod, edtBayar->Value(), {}}};
  if (!ShowPenjualanPOSBayar(total, payments)) {
    focusKode();
    return;
  }
  m_payments = payments;
  TPosHeader h = Header;
  h.tanggal = OvDB->ServerTime.date();
  h.iduser = CurrentUser.iduser;
  h.diskonNota = edtDiskonNota->Value();
  h.payments = payments;
  h.idshift = Shift.IsOpen() ? Shift.idshift : 0;
  const QString nonota = m_sale.Save(h);
  // The answer to the save was lost, and the server says it went through.
  if (m_sale.Settled) ShowInfo("Data telah disimpan.\r\nNomor nota: " + nonota);
  const TPaymentSplit split = SplitPayments(total, payments);
  ResetTransaksi();
  lblKembali->setText(split.shortfall > 0 ? "Kurang  Rp. " + FormatNumber(split.shortfall)
                                          : "Kembali  Rp. " + FormatNumber(split.change));
  lblKembali->show();
  // The receipt in the cashier's hand says the sale is done; only a failed print needs a box.
  if (CetakStruk(nonota, 1, {{"Salinan", false}}))
    showNotice("Nota " + nonota + " disimpan dan dicetak.");
  else
    showNotice("Nota " + nonota + " disimpan, tidak tercetak (F8 cetak ulang).");
  focusKode();
}

void TfrmPenjualanPOS::showShift() {
  statMain->SetText(3, Shift.IsOpen() ? "Shift " + QString::number(Shift.idshift) + " sejak " +
                                            Shift.dibuka.toString("dd/MM HH:mm")
                                      : QString("Shift belum dibuka"));
}

bool TfrmPenjualanPOS::StartShift() {
  Shift = m_shifts.Current();
  if (Shift.IsOpen() && !TKasirShift::Continues(Shift, CurrentUser.iduser, OvDB->GetServerTime().date())) {
    // Left open when the program or the workstation stopped: its drawer is counted now.
    const TShift left = Shift;
    const QString info = "Shift " + QString::number(left.idshift) + " (" + left.kasir + ", dibuka " +
                         left.dibuka.toString("dd/MM/yyyy HH:mm") + ") belum ditutup.\r\nHitung uang di laci untuk "
                         "menutupnya; ESC menutupnya tanpa hitungan (" + TKasirShift::AutoClosed + ").";
    if (!ShowPenjualanPOSShift(NShiftStep::ssTutupTertinggal, info, [&](double counted, const QString &) {
          m_shifts.Close(left.idshift, counted, CurrentUser.iduser);
        }))
      m_shifts.Close(left.idshift, QVariant(), CurrentUser.iduser);
    CetakLaporanShift(left.idshift, 1);
    Shift = TShift();
  }
  if (!Shift.IsOpen() &&
      !ShowPenjualanPOSShift(NShiftStep::ssBuka, "Kasir: " + CurrentUser.nama + "\r\nHitung uang di laci sebagai kas awal.",
                             [&](double kasAwal, const QString &) {
                               Shift = m_shifts.Load(m_shifts.Open(CurrentUser.iduser, kasAwal));
                             })) {
    showShift();
    return false;
  }
  showShift();
  showNotice("Shift " + QString::number(Shift.idshift) + " berjalan.");
  return true;
}

bool TfrmPenjualanPOS::requireShift() {
  if (Shift.IsOpen()) return true;
  return StartShift();
}

void TfrmPenjualanPOS::leaveTill() {
  m_closing = true;
  if (CurrentUser.idlevel == 2 && AppShell()) AppShell()->CloseWithoutQuestion();
  Close();
}

void TfrmPenjualanPOS::KasMasukKeluar(bool masuk) {
  if (requireShift()) {
    double amount = 0;
    if (ShowPenjualanPOSShift(masuk ? NShiftStep::ssMasuk : NShiftStep::ssKeluar,
                              "Shift " + QString::number(Shift.idshift) + " - " + Shift.kasir,
                              [&](double jumlah, const QString &alasan) {
                                m_shifts.AddCash(Shift.idshift, masuk, jumlah, alasan, CurrentUser.iduser);
                                amount = jumlah;
                              }))
      showNotice(QString(masuk ? "Kas masuk" : "Kas keluar") + " Rp. " + FormatNumber(amount) + " dicatat.");
  }
  focusKode();
}

void TfrmPenjualanPOS::BukaLaci() {
  focusKode();
  if (!CekHakAkses(mnBukaLaci, Hak(NHakAction::haStatus))) {
    ShowWarning("Anda tidak mempunyai hak untuk membuka laci kas (hak \"Buka Laci\").");
    return;
  }
  const TReceiptPrinterSetting printer = ReadReceiptPrinterSetting(OvDB->SettingsFile());
  if (printer.kind == TReceiptPrinterSetting::System || !printer.drawer) {
    ShowWarning("Laci kas dibuka melalui printer struk.\r\nPilih printer struk dan aktifkan laci kas pada "
                "Setting Program > Printer Struk.");
    return;
  }
  try {
    SendToReceiptPrinter(printer, TEscPos().Initialise().KickDrawer().Bytes());
  } catch (const EOvError &e) {
    ShowWarning("Laci kas tidak dapat dibuka\r\nPesan kesalahan : " + e.message());
    return;
  }
  if (Shift.IsOpen()) m_shifts.DrawerOpened(Shift.idshift, CurrentUser.iduser);
  showNotice("Laci kas dibuka.");
}

void TfrmPenjualanPOS::TutupShift() {
  focusKode();
  if (!Shift.IsOpen()) {
    ShowWarning("Belum ada shift yang dibuka di komputer ini.");
    return;
  }
  if (m_sale.LineCount() > 0) {
    ShowWarning("Selesaikan penjualan yang sedang berjalan (F10) atau tahan dulu (F7) sebelum menutup shift.");
    return;
  }
  TShiftReport z;
  if (!ShowPenjualanPOSShift(NShiftStep::ssTutup,
                             "Shift " + QString::number(Shift.idshift) + " - " + Shift.kasir + ", dibuka " +
                               Shift.dibuka.toString("dd/MM/yyyy HH:mm") + ".\r\nHitung seluruh uang tunai di laci.",
                             [&](double counted, const QString &) {
                               z = m_shifts.Close(Shift.idshift, counted, CurrentUser.iduser);
                             })) {
    focusKode();
    return;
  }
  Shift = TShift();
  showShift();
  CetakLaporanShift(z.shift.idshift, 1);
  ShowInfo("Shift " + QString::number(z.shift.idshift) + " ditutup.\r\nKas seharusnya : Rp. " +
           FormatNumber(z.kasSeharusnya) + "\r\nKas dihitung : Rp. " + FormatNumber(z.kasHitung.toDouble()) +
           "\r\nSelisih : Rp. " + FormatNumber(z.Selisih().toDouble()));
  if (!StartShift()) {
    leaveTill();
    return;
  }
  focusKode();
}

void TfrmPenjualanPOS::btnBaruClick() {
  if (m_sale.LineCount() == 0 || !Confirm("Yakin untuk memulai transaksi baru?")) return;
  ResetTransaksi();
  focusKode();
}

void TfrmPenjualanPOS::btnHapusClick() {
  if (m_sale.LineCount() == 0 || !CekHakAkses(mnPenjualanPOS, Hak(NHakAction::haHapus))) return;
  ShowPenjualanPOSHapus([this] {
    _RefreshExecute();
    if (m_sale.LineCount() == 0) clearPayment();  // every line removed: the next sale starts clean
  });
  focusKode();
}

void TfrmPenjualanPOS::showHeldCount() {
  // The cashier sees that customers' sales are waiting.
  const int held = HeldSaleCount();
  btnPending->setText(held > 0 ? "F7\nPending (" + QString::number(held) + ")" : QString("F7\nPending"));
  btnPending->setToolTip(held > 0 ? QString::number(held) + " penjualan ditahan" : QString());
}

void TfrmPenjualanPOS::btnPendingClick() {
  ShowPenjualanPOSPending([this] {
                            _RefreshExecute();
                            showHeldCount();
                          },
                          [this](const QString &notice) {
                            clearPayment();
                            lblKembali->hide();
                            showNotice(notice);
                          });
  focusKode();
}

void TfrmPenjualanPOS::btnReprintClick() {
  ShowPenjualanPOSReprint([this](const QString &nonota) { showNotice("Salinan nota " + nonota + " dicetak."); });
  focusKode();
}

void TfrmPenjualanPOS::_NotaLayoutExecute() {
  if (CurrentUser.idlevel == 2) return;
  const QString nonota = CariJual("").nonota;
  if (!nonota.isEmpty()) CetakStruk(nonota, 2);
  focusKode();
}

void TfrmPenjualanPOS::btnCloseClick() {
  if (CurrentUser.idlevel == 2 && AppShell()) {
    // For a cashier the till is the program: leaving it ends the program.
    if (AppShell()->CloseProgram()) {
      m_closing = true;
      Close();
    }
    return;
  }
  close();
}

void TfrmPenjualanPOS::showEvent(QShowEvent *event) {
  // The whole screen, also where no window manager honours the full-screen state.
  if (QScreen *screen = this->screen()) setGeometry(screen->geometry());
  TfrmBase::showEvent(event);
}

void TfrmPenjualanPOS::closeEvent(QCloseEvent *event) {
  if (!m_closing) {
    const bool cashier = CurrentUser.idlevel == 2;
    if (!Confirm(cashier ? "Anda yakin ingin keluar dari aplikasi?" : "Anda yakin untuk keluar dari menu Penjualan POS?")) {
      event->ignore();
      return;
    }
    m_closing = true;
    if (cashier && AppShell()) AppShell()->CloseWithoutQuestion();
  }
  tmrMain->stop();
  TfrmBase::closeEvent(event);
}

bool TfrmPenjualanPOS::FormKeyPreview(QKeyEvent *event) {
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  QWidget *focus = QApplication::focusWidget();
  const bool inGridEditor = focus && focus != dbgTemp && dbgTemp->isAncestorOf(focus);
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_F12) {
    _NotaLayoutExecute();
    return true;
  }
  if (mods != Qt::NoModifier) return false;
  switch (event->key()) {
  case Qt::Key_F1: CariItem(); return true;
  case Qt::Key_F2: btnBaruClick(); return true;
  case Qt::Key_F3: dbgTemp->setFocus(); return true;
  case Qt::Key_F5: _RefreshExecute(); return true;
  case Qt::Key_F6: btnHapusClick(); return true;
  case Qt::Key_F7: btnPendingClick(); return true;
  case Qt::Key_F8: btnReprintClick(); return true;
  case Qt::Key_F10: btnBayarClick(); return true;
  case Qt::Key_F4: KasMasukKeluar(true); return true;
  case Qt::Key_F9: KasMasukKeluar(false); return true;
  case Qt::Key_F11: BukaLaci(); return true;
  case Qt::Key_F12: TutupShift(); return true;
  case Qt::Key_End:
    if (inGridEditor) return false;
    edtDiskonNota->setFocus();
    return true;
  case Qt::Key_Escape:
    if (inGridEditor) return false;  // the editor drops the typed value
    if (focus == edtKode) btnCloseClick();
    else edtKode->setFocus();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (inGridEditor) return false;  // the editor keeps the typed value
    if (focus == edtKode) {
      edtKodeEnter();
    } else if (focus == edtQty) {
      edtTersedia->setFocus();
    } else if (focus == edtBayar || focus == edtKembali) {
      btnBayar->setFocus();
    } else if (auto *button = qobject_cast<QAbstractButton *>(focus)) {
      button->click();
    } else if (focus == dbgTemp) {
      static const int next[] = {1, 3, 3, 4};
      const int column = dbgTemp->currentIndex().column();
      if (column == 4 || column == 5) edtKode->setFocus();
      else dbgTemp->setCurrentIndex(dbgTemp->model()->index(std::max(0, dbgTemp->currentIndex().row()),
                                                            column >= 0 && column < 4 ? next[column] : 0));
    } else {
      SelectNext(focus);
    }
    return true;
  default:
    return false;
  }
}

void ShowPenjualanPOS() {
  if (!CekHakAkses(mnPenjualanPOS, Hak(NHakAction::haStatus)))
    ShowError("Anda tidak diperkenankan mengakses menu ini", true);
  CloseFormsByClass("TfrmPenjualanPOS", qApp, false);
  auto *form = new TfrmPenjualanPOS(qApp);
  try {
    form->StartSale();
    if (!form->StartShift()) {
      form->deleteLater();
      return;
    }
    form->Header = TPosHeader();
    const QVariant employee = GetSQLValue("select idkaryawan from karyawan where idkaryawan=" +
                                          QString::number(CurrentUser.idkaryawan));
    form->Header.idkaryawan = NullToDefault(employee, 0);
    auto customer = OpenQuery("select idpelanggan, nama from pelanggan where idpelanggan=1");
    form->Header.idpelanggan = customer->IsEmpty() ? QVariant() : customer->Value("idpelanggan");
    form->SetTitle(form->pnlTitle, form->windowTitle() + " (" + customer->AsString("nama") + ")",
                   form->TitleAction() ? form->TitleAction()->icon() : QIcon());
    if (GetSQLValue("select count(*) from gudang where idgudang=1", NFieldKind::fkInteger).toLongLong() == 0)
      ShowWarning("Gudang toko (kode 1) belum ada: penjualan belum dapat disimpan.\r\n"
                  "Tambahkan gudang pada menu Master > Gudang.");
    form->setWindowState(Qt::WindowFullScreen);
    form->edtKode->setFocus();
    form->ShowModal();
  } catch (const EAbort &) {
  } catch (const std::exception &e) {
    ShowDBError(e);
  }
  if (form->isVisible()) form->Close();
}
