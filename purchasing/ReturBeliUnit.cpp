#include "purchasing/ReturBeliUnit.h"

#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
#include "master/CariBarangUnit.h"
#include "master/KaryawanUnit.h"
#include "purchasing/CariBeliUnit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfrmReturBeli::TfrmReturBeli(QObject *owner, QWidget *parent)
  : TfrmReturnEntry("frmReturBeli", "Retur Beli", owner, parent) {
  BindReturn(m_doc, edtNoFaktur);
  resize(790, 525);

  auto *body = new QVBoxLayout(pnlTrans);
  body->setContentsMargins(4, 4, 4, 4);
  const auto [grp, left, right] = AddHeaderGroup("Data Retur Pembelian  ");
  edtNoFaktur = AddHeaderField(left, "edtNoFaktur", "No. Faktur Beli", "btnCariNoFaktur");
  dtpTglBeli = NewDatePicker("dtpTglBeli", "dd/MM/yyyy", grp);
  dtpTglBeli->setEnabled(false);  // the invoice's date, shown only
  left->addRow("Tanggal Beli", dtpTglBeli);
  dtpTglRetur = NewDatePicker("dtpTglRetur", "dd/MM/yyyy", grp);
  left->addRow("Tanggal Retur", dtpTglRetur);
  edtKaryawan = AddHeaderField(right, "edtKaryawan", "Karyawan", "btnCariKaryawan");
  // The goods leave the warehouse that received the invoice: no search of its own.
  edtGudangRetur = AddHeaderField(right, "edtGudangRetur", "Gudang", {});
  edtSupplier = new QLineEdit(grp);
  edtSupplier->setObjectName("edtSupplier");
  edtSupplier->setReadOnly(true);
  right->addRow("Supplier", edtSupplier);
  edtAlamat = new QLineEdit(grp);
  edtAlamat->setObjectName("edtAlamat");
  edtAlamat->setReadOnly(true);
  right->addRow("Alamat", edtAlamat);
  body->addWidget(grp);
  body->addWidget(dbgTemp, 1);
  AddMemo(body);

  dbgTemp->SetColumns({{"kodebarang", "Kode", 100}, {"namabarang", "Nama Produk", 240}, {"qty", "Qty Retur", 80},
                       {"qtybeli", "Qty Beli", 80}, {"satuan", "Satuan", 80}, {"memo", "Memo", 160}});
  dbgTemp->SetEditable({"kodebarang", "qty", "memo"},  // "Qty Beli" is the limit, not typed
                       [this](int row, const QString &field, const QVariant &value) { SetLineValue(row, field, value); });
  OnParentSearch("No. Faktur Beli", [](const QString &keyword) { return CariBeli(keyword).nofaktur; },
                 [this](const QString &nofaktur) { SetBeli(nofaktur); });
  OnLookup(edtKaryawan, KaryawanChoice);
}

void TfrmReturBeli::LoadReturBeli(const QString &noreturbeli) {
  ShowStoredReturn([&] { m_doc.Load(noreturbeli); });
}

void TfrmReturBeli::DocumentToHeader() {
  const TReturBeliHeader &h = m_doc.Header;
  SetHeader(edtNoFaktur, h.nofaktur.isEmpty() ? QVariant() : QVariant(h.nofaktur), h.nofaktur);
  dtpTglBeli->setDate(h.tanggalbeli);
  dtpTglRetur->setDate(h.tanggal);
  SetHeader(edtKaryawan, h.idkaryawan, h.karyawan);
  SetHeader(edtGudangRetur, h.idgudang, h.asalgudang);
  edtSupplier->setText(h.supplier);
  edtAlamat->setText(h.alamat);
  edtMemo->setPlainText(h.memo);
}

void TfrmReturBeli::HeaderToDocument() {
  TReturBeliHeader &h = m_doc.Header;
  h.tanggal = dtpTglRetur->date();
  h.idkaryawan = edtKaryawan.key;
  h.memo = edtMemo->toPlainText();
  h.iduser = CurrentUser.iduser;
}

void TfrmReturBeli::SetBeli(const QString &nofaktur) {
  m_doc.SetBeli(nofaktur);
  const TReturBeliHeader &h = m_doc.Header;
  SetHeader(edtNoFaktur, h.nofaktur, h.nofaktur);
  dtpTglBeli->setDate(h.tanggalbeli);
  edtSupplier->setText(h.supplier);
  edtAlamat->setText(h.alamat);
  SetHeader(edtGudangRetur, h.idgudang, h.asalgudang);
  RefreshTemp();  // another invoice's lines are gone
}

void TfrmReturBeli::SetKaryawan(const QVariant &id, const QString &nama) {
  SetHeader(edtKaryawan, id, nama);
  m_doc.Header.karyawan = nama;
}

QString TfrmReturBeli::cariBarangFaktur(const QString &keyword) const {
  // The search's own rows are emptied; it lists the invoice's lines with their purchase price and
  // quantity in the price and stock columns.
  return CariBarang(keyword, " and b.kodebarang=null union select b.*, s.satuan, k.kategori, b1.idgudang, 0, "
                             "g.asalgudang, bd.hargabeli, bd.qty from belidetail bd left join barang b on "
                             "b.kodebarang=bd.kodebarang left join beli b1 on b1.nofaktur=bd.nofaktur left join gudang "
                             "g on g.idgudang=b1.idgudang left join satuan s on s.idsatuan=bd.idsatuan left join "
                             "kategori k on k.idkategori=b.idkategori where bd.nofaktur=" +
                             QuoteText(edtNoFaktur.edit->text()))
      .kodebarang;
}

void TfrmReturBeli::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  CheckRequired(edtNoFaktur, "No.Nota Pembelian");
  const QString kode = keyword.isEmpty() ? cariBarangFaktur({}) : keyword;
  if (kode.isEmpty()) Abort();  // search cancelled
  if (!m_doc.SetItem(lineKey, kode)) {
    RefuseItem();
  }
}

void TfrmReturBeli::CheckHeader() {
  CheckReturnHeader("Nomor Faktur Pembelian", "Gudang");
}

void ShowReturBeli(const QString &noreturbeli, const QString &nofaktur, const std::function<void()> &onSaved) {
  ShowEntryWindow<TfrmReturBeli>(onSaved, [&](TfrmReturBeli *form) {
    if (!noreturbeli.isEmpty()) {
      form->LoadReturBeli(noreturbeli);
      return;
    }
    form->ResetTransaksi();
    if (!nofaktur.isEmpty()) form->SetBeli(nofaktur);
    form->SetHeader(form->edtKaryawan, UserKaryawan());
  });
}
