#include "sales/ReturJualUnit.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "sales/CariJualUnit.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfrmReturJual::TfrmReturJual(QObject *owner, QWidget *parent)
  : TfrmReturnEntry("frmReturJual", "Retur Jual", owner, parent) {
  BindReturn(m_doc, edtNoNota);
  resize(810, 540);

  auto *body = new QVBoxLayout(pnlTrans);
  body->setContentsMargins(4, 4, 4, 4);
  auto *header = new QHBoxLayout;
  const auto [grp, left, right] = AddHeaderGroup("Data Retur Penjualan  ");
  edtNoNota = AddHeaderField(left, "edtNoNota", "No. Nota Jual", "btnCariNoNota");
  dtpTglJual = NewDatePicker("dtpTglJual", "dd MMMM yyyy", grp);
  dtpTglJual->setEnabled(false);
  left->addRow("Tanggal Jual", dtpTglJual);
  dtpTglRetur = NewDatePicker("dtpTglRetur", "dd MMMM yyyy", grp);
  left->addRow("Tanggal Retur", dtpTglRetur);
  edtKaryawan = AddHeaderField(right, "edtKaryawan", "Karyawan", "btnCariKaryawan");
  edtGudangRetur = AddHeaderField(right, "edtGudangRetur", "Gudang Retur", "btnCariGudangRetur");
  edtPelanggan = new QLineEdit(grp);
  edtPelanggan->setObjectName("edtPelanggan");
  edtPelanggan->setReadOnly(true);
  right->addRow("Pelanggan", edtPelanggan);
  edtAlamat = new QLineEdit(grp);
  edtAlamat->setObjectName("edtAlamat");
  edtAlamat->setReadOnly(true);
  right->addRow("Alamat", edtAlamat);
  header->addWidget(grp);
  body->addLayout(header);
  body->addWidget(dbgTemp, 1);
  AddMemo(body);

  dbgTemp->SetColumns({{"kodebarang", "Kode", 90},        {"namabarang", "Nama Produk", 200},
                       {"qty", "Qty Retur", 70},         {"qtyterjual", "Terjual", 65},
                       {"qtydiretur", "Sudah Diretur", 80}, {"qtyjual", "Sisa", 65},
                       {"satuan", "Satuan", 60},          {"memo", "Memo", 120}});
  dbgTemp->SetEditable({"kodebarang", "qty", "memo"},
                       [this](int row, const QString &field, const QVariant &value) { SetLineValue(row, field, value); });
  OnParentSearch("No. Nota Jual", [](const QString &keyword) { return CariJual(keyword).nonota; },
                 [this](const QString &nonota) { SetJual(nonota); });
  OnLookup(edtKaryawan, KaryawanChoice);
  OnLookup(edtGudangRetur, GudangChoice);
}

void TfrmReturJual::DocumentToHeader() {
  // A copy: setting a control may write the controls back into the document.
  const TReturJualHeader h = m_doc.Header;
  SetHeader(edtNoNota, h.nonota.isEmpty() ? QVariant() : QVariant(h.nonota), h.nonota);
  dtpTglJual->setDate(h.tanggaljual);
  dtpTglRetur->setDate(h.tanggal);
  SetHeader(edtKaryawan, h.idkaryawan, h.karyawan);
  SetHeader(edtGudangRetur, h.idgudangretur, h.asalgudang);
  edtPelanggan->setText(h.pelanggan);
  edtAlamat->setText(h.alamat);
  edtMemo->setPlainText(h.memo);
}

void TfrmReturJual::HeaderToDocument() {
  TReturJualHeader &h = m_doc.Header;
  h.nonota = edtNoNota.edit->text();
  h.tanggal = dtpTglRetur->date();
  h.idkaryawan = edtKaryawan.key;
  h.idgudangretur = edtGudangRetur.key;
  h.memo = edtMemo->toPlainText();
  h.iduser = CurrentUser.iduser;
}

void TfrmReturJual::SetJual(const QString &nonota) {
  m_doc.SetJual(nonota);
  const TReturJualHeader &h = m_doc.Header;
  SetHeader(edtNoNota, h.nonota, h.nonota);
  dtpTglJual->setDate(h.tanggaljual);
  edtPelanggan->setText(h.pelanggan);
  edtAlamat->setText(h.alamat);
  RefreshTemp();  // the sale's items, to return from
}

void TfrmReturJual::SetKaryawan(const QVariant &id, const QString &nama) { SetHeader(edtKaryawan, id, nama); }

void TfrmReturJual::SetGudangRetur(const QVariant &id, const QString &asalgudang) {
  SetHeader(edtGudangRetur, id, asalgudang);
}

void TfrmReturJual::LoadReturJual(const QString &noreturjual) {
  ShowStoredReturn([&] { m_doc.Load(noreturjual); });
}

void TfrmReturJual::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  CheckRequired(edtNoNota, "No.Nota Penjualan");
  if (keyword.isEmpty()) Abort();
  HeaderToDocument();
  if (!m_doc.SetItem(lineKey, keyword)) RefuseItem();
}

void TfrmReturJual::CheckHeader() {
  CheckReturnHeader("Nomor Nota Penjualan", "Gudang Retur");
}

void ShowReturJual(const QString &noreturjual, const QString &nonota, const std::function<void()> &onSaved) {
  ShowEntryWindow<TfrmReturJual>(onSaved, [&](TfrmReturJual *form) {
    if (!noreturjual.isEmpty()) {
      form->LoadReturJual(noreturjual);
      return;
    }
    form->ResetTransaksi();
    if (!nonota.isEmpty()) form->SetJual(nonota);
    form->SetHeader(form->edtKaryawan, UserKaryawan());
  });
}
