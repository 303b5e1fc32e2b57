#include "sales/JualBarangUnit.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "framework/OvComponents.h"
#include "framework/OvMessages.h"
#include "framework/Panel.h"
#include "framework/UnitDelegate.h"
#include "master/CariBarangUnit.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "master/PelangganUnit.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfrmJualBarang::TfrmJualBarang(QObject *owner, QWidget *parent)
  : TfrmEntry(owner, parent) {
  BindLines(m_doc.Lines());
  setObjectName("frmJualBarang");
  setWindowTitle("Penjualan");
  SetTitle(pnlTitle, "Penjualan");
  setFixedSize(794, 508);
  SetBatalCloses(true);
  createControls();
  dbgTemp->SetColumns({{"kodebarang", "Kode", 80},     {"namabarang", "Nama Produk", 150}, {"qtyada", "Tersedia", 55},
                       {"qty", "Qty", 45},             {"satuan", "Satuan", 50},           {"hargajual", "Harga Jual", 75},
                       {"diskpersen", "Diskon\n%", 45}, {"disknilai", "Diskon\nNominal", 60},
                       {"disktotal", "Diskon\nTotal", 60}, {"subtotal", "Subtotal", 80}, {"memo", "memo", 80}});
  dbgTemp->horizontalHeader()->setFixedHeight(2 * dbgTemp->fontMetrics().height() + 6);  // two-line titles
  dbgTemp->SetEditable({"kodebarang", "qtyada", "qty", "satuan", "hargajual", "diskpersen", "subtotal", "memo"},
                       [this](int row, const QString &field, const QVariant &value) { SetLineValue(row, field, value); });
  // The unit of a line: its key and name change; quantity and price stay as typed.
  dbgTemp->setItemDelegateForColumn(4, new TUnitDelegate(
    [this](int row) { return qryTemp->Value(row, "kodebarang").toString(); },
    [this](int row) { return qryTemp->Value(row, "idsatuan"); },
    [this](int row, const TUnitChoice &unit) {
      m_doc.SetLineUnit(qryTemp->Value(row, Lines().KeyColumn()), unit.idsatuan, unit.satuan);
      RefreshTemp();
    },
    dbgTemp));
  OnClick(edtPelanggan, [this] { btnCariPelangganClick(); });
  OnClick(edtKaryawan, [this] { btnCariKaryawanClick(); });
  OnClick(edtPenyimpanan, [this] { btnCariPenyimpananClick(); });
  OnClick(edtTermin, [this] { btnCariTerminClick(); });
  connect(edtDiskPersen, &TNumberEdit::valueChanged, this, [this] { RunGuarded([this] { HitungTotal(); }); });
  connect(edtDiskNilai, &TNumberEdit::valueChanged, this, [this] { RunGuarded([this] { HitungTotal(); }); });
}

