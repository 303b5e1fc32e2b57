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
  : TfrmEntry("frmJualBarang", "Penjualan", owner, parent) {
  BindDocument(m_doc);
  setFixedSize(794, 508);
  SetBatalCloses(true);
  createControls();
  dbgTemp->SetColumns({{"kodebarang", "Kode", 80},     {"namabarang", "Nama Produk", 150}, {"qtyada", "Tersedia", 55},
                       {"qty", "Qty", 45},             {"satuan", "Satuan", 50},           {"hargajual", "Harga Jual", 75},
                       {"diskpersen", "Diskon\n%", 45}, {"disknilai", "Diskon\nNominal", 60},
                       {"disktotal", "Diskon\nTotal", 60}, {"subtotal", "Subtotal", 80}, {"memo", "Memo", 80}});
  dbgTemp->horizontalHeader()->setFixedHeight(2 * dbgTemp->fontMetrics().height() + 6);  // two-line titles
  // "Tersedia" and "Subtotal" follow from the item and the line: read-only.
  dbgTemp->SetEditable({"kodebarang", "qty", "satuan", "hargajual", "diskpersen", "memo"},
                       [this](int row, const QString &field, const QVariant &value) { SetLineValue(row, field, value); });
  // Enter walks code, stock, quantity, unit, price and discount, then on to the next line's code;
  // from the memo back to the line's own code.
  SetEnterMoves({{"kodebarang", {"qtyada"}},     {"namabarang", {"qtyada"}},       {"qtyada", {"qty"}},
                 {"qty", {"satuan"}},            {"satuan", {"hargajual"}},        {"hargajual", {"diskpersen"}},
                 {"diskpersen", {"kodebarang", true}}, {"disknilai", {"kodebarang", true}},
                 {"disktotal", {"kodebarang", true}},  {"subtotal", {"kodebarang", true}},
                 {"memo", {"kodebarang"}}});
  // The unit of a line: its key and name change; quantity and price stay as typed.
  dbgTemp->setItemDelegateForColumn(4, new TUnitDelegate(
    [this](int row) { return qryTemp->Value(row, "kodebarang").toString(); },
    [this](int row) { return qryTemp->Value(row, "idsatuan"); },
    [this](int row, const TUnitChoice &unit) {
      const QString notice = m_doc.SetLineUnit(qryTemp->Value(row, Lines().KeyColumn()), unit.idsatuan, unit.satuan);
      RefreshTemp();
      HitungTotal();
      if (!notice.isEmpty()) ShowWarning(notice);
    },
    dbgTemp));
  OnClick(edtPelanggan, [this] { btnCariPelangganClick(); });
  OnLookup(edtKaryawan, KaryawanChoice);
  OnLookup(edtPenyimpanan, GudangChoice);
  OnClick(edtTermin, [this] { btnCariTerminClick(); });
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

  const TTotalControls t = AddTotals(body, "rgb(241,236,61)");  // yellow
  Memo = t.memo;
  edtSubTotal = t.subTotal;
  edtDiskPersen = t.diskPersen;
  edtDiskNominal = t.diskNominal;
  edtDiskNilai = t.diskNilai;
  edtTotal = t.total;
}

void TfrmJualBarang::ResetTransaksi() {
  ShowDocument([this] { m_doc.Reset(QDate::currentDate()); });
}

void TfrmJualBarang::LoadJual(const QString &nonota) {
  ShowDocument([&] { m_doc.Load(nonota); });
}

void TfrmJualBarang::DocumentToHeader() {
  // A copy: setting a control may write the controls back into the document.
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

void TfrmJualBarang::HeaderToDocument() {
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

void TfrmJualBarang::btnCariTerminClick() {
  const TDataTermin t = CariTermin(edtTermin.edit->text());
  if (!t.idtermin.isNull()) SetTermin(t);
}

void TfrmJualBarang::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  CheckRequired(edtPelanggan, "Pelanggan");
  // Only the chosen warehouse's items at the customer's price level, with stock above zero.
  const TDataBarang b =
      keyword.isEmpty() ? CariBarang({}, " and bs.idgudang=" + QString::number(edtPenyimpanan.key.toInt()) +
                                             " and idharga=" + QString::number(PriceLevel.toInt()) +
                                             " having totalstok>0")
                        : GetBarang(keyword, edtPenyimpanan.key.toInt(), PriceLevel.toInt());
  if (keyword.isEmpty() && b.kodebarang.isEmpty()) Abort();  // search cancelled
  if (b.kodebarang.isEmpty() || b.idgudang.toInt() != edtPenyimpanan.key.toInt() || b.totalstok <= 0) {
    RefuseItem();
  }
  m_doc.SetItem(lineKey, {b.kodebarang, b.nama, b.idsatuan, b.satuan, b.hargajual, b.totalstok});
}

void TfrmJualBarang::HitungTotal() {
  HeaderToDocument();
  edtSubTotal->SetValue(m_doc.SubTotal());
  edtDiskNominal->SetValue(m_doc.DiskNominal());
  edtTotal->SetValue(m_doc.Total());
}

void TfrmJualBarang::CheckHeader() {
  CheckRequired(edtPelanggan, "Pelanggan");
  CheckRequired(edtKaryawan, "Karyawan");
  CheckRequired(edtTermin, "Termin Pembayaran");
  HitungTotal();
}

void ShowJualBarang(const QString &nonota, const std::function<void()> &onSaved) {
  ShowEntryWindow<TfrmJualBarang>(onSaved, [&](TfrmJualBarang *form) {
    if (!nonota.isEmpty()) {
      form->LoadJual(nonota);
      return;
    }
    form->ResetTransaksi();
    form->SetHeader(form->edtKaryawan, UserKaryawan());
  });
}
