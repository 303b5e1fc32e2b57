#include "sales/JualBarangUnit.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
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

TfrmJualBarang::TfrmJualBarang(QObject *owner, QWidget *parent)
  : TfrmInvoiceEntry("frmJualBarang", "Penjualan", owner, parent) {
  BindInvoice(m_doc);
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
  SetUnitColumn(4);
  OnClick(edtPelanggan, [this] { btnCariPelangganClick(); });
  OnHeaderLookups(KaryawanChoice, GudangChoice, CariTermin);
}

void TfrmJualBarang::createControls() {
  auto *grpJual = new QGroupBox("Data Penjualan  ", pnlTrans);
  auto *jual = new QFormLayout(grpJual);
  dtpTglJual = AddDateRow(jual, "dtpTglJual", "Tanggal Jual");
  AddKaryawanGudang(jual);
  auto *grpPelanggan = new QGroupBox("Data Pelanggan  ", pnlTrans);
  auto *pelanggan = new QFormLayout(grpPelanggan);
  edtPelanggan = AddHeaderField(pelanggan, "edtPelanggan", "Pelanggan", "btnCariPelanggan");
  edtAlamat = AddPartyText(pelanggan, "edtAlamat", "Alamat");
  AddTerminRows(pelanggan);
  AddInvoiceTotals(AddInvoiceBody(grpJual, grpPelanggan), "rgb(241,236,61)");  // yellow
}

void TfrmJualBarang::LoadJual(const QString &nonota) {
  ShowDocument([&] { m_doc.Load(nonota); });
}

void TfrmJualBarang::DocumentToHeader() {
  const TJualHeader &h = m_doc.Header;
  SetHeader(edtPelanggan, h.idpelanggan, h.pelanggan);
  edtAlamat->setText(h.alamat);
  PriceLevel = h.idharga;
  TfrmInvoiceEntry::DocumentToHeader();
}

void TfrmJualBarang::HeaderToDocument() {
  TfrmInvoiceEntry::HeaderToDocument();
  TJualHeader &h = m_doc.Header;
  h.idpelanggan = edtPelanggan.key;
  h.idharga = PriceLevel;
}

void TfrmJualBarang::SetPelanggan(const QVariant &id, const QString &nama, const QString &alamat,
                                  const QVariant &idharga) {
  SetHeader(edtPelanggan, id, nama);
  edtAlamat->setText(alamat);
  PriceLevel = idharga;
}

void TfrmJualBarang::btnCariPelangganClick() {
  const TDataPelanggan p = CariPelanggan(edtPelanggan.edit->text());
  if (!p.idpelanggan.isNull()) SetPelanggan(p.idpelanggan, p.nama, p.alamat, p.idharga);
}

void TfrmJualBarang::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  CheckRequired(edtPelanggan, "Pelanggan");
  // Only the chosen warehouse's items at the customer's price level, with stock above zero.
  const TDataBarang b =
      keyword.isEmpty()
        ? CariBarang({}, {.idgudang = edtPenyimpanan.key.toInt(), .idharga = PriceLevel.toInt(), .inStock = true})
                        : GetBarang(keyword, edtPenyimpanan.key.toInt(), PriceLevel.toInt());
  if (keyword.isEmpty() && b.kodebarang.isEmpty()) Abort();  // search cancelled
  if (b.kodebarang.isEmpty() || b.idgudang.toInt() != edtPenyimpanan.key.toInt() || b.totalstok <= 0) {
    RefuseItem();
  }
  m_doc.SetItem(lineKey, {b.kodebarang, b.nama, b.idsatuan, b.satuan, b.hargajual, b.totalstok});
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