void TfrmJualBarang::createControls() {
  auto *body = new QVBoxLayout(pnlTrans);
  body->setContentsMargins(4, 4, 4, 4);
  auto *header = new QHBoxLayout;
  auto *grpJual = new QGroupBox("Data Penjualan  ", pnlTrans);
  auto *jual = new QFormLayout(grpJual);
  dtpTglJual = NewDatePicker("dtpTglJual", "dd MMMM yyyy", grpJual);
  jual->addRow("Tanggal Jual", dtpTglJual);
  edtKaryawan = AddHeaderField(jual, "edtKaryawan", "Karyawan", "btnCariKaryawan");
  edtPenyimpanan = AddHeaderField(jual, "edtPenyimpanan", "Gudang", "btnCariPenyimpanan");
  auto *grpPelanggan = new QGroupBox("Data Pelanggan  ", pnlTrans);
  auto *pelanggan = new QFormLayout(grpPelanggan);
  edtPelanggan = AddHeaderField(pelanggan, "edtPelanggan", "Pelanggan", "btnCariPelanggan");
  edtAlamat = new QLineEdit(grpPelanggan);
  edtAlamat->setObjectName("edtAlamat");
  edtAlamat->setReadOnly(true);
  pelanggan->addRow("Alamat", edtAlamat);
  edtTermin = AddHeaderField(pelanggan, "edtTermin", "Termin", "btnCariTermin");
  dtpTglJatuhTempo = NewDatePicker("dtpTglJatuhTempo", "dd MMMM yyyy", grpPelanggan);
  pelanggan->addRow("Jatuh Tempo", dtpTglJatuhTempo);
  header->addWidget(grpJual);
  header->addWidget(grpPelanggan);
  body->addLayout(header);
  body->addWidget(dbgTemp, 1);

  auto *footer = new QHBoxLayout;
  auto *memo = new QVBoxLayout;
  memo->addWidget(new QLabel("Memo", pnlTrans));
  Memo = new QPlainTextEdit(pnlTrans);
  Memo->setObjectName("Memo");
  Memo->setFixedHeight(60);
  memo->addWidget(Memo);
  footer->addLayout(memo, 1);
  auto *sums = new QFormLayout;
  edtSubTotal = new TNumberEdit("edtSubTotal", pnlTrans);
  edtSubTotal->setReadOnly(true);
  sums->addRow("Subtotal", edtSubTotal);
  auto *disk = new QHBoxLayout;
  edtDiskPersen = new TNumberEdit("edtDiskPersen", pnlTrans);
  edtDiskPersen->SetDecimals(2);
  edtDiskNominal = new TNumberEdit("edtDiskNominal", pnlTrans);
  edtDiskNominal->setReadOnly(true);
  disk->addWidget(edtDiskPersen);
  disk->addWidget(edtDiskNominal);
  sums->addRow("Disk %", disk);
  edtDiskNilai = new TNumberEdit("edtDiskNilai", pnlTrans);
  sums->addRow("Disk Nilai", edtDiskNilai);
  footer->addLayout(sums);
  body->addLayout(footer);

  // The amount due in the title bar, large yellow on black.
  auto *total = static_cast<QHBoxLayout *>(pnlTitle->layout());
  auto *lblTotal = new QLabel("Total :", pnlTitle);
  lblTotal->setStyleSheet("color: rgb(241,236,61); font: bold 16px;");
  edtTotal = new TNumberEdit("edtTotal", pnlTitle);
  edtTotal->setEnabled(false);
  edtTotal->setFixedWidth(200);
  edtTotal->setAlignment(Qt::AlignRight);
  edtTotal->setStyleSheet("background: black; color: rgb(241,236,61); font: bold 18px;");
  total->insertWidget(total->count() - 1, lblTotal);  // left of the close button
  total->insertWidget(total->count() - 1, edtTotal);
}

void TfrmJualBarang::ResetTransaksi() {
  ShowDocument([this] { m_doc.Reset(QDate::currentDate()); });
}

void TfrmJualBarang::LoadJual(const QString &nonota) {
  ShowDocument([&] { m_doc.Load(nonota); });
}

void TfrmJualBarang::DocumentToHeader() {
  // A copy: setting the discount recomputes the totals, which reads the controls back into the
  // document's header before the rest of them are filled.
  const TJualHeader h = m_doc.Header;
  dtpTglJual->setDate(h.tanggal);
  dtpTglJatuhTempo->setDate(h.jatuhtempo);
  SetHeader(edtKaryawan, h.idkaryawan, h.karyawan);
  SetHeader(edtPenyimpanan, h.idgudang, h.asalgudang);
  SetHeader(edtTermin, h.idtermin, h.termin);
  SetHeader(edtPelanggan, h.idpelanggan, h.pelanggan);
  edtAlamat->setText(h.alamat);
  PriceLevel = h.idharga;
  edtDiskPersen->SetValue(h.diskpersen);
  edtDiskNilai->SetValue(h.disknilai);
  Memo->setPlainText(h.memo);
}

void TfrmJualBarang::headerToDocument() {
  TJualHeader &h = m_doc.Header;
  h.tanggal = dtpTglJual->date();
  h.jatuhtempo = dtpTglJatuhTempo->date();
  h.idkaryawan = edtKaryawan.key;
  h.idgudang = edtPenyimpanan.key;
  h.idtermin = edtTermin.key;
  h.idpelanggan = edtPelanggan.key;
  h.idharga = PriceLevel;
  h.diskpersen = edtDiskPersen->Value();
  h.disknilai = edtDiskNilai->Value();
  h.memo = Memo->toPlainText();
  h.iduser = CurrentUser.iduser;
}

void TfrmJualBarang::SetPelanggan(const QVariant &id, const QString &nama, const QString &alamat,
                                  const QVariant &idharga) {
  SetHeader(edtPelanggan, id, nama);
  edtAlamat->setText(alamat);
  PriceLevel = idharga;
}

void TfrmJualBarang::SetKaryawan(const QVariant &id, const QString &nama) { SetHeader(edtKaryawan, id, nama); }

void TfrmJualBarang::SetGudang(const QVariant &id, const QString &asalgudang) {
  SetHeader(edtPenyimpanan, id, asalgudang);
}

void TfrmJualBarang::SetTermin(const TDataTermin &termin) {
  SetHeader(edtTermin, termin.idtermin, termin.termin);
  dtpTglJatuhTempo->setDate(JatuhTempo(dtpTglJual->date(), termin));
}

void TfrmJualBarang::btnCariPelangganClick() {
  const TDataPelanggan p = CariPelanggan(edtPelanggan.edit->text());
  if (!p.idpelanggan.isNull()) SetPelanggan(p.idpelanggan, p.nama, p.alamat, p.idharga);
}

void TfrmJualBarang::btnCariKaryawanClick() {
  const TDataKaryawan k = CariKaryawan(edtKaryawan.edit->text());
  if (!k.idkaryawan.isNull()) SetKaryawan(k.idkaryawan, k.nama);
}

void TfrmJualBarang::btnCariPenyimpananClick() {
  const TDataGudang g = CariGudang(edtPenyimpanan.edit->text());
  if (!g.idgudang.isNull()) SetGudang(g.idgudang, g.asalgudang);
}

void TfrmJualBarang::btnCariTerminClick() {
  const TDataTermin t = CariTermin(edtTermin.edit->text());
  if (!t.idtermin.isNull()) SetTermin(t);
}

void TfrmJualBarang::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  CheckRequired(edtPelanggan.edit, "Pelanggan", edtPelanggan.edit->text().trimmed().isEmpty());
  // Only the chosen warehouse's items at the customer's price level, with stock above zero.
  const TDataBarang b =
      keyword.isEmpty() ? CariBarang({}, " and bs.idgudang=" + QString::number(edtPenyimpanan.key.toInt()) +
                                             " and idharga=" + QString::number(PriceLevel.toInt()) +
                                             " having totalstok>0")
                        : GetBarang(keyword, edtPenyimpanan.key.toInt(), PriceLevel.toInt());
  if (keyword.isEmpty() && b.kodebarang.isEmpty()) Abort();  // search cancelled
  if (b.kodebarang.isEmpty() || b.idgudang.toInt() != edtPenyimpanan.key.toInt() || b.totalstok <= 0) {
    ShowWarning("Data tidak ditemukan");
    RefreshTemp();
    Abort();
  }
  m_doc.SetItem(lineKey, {b.kodebarang, b.nama, b.idsatuan, b.satuan, b.hargajual, b.totalstok});
}

void TfrmJualBarang::LineChanged(const QVariant &lineKey, const QString &field) {
  const QString notice = m_doc.LineChanged(lineKey, field);
  if (!notice.isEmpty()) ShowInfo(notice);
}

void TfrmJualBarang::HitungTotal() {
  headerToDocument();
  edtSubTotal->SetValue(m_doc.SubTotal());
  edtDiskNominal->SetValue(m_doc.DiskNominal());
  edtTotal->SetValue(m_doc.Total());
}

void TfrmJualBarang::btnSimpanClick() {
  CheckRequired(edtPelanggan.edit, "Pelanggan", edtPelanggan.edit->text().trimmed().isEmpty());
  CheckRequired(edtKaryawan.edit, "Karyawan", edtKaryawan.edit->text().trimmed().isEmpty());
  CheckRequired(edtTermin.edit, "Termin Pembayaran", edtTermin.edit->text().trimmed().isEmpty());
  HitungTotal();
  SaveAndClose(m_doc);
}

void ShowJualBarang(const QString &nonota, const std::function<void()> &onSaved) {
  ShowEntryWindow<TfrmJualBarang>(onSaved, [&](TfrmJualBarang *form) {
    if (!nonota.isEmpty()) {
      form->LoadJual(nonota);
      return;
    }
    form->ResetTransaksi();
    const TDataKaryawan k = GetKaryawan(CurrentUser.idkaryawan);
    if (!k.idkaryawan.isNull()) form->SetKaryawan(k.idkaryawan, k.nama);
  });
}
